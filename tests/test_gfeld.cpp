// The big field's layout, outline, zoom, moves, hit test, drawing, accessors and copies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "graph.h"
#include "screen.h"
#include "support_gfeld.h"
#include "trace.h"

// The program's map of loaded big fields. The border test enters its field here, since neighbours
// are looked up through it.
extern GFeldListe dieListe;

namespace {

struct Punkt {
    short x, y;
};

constexpr GFPos kStart{10, 10};

// The defaults are the worked example: size 72, centre at 225/240.
std::unique_ptr<GrossFeld> startFeld(double size = 72, short x = 225, short y = 240) {
    return std::make_unique<GrossFeld>(size, x, y, kStart);
}

void expectUmriss(const GrossFeld& gf, const Punkt (&erwartet)[6]) {
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(gf.GetXYCoord(i).xcoord, erwartet[i].x) << "outline corner " << i;
        EXPECT_EQ(gf.GetXYCoord(i).ycoord, erwartet[i].y) << "outline corner " << i;
    }
}

std::vector<Punkt> zentren(const GrossFeld& gf) {
    std::vector<Punkt> p;
    for (short i = 0; i < 48; ++i)
        p.push_back({gf.GibKleinfeld(i)->GibXpos(), gf.GibKleinfeld(i)->GibYpos()});
    return p;
}

// 48 * 6 corners of the small fields and then the 6 of the outline, 294 points in a fixed order,
// so that two layouts can be compared point by point.
std::vector<_xycoord> alleEcken(const GrossFeld& gf) {
    std::vector<_xycoord> e;
    for (short i = 0; i < 48; ++i)
        for (int k = 0; k < 6; ++k) e.push_back(gf.GibKleinfeld(i)->GetXYCoord(k));
    for (int k = 0; k < 6; ++k) e.push_back(gf.GetXYCoord(k));
    return e;
}

// The order counts, and lists of different length are unequal.
bool gleich(const std::vector<_xycoord>& a, const std::vector<_xycoord>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].xcoord != b[i].xcoord || a[i].ycoord != b[i].ycoord) return false;
    return true;
}

// Each test gets its own environment, with a table and a trace log in place before the first big
// field is made.
class GrossFeldTest : public ::testing::Test {
protected:
    GFeldUmgebung umgebung;
};

// Rows of the worked example after the snap by -4: first centre and count.
struct ReiheErwartet {
    // Field n of a row has its centre at ersterX + 18 * n.
    short y, ersterX, anzahl;
};
// Eight rows 16 apart with 4+5+6+7+8+7+6+5 = 48 small fields. Each row starts half a field, 9,
// beside the one above: 198, 189, 180, 171, 162 and then 171 again.
constexpr ReiheErwartet kBeispielReihen[8] = {
    {181, 198, 4}, {197, 189, 5}, {213, 180, 6}, {229, 171, 7},
    {245, 162, 8}, {261, 171, 7}, {277, 180, 6}, {293, 189, 5},
};
// The order is upper left, upper right, right, lower right, lower left, left. The points are
// corners of small fields: the right one is the upper right corner of field 29, whose centre is
// 162 + 7 * 18 = 288 / 245, so 288 + 9 = 297 and 245 - 5 = 240.
constexpr Punkt kBeispielUmriss[6] = {{189, 176}, {261, 176}, {297, 240},
                                      {261, 303}, {189, 303}, {153, 240}};

