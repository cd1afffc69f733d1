// Building symbols, mine stars, quarry crosses and the side trapezoids.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "KFeld.h"
#include "graph.h"

// Reaches the private trapezoid computation.
class KleinFeldTestZugang {
public:
    // The arguments change places on the way: the private method takes the output array first and
    // the side second. A friend declaration names one class in one scope, so moving this class
    // into the unnamed namespace below would make it a different class and lose the access.
    static void trapez(KleinFeld& feld, unsigned short start, Koordinaten& punkte)
    {
        feld.berechneParallelogramm(punkte, start);
    }
};

namespace {

// Both corners are inclusive, 640 by 480 pixels in all, so the hexagon around (100, 100) is never
// cut by the clip.
const Ausschnitt kSchirm = {{0, 0}, {639, 479}};

// The bounds are inclusive. The count tells a filled shape from an outline with the same bounds.
struct Box {
    int left, top, right, bottom, count;
};

// Where a colour lies on the screen, and how many pixels have it.
Box boxOf(uint8_t colour)
{
    // The bounds start inverted, so the first matching pixel sets all four of them. If nothing
    // matches, they stay as they are here and the count is 0.
    Box b = {10000, 10000, -1, -1, 0};
    for (int y = 0; y < gfx::kHeight; ++y) {
        for (int x = 0; x < gfx::kWidth; ++x) {
            if (gfx::screenPixel(x, y) != colour) continue;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
            ++b.count;
        }
    }
    return b;
}

// Corners are inclusive, hence the + 1: area(92, 92, 108, 108) is 17 * 17 = 289.
int area(int l, int t, int r, int b) { return (r - l + 1) * (b - t + 1); }
// The four corner pixels belong to two edges each and are taken off once: for 92 to 108 both ways,
// 34 + 34 - 4 = 64. This holds for frames at least two pixels wide and high.
int frame(int l, int t, int r, int b) { return 2 * (r - l + 1) + 2 * (b - t + 1) - 4; }

// Each test gets its own fixture and so an unmarked feld, but the surface and KleinfeldMode are
// global and outlive it. SetUp puts both back, also after a test that stopped at a failed ASSERT
// while the mode was changed.
class Symbole : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx::resetSurface();
        KleinfeldMode = normal;
    }
    // S = 20 around (100, 100): corners (100, 80), (117, 90), (117, 110),
    // (100, 120), (83, 110), (83, 90); the 0.7 hexagon (100, 86), (112, 93),
    // (112, 107), (100, 114), (88, 107), (88, 93).
    KleinFeld feld{20, 100, 100, unbebaut, Tiefland, 1};
};

TEST_F(Symbole, BuildingSymbolsAtSize20)
{
    struct Fall {
        Bauwerksart kind;
        Box box;
        bool centreLit;
    };
    // Half widths are 10 or 8 pixels around (100, 100). Festung adds two shapes: the inner square
    // of 11 * 11 = 121 pixels and the frame of 64, together 185.
    const Fall faelle[] = {
        {Hauptstadt, {92, 92, 108, 108, area(92, 92, 108, 108)}, true},
        {Stadt, {90, 90, 110, 110, area(90, 90, 110, 110)}, true},
        {Burg, {90, 90, 110, 110, frame(90, 90, 110, 110)}, false},
        {Garnison, {92, 92, 108, 108, frame(92, 92, 108, 108)}, false},
        {Festung, {92, 92, 108, 108, area(95, 95, 105, 105) + frame(92, 92, 108, 108)}, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.kind);
        gfx::resetSurface();
        feld.DrawBauwerk(f.kind);
        const Box b = boxOf(12);
        EXPECT_EQ(b.left, f.box.left);
        EXPECT_EQ(b.top, f.box.top);
        EXPECT_EQ(b.right, f.box.right);
        EXPECT_EQ(b.bottom, f.box.bottom);
        EXPECT_EQ(b.count, f.box.count);
        // The centre pixel is lit in the filled symbols alone, which checks the fill independently
        // of the count.
        EXPECT_EQ(gfx::screenPixel(100, 100) == 12, f.centreLit);
    }
    // Festung: a gap between the filled inner square and the outlined one.
    gfx::resetSurface();
    feld.DrawBauwerk(Festung);
    // The frame runs along column 92 and the inner square begins at 95, so 93 and 94 must stay
    // background, on the middle row as well as on the diagonal.
    EXPECT_EQ(gfx::screenPixel(93, 100), 0);
    EXPECT_EQ(gfx::screenPixel(94, 94), 0);
}

