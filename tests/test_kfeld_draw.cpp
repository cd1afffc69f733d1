// A small field on the map in the four map modes.
//
// The snapshot fixture kfeld_modes.png is rewritten with
//   WK_UPDATE_FIXTURES=1 ctest --test-dir <build> -R KleinFeldDraw.RowsOfFieldsInEveryMode
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Farblst.h"
#include "KFeld.h"
#include "basis.h"
#include "graph.h"
#include "support_png.h"
#include "support_tempdir.h"
#include "support_tracelog.h"
#include "trace.h"

namespace {

const Ausschnitt kSchirm = {{0, 0}, {639, 479}};
const short kEins = 1;

void fillScreen(short colour)
{
    gfx::_setcolor(colour);
    gfx::_rectangle(gfx::kFill, 0, 0, gfx::kWidth - 1, gfx::kHeight - 1);
}

std::vector<uint8_t> screen()
{
    const uint8_t* fb = gfx::framebuffer();
    return std::vector<uint8_t>(fb, fb + gfx::kWidth * gfx::kHeight);
}

KleinFeld makeField(double size, short x, short y, Gelaendeart terrain,
                    Bauwerksart building = unbebaut)
{
    return KleinFeld(size, x, y, building, terrain, 1);
}

// The pixels a flood fill from the centre can reach without crossing white,
// taken from the picture itself: the field's interior as drawn.
std::vector<int> interiorOf(const KleinFeld& feld)
{
    const uint8_t* fb = gfx::framebuffer();
    std::vector<char> seen(gfx::kWidth * gfx::kHeight, 0);
    std::vector<int> todo, region;
    const int start = feld.GibYpos() * gfx::kWidth + feld.GibXpos();
    if (fb[start] == 15) return region;
    todo.push_back(start);
    seen[start] = 1;
    while (!todo.empty()) {
        const int p = todo.back();
        todo.pop_back();
        region.push_back(p);
        const int x = p % gfx::kWidth, y = p / gfx::kWidth;
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[0] >= gfx::kWidth || n[1] < 0 || n[1] >= gfx::kHeight) continue;
            const int q = n[1] * gfx::kWidth + n[0];
            if (seen[q] || fb[q] == 15) continue;
            seen[q] = 1;
            todo.push_back(q);
        }
    }
    return region;
}

// Every pixel outside the field's bounding box still has the background colour.
::testing::AssertionResult untouchedOutside(const KleinFeld& feld, uint8_t background)
{
    int left = 10000, right = -1, top = 10000, bottom = -1;
    for (int i = 0; i < 6; ++i) {
        const _xycoord& c = feld.GetXYCoord(i);
        left = std::min<int>(left, c.xcoord);
        right = std::max<int>(right, c.xcoord);
        top = std::min<int>(top, c.ycoord);
        bottom = std::max<int>(bottom, c.ycoord);
    }
    for (int y = 0; y < gfx::kHeight; ++y) {
        for (int x = 0; x < gfx::kWidth; ++x) {
            if (x >= left && x <= right && y >= top && y <= bottom) continue;
            if (gfx::screenPixel(x, y) != background) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") outside the field has colour "
                       << int(gfx::screenPixel(x, y));
            }
        }
    }
    return ::testing::AssertionSuccess();
}

class KleinFeldDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx::resetSurface();
        KleinfeldMode = normal;
    }
    void TearDown() override { KleinfeldMode = normal; }
};

TEST_F(KleinFeldDraw, FieldOutsideTheRectangleDrawsNothing)
{
    KleinFeld feld = makeField(20, 100, 100, Steppe, Hauptstadt);
    const Ausschnitt schmal = {{0, 0}, {117, 479}};  // corner 1 lies on the right edge
    const std::vector<uint8_t> vorher = screen();
    for (int mode = 0; mode < 4; ++mode) {
        KleinfeldMode = static_cast<KleinFeldausgabe>(mode);
        EXPECT_EQ(feld.draw(schmal, kEins), 0);
    }
    EXPECT_EQ(screen(), vorher);
}