TEST_F(GrossFeldTest, StartBigFieldHasTheCentresAndOutlineOfTheWorkedExample) {
    auto gf = startFeld();
    short i = 0;
    for (const ReiheErwartet& reihe : kBeispielReihen) {
        // The number i runs on across the rows. The fifth row starts at 4+5+6+7 = 22, so field 26
        // is its n = 4, with the centre at 162 + 72 = 234 / 245.
        for (short n = 0; n < reihe.anzahl; ++n, ++i) {
            EXPECT_EQ(gf->GibKleinfeld(i)->GibXpos(), reihe.ersterX + 18 * n) << "field " << i;
            EXPECT_EQ(gf->GibKleinfeld(i)->GibYpos(), reihe.y) << "field " << i;
        }
    }
    ASSERT_EQ(i, 48);
    expectUmriss(*gf, kBeispielUmriss);

    // Every small field: w = 9, v = 5, r = 10, all of the same size.
    const KleinFeld* kf0 = gf->GibKleinfeld(0);
    // Clockwise from the top, around the centre 198/181: r = 10 up, then w = 9 right and v = 5 up,
    // and so on.
    const Punkt ecken0[6] = {{198, 171}, {207, 176}, {207, 186}, {198, 191}, {189, 186}, {189, 176}};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(kf0->GetXYCoord(k).xcoord, ecken0[k].x);
        EXPECT_EQ(kf0->GetXYCoord(k).ycoord, ecken0[k].y);
    }
    // The half width 9 is 72 / 8: the eight fields of the widest row, 18 each, span 144, twice the
    // size of the big field.
    EXPECT_DOUBLE_EQ(gf->GibKleinfeldSize(), 9.0 / std::sin(BasiswinkelRad));
    for (short j = 0; j < 48; ++j) EXPECT_EQ(gf->GibKleinfeld(j)->GibSize(), gf->GibKleinfeldSize());
    // The snap puts this corner on the centre line: 245 - 5 = 240.
    EXPECT_EQ(gf->GibKleinfeld(26)->GetXYCoord(1).ycoord, 240);
    EXPECT_EQ(gf->GibXpos(), 225);
    EXPECT_EQ(gf->GibYpos(), 240);
    EXPECT_EQ(gf->GibSize(), 72.0);
}

TEST_F(GrossFeldTest, HitTestReturnsTheLowestSmallFieldNumber) {
    auto gf = startFeld();
    // The centres 216/245 and 234/245 are equally far from the point, 9 across and 5 down, so only
    // the search order decides.
    EXPECT_EQ(gf->istEnthalten({225, 240}), 25);  // in the circles of 25 and 26
    EXPECT_EQ(gf->istEnthalten({198, 181}), 0);   // a hit on field 0 is 0, not 1
    EXPECT_EQ(gf->istEnthalten({261, 293}), 47);
    // A miss has to be -1, because 0 is a field number.
    EXPECT_EQ(gf->istEnthalten({225, 100}), -1);
    EXPECT_EQ(gf->istEnthalten({400, 240}), -1);
}

TEST_F(GrossFeldTest, FreshBigFieldHasNumberedUndefinedFieldsAndNoChange) {
    auto gf = startFeld();
    for (short i = 0; i < 48; ++i) {
        const KleinFeld* kf = gf->GibKleinfeld(i);
        // Segment numbers count from 1, indices from 0.
        EXPECT_EQ(kf->getSegmentNr(), i + 1);
        EXPECT_EQ(kf->getBauwerksart(), unbebaut);
        EXPECT_EQ(kf->getGelaendeart(), undef);
    }
    EXPECT_EQ(gf->geaendert(), 0);
    // -1 means that nothing is marked; 0 would be the first small field.
    EXPECT_EQ(gf->GibistMarkiert(), -1);
    EXPECT_EQ(gf->GibdasFlag(), 0);
    EXPECT_STREQ(gf->GibGFName(), "");
    EXPECT_EQ(gf->GibGFPos().X, 10);
    EXPECT_EQ(gf->GibGFPos().Y, 10);
    EXPECT_TRUE(eintraege() == (std::vector<std::string>{"GFTAB.DAT", "OSKE.TRC"}))
        << "no file is created before a save";
}

TEST(GrossFeldName, SegmentNameComesFromTheTable) {
    const std::string lang(29, 'n');
    // The table has to be there before a big field is made, which takes its name from it by grid
    // position.
    GFeldUmgebung umgebung("A;10_10;\n" + lang + ";-3_12;\n");
    EXPECT_STREQ(GrossFeld(72, 225, 240, {10, 10}).GibGFName(), "A");
    EXPECT_STREQ(GrossFeld(72, 225, 240, {-3, 12}).GibGFName(), lang.c_str());
    // "3_12" is the tail of the entry "-3_12", so the empty name shows that the sign takes part in
    // the match.
    EXPECT_STREQ(GrossFeld(72, 225, 240, {3, 12}).GibGFName(), "");
}

