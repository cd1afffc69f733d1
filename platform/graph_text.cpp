// Text window and text output in 8 x 16 cells.
#include <algorithm>
#include <cstring>

#include "font8x16.h"
#include "graph.h"
#include "graph_state.h"

namespace gfx {

using detail::pixels;
using detail::surface;

namespace {

constexpr int kCellW = 8;
constexpr int kCellH = 16;

// Both window edges are inclusive, so rows 1 to 1 make one row.
int windowRows() { return surface.winRow2 - surface.winRow1 + 1; }
int windowCols() { return surface.winCol2 - surface.winCol1 + 1; }

// row and col are absolute cells from 1 and are not clipped here, so the caller must stay on the
// surface. Cell row 2, column 3 starts at pixel x 16, y 16.
void drawCell(int row, int col, unsigned char code) {
    const uint8_t fg = static_cast<uint8_t>(surface.textColour & 15);
    const uint8_t bg = detail::backgroundColour();
    const int x0 = (col - 1) * kCellW, y0 = (row - 1) * kCellH;
    const uint8_t* glyph = kFont8x16[code];
    for (int dy = 0; dy < kCellH; ++dy) {
        uint8_t* p = pixels + static_cast<size_t>(y0 + dy) * surface.width + x0;
        const uint8_t bits = glyph[dy];
        // Bit 7 is the leftmost pixel. Clear bits write the background, so a new character
        // replaces the old one.
        for (int dx = 0; dx < kCellW; ++dx) p[dx] = (bits & (0x80 >> dx)) ? fg : bg;
    }
    ++surface.generation;
}

void scrollWindow() {
    const detail::Surface& s = surface;
    const int x0 = (s.winCol1 - 1) * kCellW;
    const size_t width = static_cast<size_t>(windowCols()) * kCellW;
    const int top = (s.winRow1 - 1) * kCellH, bottom = s.winRow2 * kCellH;  // exclusive
    // Going downwards reads each pixel row before it is overwritten. A window of one text row
    // copies nothing and is only cleared below.
    for (int y = top; y + kCellH < bottom; ++y) {
        std::memcpy(pixels + static_cast<size_t>(y) * s.width + x0,
                    pixels + static_cast<size_t>(y + kCellH) * s.width + x0, width);
    }
    for (int y = bottom - kCellH; y < bottom; ++y) {
        std::memset(pixels + static_cast<size_t>(y) * s.width + x0, detail::backgroundColour(),
                    width);
    }
    ++surface.generation;
}

// Clearing atEdge here makes a '\n' after a full line advance one row, not two.
void newLine() {
    detail::Surface& s = surface;
    s.textCol = 1;
    s.atEdge = false;
    if (s.textRow < windowRows()) {
        ++s.textRow;
    } else {
        scrollWindow();
    }
}

}  // namespace

// The corners may come in either order. The pixels stay as they are; only the position goes back
// to the window's top left.
void _settextwindow(short row1, short col1, short row2, short col2) {
    detail::Surface& s = surface;
    auto clampRow = [](int r) { return std::clamp(r, 1, kTextRows); };
    auto clampCol = [](int c) { return std::clamp(c, 1, kTextCols); };
    s.winRow1 = clampRow(std::min(row1, row2));
    s.winRow2 = clampRow(std::max(row1, row2));
    s.winCol1 = clampCol(std::min(col1, col2));
    s.winCol2 = clampCol(std::max(col1, col2));
    s.textRow = s.textCol = 1;
    s.atEdge = false;
}

_rccoord _settextposition(short row, short col) {
    const _rccoord previous = _gettextposition();
    detail::Surface& s = surface;
    // Positions count from the window's corner, so the limits are its size, not the screen's.
    s.textRow = std::clamp(static_cast<int>(row), 1, windowRows());
    s.textCol = std::clamp(static_cast<int>(col), 1, windowCols());
    s.atEdge = false;
    return previous;
}

_rccoord _gettextposition() {
    return {static_cast<int16_t>(surface.textRow), static_cast<int16_t>(surface.textCol)};
}

short _settextcolor(short colour) {
    const short previous = surface.textColour;
    // The value is stored whole and masked to 0..15 in drawCell, so callers get back what they
    // set.
    surface.textColour = colour;
    return previous;
}

short _gettextcolor() { return surface.textColour; }

void _outtext(const char* text) {
    if (!text) return;
    detail::Surface& s = surface;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n') {
            newLine();
            continue;
        }
        // The wrap waits for the next character, so text that just fills the last line does not
        // scroll the window.
        if (s.atEdge) {
            if (!s.wrap) continue;
            newLine();
        }
        drawCell(s.winRow1 + s.textRow - 1, s.winCol1 + s.textCol - 1, *p);
        if (s.textCol < windowCols()) {
            ++s.textCol;
        } else {
            s.atEdge = true;
        }
    }
}

}  // namespace gfx