TEST_F(KleinFeldDraw, SteppeShowsYellowInsideLightGreenRingWithoutWhiteBetween)
{
    KleinFeld feld = makeField(20, 100, 100, Steppe);
    fillScreen(7);
    ASSERT_EQ(feld.draw(kSchirm, kEins), 1);
    EXPECT_EQ(gfx::screenPixel(100, 80), 15);   // outline, top corner
    EXPECT_EQ(gfx::screenPixel(100, 84), 10);   // ring, the seed row
    EXPECT_EQ(gfx::screenPixel(115, 100), 10);  // ring, right of the inner hexagon
    EXPECT_EQ(gfx::screenPixel(100, 86), 14);   // inner top corner: painted over
    EXPECT_EQ(gfx::screenPixel(112, 100), 14);  // inner right edge
    EXPECT_EQ(gfx::screenPixel(100, 100), 14);
    for (int p : interiorOf(feld)) {
        const uint8_t c = gfx::framebuffer()[p];
        ASSERT_TRUE(c == 10 || c == 14) << "pixel " << p % 640 << "," << p / 640 << " is " << int(c);
    }
    EXPECT_TRUE(untouchedOutside(feld, 7));
}

TEST_F(KleinFeldDraw, WasserIsLightBlueThroughout)
{
    KleinFeld feld = makeField(20, 100, 100, Wasser);
    ASSERT_EQ(feld.draw(kSchirm, kEins), 1);
    const std::vector<int> innen = interiorOf(feld);
    ASSERT_GT(innen.size(), 900u);
    for (int p : innen) ASSERT_EQ(gfx::framebuffer()[p], 9);
    EXPECT_TRUE(untouchedOutside(feld, 0));
}

// Over a range of sizes the two fills must reach the whole interior and stay in
// the field; below the size where the ring seed leaves the ring, the field is
// drawn in its interior colour alone.
TEST_F(KleinFeldDraw, TwoColouredFieldStaysInsideAtEverySize)
{
    std::vector<double> sizes = {8.6, 8.7, 10.9};  // rounding cuts the ring into pieces
    for (int zehntel = 5; zehntel <= 600; zehntel += 5) sizes.push_back(zehntel / 10.0);
    for (double size : sizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        gfx::resetSurface();
        fillScreen(7);
        KleinFeld feld = makeField(size, 320, 240, Hochlandwueste);  // inside 14, ring 6
        ASSERT_EQ(feld.draw(kSchirm, kEins), 1);
        ASSERT_TRUE(untouchedOutside(feld, 7));
        bool ring = false;
        for (int p : interiorOf(feld)) {
            const uint8_t c = gfx::framebuffer()[p];
            ASSERT_TRUE(c == 6 || c == 14) << "pixel " << p % 640 << "," << p / 640 << " is "
                                           << int(c);
            ring = ring || c == 6;
        }
        const int r = toShort(size), r07 = toShort(size * 0.7);
        EXPECT_EQ(ring, r - r07 > 2);
    }
}

// Removing a mark redraws the field over its black border: nothing of it may stay.
TEST_F(KleinFeldDraw, RedrawAfterTheMarkGivesTheFirstPicture)
{
    for (double size : {8.6, 10.9, 11.0, 20.0, 31.0}) {
        SCOPED_TRACE(size);
        gfx::resetSurface();
        fillScreen(7);
        KleinFeld feld = makeField(size, 200, 200, Hochlandwald, Burg);
        feld.draw(ZeichenBildschirm, kEins);
        const std::vector<uint8_t> erstes = screen();
        feld.Markieren();
        ASSERT_NE(screen(), erstes);
        feld.Entmarkieren();
        EXPECT_EQ(screen(), erstes);
    }
}

TEST_F(KleinFeldDraw, SmallestSizesFallBackToOneColour)
{
    // r - r07 is 2 at size 8 (8 / 6) and 5 (5 / 3), 1 at size 4 (4 / 3), 0 at 1 (1 / 1).
    for (double size : {8.0, 5.0, 4.0, 2.0, 1.0}) {
        SCOPED_TRACE(size);
        gfx::resetSurface();
        fillScreen(7);
        KleinFeld feld = makeField(size, 200, 200, Steppe);
        ASSERT_EQ(feld.draw(kSchirm, kEins), 1);
        EXPECT_TRUE(untouchedOutside(feld, 7));
        EXPECT_EQ(gfx::screenPixel(200, 200), 14);
        for (int p : interiorOf(feld)) ASSERT_EQ(gfx::framebuffer()[p], 14);
    }
    // A nine-pixel field is the smallest with a ring.
    gfx::resetSurface();
    KleinFeld neun = makeField(9, 200, 200, Steppe);
    neun.draw(kSchirm, kEins);
    EXPECT_EQ(gfx::screenPixel(200, 192), 10);
    EXPECT_EQ(gfx::screenPixel(200, 200), 14);
}

