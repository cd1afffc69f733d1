// G: going to any big field by its grid position, and the placement of every
// loaded big field by its grid offset from the current one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "basis.h"
#include "gehezu.h"
#include "keyhand.h"
#include "support_editor.h"
#include "support_tempdir.h"

namespace {

TEST(GeheZu, AnswersThatArePositionsAndThoseThatAreNot) {
    struct Fall {
        const char* text;
        GFAntwort antwort;
        short X, Y;
    };
    // clang-format off
    const Fall faelle[] = {
        {"12/-3",          GFAntwort::Position,      12, -3},
        {"  12 / -3  ",    GFAntwort::Position,      12, -3},
        {"+5/0",           GFAntwort::Position,      5, 0},
        {"-32768/32767",   GFAntwort::Position,      -32768, 32767},
        {"007/-0",         GFAntwort::Position,      7, 0},
        {"",               GFAntwort::leer,          0, 0},
        {"   ",            GFAntwort::leer,          0, 0},
        {"32768/0",        GFAntwort::ausserhalb,    0, 0},
        {"0/-32769",       GFAntwort::ausserhalb,    0, 0},
        {"99999999999/1",  GFAntwort::ausserhalb,    0, 0},
        {"12",             GFAntwort::keinePosition, 0, 0},
        {"12/",            GFAntwort::keinePosition, 0, 0},
        {"/3",             GFAntwort::keinePosition, 0, 0},
        {"a/b",            GFAntwort::keinePosition, 0, 0},
        {"1/2/3",          GFAntwort::keinePosition, 0, 0},
        {"1.5/2",          GFAntwort::keinePosition, 0, 0},
        {"--1/2",          GFAntwort::keinePosition, 0, 0},
        {"12 -3",          GFAntwort::keinePosition, 0, 0},
        {"99999999999/x",  GFAntwort::keinePosition, 0, 0},
    };
    // clang-format on
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        GFPos p{1, 1};
        EXPECT_EQ(LiesGFPos(f.text, p), f.antwort);
        if (f.antwort != GFAntwort::Position) continue;
        EXPECT_EQ(p.X, f.X);
        EXPECT_EQ(p.Y, f.Y);
    }
}

std::vector<GrossFeld*> alleFelder() {
    std::vector<GrossFeld*> felder;
    for (short X = -40; X <= 40; ++X)
        for (short Y = -40; Y <= 40; ++Y)
            if (GrossFeld* g = dieListe.Suchen(X, Y)) felder.push_back(g);
    for (short X = 390; X <= 410; ++X)
        for (short Y = 0; Y <= 20; ++Y)
            if (GrossFeld* g = dieListe.Suchen(X, Y)) felder.push_back(g);
    return felder;
}

// Where a big field belongs by its grid offset from the current one: 12 w
// to the right per column, each column H lower than the one to its left,
// 2 H per row (w, H from the current big field's small fields).
void sollLage(GrossFeld* mitte, GrossFeld* g, int64_t& x, int64_t& y, int64_t& halbeBreite) {
    short v = 0, w = 0;
    double s = 0.0;
    mitte->GibKleinfeld(0)->BerechneAbweichungen(v, w, s);
    const int64_t H = toShort(6.0 * s);
    halbeBreite = w;
    const int64_t dX = g->GibGFPos().X - mitte->GibGFPos().X;
    const int64_t dY = g->GibGFPos().Y - mitte->GibGFPos().Y;
    x = mitte->GibXpos() + dX * 12 * w;
    y = mitte->GibYpos() + dX * H + dY * 2 * H;
}

