// Screen snapshots as RGB PNG files.
#include <png.h>

#include <cstdio>
#include <vector>

#include "graph.h"

namespace gfx {

// Expands the framebuffer's palette indices into packed RGB bytes in memory, then has libpng
// encode them into the file. Returns true only if encoding, flushing and closing all succeed.
bool writePng(const char* path) {
    if (!path) return false;
    const int width = surfaceWidth(), height = surfaceHeight();
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    const uint8_t* fb = framebuffer();
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        const Rgb& c = paletteColour(fb[i]);
        rgb[3 * i] = c.r;
        rgb[3 * i + 1] = c.g;
        rgb[3 * i + 2] = c.b;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    // The row stride counts components, not pixels: a width of 640 gives 1920.
    bool ok = png_image_write_to_stdio(&image, file, 0, rgb.data(), width * 3, nullptr) != 0;
    png_image_free(&image);
    // Buffered bytes may fail to reach the disk only here or at the close. The call stands left of
    // && so that it runs even after a failed encode.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    // A half-written snapshot is worse than none.
    if (!ok) std::remove(path);
    return ok;
}

}  // namespace gfx