TEST_F(KleinFeldDraw, ThickOutlineOverTheRingSeedKeepsTheFillInside)
{
    // Size 12 with a three-pixel outline: the seed row is the outline's third line.
    fillScreen(7);
    KleinFeld feld = makeField(12, 200, 200, Steppe);
    const short drei = 3;
    ASSERT_EQ(feld.draw(kSchirm, drei), 1);
    EXPECT_TRUE(untouchedOutside(feld, 7));
    EXPECT_EQ(gfx::screenPixel(200, 190), 15);
    EXPECT_EQ(gfx::screenPixel(200, 200), 14);
}

// A white centre stops a fill bounded by white; the second drawing must clear it.
TEST_F(KleinFeldDraw, WhiteCentredFieldsLookTheSameWhenDrawnAgain)
{
    for (Gelaendeart weiss : {Eiswueste, Gletscher, Berglandeiswueste}) {
        SCOPED_TRACE(weiss);
        gfx::resetSurface();
        KleinFeld feld = makeField(20, 100, 100, weiss);
        feld.draw(kSchirm, kEins);
        const std::vector<uint8_t> erstes = screen();
        EXPECT_EQ(gfx::screenPixel(100, 100), 15);
        feld.draw(kSchirm, kEins);
        EXPECT_EQ(screen(), erstes);
    }
    // A field that turns from ice to steppe gets the picture of a fresh steppe field.
    gfx::resetSurface();
    KleinFeld frisch = makeField(20, 100, 100, Steppe);
    frisch.draw(kSchirm, kEins);
    const std::vector<uint8_t> steppe = screen();
    gfx::resetSurface();
    KleinFeld feld = makeField(20, 100, 100, Eiswueste);
    feld.draw(kSchirm, kEins);
    feld.setGelaendeart(Steppe);
    feld.draw(kSchirm, kEins);
    EXPECT_EQ(screen(), steppe);
}

// A symbol over the centre of an ice field hides its white interior from the
// centre test; the next picture must still be that of a fresh field.
TEST_F(KleinFeldDraw, RedrawOverAnySymbolGivesTheFreshPicture)
{
    const struct {
        Gelaendeart vorher, nachher;
        Bauwerksart bau;
    } kFaelle[] = {
        {Eiswueste, Steppe, Tempel},
        {Eiswueste, undef, Tempel},
        {Gletscher, Wasser, Hauptstadt},
        {Eiswueste, Eiswueste, Stadt},
    };
    for (const auto& f : kFaelle) {
        SCOPED_TRACE(testing::Message() << f.vorher << " -> " << f.nachher);
        gfx::resetSurface();
        KleinFeld frisch = makeField(20, 100, 100, f.nachher);
        frisch.setBauwerksart(f.bau);
        frisch.draw(kSchirm, kEins);
        const std::vector<uint8_t> erwartet = screen();
        gfx::resetSurface();
        KleinFeld feld = makeField(20, 100, 100, f.vorher);
        feld.setBauwerksart(f.bau);
        feld.draw(kSchirm, kEins);
        feld.setGelaendeart(f.nachher);
        feld.draw(kSchirm, kEins);
        EXPECT_EQ(screen(), erwartet);
    }
}

TEST_F(KleinFeldDraw, HeightMapPaintsTheLevelColourAndNoSymbols)
{
    struct Fall {
        Gelaendeart terrain;
        uint8_t colour;
    };
    const Fall faelle[] = {{Tiefsee, 1}, {Steppe, 2}, {Hochlandsee, 4}, {Bergland, 6},
                           {Gebirge, 8}, {undef, 0}, {static_cast<Gelaendeart>(40), 0}};
    KleinfeldMode = geographisch;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.terrain);
        gfx::resetSurface();
        fillScreen(7);
        KleinFeld feld = makeField(20, 100, 100, f.terrain, Stadt);
        feld.setFluss(1);
        feld.setWall(4);
        ASSERT_EQ(feld.draw(kSchirm, kEins), 1);
        for (int p : interiorOf(feld)) ASSERT_EQ(gfx::framebuffer()[p], f.colour);
        EXPECT_EQ(gfx::_getcolor(), f.colour);
    }
}

