// The surface's process-wide state, shared by the graph_*.cpp files only.
#pragma once

#include <cstdint>

#include "graph.h"

namespace gfx::detail {

struct Surface {
    // The initial values are the power-on state (see resetSurface); they
    // are constant-initialised, so the surface is usable before main.
    uint64_t generation = 0;
    bool graphics = false;  // the display is open
    bool wrap = true;

    short pen = 15;
    long background = 0;
    short textColour = 15;
    _xycoord current = {0, 0};

    // Viewport: origin and clip rectangle in screen coordinates. The clip
    // rectangle is the viewport cut to the screen; empty when x1 > x2.
    int originX = 0, originY = 0;
    int clipX1 = 0, clipY1 = 0, clipX2 = kWidth - 1, clipY2 = kHeight - 1;

    // The surface's size; the editor's is kWidth x kHeight, the world export
    // draws on bigger ones (setSurfaceSize). Rows of pixels are width apart.
    int width = kWidth, height = kHeight;

    bool hasMask = false;
    uint8_t mask[8] = {};

    // Text window in absolute cells (from 1) and the position inside it.
    int winRow1 = 1, winCol1 = 1, winRow2 = kTextRows, winCol2 = kTextCols;
    int textRow = 1, textCol = 1;
    // The last column of the line was written: the next character wraps
    // or, with wrapping off, is dropped until a line end.
    bool atEdge = false;
};

extern Surface surface;
// Palette indices, row-major, surface.width * surface.height; kept apart
// from the small state above.
extern uint8_t* pixels;

inline bool inClip(int x, int y) {
    const Surface& s = surface;
    return x >= s.clipX1 && x <= s.clipX2 && y >= s.clipY1 && y <= s.clipY2;
}

inline void put(int x, int y, uint8_t colour) {
    pixels[y * surface.width + x] = colour;
    ++surface.generation;
}

inline uint8_t penColour() { return static_cast<uint8_t>(surface.pen & 15); }
inline uint8_t backgroundColour() { return static_cast<uint8_t>(surface.background & 15); }

// Fills screen row y from x1 to x2 (clipped) with the pen colour through the
// fill mask, which is anchored to the screen origin.
void fillSpan(int y, int x1, int x2);

// Visits the pixels of the line between two points. The points are put in
// order first, so a line sets the same pixels whichever end it starts from.
template <class Plot>
void forEachLinePixel(int x0, int y0, int x1, int y1, Plot&& plot) {
    if (x1 < x0 || (x1 == x0 && y1 < y0)) {
        int t = x0;
        x0 = x1;
        x1 = t;
        t = y0;
        y0 = y1;
        y1 = t;
    }
    const int dx = x1 - x0;
    const int dy = y1 > y0 ? y1 - y0 : y0 - y1;
    const int sy = y1 > y0 ? 1 : -1;
    int err = dx - dy;
    int x = x0, y = y0;
    for (;;) {
        plot(x, y);
        if (x == x1 && y == y1) break;
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            ++x;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

// A line in the pen colour, screen coordinates, clipped.
void drawLine(int x0, int y0, int x1, int y1);

}  // namespace gfx::detail
