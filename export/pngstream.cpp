// libpng's row interface: memory stays flat whatever the picture's height.
#include "pngstream.h"

#include <png.h>

#include <csetjmp>

#include "graph.h"

namespace worldexport {

struct PngStream::State {
    png_structp png = nullptr;
    png_infop info = nullptr;
};

namespace {

void quiet(png_structp, png_const_charp) {}

}  // namespace

PngStream::~PngStream() {
    if (s_) {
        png_destroy_write_struct(&s_->png, &s_->info);
        delete s_;
    }
}

bool PngStream::begin(std::FILE* file, uint32_t width, uint32_t height) {
    s_ = new State;
    s_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quiet);
    if (!s_->png) return false;
    s_->info = png_create_info_struct(s_->png);
    if (!s_->info) return false;
    if (setjmp(png_jmpbuf(s_->png))) return false;
    png_init_io(s_->png, file);
    png_set_IHDR(s_->png, s_->info, width, height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        const gfx::Rgb& c = gfx::paletteColour(i);
        palette[i] = {c.r, c.g, c.b};
    }
    png_set_PLTE(s_->png, s_->info, palette, 16);
    // Palette pictures gain nothing from filters; the map's large areas of
    // one colour compress well at a fast level.
    png_set_filter(s_->png, 0, PNG_FILTER_NONE);
    png_set_compression_level(s_->png, 3);
    png_write_info(s_->png, s_->info);
    return true;
}

bool PngStream::row(const uint8_t* packed) {
    if (setjmp(png_jmpbuf(s_->png))) return false;
    png_write_row(s_->png, packed);
    return true;
}

bool PngStream::end() {
    if (setjmp(png_jmpbuf(s_->png))) return false;
    png_write_end(s_->png, nullptr);
    return true;
}

}  // namespace worldexport