// Every loaded big field has the current one's size and lies at its grid
// offset from it (the alignment moves neighbours by less than half a small
// field); those beyond the 16-bit range are far away.
void pruefeRaster(GrossFeld* mitte) {
    for (GrossFeld* g : alleFelder()) {
        SCOPED_TRACE(std::to_string(g->GibGFPos().X) + "/" + std::to_string(g->GibGFPos().Y));
        EXPECT_DOUBLE_EQ(g->GibSize(), mitte->GibSize());
        int64_t x = 0, y = 0, toleranz = 0;
        sollLage(mitte, g, x, y, toleranz);
        int32_t echtX = 0, echtY = 0;
        dieListe.GibEchtePos(g, echtX, echtY);
        EXPECT_LE(std::llabs(echtX - x), toleranz);
        EXPECT_LE(std::llabs(echtY - y), toleranz);
        if (std::llabs(x) > 40000 || std::llabs(y) > 40000) {
            EXPECT_EQ(dieListe.istFern(g), 1);
        }
    }
}

// The big fields found under the points of the drawing area.
std::vector<GrossFeld*> unterDenPunkten() {
    std::vector<GrossFeld*> gefunden;
    for (short x = 4; x < 447; x += 6)
        for (short y = 4; y < 477; y += 6)
            if (GrossFeld* g = dieListe.GibZustaendig(_xycoord{x, y})) {
                bool schon = false;
                for (GrossFeld* h : gefunden) schon = schon || h == g;
                if (!schon) gefunden.push_back(g);
            }
    return gefunden;
}

TEST(GeheZu, AFarPositionBecomesCurrentWithItsNeighboursAndTheOldMapGoesFarAway) {
    EditorUmgebung umgebung;
    umgebung.tasten("x Right");
    const std::vector<GrossFeld*> alte = alleFelder();
    GrossFeld* start = dieListe.Suchen(short(10), short(10));
    // 390 columns to the right: beyond the 16-bit range of the screen.
    umgebung.tasten("G \"400/10\" Enter");
    GrossFeld* g = umgebung.aktuell();
    EXPECT_EQ(g->GibGFPos().X, 400);
    EXPECT_EQ(g->GibGFPos().Y, 10);
    EXPECT_EQ(g->GibXpos(), 225);
    EXPECT_EQ(g->GibYpos(), 240);
    EXPECT_EQ(g->GibistMarkiert(), 26);
    EXPECT_EQ(aktPos.xcoord, g->GibKleinfeld(26)->GibXpos());
    EXPECT_EQ(aktPos.ycoord, g->GibKleinfeld(26)->GibYpos());
    EXPECT_EQ(panelZeilen()[0], "GF: 400/10");
    EXPECT_EQ(panelZeilen()[1], "KF: 27");
    for (const GFPos p : {GFPos{399, 10}, GFPos{399, 11}, GFPos{400, 11}, GFPos{401, 10},
                          GFPos{401, 9}, GFPos{400, 9}})
        EXPECT_NE(dieListe.Suchen(p), nullptr) << p.X << "/" << p.Y;
    // Nothing of the old map is under any point of the screen, or marked.
    for (GrossFeld* h : unterDenPunkten()) EXPECT_GE(h->GibGFPos().X, 399);
    for (GrossFeld* alt : alte) {
        EXPECT_EQ(alt->GibMarkiertesKleinfeld(), nullptr);
        EXPECT_EQ(dieListe.istFern(alt), 1);
    }
    pruefeRaster(g);
    // And back: the old big fields, not new ones, in their places again.
    umgebung.tasten("G \"10/10\" Enter");
    EXPECT_EQ(umgebung.aktuell(), start);
    EXPECT_EQ(alleFelder().size(), alte.size() + 7);
    for (GrossFeld* alt : alte) EXPECT_EQ(dieListe.istFern(alt), 0);
    EXPECT_EQ(start->GibXpos(), 225);
    pruefeRaster(start);
}

