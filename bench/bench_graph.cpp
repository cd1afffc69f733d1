// The surface's costs per figure: the map redraws hundreds of fields a key.
#include <benchmark/benchmark.h>

#include "graph.h"

using namespace gfx;

namespace {

// Corners of a field of size 30 around (x, y), top first, clockwise.
void hexagon(_xycoord* p, short x, short y) {
    // The width 26 is 30 * cos 30° rounded and the height 15 is half of 30, so the sides are near
    // 30 long: around (200, 200) the first runs from (200, 170) to (226, 185).
    const short s = 30, w = 26, h = 15;
    p[0] = {x, static_cast<short>(y - s)};
    p[1] = {static_cast<short>(x + w), static_cast<short>(y - h)};
    p[2] = {static_cast<short>(x + w), static_cast<short>(y + h)};
    p[3] = {x, static_cast<short>(y + s)};
    p[4] = {static_cast<short>(x - w), static_cast<short>(y + h)};
    p[5] = {static_cast<short>(x - w), static_cast<short>(y - h)};
}

// A clear screen with one white field outline; its corners in p.
void outlinedHexagon(_xycoord* p) {
    resetSurface();
    hexagon(p, 200, 200);
    // Colour 15 stays current after the return, so callers that fill must set their own.
    _setcolor(15);
    _polygon(kOutline, p, 6);
}

void BM_PolygonFillHexagon(benchmark::State& state) {
    resetSurface();
    _xycoord p[6];
    hexagon(p, 200, 200);
    short colour = 1;
    for (auto _ : state) {
        _setcolor(colour);
        _polygon(kFill, p, 6);
        colour = static_cast<short>(colour % 14 + 1);
    }
}
BENCHMARK(BM_PolygonFillHexagon);

void BM_FloodFillHexagon(benchmark::State& state) {
    _xycoord p[6];
    outlinedHexagon(p);
    short colour = 1;
    for (auto _ : state) {
        _setcolor(colour);
        _floodfill(200, 200, 15);
        // Runs 1 to 14 and back to 1, so a fill never takes the outline's 15, which is also the
        // border value passed to the fill.
        colour = static_cast<short>(colour % 14 + 1);
    }
}
BENCHMARK(BM_FloodFillHexagon);

void BM_FloodFillHexagonMasked(benchmark::State& state) {
    static const unsigned char dots[8] = {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00};
    _xycoord p[6];
    outlinedHexagon(p);
    _setfillmask(dots);
    // Must follow outlinedHexagon, which leaves 15 as the colour.
    _setcolor(0);
    for (auto _ : state) _floodfill(200, 200, 15);
    // The mask outlasts the loop, so it is removed for the benchmarks that run later.
    _setfillmask(nullptr);
}
BENCHMARK(BM_FloodFillHexagonMasked);

void BM_HexagonOutline(benchmark::State& state) {
    _xycoord p[6];
    outlinedHexagon(p);
    for (auto _ : state) _polygon(kOutline, p, 6);
}
BENCHMARK(BM_HexagonOutline);

void BM_OuttextLine(benchmark::State& state) {
    resetSurface();
    _wrapon(0);
    _settextwindow(14, 58, 18, 79);
    for (auto _ : state) {
        _settextposition(1, 1);
        // 24 characters for a window of 22 columns (58 to 79), with wrapping off.
        _outtext("Brueckenende deaktiviert");
    }
}
BENCHMARK(BM_OuttextLine);

void BM_OuttextScroll(benchmark::State& state) {
    resetSurface();
    _wrapon(0);
    _settextwindow(14, 58, 18, 79);
    // Row 5 is the window's last (14 to 18), so each newline has to scroll.
    _settextposition(5, 1);
    // The literal is split because the e after \xDF would be read as another hex digit.
    for (auto _ : state) _outtext("Stra\xDF" "enende gesetzt\n");
}
BENCHMARK(BM_OuttextScroll);

}  // namespace