// After every zoom or move the upper corners of the widest row lie on the centre line.
struct ZoomFall {
    const char* name;
    // Chooses the call: true uses Verschieben(x, y, faktor), false uses Zoom(faktor) and leaves x
    // and y unread.
    bool verschieben;
    short x, y;
    // Its sign does not reach the size: -1.25 gives 72 * 1.25 = 90.
    double faktor;
};
const ZoomFall kZoomFaelle[] = {
    {"double", false, 0, 0, 2.0},        {"half", false, 0, 0, 0.5},
    {"keypad plus", false, 0, 0, 1.5626}, {"negative", false, 0, 0, -1.25},
    {"recentre", true, 225, 240, 1.0},    {"move and zoom", true, 100, 77, 1.25},
    {"far off", true, -3000, 4000, 3.0},  {"largest view", true, 225, 240, 219.727 / 72},
};

TEST_F(GrossFeldTest, ZoomAndVerschiebenKeepTheSnapOnSmallField26) {
    for (const ZoomFall& fall : kZoomFaelle) {
        SCOPED_TRACE(fall.name);
        auto gf = startFeld();
        if (fall.verschieben)
            gf->Verschieben(fall.x, fall.y, fall.faktor);
        else
            gf->Zoom(fall.faktor);
        // Corner 1 is the upper right one. Field 26 lies in the widest row, so the outline's right
        // and left corners, 2 and 5, have the same height.
        EXPECT_EQ(gf->GibKleinfeld(26)->GetXYCoord(1).ycoord, gf->GibYpos());
        EXPECT_EQ(gf->GetXYCoord(2).ycoord, gf->GibYpos());
        EXPECT_EQ(gf->GetXYCoord(5).ycoord, gf->GibYpos());
        EXPECT_DOUBLE_EQ(gf->GibSize(), 72 * std::fabs(fall.faktor));
        // The outline is taken from the small fields.
        EXPECT_EQ(gf->GetXYCoord(3).xcoord, gf->GibKleinfeld(47)->GetXYCoord(3).xcoord);
        EXPECT_EQ(gf->GetXYCoord(3).ycoord, gf->GibKleinfeld(47)->GetXYCoord(3).ycoord);
    }
}

// The factors 2.0 and 0.5 are exact in binary, so the size goes 72, 144, 72 without rounding. The
// check in between makes sure that Zoom() changed the layout at all.
TEST_F(GrossFeldTest, ZoomTwiceByHalfAndDoubleIsTheStartLayoutAgain) {
    auto gf = startFeld();
    const auto vorher = alleEcken(*gf);
    gf->Zoom(2.0);
    EXPECT_FALSE(gleich(alleEcken(*gf), vorher));
    gf->Zoom(0.5);
    EXPECT_TRUE(gleich(alleEcken(*gf), vorher));
}

// The hit test skips points far from the outline; over a grid of points it
// must answer what the plain first-hit search over the 48 circles answers.
TEST_F(GrossFeldTest, HitTestMatchesThePlainSearchInEveryState) {
    // The reference answer: the qualified call asks each small field's circle through the base
    // class, in rising order, and so yields the lowest number.
    auto ersterTreffer = [](GrossFeld& gf, _xycoord p) -> short {
        for (short i = 0; i < 48; ++i)
            if (gf.GibKleinfeld(i)->Feld::istEnthalten(p) != -1) return i;
        return -1;
    };
    // The lambdas capture nothing and therefore convert to a plain function pointer.
    struct Zustand {
        const char* name;
        void (*mache)(GrossFeld&);
    };
    // "size only" is the awkward state: SetSize(5.0) leaves the small fields where they were, so a
    // shortcut that took its reach from the size instead of the outline would miss fields far from
    // the centre.
    const Zustand kZustaende[] = {
        {"start", [](GrossFeld&) {}},
        {"moved", [](GrossFeld& gf) { gf.Move(37, -21); }},
        {"zoomed in", [](GrossFeld& gf) { gf.Zoom(1.5626); }},
        {"zoomed out", [](GrossFeld& gf) { gf.Zoom(0.64 * 0.64); }},
        {"tiny", [](GrossFeld& gf) { gf.Zoom(0.05); }},
        {"size only", [](GrossFeld& gf) { gf.SetSize(5.0); }},
        {"re-placed", [](GrossFeld& gf) { gf.Verschieben(short{100}, short{400}, 1.25); }},
    };
    for (const Zustand& z : kZustaende) {
        auto gf = startFeld();
        z.mache(*gf);
        // The grid goes past the outline on every side for the start layout and has 187 * 241 =
        // 45067 points per state. ASSERT stops at the first mismatch instead of reporting
        // thousands.
        for (int y = -40; y <= 520; y += 3)
            for (int x = -40; x <= 680; x += 3) {
                const _xycoord p{static_cast<short>(x), static_cast<short>(y)};
                ASSERT_EQ(gf->istEnthalten(p), ersterTreffer(*gf, p))
                    << z.name << " at (" << x << ", " << y << ")";
            }
    }
}