TEST(GeheZu, ALoadedBigFieldIsTakenAsItIsNotLoadedTwice) {
    EditorUmgebung umgebung;
    umgebung.tasten("x");
    GrossFeld* nachbar = dieListe.Suchen(short(11), short(9));
    const size_t vorher = alleFelder().size();
    umgebung.tasten("G \" 11 / 9 \" Enter");
    EXPECT_EQ(umgebung.aktuell(), nachbar);
    EXPECT_EQ(nachbar->GibXpos(), 225);
    EXPECT_EQ(nachbar->GibYpos(), 240);
    EXPECT_EQ(nachbar->GibistMarkiert(), 26);
    EXPECT_EQ(dieListe.Suchen(short(10), short(10))->GibMarkiertesKleinfeld(), nullptr);
    // Its three missing neighbours were created; the rest was there.
    EXPECT_EQ(alleFelder().size(), vorher + 3);
    pruefeRaster(nachbar);
    // The cursor keys go on from the marked field.
    umgebung.tasten("Right");
    EXPECT_EQ(nachbar->GibistMarkiert(), 27);
}

TEST(GeheZu, AnAnswerThatIsNoPositionChangesNothing) {
    struct Fall {
        const char* antwort;
        const char* meldung;
    };
    const Fall faelle[] = {
        {"\"12\" Enter", "Keine GF-Position!"},
        {"\"x/y\" Enter", "Keine GF-Position!"},
        {"\"40000/1\" Enter", "GF-Position ausserhalb\ndes Bereichs!"},
        {"\"1/-40000\" Enter", "GF-Position ausserhalb\ndes Bereichs!"},
        {"Enter", nullptr},
        {"\"1/1\" Esc", nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.antwort);
        EditorUmgebung umgebung;
        umgebung.tasten("x Right");
        GrossFeld* g = umgebung.aktuell();
        const short markiert = g->GibistMarkiert();
        const size_t geladen = alleFelder().size();
        const short x = g->GibXpos();
        umgebung.tasten(std::string("G ") + f.antwort);
        if (f.meldung != nullptr) {
            EXPECT_TRUE(zeigtMeldung(f.meldung));
        }
        EXPECT_EQ(umgebung.aktuell(), g);
        EXPECT_EQ(g->GibistMarkiert(), markiert);
        EXPECT_EQ(g->GibXpos(), x);
        EXPECT_EQ(alleFelder().size(), geladen);
        EXPECT_EQ(dieListe.Suchen(short(1), short(1)), nullptr);
    }
}

TEST(GeheZu, BigFieldsNoChainConnectsAreNeverLeftWhereAnEarlierPlacementPutThem) {
    EditorUmgebung umgebung;
    // Small enough that a big field four columns away is on the screen.
    umgebung.tasten("x KP- KP- KP-");
    umgebung.tasten("G \"14/10\" Enter");
    GrossFeld* mitte = umgebung.aktuell();
    ASSERT_EQ(mitte->GibGFPos().X, 14);
    // Column 12 is not loaded: nothing connects the start map to 14/10.
    for (short Y = 0; Y <= 20; ++Y) ASSERT_EQ(dieListe.Suchen(short(12), Y), nullptr);
    GrossFeld* start = dieListe.Suchen(short(10), short(10));
    ASSERT_EQ(dieListe.istFern(start), 0);
    pruefeRaster(mitte);
    // Zooming, re-centring and the largest view place them with the rest.
    for (const char* taste : {"KP+", "Shift+KP-", "Space", "F7", "KP- KP- KP-"}) {
        SCOPED_TRACE(taste);
        umgebung.tasten(taste);
        pruefeRaster(umgebung.aktuell());
    }
    // A drag as well, and a click on the start map then finds its field.
    umgebung.tasten("Drag:300,300:250,280");
    pruefeRaster(umgebung.aktuell());
    const KleinFeld* k = start->GibKleinfeld(20);
    if (start->isVisible(AusgabeBildschirm)) {
        umgebung.tasten("Click:" + std::to_string(k->GibXpos()) + "," +
                        std::to_string(k->GibYpos()));
        EXPECT_EQ(umgebung.aktuell(), start);
    }
}

}  // namespace
