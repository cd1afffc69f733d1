// Drawing primitives of the surface, checked pixel by pixel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backend.h"
#include "graph.h"
#include "support_png.h"

using namespace gfx;

namespace {

// Copies one colour index per pixel. The size is fixed at kWidth * kHeight, so the copy is the
// whole picture only while the surface has its normal size; the same holds for countColour.
std::vector<uint8_t> snapshot() { return {framebuffer(), framebuffer() + kWidth * kHeight}; }

int countColour(uint8_t colour) {
    int n = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) n += framebuffer()[i] == colour;
    return n;
}

// Corners of a small field of size s around (x, y): top, then clockwise.
std::vector<_xycoord> hexagon(short x, short y, short s) {
    // Integer division rounds down: s = 30 gives w = 25 and h = 15, s = 20 gives w = 17 and h =
    // 10. Tests that count shared pixels depend on these values.
    const short w = static_cast<short>(s * 866 / 1000), h = static_cast<short>(s / 2);
    return {{x, static_cast<short>(y - s)},      {static_cast<short>(x + w), static_cast<short>(y - h)},
            {static_cast<short>(x + w), static_cast<short>(y + h)}, {x, static_cast<short>(y + s)},
            {static_cast<short>(x - w), static_cast<short>(y + h)}, {static_cast<short>(x - w), static_cast<short>(y - h)}};
}

const unsigned char kChecker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
const unsigned char kSparse[8] = {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00};

// The highest bit belongs to the leftmost pixel of each group of eight: x = 10 tests 0x80 >> 2 =
// 0x20. Takes absolute screen coordinates, which must not be negative.
bool maskBit(const unsigned char* mask, int x, int y) { return mask[y % 8] & (0x80 >> (x % 8)); }

// The surface is global state, so it is reset on both sides of a test; otherwise a viewport, mask,
// pen or surface size left behind would change the next one.
class Graph : public ::testing::Test {
protected:
    void SetUp() override { resetSurface(); }
    void TearDown() override { resetSurface(); }
};

TEST_F(Graph, ViewportMovesOriginAndClipsInclusively) {
    _setviewport(10, 20, 19, 29);
    _setcolor(4);
    EXPECT_EQ(_setpixel(0, 0), 0);
    EXPECT_EQ(screenPixel(10, 20), 4);
    EXPECT_EQ(_setpixel(9, 9), 0);  // the lower right corner belongs to it
    EXPECT_EQ(screenPixel(19, 29), 4);
    // These four points lie one pixel beyond each edge of the 10 by 10 viewport. Writing and
    // reading there both report -1.
    for (auto [x, y] : {std::pair{10, 0}, {0, 10}, {-1, 0}, {0, -1}}) {
        EXPECT_EQ(_setpixel(x, y), -1) << x << "," << y;
        EXPECT_EQ(_getpixel(x, y), -1) << x << "," << y;
    }
    EXPECT_EQ(countColour(4), 2);

    // A filled rectangle reaching beyond the viewport stops at its edges.
    _rectangle(kFill, -5, -5, 100, 100);
    // The viewport covers 10 * 10 pixels, including the two already set, so the count is 100 and
    // not 102.
    EXPECT_EQ(countColour(4), 100);
    EXPECT_EQ(screenPixel(9, 20), 0);
    EXPECT_EQ(screenPixel(20, 29), 0);
    EXPECT_EQ(screenPixel(19, 30), 0);
}

TEST_F(Graph, WholeScreenViewportClipsCornersBeyondTheScreen) {
    // Callers pass 640/480 for the whole screen; the frame's right and bottom
    // lines fall beyond it and are clipped, the top and left ones stay.
    _setviewport(0, 0, 640, 480);
    _setcolor(7);
    _rectangle(kOutline, 0, 0, 640, 480);
    EXPECT_EQ(screenPixel(0, 0), 7);
    EXPECT_EQ(screenPixel(639, 0), 7);
    EXPECT_EQ(screenPixel(0, 479), 7);
    EXPECT_EQ(screenPixel(639, 479), 0);
    // The top line has 640 pixels, and the left one adds 479 because they share the corner (0, 0).
    // The other two lines lie at x = 640 and y = 480, which is why (639, 479) stays empty.
    EXPECT_EQ(countColour(7), 640 + 479);
    EXPECT_EQ(_getpixel(639, 479), 0);
    EXPECT_EQ(_getpixel(640, 0), -1);
}

