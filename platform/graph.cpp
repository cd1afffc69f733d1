// Surface state, video mode, viewport, pixels, lines and rectangles.
#include "graph.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "backend.h"
#include "graph_state.h"

namespace gfx {

namespace detail {

Surface surface;

namespace {
// The editor's surface is static, so drawing works before main; a bigger one
// lives in the vector.
uint8_t screenPixels[kWidth * kHeight];
// Empty while the surface has the screen's size.
std::vector<uint8_t> biggerPixels;
}  // namespace

// Start of the pixels in use, one byte each, in rows of surface.width bytes. It must be set anew
// whenever the buffer behind it is swapped, as setSurfaceSize does.
uint8_t* pixels = screenPixels;

// Takes absolute coordinates with both ends included and clips them to the viewport. The ends must
// come in order: with x1 greater than x2 nothing is painted.
void fillSpan(int y, int x1, int x2) {
    Surface& s = surface;
    if (y < s.clipY1 || y > s.clipY2) return;
    x1 = std::max(x1, s.clipX1);
    x2 = std::min(x2, s.clipX2);
    if (x1 > x2) return;
    uint8_t* row = pixels + static_cast<size_t>(y) * s.width;
    const uint8_t colour = penColour();
    if (!s.hasMask) {
        std::memset(row + x1, colour, static_cast<size_t>(x2 - x1 + 1));
    } else {
        const uint8_t bits = s.mask[y & 7];
        for (int x = x1; x <= x2; ++x) {
            // At x = 10 the tested bit is 0x80 >> 2 = 0x20. The pattern hangs on the absolute
            // position and not on the start of the span, so fills that touch join without a seam.
            if (bits & (0x80 >> (x & 7))) row[x] = colour;
        }
    }
    // Counts one change per span, even if the mask left every pixel alone; a needless redraw is
    // the only cost.
    ++s.generation;
}

void drawLine(int x0, int y0, int x1, int y1) {
    const uint8_t colour = penColour();
    if (y0 == y1) {
        // Horizontal lines are the frames and rectangles: no mask, one span.
        const Surface& s = surface;
        if (y0 < s.clipY1 || y0 > s.clipY2) return;
        // The ends may come in either order. With the full 640-pixel viewport a line from 700 to
        // -5 becomes 0 to 639.
        const int a = std::max(std::min(x0, x1), s.clipX1);
        const int b = std::min(std::max(x0, x1), s.clipX2);
        if (a > b) return;
        std::memset(detail::pixels + static_cast<size_t>(y0) * s.width + a, colour,
                    static_cast<size_t>(b - a + 1));
        ++surface.generation;
        return;
    }
    forEachLinePixel(x0, y0, x1, y1, [colour](int x, int y) {
        if (inClip(x, y)) put(x, y, colour);
    });
}

}  // namespace detail

using detail::pixels;
using detail::surface;

namespace {

const Rgb kPalette[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

// Everything but the screen contents, the display and the wrap setting.
void resetDrawingState() {
    detail::Surface& s = surface;
    s.pen = 15;
    s.background = 0;
    s.textColour = 15;
    s.current = {0, 0};
    s.hasMask = false;
    std::memset(s.mask, 0, sizeof s.mask);
    // The viewport is derived from the size, so width and height must be set before this runs. The
    // casts fit, since a side is at most 32767.
    _setviewport(0, 0, static_cast<short>(s.width - 1), static_cast<short>(s.height - 1));
    // The text window stays at 30 x 80 cells on a bigger surface too.
    _settextwindow(1, 1, kTextRows, kTextCols);
}

void clearScreen() {
    // Writes colour 0 over the whole surface, whatever the background colour and viewport are.
    std::memset(detail::pixels, 0, static_cast<size_t>(surface.width) * surface.height);
    ++surface.generation;
}

int absX(short x) { return surface.originX + x; }
int absY(short y) { return surface.originY + y; }

}  // namespace

short _setvideomode(short mode) {
    if (mode == kModeVga16) {
        // In graphics mode already, a second call opens nothing and only resets and clears. When
        // the display cannot be opened, 0 is returned before any state has changed.
        if (!surface.graphics) {
            if (!platform::backend().openDisplay()) return 0;
            surface.graphics = true;
        }
        resetDrawingState();
        clearScreen();
        return kTextRows;
    }
    if (mode == kModeRestore) {
        // Restoring twice is allowed: the second call finds the flag down, leaves the backend
        // alone and still returns 1.
        if (surface.graphics) {
            surface.graphics = false;
            platform::backend().closeDisplay();
        }
        return 1;
    }
    return 0;
}

short _wrapon(short flag) {
    const short previous = surface.wrap ? 1 : 0;
    surface.wrap = flag != 0;
    return previous;
}

void _setviewport(short x1, short y1, short x2, short y2) {
    detail::Surface& s = surface;
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    // The origin keeps the corner as given while the clip is cut to the surface: with x from -10
    // to 99 the origin is -10 and the clip starts at 0, so x = 10 lands on pixel 0. A rectangle
    // wholly outside, such as 700 to 800 on 640 pixels, leaves clipX1 above clipX2, and drawing
    // then paints nothing.
    s.originX = left;
    s.originY = top;
    s.clipX1 = std::max(left, 0);
    s.clipY1 = std::max(top, 0);
    s.clipX2 = std::min(right, s.width - 1);
    s.clipY2 = std::min(bottom, s.height - 1);
}

void _clearscreen(short area) {
    detail::Surface& s = surface;
    const uint8_t colour = detail::backgroundColour();
    int x1 = 0, y1 = 0, x2 = s.width - 1, y2 = s.height - 1;
    if (area == kClearViewport) {
        x1 = s.clipX1, y1 = s.clipY1, x2 = s.clipX2, y2 = s.clipY2;
    } else if (area == kClearTextWindow) {
        // Cells count from 1 and the last one is included: rows 2 to 3 cover y = 16 to 47.
        x1 = (s.winCol1 - 1) * 8, y1 = (s.winRow1 - 1) * 16;
        x2 = s.winCol2 * 8 - 1, y2 = s.winRow2 * 16 - 1;
        s.textRow = s.textCol = 1;
        s.atEdge = false;
    }
    // An empty viewport would give a negative length, which memset would take as a huge one. Empty
    // rows need no test, as the loop does not run.
    if (x1 > x2) return;
    for (int y = y1; y <= y2; ++y) {
        std::memset(pixels + static_cast<size_t>(y) * s.width + x1, colour,
                    static_cast<size_t>(x2 - x1 + 1));
    }
    ++s.generation;
}

long _setbkcolor(long colour) {
    const long previous = surface.background;
    surface.background = colour;
    return previous;
}

long _getbkcolor() { return surface.background; }

short _setcolor(short colour) {
    const short previous = surface.pen;
    surface.pen = colour;
    return previous;
}

short _getcolor() { return surface.pen; }

_xycoord _moveto(short x, short y) {
    const _xycoord previous = surface.current;
    surface.current = {x, y};
    return previous;
}

short _lineto(short x, short y) {
    // The current point is kept relative to the origin, so a _setviewport between _moveto and
    // _lineto shifts the start of the line as well. The point moves on even when the line is
    // clipped away.
    const _xycoord from = surface.current;
    detail::drawLine(absX(from.xcoord), absY(from.ycoord), absX(x), absY(y));
    surface.current = {x, y};
    return 1;
}

_xycoord _getcurrentposition() { return surface.current; }

short _setpixel(short x, short y) {
    const int ax = absX(x), ay = absY(y);
    if (!detail::inClip(ax, ay)) return -1;
    // Read before the pixel is painted. Colours are bytes from 0 to 255, so -1 stays free to mean
    // clipped.
    const short previous = detail::pixels[static_cast<size_t>(ay) * surface.width + ax];
    detail::put(ax, ay, detail::penColour());
    return previous;
}

short _getpixel(short x, short y) {
    const int ax = absX(x), ay = absY(y);
    if (!detail::inClip(ax, ay)) return -1;
    return detail::pixels[static_cast<size_t>(ay) * surface.width + ax];
}

short _rectangle(short flag, short x1, short y1, short x2, short y2) {
    const int left = absX(std::min(x1, x2)), right = absX(std::max(x1, x2));
    const int top = absY(std::min(y1, y2)), bottom = absY(std::max(y1, y2));
    if (flag == kOutline) {
        detail::drawLine(left, top, right, top);
        detail::drawLine(left, bottom, right, bottom);
        detail::drawLine(left, top, left, bottom);
        detail::drawLine(right, top, right, bottom);
        return 1;
    }
    if (flag == kFill) {
        // Rows are cut to the viewport here, so that a tall rectangle does not loop over rows
        // outside it; fillSpan cuts the columns.
        const int from = std::max(top, surface.clipY1), to = std::min(bottom, surface.clipY2);
        for (int y = from; y <= to; ++y) detail::fillSpan(y, left, right);
        return 1;
    }
    return 0;
}

void _setfillmask(const unsigned char* mask) {
    // A null mask leaves the old bytes in place; hasMask alone decides whether they count.
    surface.hasMask = mask != nullptr;
    if (mask) std::memcpy(surface.mask, mask, sizeof surface.mask);
}

unsigned char* _getfillmask(unsigned char* buffer) {
    if (!surface.hasMask || !buffer) return nullptr;
    std::memcpy(buffer, surface.mask, sizeof surface.mask);
    return buffer;
}

// Fetch this again after setSurfaceSize, which may switch buffers and free the one an earlier
// pointer led to.
const uint8_t* framebuffer() { return detail::pixels; }

uint8_t screenPixel(int x, int y) {
    // Tested against the surface and not the viewport. Outside it the answer is 0, the same as for
    // a black pixel.
    if (x < 0 || x >= surface.width || y < 0 || y >= surface.height) return 0;
    return detail::pixels[static_cast<size_t>(y) * surface.width + x];
}

int surfaceWidth() { return surface.width; }
int surfaceHeight() { return surface.height; }

bool setSurfaceSize(int width, int height) {
    if (width < kWidth || height < kHeight || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
        return false;
    const size_t n = static_cast<size_t>(width) * height;
    if (width == kWidth && height == kHeight) {
        detail::pixels = detail::screenPixels;
        // Swapping with an empty vector gives the memory back, where clear() would keep it
        // reserved.
        std::vector<uint8_t>().swap(detail::biggerPixels);
    } else {
        std::vector<uint8_t> fresh;
        try {
            // The new buffer is built aside, so a failed allocation leaves the old pixels, size
            // and state in force.
            fresh.resize(n);
        } catch (const std::bad_alloc&) {
            return false;
        }
        detail::biggerPixels.swap(fresh);
        // The old buffer dies with fresh at the end of this block, so the pointer has to move at
        // once.
        detail::pixels = detail::biggerPixels.data();
    }
    surface.width = width;
    surface.height = height;
    resetDrawingState();
    clearScreen();
    return true;
}

uint64_t frameGeneration() { return surface.generation; }

bool inGraphicsMode() { return surface.graphics; }

void resetSurface() {
    // Going back to the screen's size uses the static buffer and allocates nothing, so the result
    // needs no check.
    if (surface.width != kWidth || surface.height != kHeight) setSurfaceSize(kWidth, kHeight);
    // Set here because resetDrawingState leaves the wrap setting alone.
    surface.wrap = true;
    resetDrawingState();
    clearScreen();
}

// Only the low four bits count, so every index stays inside the table: 17 gives entry 1.
const Rgb& paletteColour(int index) { return kPalette[index & 15]; }

}  // namespace gfx
