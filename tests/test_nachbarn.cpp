// Neighbour big fields: creation, placement, lookup under a point, and the
// re-placement after zooming, including big fields beyond the 16-bit range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "basis.h"
#include "gftab.h"
#include "graph.h"
#include "screen.h"
#include "support_tempdir.h"

namespace {

GrossFeld* neuesFeld(short X, short Y, double Size = 72.0, short x = 225, short y = 240)
{
    return new GrossFeld(Size, x, y, GFPos{X, Y});
}

class Nachbarn : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx::resetSurface();
        resetScreenState();
        init_GFTab();
    }
    void TearDown() override { close_GFTab(); }
    ScopedTempDir dir;
    GFeldListe liste;
};

struct PosFall {
    const char* name;
    short XVersatz, YVersatz;
    short x, y;
};

TEST_F(Nachbarn, OffsetsOfTheSixNeighboursAtSmallFieldSizeNine)
{
    // s = 9: w = 8, H = 54.
    const PosFall faelle[] = {
        {"left up", -1, 0, 129, 186}, {"left down", -1, 1, 129, 294}, {"below", 0, 1, 225, 348},
        {"right down", 1, 0, 321, 294}, {"right up", 1, -1, 321, 186}, {"above", 0, -1, 225, 132},
    };
    GrossFeld* B = neuesFeld(10, 10);
    liste.Eintragen(B);
    B->GibKleinfeld(0)->newPos(9.0, 0, 0);
    for (const PosFall& f : faelle) {
        short x = 0, y = 0;
        liste.berechnePos(B, f.XVersatz, f.YVersatz, x, y);
        EXPECT_EQ(x, f.x) << f.name;
        EXPECT_EQ(y, f.y) << f.name;
    }
}

TEST_F(Nachbarn, TesteNachbarnCreatesTheMissingSixInOrderAndDrawsOnlyThose)
{
    GrossFeld* M = neuesFeld(10, 10);
    liste.Eintragen(M);
    liste.TesteNachbarn(M);
    const GFPos erwartet[] = {{10, 10}, {9, 10}, {9, 11}, {10, 11}, {11, 10}, {11, 9}, {10, 9}};
    std::ostringstream dump;
    liste.putstream(dump);
    std::string zeile;
    std::istringstream zeilen(dump.str());
    int i = 0;
    for (; std::getline(zeilen, zeile); ++i) {
        ASSERT_LT(i, 7);
        char text[40];
        std::snprintf(text, sizeof text, "\tArrayPos: %d/%d\t", erwartet[i].X, erwartet[i].Y);
        EXPECT_NE(zeile.find(text), std::string::npos) << zeile;
        EXPECT_NE(zeile.find(i == 0 ? "\tF: 1" : "\tF: 0"), std::string::npos) << zeile;
    }
    EXPECT_EQ(i, 7);
    // The start big field itself was not drawn: its centre stays black, while
    // the small-field outlines of the visible new ones are white.
    EXPECT_EQ(gfx::screenPixel(225, 240), 0);
    GrossFeld* unten = liste.Suchen(GFPos{10, 11});
    ASSERT_NE(unten, nullptr);
    EXPECT_EQ(unten->GibYpos(), 240 + 2 * toShort(6 * M->GibKleinfeldSize()));
    const _xycoord ecke = unten->GibKleinfeld(0)->GetXYCoord(0);
    EXPECT_EQ(gfx::screenPixel(ecke.xcoord, ecke.ycoord), 15);
}

TEST_F(Nachbarn, TesteNachbarnWithAllNeighboursPresentCreatesAndDrawsNothing)
{
    GrossFeld* M = neuesFeld(10, 10);
    liste.Eintragen(M);
    liste.TesteNachbarn(M);
    gfx::resetSurface();
    const uint64_t vorher = gfx::frameGeneration();
    liste.TesteNachbarn(M);
    EXPECT_EQ(gfx::frameGeneration(), vorher);
    std::ostringstream dump;
    liste.putstream(dump);
    const std::string text = dump.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
    EXPECT_EQ(text.find("\tF: 0"), std::string::npos);
}

TEST_F(Nachbarn, GibZustaendigTakesTheFirstEnteredAndNullOutside)
{
    GrossFeld* erstes = neuesFeld(10, 10);
    GrossFeld* zweites = neuesFeld(20, 20, 72.0, 235, 240);
    liste.Eintragen(erstes);
    liste.Eintragen(zweites);
    EXPECT_EQ(liste.GibZustaendig(_xycoord{230, 240}), erstes);
    EXPECT_EQ(liste.GibZustaendig(_xycoord{300, 245}), zweites);
    EXPECT_EQ(liste.GibZustaendig(_xycoord{600, 20}), nullptr);
}