TEST_F(Graph, ViewportEntirelyOffScreenDrawsNothing) {
    _setviewport(700, 10, 800, 20);
    _setcolor(2);
    _rectangle(kFill, 0, 0, 50, 5);
    // In screen coordinates this line runs from (-100, 10) to (700, 15), straight across the
    // visible area. It must leave no pixel there, since the viewport begins at x = 700.
    _moveto(-800, 0);
    _lineto(0, 5);
    EXPECT_EQ(_floodfill(0, 0, 15), 0);
    EXPECT_EQ(countColour(0), kWidth * kHeight);
}

// Neighbouring fields draw their common side from opposite ends. If rounding depended on the
// direction, the two outlines would not coincide there.
TEST_F(Graph, LinesSetTheSamePixelsFromEitherEnd) {
    struct Case {
        short x0, y0, x1, y1;
    };
    // Shallow, steep, level, upright and exactly diagonal lines, a single point, and one line that
    // starts off the screen.
    const Case cases[] = {{5, 5, 40, 17},  {5, 40, 40, 3},  {10, 10, 13, 60}, {50, 2, 20, 9},
                          {3, 3, 3, 30},   {3, 30, 60, 30}, {0, 0, 30, 30},   {7, 7, 7, 7},
                          {100, 50, 74, 65}, {-20, -7, 31, 12}};
    for (const Case& c : cases) {
        resetSurface();
        _setcolor(9);
        _moveto(c.x0, c.y0);
        EXPECT_EQ(_lineto(c.x1, c.y1), 1);
        const _xycoord end = _getcurrentposition();
        EXPECT_EQ(end.xcoord, c.x1);
        EXPECT_EQ(end.ycoord, c.y1);
        const auto forward = snapshot();
        resetSurface();
        _setcolor(9);
        _moveto(c.x1, c.y1);
        _lineto(c.x0, c.y0);
        EXPECT_EQ(snapshot(), forward) << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
        // One pixel per step along the longer axis, both ends included.
        if (c.x0 >= 0 && c.y0 >= 0) {
            // For (5, 5) to (40, 17) this gives max(35, 12) + 1 = 36 pixels; the single point (7,
            // 7) gives 1. The line from (-20, -7) is left out because clipping removes part of it.
            const int dx = std::abs(c.x1 - c.x0), dy = std::abs(c.y1 - c.y0);
            EXPECT_EQ(countColour(9), std::max(dx, dy) + 1);
            EXPECT_EQ(screenPixel(c.x0, c.y0), 9);
            EXPECT_EQ(screenPixel(c.x1, c.y1), 9);
        }
    }
}

TEST_F(Graph, LinesIgnoreTheFillMaskAndMoveToReturnsThePreviousPoint) {
    const unsigned char empty[8] = {};
    _setfillmask(empty);
    _setcolor(14);
    // After a reset the current position is (0, 0), so the first move returns 0.
    EXPECT_EQ(_moveto(3, 4).xcoord, 0);
    const _xycoord previous = _moveto(10, 10);
    EXPECT_EQ(previous.xcoord, 3);
    EXPECT_EQ(previous.ycoord, 4);
    _lineto(20, 10);
    _lineto(20, 15);
    // The level line sets x = 10 to 20, which is 11 pixels. The upright one adds y = 11 to 15, as
    // its starting corner is already set. An empty mask would have suppressed them if lines obeyed
    // it.
    EXPECT_EQ(countColour(14), 11 + 5);
}