TEST_F(GrossFeldTest, MoveShiftsEverythingByWholePixelsAndZoomLaysOutAgain) {
    auto gf = startFeld();
    const auto vorher = zentren(*gf);
    gf->Move(5, 0);
    // The outline of the worked example with 5 added to each x.
    const Punkt verschoben[6] = {{194, 176}, {266, 176}, {302, 240},
                                 {266, 303}, {194, 303}, {158, 240}};
    expectUmriss(*gf, verschoben);
    const auto nachher = zentren(*gf);
    for (size_t i = 0; i < 48; ++i) {
        EXPECT_EQ(nachher[i].x, vorher[i].x + 5);
        EXPECT_EQ(nachher[i].y, vorher[i].y);
    }
    EXPECT_EQ(gf->GibXpos(), 230);

    // A zoom by 1.0 keeps the size but computes the layout again from the centre, now 230/240, so
    // it must equal a big field built there.
    gf->Zoom(1.0);
    auto neu = startFeld(72, 230, 240);
    EXPECT_TRUE(gleich(alleEcken(*gf), alleEcken(*neu)));

    // Two opposite moves cancel exactly, because Move() adds whole pixels and rounds nothing.
    gf->Move(3, -2);
    gf->Move(-3, 2);
    EXPECT_TRUE(gleich(alleEcken(*gf), alleEcken(*neu)));
}

TEST_F(GrossFeldTest, InheritedSettersMoveOnlyTheBigFieldItself) {
    auto gf = startFeld();
    const auto vorher = alleEcken(*gf);
    // The qualified name reaches the base class version, which sets the big field's own position
    // and does not touch its small fields.
    gf->Feld::Verschieben(short{300}, short{100}, short{50});
    gf->SetSize(20.0);
    EXPECT_EQ(gf->GibXpos(), 300);
    EXPECT_EQ(gf->GibSize(), 20.0);
    // Small fields and the outline taken from them stay.
    EXPECT_TRUE(gleich(alleEcken(*gf), vorher));
    // Only now do the new centre and size take effect on the small fields, as in a big field built
    // with 20, 300 and 100.
    gf->Zoom(1.0);
    EXPECT_TRUE(gleich(alleEcken(*gf), alleEcken(*startFeld(20, 300, 100))));
}

TEST_F(GrossFeldTest, ZoomWabeShrinksTheOutlineInwards) {
    auto gf = startFeld();
    Koordinaten k;
    for (int i = 0; i < 6; ++i) k[i] = gf->GetXYCoord(i);
    // Works on the array passed in. The upper and lower corners go 2 inwards in both directions,
    // 189/176 to 191/178, the left and right ones only sideways, 297/240 to 295/240; the field's
    // own outline stays.
    gf->ZoomWabe(2, k);
    const Punkt erwartet[6] = {{191, 178}, {259, 178}, {295, 240},
                               {259, 301}, {191, 301}, {155, 240}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(k[i].xcoord, erwartet[i].x) << i;
        EXPECT_EQ(k[i].ycoord, erwartet[i].y) << i;
    }
    expectUmriss(*gf, kBeispielUmriss);
}

class GrossFeldZeichnen : public GrossFeldTest {
protected:
    void SetUp() override { SetzeAusschnitt(ZeichenBildschirm, 0); }
    // A copy of the picture, so that it can still be compared after the surface has been cleared
    // and drawn on again.
    std::vector<uint8_t> bild() const {
        return std::vector<uint8_t>(gfx::framebuffer(), gfx::framebuffer() + gfx::kWidth * gfx::kHeight);
    }
};