TEST_F(Nachbarn, BerechneNeuLeavesABigFieldReachableOnlyThroughAGapAlone)
{
    GrossFeld* M = neuesFeld(10, 10);
    GrossFeld* rechts = neuesFeld(11, 10, 72.0, 100, 100);  // a neighbour
    GrossFeld* weiter = neuesFeld(13, 10, 72.0, 100, 100);  // behind the missing 12/10
    liste.Eintragen(M);
    liste.Eintragen(rechts);
    liste.Eintragen(weiter);
    M->Verschieben(225, 240, 1.0);
    M->Zoom(2.0);
    liste.SetAllFlags(0);
    M->SetdasFlag(1);
    liste.berechneNeu(M, 2.0);
    short x, y;
    liste.berechnePos(M, 1, 0, x, y);
    EXPECT_EQ(rechts->GibXpos(), x);
    EXPECT_EQ(rechts->GibYpos(), y);
    EXPECT_DOUBLE_EQ(rechts->GibSize(), 144.0);
    EXPECT_EQ(rechts->GibdasFlag(), 1);
    EXPECT_EQ(weiter->GibXpos(), 100);
    EXPECT_DOUBLE_EQ(weiter->GibSize(), 72.0);
    EXPECT_EQ(weiter->GibdasFlag(), 0);
}

// A list whose placement puts neighbours elsewhere: creating and re-placing
// them must ask it through the table.
class VersetzteListe : public GFeldListe {
public:
    void berechnePos(GrossFeld* einGFFeld, const short& XVersatz, const short& YVersatz,
                     short& XPosNeu, short& YPosNeu) override
    {
        GFeldListe::berechnePos(einGFFeld, XVersatz, YVersatz, XPosNeu, YPosNeu);
        XPosNeu = static_cast<short>(XPosNeu + 3);
        YPosNeu = static_cast<short>(YPosNeu - 2);
    }
};

TEST_F(Nachbarn, CreationAndReplacementAskTheListsOwnPlacement)
{
    VersetzteListe versetzt;
    GrossFeld* M = neuesFeld(10, 10);
    versetzt.Eintragen(M);
    versetzt.TesteNachbarn(M);
    // Size 72: w = 9, H = 62, so (+1, 0) lies at (333, 302) before the shift.
    GrossFeld* rechts = versetzt.Suchen(GFPos{11, 10});
    ASSERT_NE(rechts, nullptr);
    EXPECT_EQ(rechts->GibXpos(), 336);
    EXPECT_EQ(rechts->GibYpos(), 300);

    VersetzteListe zwei;
    GrossFeld* Z = neuesFeld(10, 10, 72.0, 200, 240);
    GrossFeld* daneben = neuesFeld(11, 10, 72.0, 100, 100);
    zwei.Eintragen(Z);
    zwei.Eintragen(daneben);
    Z->SetdasFlag(1);
    zwei.berechneNeu(Z, 1.0);
    EXPECT_EQ(daneben->GibXpos(), 311);
    EXPECT_EQ(daneben->GibYpos(), 300);
}

TEST_F(Nachbarn, SetSizeGivesEveryConnectedBigFieldTheSizeAndItsPlace)
{
    GrossFeld* M = neuesFeld(10, 10);
    liste.Eintragen(M);
    liste.TesteNachbarn(M);
    M->newPos(100.0, 225, 240);
    M->Zoom(1.0);
    liste.SetSize(100.0, M);
    GrossFeld* oben = liste.Suchen(GFPos{10, 9});
    ASSERT_NE(oben, nullptr);
    EXPECT_DOUBLE_EQ(oben->GibSize(), 100.0);
    EXPECT_DOUBLE_EQ(oben->GibKleinfeldSize(), M->GibKleinfeldSize());
    EXPECT_EQ(oben->GibYpos(), 240 - 2 * toShort(6 * M->GibKleinfeldSize()));
    std::ostringstream dump;
    liste.putstream(dump);
    EXPECT_EQ(dump.str().find("\tF: 1"), std::string::npos);
}

