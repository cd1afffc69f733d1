// Alignment of big fields corner to corner, and the alignment and redraw of
// the whole map around the centre of the drawing area.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "ausrichten.h"
#include "gftab.h"
#include "graph.h"
#include "screen.h"
#include "support_tempdir.h"
#include "trace.h"

namespace {

// Offset from a big field U to its neighbour V, then the small field and corner in U and the small
// field and corner in V that must lie on the same pixel. Rows i and i + 3 describe the same
// contact from both sides: offset negated, the two index pairs swapped.
struct Zeile {
    short XVersatz, YVersatz, UKFIndex, UKFKoord, VKFIndex, VKFKoord;
};
// The corners that must meet, clockwise from the big field above.
constexpr Zeile kTabelle[6] = {
    {0, -1, 0, 0, 43, 2}, {1, -1, 3, 1, 22, 5},  {1, 0, 29, 1, 0, 5},
    {0, 1, 43, 2, 0, 0},  {-1, 1, 22, 5, 3, 1}, {-1, 0, 0, 5, 29, 1},
};

_xycoord ecke(GrossFeld* g, short kf, short k) { return g->GibKleinfeld(kf)->GetXYCoord(k); }

// Each test gets a fresh surface and an empty list of its own. The folder is declared before the
// list, so it still exists while the list is destroyed.
class Ausrichten : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx::resetSurface();
        resetScreenState();
        SetzeAusschnitt(ZeichenBildschirm, 0);  // as main leaves it
        init_GFTab();
    }
    void TearDown() override { close_GFTab(); }
    GrossFeld* neu(short X, short Y)
    {
        // Every field made here starts at 225/240 whatever its map position, so such fields lie on
        // top of each other until they are moved or aligned. The tests do not delete the pointer
        // once it is in the list.
        GrossFeld* g = new GrossFeld(72.0, 225, 240, GFPos{X, Y});
        liste.Eintragen(g);
        return g;
    }
    void erwarteBeruehrung(GrossFeld* U, const Zeile& z)
    {
        const GFPos p = U->GibGFPos();
        GrossFeld* V = liste.Suchen(short(p.X + z.XVersatz), short(p.Y + z.YVersatz));
        // ASSERT leaves only this helper, not the calling test, but it keeps the null pointer from
        // being used below.
        ASSERT_NE(V, nullptr);
        const _xycoord u = ecke(U, z.UKFIndex, z.UKFKoord);
        const _xycoord v = ecke(V, z.VKFIndex, z.VKFKoord);
        EXPECT_EQ(u.xcoord, v.xcoord) << p.X + z.XVersatz << "/" << p.Y + z.YVersatz;
        EXPECT_EQ(u.ycoord, v.ycoord) << p.X + z.XVersatz << "/" << p.Y + z.YVersatz;
    }
    ScopedTempDir dir;
    GFeldListe liste;
};

TEST_F(Ausrichten, NeighbourIsMovedSoThatTheCornersMeet)
{
    GrossFeld* U = neu(10, 10);
    GrossFeld* V = neu(11, 10);
    const _xycoord u0 = ecke(U, 29, 1);
    U->Move(short(300 - u0.xcoord), short(200 - u0.ycoord));
    const _xycoord v0 = ecke(V, 0, 5);
    // U's corner is at 300/200 and V's matching one goes to 303/198, so the alignment has to shift
    // V by -3/+2.
    V->Move(short(303 - v0.xcoord), short(198 - v0.ycoord));
    const short vx = V->GibXpos(), vy = V->GibYpos();
    liste.SetAllFlags(0);
    // Flag 1 marks a field whose place is settled, 0 one still to be placed.
    U->SetdasFlag(1);
    EXPECT_EQ(liste.AusrichtenBearbeiten(U, 1, 0, 29, 1, 0, 5), 1);
    EXPECT_EQ(V->GibXpos(), vx - 3);
    EXPECT_EQ(V->GibYpos(), vy + 2);
    EXPECT_EQ(ecke(V, 0, 5).xcoord, 300);
    EXPECT_EQ(ecke(V, 0, 5).ycoord, 200);
    EXPECT_EQ(V->GibdasFlag(), 1);
    // Already fixed: left alone, and no neighbour at all: nothing.
    EXPECT_EQ(liste.AusrichtenBearbeiten(U, 1, 0, 29, 1, 0, 5), 0);
    EXPECT_EQ(liste.AusrichtenBearbeiten(U, 0, 1, 43, 2, 0, 0), 0);
}

TEST_F(Ausrichten, CoincidingCornersStillCountAsMoved)
{
    GrossFeld* U = neu(10, 10);
    GrossFeld* V = neu(10, 9);
    const _xycoord u = ecke(U, 0, 0), v = ecke(V, 43, 2);
    // V is put exactly where it belongs, so the correction is 0/0. The result 1 and the flag
    // therefore report that V was handled, not that its position changed.
    V->Move(short(u.xcoord - v.xcoord), short(u.ycoord - v.ycoord));
    const short vx = V->GibXpos();
    liste.SetAllFlags(0);
    U->SetdasFlag(1);
    EXPECT_EQ(liste.AusrichtenBearbeiten(U, 0, -1, 0, 0, 43, 2), 1);
    EXPECT_EQ(V->GibXpos(), vx);
    EXPECT_EQ(V->GibdasFlag(), 1);
}

