// The information panel: the enlarged copy, its eight lines, the side
// marker, and what it leaves as it found it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "graph.h"
#include "infoausgabe.h"
#include "screen.h"
#include "support_editor.h"
#include "support_png.h"

namespace {

using Zeilen = std::vector<std::string>;

TEST(Infoausgabe, ShowsTheMarkedFieldOfTheStartBigField) {
    EditorUmgebung umgebung;
    umgebung.tasten("x");
    EXPECT_EQ(panelZeilen(),
              (Zeilen{"GF: 10/10", "KF: 6", "H : 5", "T: nicht definiert!", "B: unbebaut",
                      "R: unbekannt", "P: unbekannt", "O: unbekannt"}));
    EXPECT_TRUE(matchesFixture("editor_start"));
}

TEST(Infoausgabe, ANamedBigFieldShowsItsSegmentName) {
    EditorUmgebung umgebung({{std::string("GFTAB.DAT"), std::string("Nordmark;10_10;\n")}});
    umgebung.tasten("x");
    // Rows 3 to 5 show eleven characters.
    EXPECT_EQ(panelZeilen()[0], "GF: Nordmar");
}

TEST(Infoausgabe, LinesShowTheFieldsKindsAndNamesCutAtTheWindowsEdge) {
    EditorUmgebung umgebung;
    KleinFeld k(10.0, 100, 100, Garnison, Gebirge, 48);
    k.setReich("Das Reich mit dem langen Namen");
    k.setProvinz("Westmark");
    k.setFeldname("Burg");
    InfoAusgabe(&k, GFPos{-3, 12}, "");
    EXPECT_EQ(panelZeilen(), (Zeilen{"GF: -3/12", "KF: 48", "H : 4", "T: Gebirge", "B: Garnision",
                                     "R: Das Reich mit dem l", "P: Westmark", "O: Burg"}));
    // The copy was drawn, the field itself stays where it is.
    EXPECT_EQ(k.GibXpos(), 100);
    EXPECT_DOUBLE_EQ(k.GibSize(), 10.0);
    EXPECT_EQ(gfx::screenPixel(502, 70), 8);  // Gebirge is dark grey
}

TEST(Infoausgabe, TheCopyShowsTerrainColoursInEveryModeAndTheModeStays) {
    EditorUmgebung umgebung;
    KleinFeld k(10.0, 100, 100, unbebaut, Wasser, 1);
    k.setReich("Ostreich");
    SetzeTextAusschnitt(TextMittelBildschirm);
    for (KleinFeldausgabe mode : {geographisch, politisch, polprovinz}) {
        KleinfeldMode = mode;
        InfoAusgabe(&k, GFPos{10, 10}, "");
        EXPECT_EQ(gfx::screenPixel(502, 70), 9) << mode;
        EXPECT_EQ(KleinfeldMode, mode);
        // The area and the text window are those from before.
        EXPECT_EQ(derAktuelleAusschnitt.RechtsUnten.xcoord, ZeichenBildschirm.RechtsUnten.xcoord);
        EXPECT_EQ(derAktuelleTextAusschnitt.LinksOben.row, TextMittelBildschirm.LinksOben.row);
    }
    KleinfeldMode = normal;
}

TEST(Infoausgabe, ASideIsMarkedOnTheCopy) {
    EditorUmgebung umgebung;
    KleinFeld k(10.0, 100, 100, unbebaut, undef, 1);
    // Side 2: the inner edge of its trapezoid runs at x = 502 + 18.
    InfoAusgabe(&k, GFPos{10, 10}, "");
    EXPECT_EQ(gfx::screenPixel(520, 70), 0);
    InfoAusgabe(&k, GFPos{10, 10}, "", 2);
    EXPECT_EQ(gfx::screenPixel(520, 70), 12);
    // Side 5 is on the other side; the marker of side 2 is drawn over.
    InfoAusgabe(&k, GFPos{10, 10}, "", 5);
    EXPECT_EQ(gfx::screenPixel(484, 70), 12);
    EXPECT_EQ(gfx::screenPixel(520, 70), 0);
}

TEST(Infoausgabe, ABigFieldWithoutMarkLeavesThePanelAsItIs) {
    EditorUmgebung umgebung;
    const std::vector<std::string> vorher = panelZeilen();
    InfoAusgabe(umgebung.aktuell());
    EXPECT_EQ(panelZeilen(), vorher);
    EXPECT_EQ(gfx::screenPixel(502, 70), 0);
}

}  // namespace