TEST_F(GrossFeldZeichnen, DrawPaintsEverySmallFieldAndReturnsZero) {
    auto gf = startFeld();
    EXPECT_EQ(gf->draw(AusgabeBildschirm, 1), 0);
    // The top corners of the first and last small fields carry their white outline.
    EXPECT_EQ(gfx::screenPixel(198, 171), 15);
    EXPECT_EQ(gfx::screenPixel(261, 303), 15);
    EXPECT_EQ(gfx::screenPixel(225, 100), 0);
}

TEST_F(GrossFeldZeichnen, RimIsAOnePixelLightRedOutlineWhateverTheThickness) {
    auto gf = startFeld();
    EXPECT_EQ(gf->drawGrossFeldRand(AusgabeBildschirm, 1), 1);
    EXPECT_EQ(gfx::_getcolor(), 12);
    const auto eins = bild();
    EXPECT_EQ(gfx::screenPixel(153, 240), 12);
    EXPECT_EQ(gfx::screenPixel(225, 176), 12);
    EXPECT_EQ(gfx::screenPixel(225, 177), 0);
    // Without a cleared surface the first rim would still be there and a second one that drew
    // nothing would pass.
    gfx::resetSurface();
    SetzeAusschnitt(ZeichenBildschirm, 0);
    EXPECT_EQ(gf->drawGrossFeldRand(AusgabeBildschirm, 3), 1);
    EXPECT_TRUE(bild() == eins);

    // The left corner comes to 20 - 72 = -52. The rim then reports 0 instead of 1.
    gf->Verschieben(20, 240, 1.0);  // left corner outside the area
    EXPECT_EQ(gf->drawGrossFeldRand(AusgabeBildschirm, 1), 0);
}

// A realm border inside one big field lies on the small field's own sides,
// and the drawing area stays the viewport with its origin at the screen corner.
TEST_F(GrossFeldZeichnen, BordersLieOnTheSidesAndKeepTheDrawingArea) {
    auto* gf = new GrossFeld(72, 225, 240, kStart);
    dieListe.Eintragen(gf);  // the neighbours are found through the map
    // Field 25 lies inside the widest row, so its six neighbours belong to the same big field;
    // with a different realm from theirs, all six sides become borders.
    gf->GibKleinfeld(25)->setReich("Anderes");
    EXPECT_EQ(gf->drawBorder(AusgabeBildschirm), 0);

    // Every corner of field 25 ends two of its border lines; a shifted line
    // would put the top and bottom corners three pixels down and right.
    const KleinFeld* kf = gf->GibKleinfeld(25);
    for (int k = 0; k < 6; ++k) {
        const _xycoord e = kf->GetXYCoord(k);
        EXPECT_EQ(gfx::screenPixel(e.xcoord, e.ycoord), 12) << "corner " << k;
    }
    // Corners 0 and 3 are top and bottom, here 216/235 and 216/255, so the points tested are
    // 219/238 and 219/258, which no correctly placed line covers.
    for (int k : {0, 3}) {
        const _xycoord e = kf->GetXYCoord(k);
        EXPECT_EQ(gfx::screenPixel(e.xcoord + 3, e.ycoord + 3), 0) << "corner " << k;
    }
    EXPECT_EQ(derAktuelleAusschnitt.LinksOben.xcoord, ZeichenBildschirm.LinksOben.xcoord);
    EXPECT_EQ(derAktuelleAusschnitt.RechtsUnten.xcoord, ZeichenBildschirm.RechtsUnten.xcoord);
    // Pixel coordinates count from the viewport's origin, so the pixel lands at 100/50 of the
    // screen only while that origin is the screen corner.
    gfx::_setcolor(9);
    gfx::_setpixel(100, 50);
    EXPECT_EQ(gfx::screenPixel(100, 50), 9) << "origin moved";
}