TEST_F(Graph, RectanglesIncludeTheirCorners) {
    _setcolor(12);
    EXPECT_EQ(_rectangle(kOutline, 30, 20, 10, 10), 1);  // corners in either order
    for (auto [x, y] : {std::pair{10, 10}, {30, 10}, {10, 20}, {30, 20}, {20, 10}, {10, 15}}) {
        EXPECT_EQ(screenPixel(x, y), 12) << x << "," << y;
    }
    EXPECT_EQ(screenPixel(20, 15), 0);
    // Columns 10 to 30 make 21 pixels in each of the two level lines; the upright ones add rows 11
    // to 19, 9 pixels each, for 60 in total.
    EXPECT_EQ(countColour(12), 2 * 21 + 2 * 9);

    resetSurface();
    _setcolor(12);
    _rectangle(kFill, 10, 10, 30, 20);
    EXPECT_EQ(countColour(12), 21 * 11);
    // An unknown control value is refused with 0, and the count below shows that nothing was
    // drawn.
    EXPECT_EQ(_rectangle(7, 0, 0, 5, 5), 0);
    EXPECT_EQ(countColour(12), 21 * 11);
}

TEST_F(Graph, FillMaskIsAnchoredToTheScreen) {
    // Without a mask the result is null, whether or not a buffer is passed.
    EXPECT_EQ(_getfillmask(nullptr), nullptr);
    unsigned char buffer[8] = {};
    EXPECT_EQ(_getfillmask(buffer), nullptr);
    _setfillmask(kSparse);
    ASSERT_EQ(_getfillmask(buffer), buffer);
    EXPECT_EQ(std::memcmp(buffer, kSparse, 8), 0);

    // The viewport origin (3, 5) does not shift the pattern.
    std::memset(buffer, 0, 8);
    _setviewport(3, 5, 100, 100);
    _setcolor(4);
    // With the origin at (3, 5) this covers x = 3 to 43 and y = 5 to 35 on the screen, 41 by 31
    // pixels.
    _rectangle(kFill, 0, 0, 40, 30);
    for (int y = 5; y <= 35; ++y) {
        for (int x = 3; x <= 43; ++x) {
            ASSERT_EQ(screenPixel(x, y), maskBit(kSparse, x, y) ? 4 : 0) << x << "," << y;
        }
    }
    // Clear bits leave the picture as it was.
    _setcolor(2);
    _setfillmask(kChecker);
    _rectangle(kFill, 0, 0, 40, 30);
    for (int y = 5; y <= 35; ++y) {
        for (int x = 3; x <= 43; ++x) {
            // The second mask wins where its bit is set. Elsewhere the colour from the first pass
            // must show through, or the background if neither mask had the bit.
            const int want = maskBit(kChecker, x, y) ? 2 : maskBit(kSparse, x, y) ? 4 : 0;
            ASSERT_EQ(screenPixel(x, y), want) << x << "," << y;
        }
    }
    _setfillmask(nullptr);
    EXPECT_EQ(_getfillmask(buffer), nullptr);
    _rectangle(kFill, 0, 0, 40, 30);
    // Without a mask the fill is solid again and replaces what both patterns left, 41 * 31 = 1271
    // pixels.
    EXPECT_EQ(countColour(2), 41 * 31);
}

// The pixels of a polygon's outline, drawn alone.
std::vector<uint8_t> outlineOf(const std::vector<_xycoord>& pts) {
    // Resets the surface first, so the caller's pen, mask and viewport are lost and have to be set
    // again afterwards. The outline stays on the surface, which the masked flood fill test uses.
    resetSurface();
    _setcolor(15);
    _polygon(kOutline, pts.data(), static_cast<short>(pts.size()));
    return snapshot();
}