TEST_F(Symbole, TemplesAreTrianglesPointingUp)
{
    for (Bauwerksart kind : {Tempel, kTempel}) {
        SCOPED_TRACE(kind);
        gfx::resetSurface();
        feld.DrawBauwerk(kind);
        const Box b = boxOf(12);
        EXPECT_EQ(b.left, 92);
        EXPECT_EQ(b.top, 92);
        EXPECT_EQ(b.right, 108);
        EXPECT_EQ(b.bottom, 108);
        // Apex and both base corners are lit, while (93, 92), beside the apex line's left end, is
        // not: a square with the same bounds would fail there.
        EXPECT_EQ(gfx::screenPixel(100, 92), 12);
        EXPECT_EQ(gfx::screenPixel(92, 108), 12);
        EXPECT_EQ(gfx::screenPixel(108, 108), 12);
        EXPECT_EQ(gfx::screenPixel(93, 92), 0);
        // (100, 104) lies inside the triangle, above the base line at 108, so it is lit if the
        // triangle is filled (Tempel) and dark if it is only outlined (kTempel).
        EXPECT_EQ(gfx::screenPixel(100, 104) == 12, kind == Tempel);
    }
}

TEST_F(Symbole, MineStarsGrowWithTheirNumberAroundOnePoint)
{
    // The star sits 0.3 S up and left of the centre: (94, 94); its radius is n pixels.
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        gfx::resetSurface();
        // Counting up from Miene1 needs the eight mine values to be consecutive in the enum.
        feld.DrawBauwerk(static_cast<Bauwerksart>(Miene1 + n - 1));
        const Box b = boxOf(12);
        EXPECT_EQ(b.top, 94 - n);
        EXPECT_EQ(b.bottom, 94 + n);
        // Only symmetry is asked here, because the width depends on how the slanted corners round:
        // at radius 8 the star spans 87 to 101, seven pixels to each side and not eight.
        EXPECT_EQ(b.left + b.right, 2 * 94);
        EXPECT_EQ(gfx::screenPixel(94, 94), 12);
    }
    gfx::resetSurface();
    gfx::_setcolor(12);  // the star takes the pen in force
    feld.DrawMiene(8);  // corners (94, 86), (101, 90), (101, 98), (94, 102), (87, 98), (87, 90)
    const Box b = boxOf(12);
    EXPECT_EQ(b.left, 87);
    EXPECT_EQ(b.right, 101);
    EXPECT_EQ(gfx::screenPixel(101, 90), 12);
    EXPECT_EQ(gfx::screenPixel(87, 98), 12);
    EXPECT_EQ(gfx::screenPixel(87, 90), 12);
}

TEST_F(Symbole, QuarryCrossesHaveArmsOfTwoPixelsPerSize)
{
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        gfx::resetSurface();
        feld.DrawBauwerk(static_cast<Bauwerksart>(Steinbruch1 + n - 1));
        const Box b = boxOf(12);
        EXPECT_EQ(b.left, 94 - 2 * n);
        EXPECT_EQ(b.right, 94 + 2 * n);
        EXPECT_EQ(b.top, 94 - 2 * n);
        EXPECT_EQ(b.bottom, 94 + 2 * n);
        // Two arms of 4n + 1 pixels share the centre: 2 * (4n + 1) - 1 = 8n + 1, so 9 pixels for n
        // = 1 and 33 for n = 4.
        EXPECT_EQ(b.count, 8 * n + 1);
    }
}

TEST_F(Symbole, NoBuildingDrawsNothingButSetsThePen)
{
    for (int kind : {static_cast<int>(unbebaut), 28, -1}) {
        SCOPED_TRACE(kind);
        gfx::resetSurface();
        // A pen other than 12 beforehand proves that the call itself sets 12, even for a kind it
        // draws nothing for.
        gfx::_setcolor(3);
        feld.DrawBauwerk(static_cast<Bauwerksart>(kind));
        EXPECT_EQ(gfx::_getcolor(), 12);
        // Every pixel still has the background colour 0, so nothing at all was drawn.
        EXPECT_EQ(boxOf(0).count, gfx::kWidth * gfx::kHeight);
    }
}