TEST_F(KleinFeldDraw, PoliticalModesPaintTheNameColourAndTheSymbol)
{
    KleinFeld a = makeField(20, 100, 100, Steppe, Stadt);
    KleinFeld b = makeField(20, 200, 100, Wasser);
    a.setReich("Reich Draw A");
    b.setReich("Reich Draw A");
    a.setProvinz("Provinz Draw A");
    b.setProvinz("Provinz Draw B");

    KleinfeldMode = politisch;
    a.draw(kSchirm, kEins);
    b.draw(kSchirm, kEins);
    const int16_t reich = dieFarbListe.Suchen("Reich Draw A");
    EXPECT_EQ(gfx::screenPixel(100, 84), reich);  // entered by the first drawing
    EXPECT_EQ(gfx::screenPixel(200, 100), reich);
    EXPECT_EQ(gfx::screenPixel(100, 100), 12);    // the city on top

    KleinfeldMode = polprovinz;
    a.draw(kSchirm, kEins);
    b.draw(kSchirm, kEins);
    const int16_t pa = dieFarbListe.Suchen("Provinz Draw A");
    const int16_t pb = dieFarbListe.Suchen("Provinz Draw B");
    EXPECT_NE(pa, pb);
    EXPECT_EQ(gfx::screenPixel(100, 84), pa);
    EXPECT_EQ(gfx::screenPixel(200, 100), pb);
    EXPECT_EQ(gfx::screenPixel(100, 100), 12);

    // Unnamed fields stay black in both modes.
    KleinFeld c = makeField(20, 300, 100, Steppe);
    c.draw(kSchirm, kEins);
    EXPECT_EQ(gfx::screenPixel(300, 100), 0);
    EXPECT_EQ(gfx::screenPixel(300, 80), 15);
}

TEST_F(KleinFeldDraw, UnknownModeDrawsAsNormal)
{
    KleinFeld feld = makeField(20, 100, 100, Steppe, Tempel);
    feld.draw(kSchirm, kEins);
    const std::vector<uint8_t> normalBild = screen();
    gfx::resetSurface();
    KleinfeldMode = static_cast<KleinFeldausgabe>(7);
    feld.draw(kSchirm, kEins);
    EXPECT_EQ(screen(), normalBild);
}

TEST_F(KleinFeldDraw, DrawingChangesNoDataOfTheField)
{
    KleinFeld feld = makeField(20, 100, 100, Steppe, Festung);
    feld.setReich("Reich Draw Daten");
    feld.setGeaendert(0);
    const KleinFeld kopie(feld);
    for (int mode = 0; mode < 4; ++mode) {
        KleinfeldMode = static_cast<KleinFeldausgabe>(mode);
        feld.draw(kSchirm, kEins);
    }
    EXPECT_EQ(feld == kopie, 0);
    EXPECT_EQ(feld.getGeaendert(), 0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(feld.GetXYCoord(i).xcoord, kopie.GetXYCoord(i).xcoord);
        EXPECT_EQ(feld.GetXYCoord(i).ycoord, kopie.GetXYCoord(i).ycoord);
    }
}

TEST_F(KleinFeldDraw, EveryEntryRecordHasItsExitRecord)
{
    ScopedTempDir dir;
    derTrace = new Trace;
    derTrace->setLevel(Trace::ENT);
    derTrace->setLevel(Trace::LEV);
    const Ausschnitt schmal = {{0, 0}, {110, 479}};
    KleinFeld feld = makeField(20, 100, 100, Steppe, Miene3);
    feld.setFluss(3);
    feld.setStrasse(1);
    for (int mode = 0; mode < 4; ++mode) {
        KleinfeldMode = static_cast<KleinFeldausgabe>(mode);
        feld.draw(kSchirm, kEins);
        feld.draw(schmal, kEins);
    }
    feld.DrawBauwerksrand(2);
    delete derTrace;
    derTrace = nullptr;

    const std::string log = readFile("OSKE.TRC");
    int ent = 0, lev = 0;
    size_t zeile = 0;
    while (zeile < log.size()) {
        size_t ende = log.find('\n', zeile);
        if (ende == std::string::npos) ende = log.size();
        const std::string z = log.substr(zeile, ende - zeile);
        if (z.find(" ENT ") != std::string::npos) ++ent;
        if (z.find(" LEV ") != std::string::npos) ++lev;
        zeile = ende + 1;
    }
    EXPECT_GT(ent, 0);
    EXPECT_EQ(ent, lev);
    for (const char* methode : {"draw", "DrawBauwerk", "DrawMiene", "DrawRandBauwerk",
                                "berechneParallelogramm", "CheckVerbindung", "DrawBauwerksrand"}) {
        EXPECT_NE(log.find(std::string("KleinFeld       ") + methode), std::string::npos) << methode;
    }
}