TEST_F(Graph, FilledPolygonsCoverTheirOutline) {
    const std::vector<std::vector<_xycoord>> figures = {
        hexagon(100, 100, 30),
        hexagon(60, 50, 5),
        {{10, 10}, {50, 13}, {22, 40}},                                // triangle
        {{10, 10}, {60, 10}, {60, 50}, {45, 50}, {45, 25}, {25, 25}, {25, 50}, {10, 50}},  // U
        {{30, 5}, {33, 5}, {33, 6}},                                   // sliver
        {{-20, -20}, {700, 10}, {30, 500}},                            // beyond the screen
    };
    for (size_t f = 0; f < figures.size(); ++f) {
        const auto outline = outlineOf(figures[f]);
        resetSurface();
        _setcolor(3);
        EXPECT_EQ(_polygon(kFill, figures[f].data(), static_cast<short>(figures[f].size())), 1);
        for (int i = 0; i < kWidth * kHeight; ++i) {
            // Checked pixel by pixel, since equal counts alone could hide a gap in one place and a
            // surplus in another.
            if (outline[i]) {
                ASSERT_EQ(framebuffer()[i], 3) << "figure " << f << " at " << i % kWidth << "," << i / kWidth;
            }
        }
        EXPECT_GE(countColour(3), std::count(outline.begin(), outline.end(), 15)) << f;
    }
    // The U's notch stays empty, its arms are full.
    resetSurface();
    _setcolor(3);
    _polygon(kFill, figures[3].data(), 8);
    // The notch lies between x = 25 and x = 45 below the crossbar's lower edge at y = 25, so (35,
    // 27) is just outside the figure and (35, 20) is in the bar.
    EXPECT_EQ(screenPixel(35, 40), 0);
    EXPECT_EQ(screenPixel(35, 27), 0);
    EXPECT_EQ(screenPixel(35, 20), 3);
    EXPECT_EQ(screenPixel(17, 45), 3);
    EXPECT_EQ(screenPixel(52, 45), 3);
    EXPECT_EQ(screenPixel(70, 30), 0);
}

TEST_F(Graph, PolygonFillUsesTheEvenOddRuleAndTheMask) {
    // A pentagram: its centre is enclosed twice and stays empty.
    const _xycoord star[5] = {{100, 10}, {130, 100}, {52, 44}, {148, 44}, {70, 100}};
    _setcolor(5);
    _polygon(kFill, star, 5);
    EXPECT_EQ(screenPixel(100, 60), 0);
    EXPECT_EQ(screenPixel(100, 25), 5);
    EXPECT_EQ(screenPixel(60, 46), 5);

    resetSurface();
    const auto hex = hexagon(200, 200, 30);
    const auto outline = outlineOf(hex);
    resetSurface();
    _setcolor(5);
    _polygon(kFill, hex.data(), 6);
    const auto solid = snapshot();
    resetSurface();
    _setcolor(5);
    _setfillmask(kChecker);
    _polygon(kFill, hex.data(), 6);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const int x = i % kWidth, y = i / kWidth;
        // A masked fill has to equal the solid one with the clear mask bits left out, so the mask
        // must not shift the edges.
        ASSERT_EQ(framebuffer()[i], solid[i] && maskBit(kChecker, x, y) ? 5 : 0) << x << "," << y;
    }
    // A polygon without points and an unknown control value are both refused with 0.
    EXPECT_EQ(_polygon(kFill, hex.data(), 0), 0);
    EXPECT_EQ(_polygon(5, hex.data(), 6), 0);
}

TEST_F(Graph, NeighbouringHexagonsShareTheirCommonSide) {
    // Side 3 of the upper field is side 6 of its lower right neighbour: the
    // same diagonal, drawn from the other end.
    const short s = 20, w = 17;
    // The upper field's right lower corner is (117, 110) and its bottom one (100, 120). These are
    // also the top and left upper corners of the field centred on (117, 130).
    const auto upper = hexagon(100, 100, s);
    const auto lower = hexagon(100 + w, 100 + 3 * s / 2, s);
    _setcolor(15);
    _polygon(kOutline, upper.data(), 6);
    const int alone = countColour(15);
    _polygon(kOutline, lower.data(), 6);
    // The common side spans 17 columns and 10 rows, so it has 17 + 1 = 18 pixels. They are counted
    // once instead of twice if both outlines hit exactly the same ones.
    EXPECT_EQ(countColour(15), 2 * alone - (w + 1));
    _setcolor(4);
    EXPECT_EQ(_floodfill(100, 100, 15), 1);
    _setcolor(2);
    EXPECT_EQ(_floodfill(100 + w, 100 + 3 * s / 2, 15), 1);
    EXPECT_GT(countColour(4), 0);
    EXPECT_EQ(countColour(4), countColour(2));
    for (int y = 1; y < kHeight; ++y) {
        for (int x = 1; x < kWidth; ++x) {
            const int here = screenPixel(x, y);
            // Next to each other the two fill colours give 4 + 2 = 6, which would mean a leak
            // through the common side. The test for 3 excludes the other equal split, 3 + 3.
            ASSERT_FALSE(here + screenPixel(x - 1, y) == 6 && here != 3) << x << "," << y;
            ASSERT_FALSE(here + screenPixel(x, y - 1) == 6 && here != 3) << x << "," << y;
        }
    }
}

