/*
 * Checks the current framebuffer against a stored picture by turning the PNG's RGB pixels back
 * into palette indices and comparing them one by one. The fixture is decoded first; depending on
 * the outcome and on an environment variable it is either rewritten from the framebuffer or
 * compared. Both directions rely on the same 16-colour palette in gfx.
 */
#include "support_png.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graph.h"

namespace {

// Returns the lowest matching index, so if two palette entries had the same colour the higher one
// could not be told apart.
int paletteIndex(uint8_t r, uint8_t g, uint8_t b) {
    for (int i = 0; i < 16; ++i) {
        const gfx::Rgb& c = gfx::paletteColour(i);
        if (c.r == r && c.g == g && c.b == b) return i;
    }
    return -1;
}

bool updateRequested() {
    const char* v = std::getenv("WK_UPDATE_FIXTURES");
    return v && std::strcmp(v, "1") == 0;
}

}  // namespace

bool readPngIndices(const std::string& path, std::vector<uint8_t>& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    if (image.width != static_cast<unsigned>(gfx::kWidth) ||
        image.height != static_cast<unsigned>(gfx::kHeight)) {
        // A read that was begun but is not finished must be freed by hand; png_image_finish_read
        // does it itself.
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
    out.resize(static_cast<size_t>(gfx::kWidth) * gfx::kHeight);
    for (size_t i = 0; i < out.size(); ++i) {
        const int index = paletteIndex(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
        if (index < 0) return false;
        out[i] = static_cast<uint8_t>(index);
    }
    return true;
}

::testing::AssertionResult matchesFixture(const std::string& name) {
    const std::string fixture = std::string(WK_FIXTURES) + "/" + name + ".png";
    std::vector<uint8_t> expected;
    const bool present = readPngIndices(fixture, expected);
    // A fixture that does not decode to palette indices counts as not present and is written anew.
    if (!present || updateRequested()) {
        if (!gfx::writePng(fixture.c_str())) {
            return ::testing::AssertionFailure() << "cannot write fixture " << fixture;
        }
        std::printf("note: wrote fixture %s\n", fixture.c_str());
        return ::testing::AssertionSuccess();
    }
    const uint8_t* actual = gfx::framebuffer();
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != actual[i]) {
            if (differing == 0) first = i;
            ++differing;
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    const std::string actualPath = name + "-ACTUAL.png";
    gfx::writePng(actualPath.c_str());
    // Pixels are stored row by row: with a width of 640, first = 1290 gives x = 10, y = 2.
    const int x = static_cast<int>(first % gfx::kWidth), y = static_cast<int>(first / gfx::kWidth);
    return ::testing::AssertionFailure()
           << name << ": " << differing << " pixels differ, first at (" << x << ", " << y
           << "): expected " << int(expected[first]) << ", got " << int(actual[first])
           << "; picture in " << actualPath;
}