TEST_F(GrossFeldTest, CopyAndAssignmentMakeIndependentSmallFields) {
    auto gf = startFeld();
    gf->GibKleinfeld(3)->setReich("Nord");
    gf->SetdasFlag(1);
    gf->setMarkiert(3);
    // Leaves a state reached by shifting, with the centre at 232, for the copies to take over.
    gf->Move(7, 0);

    GrossFeld kopie(*gf);
    // This operator== answers like strcmp: 0 for equal, 1 for different. A plain if (a == b) would
    // therefore mean the opposite.
    EXPECT_EQ(kopie == *gf, 0);
    EXPECT_TRUE(gleich(alleEcken(kopie), alleEcken(*gf))) << "no new layout";
    EXPECT_STREQ(kopie.GibKleinfeld(3)->getReich(), "Nord");
    EXPECT_EQ(kopie.GibdasFlag(), 1);
    EXPECT_EQ(kopie.GibistMarkiert(), 3);
    // Different addresses and the write to the copy below show that the small fields are
    // duplicated and not shared.
    EXPECT_NE(kopie.GibKleinfeld(3), gf->GibKleinfeld(3));
    kopie.GibKleinfeld(3)->setReich("Sued");
    EXPECT_STREQ(gf->GibKleinfeld(3)->getReich(), "Nord");

    // Differs in size, place and grid position, so the equality after the assignment cannot have
    // been there before.
    GrossFeld anderes(50, 100, 100, {-3, 12});
    EXPECT_EQ(anderes == *gf, 1);
    anderes = *gf;
    EXPECT_EQ(anderes == *gf, 0);
    EXPECT_EQ(anderes.GibSize(), 72.0);
    EXPECT_STREQ(anderes.GibKleinfeld(3)->getReich(), "Nord");
    EXPECT_NE(anderes.GibKleinfeld(3), gf->GibKleinfeld(3));
    // Self-assignment must not give up the small fields before they have been copied.
    anderes = anderes;
    EXPECT_STREQ(anderes.GibKleinfeld(3)->getReich(), "Nord");
    // The outline of the worked example, moved by 7 like its source.
    expectUmriss(anderes, {{196, 176}, {268, 176}, {304, 240}, {268, 303}, {196, 303}, {160, 240}});
}

// Even with size 0 the 48 small fields exist and are numbered, so GibKleinfeld() can be used
// without a null check.
TEST_F(GrossFeldTest, DefaultBigFieldHasItsSmallFields) {
    GrossFeld gf;
    EXPECT_EQ(gf.GibXpos(), 0);
    EXPECT_EQ(gf.GibSize(), 0.0);
    EXPECT_EQ(gf.GibGFPos().X, 0);
    for (short i = 0; i < 48; ++i) ASSERT_NE(gf.GibKleinfeld(i), nullptr);
    EXPECT_EQ(gf.GibKleinfeld(47)->getSegmentNr(), 48);
}

}  // namespace

namespace {

// Entry and exit records come in pairs under the class "Grossfeld", with the
// constructor and destructor labels of the trace convention.
TEST(GrossFeldTrace, EntriesAndExitsAreBalanced) {
    GFeldUmgebung umgebung;
    derTrace->setLevel(Trace::ENT);
    // Adds LEV to the ENT set before and does not replace it, since both kinds of record are
    // counted below.
    derTrace->setLevel(Trace::LEV);
    {
        // The block ends before the log is read, so the records of both destructors are in it.
        GrossFeld gf(72, 225, 240, {10, 10});
        GrossFeld kopie(gf);
        kopie.Zoom(2.0);
        kopie.Move(1, 1);
    }
    const std::string log = readFile("OSKE.TRC");
    // The class name is padded with blanks in the log, and the search text has to keep them.
    for (const char* label : {"Grossfeld2", "CopyConst", "~Grossfeld()", "InitdieKleinfelder",
                              "Ausrichten", "Zoom", "Move", "TestFile"})
        EXPECT_NE(log.find(std::string("Grossfeld       ") + label), std::string::npos) << label;
    int ent = 0, lev = 0;
    for (const std::string& zeile : zeilenVon(log)) {
        // The blanks on both sides select the records of this class and pass over those of others.
        if (zeile.find(" Grossfeld ") == std::string::npos) continue;
        ent += zeile.find(" ENT ") != std::string::npos;
        lev += zeile.find(" LEV ") != std::string::npos;
    }
    // Without this check a log holding no records at all would count as balanced, 0 against 0.
    EXPECT_GT(ent, 0);
    EXPECT_EQ(ent, lev);
}

}  // namespace