// A row of big fields as the user creates it walking to the right, then zoomed
// in step by step as the key handler does. Far to the right the placements leave
// the 16-bit range; those big fields must never wrap onto the screen.
class WeiteKarte : public Nachbarn {
protected:
    static constexpr int kSpalten = 24;
    void SetUp() override
    {
        Nachbarn::SetUp();
        M = neuesFeld(10, 10);
        liste.Eintragen(M);
        GrossFeld* aktuell = M;
        for (int k = 0; k < kSpalten; ++k) {
            liste.TesteNachbarn(aktuell);
            aktuell = liste.Suchen(GFPos{static_cast<short>(10 + k + 1), 10});
        }
    }
    void zoomen(double f)
    {
        M->Verschieben(225, 240, 1.0);
        M->Zoom(f);
        liste.SetAllFlags(0);
        M->SetdasFlag(1);
        liste.berechneNeu(M, f);
    }
    // Every big field of the row 10 lies where the offsets put it, counted in
    // 32 bits; in 16 bits when it fits, else parked and far away.
    void pruefeReihe()
    {
        short xa = 0, w = 0;
        double s = 0;
        M->GibKleinfeld(0)->BerechneAbweichungen(xa, w, s);
        const int32_t H = toShort(6 * s);
        for (int k = 1; k <= kSpalten; ++k) {
            GrossFeld* g = liste.Suchen(GFPos{static_cast<short>(10 + k), 10});
            ASSERT_NE(g, nullptr);
            const int32_t x = 225 + 12 * w * k, y = 240 + H * k;
            int32_t ex, ey;
            liste.GibEchtePos(g, ex, ey);
            EXPECT_EQ(ex, x) << k;
            EXPECT_EQ(ey, y) << k;
            const double S = g->GibSize();
            // A corner of the widest row would pass 32767: it must be far.
            if (x + S + 8 > INT16_MAX) {
                EXPECT_EQ(liste.istFern(g), 1) << k;
            }
            // Everything fits with room to spare: it must lie at its place.
            if (x + 1.03 * S + 16 < INT16_MAX && y + 1.03 * S + 16 < INT16_MAX) {
                EXPECT_EQ(liste.istFern(g), 0) << k;
                EXPECT_EQ(g->GibXpos(), x) << k;
                EXPECT_EQ(g->GibYpos(), y) << k;
            }
        }
    }
    GrossFeld* M = nullptr;
};

TEST_F(WeiteKarte, ZoomedInFarBigFieldsAreParkedAndComeBackWhenZoomedOut)
{
    int fernMax = 0;
    for (int i = 0; i < 9; ++i) {
        zoomen(1.5626);
        pruefeReihe();
        int fern = 0;
        for (int k = 1; k <= kSpalten; ++k)
            fern += liste.istFern(liste.Suchen(GFPos{static_cast<short>(10 + k), 10}));
        fernMax = std::max(fernMax, fern);
    }
    EXPECT_GT(fernMax, kSpalten / 2);
    for (int i = 0; i < 9; ++i) {
        zoomen(1.0 / 1.5625);
        pruefeReihe();
    }
    for (int k = 1; k <= kSpalten; ++k)
        EXPECT_EQ(liste.istFern(liste.Suchen(GFPos{static_cast<short>(10 + k), 10})), 0);
}

TEST_F(WeiteKarte, FarBigFieldsAreNeverDrawnNorFoundNorGivenCoordinatesThatWrap)
{
    for (int i = 0; i < 7; ++i) zoomen(1.5626);
    gfx::resetSurface();
    liste.draw();
    // At this size only the middle big field is wholly inside the drawing area.
    std::vector<GrossFeld*> alle;
    for (int k = 0; k <= kSpalten; ++k) alle.push_back(liste.Suchen(GFPos{short(10 + k), 10}));
    for (GrossFeld* g : alle) {
        if (!liste.istFern(g)) continue;
        // Parked where no corner of a small field wraps around.
        const int32_t e = static_cast<int32_t>(std::ceil(1.02 * g->GibSize())) + 10;
        for (int i = 0; i < GrossFeld::kAnzahlKleinfelder; ++i) {
            KleinFeld* k = g->GibKleinfeld(static_cast<short>(i));
            for (int c = 0; c < 6; ++c) {
                EXPECT_LE(std::abs(k->GetXYCoord(c).xcoord - g->GibXpos()), e);
                EXPECT_LE(std::abs(k->GetXYCoord(c).ycoord - g->GibYpos()), e);
            }
        }
    }
    for (short y = 0; y < 480; y += 7)
        for (short x = 0; x < 450; x += 7) {
            GrossFeld* g = liste.GibZustaendig(_xycoord{x, y});
            if (g != nullptr) {
                EXPECT_EQ(liste.istFern(g), 0) << x << "/" << y;
            }
        }
}

TEST_F(Nachbarn, NeighboursCreatedBeyondTheRangeAreFarAndNotDrawn)
{
    // A big field this large has its neighbours' centres beyond 16 bits.
    GrossFeld* M = neuesFeld(10, 10, 23000.0);
    liste.Eintragen(M);
    liste.TesteNachbarn(M);
    int fern = 0;
    for (GFPos p : {GFPos{9, 10}, GFPos{9, 11}, GFPos{10, 11}, GFPos{11, 10}, GFPos{11, 9},
                    GFPos{10, 9}}) {
        GrossFeld* g = liste.Suchen(p);
        ASSERT_NE(g, nullptr);
        fern += liste.istFern(g);
    }
    EXPECT_EQ(fern, 6);
    KleinFeld* mitte = M->GibKleinfeld(25);
    EXPECT_EQ(liste.GibZustaendig(_xycoord{mitte->GibXpos(), mitte->GibYpos()}), M);
}

}  // namespace