TEST_F(Ausrichten, SixNeighboursMeetTheStartAtTheirCornersOnce)
{
    GrossFeld* M = neu(10, 10);
    liste.TesteNachbarn(M);
    liste.SetAllFlags(0);
    M->SetdasFlag(1);
    liste.Ausrichten(M);
    for (const Zeile& z : kTabelle) erwarteBeruehrung(M, z);
    EXPECT_EQ(M->GibXpos(), 225);
    std::ostringstream dump;
    liste.putstream(dump);
    EXPECT_EQ(dump.str().find("\tF: 0"), std::string::npos);
}

TEST_F(Ausrichten, ARingAroundAMissingPositionIsAlignedAroundTheRing)
{
    // The six neighbours of 11/10, which is not loaded; the walk starts at 10/10.
    // Each is placed from 11/10 as the map would have, then pushed off a little.
    std::unique_ptr<GrossFeld> leer(new GrossFeld(72.0, 225, 240, GFPos{11, 10}));
    // Clockwise from 10/10: then 11/9, 12/9, 12/10, 11/11 and 10/11. The field leer only serves
    // for computing positions and is never put in the list.
    const short dx[] = {-1, 0, 1, 1, 0, -1}, dy[] = {0, -1, -1, 0, 1, 1};
    GrossFeld* start = nullptr;
    for (int i = 0; i < 6; ++i) {
        GrossFeld* g = neu(short(11 + dx[i]), short(10 + dy[i]));
        short x, y;
        liste.berechnePos(leer.get(), dx[i], dy[i], x, y);
        g->Verschieben(x, y, 1.0);
        // The other five share one push and so keep their places among one another; only their
        // place relative to the start is wrong.
        if (i == 0) start = g;
        else g->Move(5, -3);
    }
    liste.SetAllFlags(0);
    start->SetdasFlag(1);
    liste.Ausrichten(start);
    std::ostringstream dump;
    liste.putstream(dump);
    EXPECT_EQ(dump.str().find("\tF: 0"), std::string::npos);
    // 11/9 and 10/11 from the start; 12/9 from 11/9, 12/10 from 12/9, 11/11 from 12/10.
    erwarteBeruehrung(start, kTabelle[1]);
    erwarteBeruehrung(start, kTabelle[3]);
    erwarteBeruehrung(liste.Suchen(GFPos{11, 9}), kTabelle[2]);
    erwarteBeruehrung(liste.Suchen(GFPos{12, 9}), kTabelle[3]);
    erwarteBeruehrung(liste.Suchen(GFPos{12, 10}), kTabelle[4]);
}

TEST_F(Ausrichten, FarNeighboursAreAlignedInUnwrappedCoordinates)
{
    // So large that all six neighbours lie beyond the 16-bit range.
    GrossFeld* M = new GrossFeld(20000.0, 225, 240, GFPos{10, 10});
    liste.Eintragen(M);
    liste.TesteNachbarn(M);
    for (const Zeile& z : kTabelle)
        ASSERT_EQ(liste.istFern(liste.Suchen(short(10 + z.XVersatz), short(10 + z.YVersatz))), 1);
    liste.SetAllFlags(0);
    M->SetdasFlag(1);
    liste.Ausrichten(M);
    for (const Zeile& z : kTabelle) {
        GrossFeld* V = liste.Suchen(short(10 + z.XVersatz), short(10 + z.YVersatz));
        int32_t vx, vy;
        liste.GibEchtePos(V, vx, vy);
        const _xycoord u = ecke(M, z.UKFIndex, z.UKFKoord);
        const _xycoord v = ecke(V, z.VKFIndex, z.VKFKoord);
        // Corners follow the 16-bit position, so the difference between the true and the stored
        // position is added first. With a true x of 40000 stored as 30000, a corner read as 30100
        // stands at 40100.
        EXPECT_EQ(u.xcoord, v.xcoord + vx - V->GibXpos());
        EXPECT_EQ(u.ycoord, v.ycoord + vy - V->GibYpos());
        EXPECT_EQ(liste.istFern(V), 1);
        EXPECT_EQ(V->GibdasFlag(), 1);
    }
}

TEST_F(Ausrichten, RichteGrossFelderAusWritesTheSizeOrReportsAnEmptyCentre)
{
    std::ofstream datei("TRACE.DAT");
    // The function writes to the global trace, which must point away from the local stream again
    // before that goes out of scope.
    std::ofstream* vorher = trace;
    trace = &datei;
    RichteGrossFelderAus();  // dieListe is empty
    GrossFeld* M = new GrossFeld(72.0, 225, 240, GFPos{10, 10});
    dieListe.Eintragen(M);
    dieListe.TesteNachbarn(M);
    // Clears the surface so that the pixel checked below can only come from the second call.
    gfx::resetSurface();
    RichteGrossFelderAus();
    trace = vorher;
    datei.close();
    EXPECT_EQ(readFile("TRACE.DAT"),
              "RichteGrossFelderAus: Zentrum nicht aktiv!\nRichteGrossFelderAus, Size: 72\n");
    // Every big field is drawn with its outline and the flags are reset.
    EXPECT_EQ(gfx::screenPixel(189, 176), 12);
    EXPECT_EQ(M->GibdasFlag(), 0);
}

}  // namespace