// Only a two-coloured field computes the inner hexagon for its ring.
TEST_F(KleinFeldDraw, EntryRecordsFollowTheStepsOfTheMode)
{
    struct Fall {
        const char* name;
        Gelaendeart gelaende;
        std::vector<std::string> methoden;
    };
    const Fall faelle[] = {
        {"one colour", Wasser, {"draw", "draw", "isVisible", "DrawBauwerk"}},
        {"two colours", Steppe,
         {"draw", "draw", "isVisible", "ZoomKoordinaten", "Feld", "berechneKoordinaten",
          "BerechneAbweichung", "berechneKoordinaten", "BerechneAbweichung", "~Feld", "DrawBauwerk"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ScopedTempDir dir;
        KleinFeld feld = makeField(20, 100, 100, f.gelaende);
        gfx::resetSurface();
        derTrace = new Trace;
        derTrace->setLevel(Trace::ENT);
        feld.draw(kSchirm, kEins);
        delete derTrace;
        derTrace = nullptr;
        EXPECT_EQ(traceMethods("ENT"), f.methoden);
    }
}

// Two rows per map mode, the fields of a row side by side as on the map: every
// building, terrains with one and two colours, side features, unnamed, named
// and shared realms and provinces.
TEST_F(KleinFeldDraw, RowsOfFieldsInEveryMode)
{
    dieFarbListe.Eintragen("Bild Reich Nord", 3);
    dieFarbListe.Eintragen("Bild Reich Sued", 5);
    dieFarbListe.Eintragen("Bild Provinz Ost", 11);
    dieFarbListe.Eintragen("Bild Provinz West", 13);
    const char* const reiche[3] = {"unbekannt", "Bild Reich Nord", "Bild Reich Sued"};
    const char* const provinzen[2] = {"Bild Provinz Ost", "Bild Provinz West"};
    const KleinFeldausgabe modes[4] = {normal, geographisch, politisch, polprovinz};
    for (int m = 0; m < 4; ++m) {
        KleinfeldMode = modes[m];
        for (int i = 0; i < 21; ++i) {
            const short x = static_cast<short>(40 + (i % 11) * 34 + (i / 11) * 17);
            const short y = static_cast<short>(30 + m * 115 + (i / 11) * 55);
            KleinFeld feld = makeField(20, x, y, static_cast<Gelaendeart>((i * 5 + m) % 29),
                                       static_cast<Bauwerksart>(i));
            feld.setReich(reiche[i % 3]);
            feld.setProvinz(provinzen[i % 2]);
            feld.setFluss(static_cast<unsigned short>(i % 7 == 1 ? 1 : 0));
            feld.setKanal(static_cast<unsigned short>(i % 5 == 2 ? 6 : 0));
            feld.setWall(static_cast<unsigned short>(i % 4 == 3 ? 48 : 0));
            feld.draw(kSchirm, kEins);
        }
        // Small sizes: one colour, ring pieces, and the first sizes with a whole ring.
        const double klein[4] = {4.0, 8.6, 10.9, 14.0};
        for (int k = 0; k < 4; ++k) {
            KleinFeld feld = makeField(klein[k], static_cast<short>(440 + k * 40),
                                       static_cast<short>(30 + m * 115), Hochlandwueste, Stadt);
            feld.setFluss(1);
            feld.draw(kSchirm, kEins);
        }
    }
    EXPECT_TRUE(matchesFixture("kfeld_modes"));
}

}  // namespace