TEST_F(Graph, FloodFillStaysInsideClosedOutlines) {
    struct Figure {
        const char* name;
        std::vector<_xycoord> points;
        short sx, sy;
    };
    // A purely diagonal outline is the hardest case: its pixels touch only at their corners, so a
    // fill that also stepped diagonally would slip through.
    const Figure figures[] = {
        {"hexagon", hexagon(150, 150, 30), 150, 150},
        {"small hexagon", hexagon(40, 40, 4), 40, 40},
        {"diamond", {{100, 10}, {140, 50}, {100, 90}, {60, 50}}, 100, 50},  // diagonals only
        {"steep", {{50, 10}, {53, 80}, {47, 80}}, 50, 60},
        {"U", {{10, 10}, {60, 10}, {60, 50}, {45, 50}, {45, 25}, {25, 25}, {25, 50}, {10, 50}}, 17, 45},
    };
    for (const Figure& f : figures) {
        const auto outline = outlineOf(f.points);
        // Fill the polygon solid to learn its inside, then compare.
        resetSurface();
        _setcolor(6);
        _polygon(kFill, f.points.data(), static_cast<short>(f.points.size()));
        const auto inside = snapshot();

        resetSurface();
        _setcolor(15);
        _polygon(kOutline, f.points.data(), static_cast<short>(f.points.size()));
        _setcolor(6);
        ASSERT_EQ(_floodfill(f.sx, f.sy, 15), 1) << f.name;
        for (int i = 0; i < kWidth * kHeight; ++i) {
            // The outline has priority because the solid polygon covers it as well. What remains
            // of the polygon is the region the flood fill must reach completely and not leave.
            const uint8_t want = outline[i] ? 15 : inside[i] ? 6 : 0;
            ASSERT_EQ(framebuffer()[i], want) << f.name << " at " << i % kWidth << "," << i / kWidth;
        }
    }
}

TEST_F(Graph, FloodFillRefusesSeedsOnTheBoundaryOrOutside) {
    const auto hex = hexagon(100, 100, 20);
    _setcolor(15);
    _polygon(kOutline, hex.data(), 6);
    const auto before = snapshot();
    _setcolor(4);
    EXPECT_EQ(_floodfill(100, 80, 15), 0);  // on the top corner
    // The viewport is 101 pixels wide, so relative x runs from 0 to 100, and the seeds -1 and 101
    // miss it by one on either side.
    _setviewport(50, 50, 150, 150);
    EXPECT_EQ(_floodfill(-1, 50, 15), 0);
    EXPECT_EQ(_floodfill(101, 50, 15), 0);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Graph, FloodFillIsBoundedByTheViewportAndPaintsOverOtherColours) {
    _setcolor(9);
    _rectangle(kFill, 0, 0, 639, 479);
    _setcolor(3);
    // Drawn before the viewport is set, so (25, 25) is a screen position. It becomes (5, 5)
    // relative to the new origin, the very pixel where the fill starts.
    _setpixel(25, 25);
    _setviewport(20, 20, 39, 29);
    _setcolor(12);
    EXPECT_EQ(_floodfill(5, 5, 15), 1);
    // No pixel has the boundary colour 15, so only the viewport stops the fill, after 20 * 10 =
    // 200 pixels. The neighbours at x = 19 and x = 40 keep their colour.
    EXPECT_EQ(countColour(12), 20 * 10);
    EXPECT_EQ(screenPixel(25, 25), 12);
    EXPECT_EQ(screenPixel(19, 25), 9);
    EXPECT_EQ(screenPixel(40, 25), 9);
}