TEST_F(Symbole, VerseuchtDotsTheFieldAndRestoresTheFillMask)
{
    static const unsigned char kMaske[8] = {0x43, 0x23, 0x7C, 0xF7, 0x8A, 0x4D, 0x78, 0x39};
    feld.setBauwerksart(verseucht);
    ASSERT_EQ(feld.draw(kSchirm, 1), 1);
    EXPECT_EQ(gfx::_getcolor(), 0);
    // Between y = 90 and 110 the hexagon spans x = 83 to 117, so this square lies wholly inside it
    // and touches no outline.
    for (int y = 90; y <= 110; ++y) {
        for (int x = 90; x <= 110; ++x) {
            // The mask is anchored to the screen and not to the field: y & 7 picks the byte, x & 7
            // the bit, leftmost pixel in the highest bit. At (90, 90) that is byte 2 and bit 0x20.
            const bool dot = kMaske[y & 7] & (0x80 >> (x & 7));
            ASSERT_EQ(gfx::screenPixel(x, y), dot ? 0 : 10) << x << "," << y;
        }
    }
    unsigned char puffer[8];
    EXPECT_EQ(gfx::_getfillmask(puffer), nullptr);

    // The next field of the map is filled solid.
    KleinFeld danach(20, 134, 100, unbebaut, Wasser, 2);
    // The centre is one hexagon width (2 * 17) further right, so this field spans 117 to 151, and
    // the columns 120 to 148 checked below keep clear of its outline.
    danach.draw(kSchirm, 1);
    for (int x = 120; x <= 148; ++x) ASSERT_EQ(gfx::screenPixel(x, 100), 9) << x;

    // A mask in force before is in force afterwards.
    const unsigned char streifen[8] = {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
    // The fill mask is global drawing state. DrawBauwerk has to put back what it found, not merely
    // switch the mask off.
    gfx::_setfillmask(streifen);
    feld.DrawBauwerk(verseucht);
    // This must stop the test on null, since the comparison below reads the buffer this call
    // fills.
    ASSERT_NE(gfx::_getfillmask(puffer), nullptr);
    EXPECT_EQ(std::memcmp(puffer, streifen, 8), 0);
    gfx::_setfillmask(nullptr);
}

TEST_F(Symbole, TrapezoidsRunFromTheOutlineToTheInnerHexagon)
{
    struct Fall {
        unsigned short start;
        _xycoord p[4];
    };
    // The points run outer corner, inner corner, next inner corner, next outer corner. Start
    // counts sides from 0, and 9, beyond the last side, gives the same points as 5.
    const Fall faelle[] = {
        {0, {{100, 80}, {100, 86}, {112, 93}, {117, 90}}},
        {1, {{117, 90}, {112, 93}, {112, 107}, {117, 110}}},
        {2, {{117, 110}, {112, 107}, {100, 114}, {100, 120}}},
        {3, {{100, 120}, {100, 114}, {88, 107}, {83, 110}}},
        {4, {{83, 110}, {88, 107}, {88, 93}, {83, 90}}},
        {5, {{83, 90}, {88, 93}, {100, 86}, {100, 80}}},
        {9, {{83, 90}, {88, 93}, {100, 86}, {100, 80}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.start);
        Koordinaten punkte = {};
        KleinFeldTestZugang::trapez(feld, f.start, punkte);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(punkte[k].xcoord, f.p[k].xcoord) << k;
            EXPECT_EQ(punkte[k].ycoord, f.p[k].ycoord) << k;
        }
    }
}

TEST_F(Symbole, SideBitfieldsDrawOneTrapezoidPerSetBit)
{
    // Points well inside the trapezoids of sides 1, 2 and 3.
    feld.DrawRandBauwerk(5, 1, 1);
    // 5 has bits 0 and 2 set, so sides 1 and 3 are filled while side 2 between them and side 6
    // stay empty.
    EXPECT_EQ(gfx::screenPixel(107, 87), 1);
    EXPECT_EQ(gfx::screenPixel(114, 100), 0);
    EXPECT_EQ(gfx::screenPixel(107, 113), 1);
    EXPECT_EQ(gfx::screenPixel(93, 87), 0);
    EXPECT_EQ(gfx::_getcolor(), 1);
    const Box b = boxOf(1);
    EXPECT_EQ(b.left, 100);
    EXPECT_EQ(b.right, 117);

    gfx::resetSurface();
    gfx::_setcolor(4);
    // With no bit set, even the pen stays as it was, unlike DrawBauwerk, which sets it in any
    // case.
    feld.DrawRandBauwerk(0, 1, 1);
    EXPECT_EQ(boxOf(0).count, gfx::kWidth * gfx::kHeight);
    EXPECT_EQ(gfx::_getcolor(), 4);

    // Bits above side 6 draw nothing.
    feld.DrawRandBauwerk(0xFFC0, 1, 1);
    EXPECT_EQ(boxOf(0).count, gfx::kWidth * gfx::kHeight);
}

TEST_F(Symbole, RiversCanalsAndWallsOnTheDrawnField)
{
    // Bit n - 1 stands for side n: 1 is side 1, 2 is side 2 and 32 is side 6. Three different
    // sides keep the drawings apart.
    feld.setFluss(1);
    feld.setKanal(2);
    feld.setWall(32);
    ASSERT_EQ(feld.draw(kSchirm, 1), 1);
    EXPECT_EQ(gfx::screenPixel(107, 87), 1);    // river: filled, side 1
    EXPECT_EQ(gfx::screenPixel(112, 100), 9);   // canal: inner edge of side 2
    EXPECT_EQ(gfx::screenPixel(117, 100), 9);   // canal over the white outline
    EXPECT_EQ(gfx::screenPixel(114, 100), 10);  // canal outline only
    EXPECT_EQ(gfx::screenPixel(88, 100), 10);
    EXPECT_EQ(gfx::screenPixel(83, 90), 0);     // wall: outline of side 6
    EXPECT_EQ(gfx::screenPixel(93, 87), 10);
    // The pen left behind is the wall's, so the wall is drawn after the river and the canal.
    EXPECT_EQ(gfx::_getcolor(), 0);

    // The height map shows none of them.
    gfx::resetSurface();
    KleinfeldMode = geographisch;
    feld.draw(kSchirm, 1);
    EXPECT_EQ(gfx::screenPixel(107, 87), 2);
    EXPECT_EQ(gfx::screenPixel(112, 100), 2);
    EXPECT_EQ(gfx::screenPixel(83, 90), 15);
    KleinfeldMode = normal;
}

TEST_F(Symbole, SideMarkerOutlinesOneTrapezoid)
{
    // This call counts sides from 1, so 2 is the trapezoid of start 1: (117, 90), (112, 93), (112,
    // 107), (117, 110).
    feld.DrawBauwerksrand(2);
    EXPECT_EQ(gfx::_getcolor(), 12);
    const Box b = boxOf(12);
    EXPECT_EQ(b.left, 112);
    EXPECT_EQ(b.right, 117);
    EXPECT_EQ(b.top, 90);
    EXPECT_EQ(b.bottom, 110);
    EXPECT_EQ(gfx::screenPixel(112, 100), 12);
    EXPECT_EQ(gfx::screenPixel(114, 100), 0);

    gfx::resetSurface();
    feld.DrawBauwerksrand(0);  // wraps to side 6
    const Box s6 = boxOf(12);
    EXPECT_EQ(s6.left, 83);
    EXPECT_EQ(s6.right, 100);
    EXPECT_EQ(s6.top, 80);
    EXPECT_EQ(s6.bottom, 93);
}

// Counts the neighbour lookups and notes the pen at that moment.
class ZaehlFeld : public KleinFeld {
public:
    using KleinFeld::KleinFeld;
    // The override replaces the real lookup, so these fields need no neighbours. It depends on
    // draw calling the method virtually.
    void CheckVerbindung() override
    {
        ++aufrufe;
        stift = gfx::_getcolor();
    }
    int aufrufe = 0;
    short stift = -1;
};

TEST_F(Symbole, ConnectionsComeLastAndOnlyWithAnEnd)
{
    ZaehlFeld z(20, 100, 100, Stadt, Steppe, 1);
    // A river alone is no reason for a lookup. In the loop below it also leaves pen 1, by which
    // the order is recognised.
    z.setFluss(1);
    z.draw(kSchirm, 1);
    EXPECT_EQ(z.aufrufe, 0);

    for (int ende = 0; ende < 3; ++ende) {
        SCOPED_TRACE(ende);
        ZaehlFeld e(20, 100, 100, Stadt, Steppe, 1);
        e.setFluss(1);
        if (ende == 0) e.setStrasse(1);
        if (ende == 1) e.setBruecke(1);
        if (ende == 2) e.setTunnel(1);
        e.draw(kSchirm, 1);
        EXPECT_EQ(e.aufrufe, 1);
        EXPECT_EQ(e.stift, 1);  // after the river
    }

    // A road would cause the lookup in normal mode, so the 0 calls here come from the height map
    // alone.
    ZaehlFeld h(20, 100, 100, Stadt, Steppe, 1);
    h.setStrasse(1);
    KleinfeldMode = geographisch;
    h.draw(kSchirm, 1);
    KleinfeldMode = normal;
    EXPECT_EQ(h.aufrufe, 0);
}

}  // namespace
