// Neighbours of small fields across big fields, realm and province borders,
// and the road, tunnel and bridge bands between neighbours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "gftab.h"
#include "graph.h"
#include "screen.h"
#include "support_editor.h"
#include "support_tempdir.h"
#include "support_tracelog.h"
#include "trace.h"

namespace {

// One big field alone in the map, in a fresh directory with a trace log.
class EinGrossfeld : public ::testing::Test {
protected:
    void SetUp() override {
        derTrace = new Trace;
        init_GFTab();
        leereKarte();
        gfx::resetSurface();
        resetScreenState();
        SetzeAusschnitt(ZeichenBildschirm, 0);
    }
    void TearDown() override {
        leereKarte();
        close_GFTab();
        delete derTrace;
        derTrace = nullptr;
    }
    // The big field's own records (its missing file) are left behind.
    GrossFeld* neu(double size) {
        GrossFeld* g = new GrossFeld(size, 225, 240, GFPos{10, 10});
        dieListe.Eintragen(g);
        neuesTrace();
        return g;
    }
    void neuesTrace() {
        delete derTrace;
        derTrace = new Trace;
    }
    ScopedTempDir dir;
};

TEST_F(EinGrossfeld, NeighbourCentresLieAroundTheFieldClockwiseFromTheUpperRight) {
    KleinFeld k(20.0, 100, 100, unbebaut, undef, 1);
    const _xycoord erwartet[6] = {{117, 70}, {134, 100}, {117, 130},
                                  {83, 130}, {66, 100},  {83, 70}};
    for (unsigned short seite = 1; seite <= 6; ++seite) {
        const _xycoord p = k.RechneNachbarpos(seite);
        EXPECT_EQ(p.xcoord, erwartet[seite - 1].xcoord) << seite;
        EXPECT_EQ(p.ycoord, erwartet[seite - 1].ycoord) << seite;
    }
    for (unsigned short seite : {0, 7}) {
        const _xycoord p = k.RechneNachbarpos(seite);
        EXPECT_EQ(p.xcoord, 0);
        EXPECT_EQ(p.ycoord, 0);
    }
    EXPECT_EQ(errTexts(), (std::vector<std::string>{"undefined case!!!", "undefined case!!!"}));
}

TEST_F(EinGrossfeld, AFieldAtTheRimHasNoNeighbourOutwardAndTracesEachMissingSide) {
    GrossFeld* g = neu(72.0);
    // Small field 0, the left one of the top row: sides 1, 5 and 6 lead out.
    KleinFeld* k = g->GibKleinfeld(0);
    KleinFeld* n[6];
    k->GibNachbarFelder(n);
    const KleinFeld* erwartet[6] = {
        nullptr, g->GibKleinfeld(1), g->GibKleinfeld(5), g->GibKleinfeld(4), nullptr, nullptr};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(n[i], erwartet[i]) << "side " << i + 1;
    EXPECT_EQ(errTexts(), std::vector<std::string>(3, "Zustaendiges GF nicht gefunden!"));

    // A road end looks for its connections: one record per side without
    // neighbour, counted from 0.
    neuesTrace();
    k->CheckVerbindung();
    std::vector<std::string> seiten;
    for (const std::string& t : errTexts())
        if (t.rfind("KF-Seite", 0) == 0) seiten.push_back(t);
    EXPECT_EQ(seiten, (std::vector<std::string>{"KF-Seite nicht gefunden; KF = 1; Seitennr = 0",
                                                "KF-Seite nicht gefunden; KF = 1; Seitennr = 4",
                                                "KF-Seite nicht gefunden; KF = 1; Seitennr = 5"}));
}

TEST_F(EinGrossfeld, AFieldNotInAnyLoadedBigFieldTracesThatItsOwnIsMissing) {
    neu(72.0);
    KleinFeld fern(10.0, 600, 50, unbebaut, undef, 1);
    KleinFeld* n[6];
    fern.GibNachbarFelder(n);
    for (KleinFeld* p : n) EXPECT_EQ(p, nullptr);
    const std::vector<std::string> texte = errTexts();
    ASSERT_EQ(texte.size(), 7u);
    EXPECT_EQ(texte[0], "Konnte eigenes GF nicht fineden!");
}

TEST(Nachbarfelder, NeighboursAcrossBigFieldsAreFoundThroughTheMapBothWays) {
    EditorUmgebung umgebung;
    GrossFeld* g = umgebung.aktuell();
    // The start big field is surrounded: every side of every small field
    // has a neighbour, and the neighbour across the opposite side is the
    // field itself, also where the pair lies in two big fields.
    int fremde = 0;
    for (short i = 0; i < 48; ++i) {
        KleinFeld* k = g->GibKleinfeld(i);
        KleinFeld* n[6];
        k->GibNachbarFelder(n);
        for (int s = 0; s < 6; ++s) {
            ASSERT_NE(n[s], nullptr) << "field " << i << " side " << s + 1;
            const GrossFeld* dort =
                dieListe.GibZustaendig(_xycoord{n[s]->GibXpos(), n[s]->GibYpos()});
            if (dort != g) ++fremde;
            KleinFeld* zurueck[6];
            n[s]->GibNachbarFelder(zurueck);
            EXPECT_EQ(zurueck[(s + 3) % 6], k) << "field " << i << " side " << s + 1;
        }
    }
    // The rim of 48 fields: 4 + 5 + ... sides lead into the six neighbours.
    EXPECT_GT(fremde, 30);
}

struct Grenze {
    const char* reich;
    const char* provinz;
    int farbe;  // on the common side; 15 = the white outline, no border
};

TEST_F(EinGrossfeld, BordersShowWhereTheRealmOrElseTheProvinceChanges) {
    const Grenze faelle[] = {
        {"Ostreich", "unbekannt", 12},  {"Ostreich", "Westmark", 12},
        {"unbekannt", "Westmark", 13},  {"unbekannt", "unbekannt", 15},
        {"UNBEKANNT", "unbekannt", 12},
    };
    GrossFeld* g = neu(72.0);
    KleinFeld* links = g->GibKleinfeld(25);
    KleinFeld* rechts = g->GibKleinfeld(26);
    // Side 2 of the left field is side 5 of the right one.
    const _xycoord a = links->GetXYCoord(1), b = links->GetXYCoord(2);
    const short mitteY = static_cast<short>((a.ycoord + b.ycoord) / 2);
    for (const Grenze& f : faelle) {
        rechts->setReich(f.reich);
        rechts->setProvinz(f.provinz);
        g->draw(AusgabeBildschirm, 1);
        links->DrawBorder();
        EXPECT_EQ(gfx::screenPixel(a.xcoord, mitteY), f.farbe) << f.reich << " " << f.provinz;
        EXPECT_EQ(gfx::screenPixel(a.xcoord, a.ycoord), f.farbe) << f.reich << " " << f.provinz;
        // The line lies on the side, not beside it.
        EXPECT_NE(gfx::screenPixel(a.xcoord + 1, mitteY), 12);
        EXPECT_NE(gfx::screenPixel(a.xcoord - 1, mitteY), 12);
    }
}

struct Band {
    short strasseA, tunnelA, brueckeA;
    short strasseB, tunnelB, brueckeB;
    int innen;  // colour inside the band between the centres
    int rand;   // colour on the band's edge
};

TEST_F(EinGrossfeld, ConnectionsAreFilledRoadsAndOutlinedTunnelsAndBridges) {
    // Water fields (light blue, 9) big enough that the band is wide.
    const Band faelle[] = {
        {1, 0, 0, 1, 0, 0, 0, 0},  // road on both: filled
        {0, 1, 0, 0, 1, 0, 9, 0},  // tunnel: outlined
        {0, 0, 1, 0, 0, 1, 9, 0},  // bridge: outlined
        {1, 1, 0, 1, 1, 0, 0, 0},  // road and tunnel look like the road
        {1, 0, 0, 0, 0, 0, 9, 9},  // road on one side only: nothing
        {1, 0, 0, 0, 1, 0, 9, 9},  // road against tunnel: nothing
    };
    GrossFeld* g = neu(300.0);
    KleinFeld* a = g->GibKleinfeld(25);
    KleinFeld* b = g->GibKleinfeld(26);
    ASSERT_EQ(b->GibYpos(), a->GibYpos());
    // A quarter of the way from A's centre to B's, and the band's upper edge.
    const short x = static_cast<short>(a->GibXpos() + (b->GibXpos() - a->GibXpos()) / 4);
    Feld klein(a->GibSize(), a->GibXpos(), a->GibYpos());
    klein.Zoom(0.2);
    const short kante = klein.GetXYCoord(1).ycoord;
    for (const Band& f : faelle) {
        for (KleinFeld* k : {a, b}) {
            k->setGelaendeart(Wasser);
            const bool istA = k == a;
            k->setStrasse(istA ? f.strasseA : f.strasseB);
            k->setTunnel(istA ? f.tunnelA : f.tunnelB);
            k->setBruecke(istA ? f.brueckeA : f.brueckeB);
        }
        a->draw(AusgabeBildschirm, 1);
        EXPECT_EQ(gfx::screenPixel(x, a->GibYpos()), f.innen);
        EXPECT_EQ(gfx::screenPixel(x, kante), f.rand);
    }
}

TEST_F(EinGrossfeld, TheBandRunsFromCentreToCentreAcrossTheCommonSide) {
    GrossFeld* g = neu(300.0);
    KleinFeld* a = g->GibKleinfeld(25);
    KleinFeld* b = g->GibKleinfeld(26);
    for (KleinFeld* k : {a, b}) {
        k->setGelaendeart(Wasser);
        k->draw(AusgabeBildschirm, 1);
    }
    a->DrawVerbindung(_xycoord{b->GibXpos(), b->GibYpos()}, 1, 0, 1);
    // Filled from one centre to the other, nothing beyond them.
    for (short x = a->GibXpos(); x <= b->GibXpos(); ++x)
        EXPECT_EQ(gfx::screenPixel(x, a->GibYpos()), 0) << x;
    EXPECT_EQ(gfx::screenPixel(a->GibXpos() - 2, a->GibYpos()), 9);
    EXPECT_EQ(gfx::screenPixel(b->GibXpos() + 2, a->GibYpos()), 9);
}

}  // namespace