TEST_F(Graph, MaskedFloodFillCoversTheSolidRegionAndTerminates) {
    const auto hex = hexagon(120, 120, 30);
    const auto start = outlineOf(hex);
    _setcolor(4);
    _floodfill(120, 120, 15);
    // The unmasked fill marks the region with 4; the masked runs below are measured against it.
    const auto solid = snapshot();

    // With pen = boundary colour the painted dots would stop a fill that
    // tested colours as it went; the region must be the same anyway. With the
    // pen in the interior's own colour nothing changes, and it still ends.
    for (short pen : {4, 15, 0}) {
        for (const unsigned char* mask : {kChecker, kSparse}) {
            // Called for its effect: it resets the surface and draws the outline afresh. Mask and
            // pen have to follow it, because the reset would discard them.
            outlineOf(hex);
            _setfillmask(mask);
            _setcolor(pen);
            ASSERT_EQ(_floodfill(120, 120, 15), 1);
            for (int i = 0; i < kWidth * kHeight; ++i) {
                const int x = i % kWidth, y = i / kWidth;
                const bool region = solid[i] == 4;
                // Pixels under a clear mask bit, like those outside the region, must keep what the
                // outline picture had there. With pen 0 the expected picture is therefore the
                // starting one.
                const uint8_t want = region && maskBit(mask, x, y) ? pen : start[i];
                ASSERT_EQ(framebuffer()[i], want) << "pen " << pen << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(Graph, PaletteHasTheStandardColours) {
    // Entry 6 leaves the regular scheme: red and green together would give (170, 170, 0), but its
    // green is 85. A palette computed from the bits needs an exception for it.
    const Rgb want[16] = {{0, 0, 0},     {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
                          {170, 0, 0},   {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
                          {85, 85, 85},  {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
                          {255, 85, 85}, {255, 85, 255},  {255, 255, 85},  {255, 255, 255}};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(paletteColour(i).r, want[i].r) << i;
        EXPECT_EQ(paletteColour(i).g, want[i].g) << i;
        EXPECT_EQ(paletteColour(i).b, want[i].b) << i;
    }
}

TEST_F(Graph, ColourSettersReturnThePreviousValue) {
    EXPECT_EQ(_setcolor(3), 15);
    EXPECT_EQ(_getcolor(), 3);
    EXPECT_EQ(_setbkcolor(1), 0);
    EXPECT_EQ(_getbkcolor(), 1);
    _setviewport(10, 10, 19, 19);
    _clearscreen(kClearViewport);
    // The clear uses the background colour and stops at the viewport, which is 10 by 10 pixels.
    EXPECT_EQ(countColour(1), 100);
    EXPECT_EQ(screenPixel(10, 10), 1);
    EXPECT_EQ(screenPixel(20, 20), 0);
}

TEST_F(Graph, FrameGenerationFollowsChanges) {
    // Setting the pen or the viewport changes no pixel and must not raise the counter. Each
    // drawing call has to raise it by itself, so g is taken anew after each one.
    uint64_t g = frameGeneration();
    _setcolor(4);
    _setviewport(0, 0, 100, 100);
    EXPECT_EQ(frameGeneration(), g);
    for (auto draw : std::vector<void (*)()>{
             [] { _setpixel(1, 1); },
             [] { _moveto(0, 0), _lineto(5, 9); },
             [] { _rectangle(kFill, 2, 2, 4, 4); },
             [] { _floodfill(50, 50, 15); },
             [] { _outtext("x"); },
             [] { _clearscreen(kClearViewport); },
         }) {
        draw();
        EXPECT_GT(frameGeneration(), g);
        g = frameGeneration();
    }
}

// Holds references to the test's counters, which must outlive it. The test therefore switches to
// the headless backend before they go out of scope.
class CountingBackend : public platform::Backend {
public:
    CountingBackend(bool canOpen, int& opened, int& closedCount)
        : canOpen_(canOpen), opened_(opened), closed_(closedCount) {}
    bool openDisplay() override {
        // Counted before the result is known, so a failed attempt shows up as well.
        ++opened_;
        return canOpen_;
    }
    void closeDisplay() override { ++closed_; }
    bool pollKey(platform::Key&) override { return false; }
    int readChar() override { return -1; }
    bool closed() const override { return false; }
    void bell() override {}

private:
    bool canOpen_;
    int& opened_;
    int& closed_;
};

TEST_F(Graph, VideoModeOpensAndClosesTheDisplay) {
    int opened = 0, closedCount = 0;
    platform::setBackend(std::make_unique<CountingBackend>(false, opened, closedCount));
    EXPECT_EQ(_setvideomode(kModeVga16), 0);
    EXPECT_FALSE(inGraphicsMode());
    EXPECT_EQ(opened, 1);

    platform::setBackend(std::make_unique<CountingBackend>(true, opened, closedCount));
    // Leaves pen, picture, viewport, text window, wrapping and mask in unusual states, so that the
    // checks after the mode change can tell what it resets and what it keeps.
    _setcolor(5);
    _rectangle(kFill, 0, 0, 10, 10);
    _setviewport(100, 100, 200, 200);
    _settextwindow(3, 3, 5, 10);
    _wrapon(0);
    _setfillmask(kChecker);
    EXPECT_NE(_setvideomode(kModeVga16), 0);
    EXPECT_TRUE(inGraphicsMode());
    EXPECT_EQ(countColour(0), kWidth * kHeight);
    EXPECT_EQ(_getcolor(), 15);
    EXPECT_EQ(_getfillmask(nullptr), nullptr);
    EXPECT_EQ(_getpixel(639, 479), 0);  // full viewport again
    // _wrapon returns the previous setting, so 0 here is the value set before the mode change.
    EXPECT_EQ(_wrapon(0), 0);           // the wrap setting survives
    _setcolor(4);
    _rectangle(kFill, 0, 0, 3, 3);

    EXPECT_NE(_setvideomode(kModeRestore), 0);
    EXPECT_FALSE(inGraphicsMode());
    // Both backends share the counter, so 1 also shows that the one whose display failed to open
    // was not closed.
    EXPECT_EQ(closedCount, 1);
    EXPECT_EQ(screenPixel(2, 2), 4);  // the picture stays for the snapshot
    platform::useHeadless();
}

TEST_F(Graph, PngRoundTripsThePalette) {
    for (int c = 0; c < 16; ++c) {
        _setcolor(static_cast<short>(c));
        // Sixteen stripes of 40 columns fill the 640 exactly; colour 15 covers x = 600 to 639.
        _rectangle(kFill, static_cast<short>(c * 40), 0, static_cast<short>(c * 40 + 39), 479);
    }
    _setcolor(15);
    // The stripes look alike in each row, so without this single dot a picture turned upside down
    // would pass.
    _setpixel(3, 3);
    char dir[] = "/tmp/wk_graphXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/shot.png";
    ASSERT_TRUE(writePng(path.c_str()));
    std::vector<uint8_t> back;
    ASSERT_TRUE(readPngIndices(path, back));
    EXPECT_EQ(back, snapshot());
    EXPECT_FALSE(writePng((std::string(dir) + "/missing/shot.png").c_str()));
    EXPECT_FALSE(writePng(dir));  // a directory stays as it is
    std::remove(path.c_str());
    // rmdir succeeds only on an empty directory, so this also shows that the refused writes left
    // nothing behind in it.
    EXPECT_EQ(rmdir(dir), 0);
}

// Outlined and masked, flood-filled hexagons and a masked star, all relative
// to the viewport's origin.
void drawFigures(short x0, short y0) {
    _setviewport(x0, y0, static_cast<short>(x0 + 450), static_cast<short>(y0 + 480));
    for (short k = 0; k < 5; ++k) {
        // The fields are 52 apart and reach 25 to either side, the first from 35 to 85 and the
        // second from 87 on, so their outlines do not touch.
        const auto hex = hexagon(static_cast<short>(60 + k * 52), 100, 30);
        _setcolor(15);
        _polygon(kOutline, hex.data(), 6);
        _setcolor(static_cast<short>(k + 1));
        // Only the fourth field gets a pattern. The mask is removed after its fill, or it would
        // apply to the fifth as well.
        if (k == 3) _setfillmask(kSparse);
        _floodfill(static_cast<short>(60 + k * 52), 100, 15);
        _setfillmask(nullptr);
    }
    const _xycoord star[5] = {{200, 200}, {230, 290}, {152, 234}, {248, 234}, {170, 290}};
    _setcolor(12);
    _setfillmask(kChecker);
    _polygon(kFill, star, 5);
    _setfillmask(nullptr);
}

TEST_F(Graph, BiggerSurfaceDrawsTheScreenPictureAtAnyPlace) {
    drawFigures(0, 0);
    const std::vector<uint8_t> screen = snapshot();
    const struct {
        int width, height;
        short x0, y0;  // multiples of 8, so the masks fall alike
    } kCases[] = {{640, 480, 0, 0}, {2000, 600, 1000, 64}, {32767, 1200, 32000, 720}};
    for (const auto& c : kCases) {
        ASSERT_TRUE(setSurfaceSize(c.width, c.height)) << c.width;
        EXPECT_EQ(surfaceWidth(), c.width);
        EXPECT_EQ(surfaceHeight(), c.height);
        // The last pixel can be read and is empty, so the new size comes with a viewport that
        // reaches the far corner and a cleared surface.
        EXPECT_EQ(_getpixel(static_cast<short>(c.width - 1), static_cast<short>(c.height - 1)), 0);
        drawFigures(c.x0, c.y0);
        int changed = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // Shifts the position back to the reference picture; outside that picture's area
                // the surface has to be empty.
                const int sx = x - c.x0, sy = y - c.y0;
                const bool inside = sx >= 0 && sx < kWidth && sy >= 0 && sy < kHeight;
                const uint8_t want = inside ? screen[sy * kWidth + sx] : 0;
                changed += screenPixel(x, y) != 0;
                ASSERT_EQ(screenPixel(x, y), want) << c.width << ": " << x << "," << y;
            }
        // Guards against an empty success: if drawFigures drew nothing at all, the comparison
        // above would still hold.
        EXPECT_GT(changed, 1000);
    }
    // Needed before countColour below, which looks at kWidth * kHeight pixels from the start of
    // the buffer.
    resetSurface();
    EXPECT_EQ(surfaceWidth(), kWidth);
    EXPECT_EQ(surfaceHeight(), kHeight);
    EXPECT_EQ(countColour(0), kWidth * kHeight);
}

TEST_F(Graph, SurfaceSizesOutOfRangeAreRefused) {
    _setcolor(3);
    _setpixel(5, 5);
    // Values just outside the limits: width must be 640 to 32767 and height 480 to 32767, the
    // upper bound being the largest value a short coordinate can hold.
    const int kBad[][2] = {{639, 480}, {640, 479}, {32768, 480}, {640, 32768}, {0, 0}, {-640, 480}};
    for (const auto& size : kBad) EXPECT_FALSE(setSurfaceSize(size[0], size[1])) << size[0];
    EXPECT_EQ(surfaceWidth(), kWidth);
    EXPECT_EQ(screenPixel(5, 5), 3);  // nothing changed
}

TEST_F(Graph, SceneMatchesFixture) {
    // Frames, a row of fields with masked fills, text: the picture the
    // map's primitives make together.
    _setviewport(0, 0, 640, 480);
    const short frameColours[4] = {7, 15, 7, 7};
    // Four frames, each one pixel inside the last. The outermost has its bottom line at y = 480,
    // beyond the screen; the next one, at 479, is the first whose bottom line shows.
    for (short i = 0; i < 4; ++i) {
        _setcolor(frameColours[i]);
        _rectangle(kOutline, i, i, static_cast<short>(450 - i), static_cast<short>(480 - i));
    }
    drawFigures(0, 0);
    // Columns 58 to 79 begin at x = 57 * 8 = 456, to the right of the frames, which end at 450.
    _settextwindow(14, 58, 18, 79);
    _wrapon(0);
    _settextcolor(15);
    // The window is 22 columns wide and wrapping is off, so the second line, 25 characters long,
    // loses its last three. The literal is split because the e after \xDF is a hex digit.
    _outtext("Stra\xDF" "enende gesetzt\n\xC4nderungen speichern? \xE4\xF6\xFC\n");
    EXPECT_TRUE(matchesFixture("graph_scene"));
}

}  // namespace
