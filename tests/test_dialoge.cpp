// The terrain and building dialog and the edge dialog: their keys, previews,
// wrap-around, and that the map changes only on Enter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GFeld.h"
#include "KFeld.h"
#include "dialog_gelaende.h"
#include "dialog_rand.h"
#include "graph.h"
#include "headless.h"
#include "keyscript.h"
#include "support_editor.h"
#include "support_gfeld.h"
#include "support_keys.h"

namespace {

class Dialog : public ::testing::Test {
protected:
    void SetUp() override { umgebung.tasten("x"); }
    KleinFeld* markiert() { return umgebung.aktuell()->GibMarkiertesKleinfeld(); }
    // Keys for a dialog called directly, not through the key handler; once
    // they are used up the dialog reads Escape.
    void tastenFuerDialog(const std::string& script) {
        platform::KeyScript keys;
        ASSERT_TRUE(parsedKeys(script, keys));
        static_cast<platform::HeadlessBackend&>(platform::backend()).feed(keys);
    }
    EditorUmgebung umgebung;
};

TEST_F(Dialog, InsAndDelStepThroughTheKindsAndWrapAtBothEnds) {
    // The field starts as undef (the last terrain row) and unbebaut (the
    // last building row).
    umgebung.tasten("Ins Down Enter");
    EXPECT_EQ(markiert()->getGelaendeart(), Wasser);  // from row 28 down to row 0
    umgebung.tasten("Ins Up Enter");
    EXPECT_EQ(markiert()->getGelaendeart(), undef);  // from row 0 up to row 28
    umgebung.tasten("Ins Up Enter");
    EXPECT_EQ(markiert()->getGelaendeart(), Vulkan);
    umgebung.tasten("Del Down Enter");
    EXPECT_EQ(markiert()->getBauwerksart(), Hauptstadt);  // from row 20 down to row 0
    umgebung.tasten("Del Up Enter");
    EXPECT_EQ(markiert()->getBauwerksart(), unbebaut);  // from row 0 up to row 20
    umgebung.tasten("Del Up Enter");
    EXPECT_EQ(markiert()->getBauwerksart(), verseucht);
    // Keypad Enter accepts as well.
    umgebung.tasten("Ins Down Down Down KPEnter");
    EXPECT_EQ(markiert()->getGelaendeart(), Tiefsee);
    EXPECT_TRUE(zeigtMeldung("Geaendeart geaendert!"));
    umgebung.tasten("Del Down KPEnter");
    EXPECT_EQ(markiert()->getBauwerksart(), unbebaut);
    EXPECT_TRUE(zeigtMeldung("Bebauung geaendert!"));
    EXPECT_EQ(markiert()->getGelaendeart(), Tiefsee);
    EXPECT_EQ(panelZeilen()[3], "T: Tiefsee");
}

TEST_F(Dialog, AFullCycleComesBackToTheStart) {
    std::string runter = "Ins";
    for (int i = 0; i < 29; ++i) runter += " Down";
    umgebung.tasten(runter + " Enter");
    EXPECT_EQ(markiert()->getGelaendeart(), undef);
    std::string hoch = "Del";
    for (int i = 0; i < 21; ++i) hoch += " Up";
    umgebung.tasten(hoch + " Enter");
    EXPECT_EQ(markiert()->getBauwerksart(), unbebaut);
}

TEST_F(Dialog, EscapeLeavesTheFieldAndItsBigFieldUnchanged) {
    umgebung.tasten("Ins Down Down Up Esc");
    umgebung.tasten("Del Down Down Esc");
    EXPECT_EQ(markiert()->getGelaendeart(), undef);
    EXPECT_EQ(markiert()->getBauwerksart(), unbebaut);
    EXPECT_EQ(umgebung.aktuell()->geaendert(), 0);
    // Other keys are ignored while the dialog runs.
    umgebung.tasten("Ins Right t F6 Esc");
    EXPECT_EQ(markiert()->getTunnel(), 0);
    EXPECT_EQ(KleinfeldMode, normal);
    EXPECT_EQ(umgebung.aktuell()->geaendert(), 0);
    // After the dialog the key handler shows the stored field again.
    EXPECT_EQ(panelZeilen()[3], "T: nicht definiert!");
}

TEST_F(Dialog, ThePanelPreviewsTheKindAndTheTitleGoesAtTheEnd) {
    tastenFuerDialog("Down Down");
    Belegung_aendern(umgebung.aktuell(), 0);
    // Called directly the panel still shows the last preview.
    EXPECT_EQ(panelZeilen()[3], "T: Tiefsee");
    EXPECT_EQ(markiert()->getGelaendeart(), undef);
    EXPECT_TRUE(zeigtMeldung("<ENTER> = akzeptieren\n<ESC>   = abbrechen"));
    EXPECT_EQ(bildschirmText(2, 58, 18, 12), std::string(18, ' '));
    tastenFuerDialog("Up");
    Belegung_aendern(umgebung.aktuell(), 1);
    EXPECT_EQ(panelZeilen()[4], "B: verseucht");
}

TEST_F(Dialog, AFieldWithoutTerrainOpensAtTheTerrainAcceptedLast) {
    // Before anything was accepted: at undef.
    tastenFuerDialog("");
    Belegung_aendern(umgebung.aktuell(), 0);
    EXPECT_EQ(panelZeilen()[3], "T: nicht definiert!");
    umgebung.tasten("Ins Down Down Down Enter");  // Eiswueste
    EXPECT_EQ(AktGelaende, Eiswueste);
    // The neighbour to the right has no terrain: Enter at once gives it the
    // terrain accepted last.
    umgebung.tasten("Right Ins Enter");
    EXPECT_EQ(markiert()->getGelaendeart(), Eiswueste);
    // A field with a terrain starts at its own.
    umgebung.tasten("Right");
    markiert()->setGelaendeart(Wald);
    umgebung.tasten("Ins Enter");
    EXPECT_EQ(markiert()->getGelaendeart(), Wald);
    EXPECT_EQ(AktGelaende, Wald);
}

struct Rand {
    const char* tasten;
    unsigned short bitfeld;
};

TEST_F(Dialog, TheEdgeDialogWalksTheSidesAndTogglesTheirBits) {
    const Rand faelle[] = {
        {"Left Enter", 1},                        // side 1 to start with
        {"Up Left Enter", 2},                     // clockwise to side 2
        {"Up Up Up Up Up Up Left Enter", 1},      // six steps: side 1 again
        {"Down Left Enter", 32},                  // before 1 comes 6
        {"Down Down Right Enter", 16},            // Right toggles like Left
        {"Left Left Enter", 0},                   // twice: as before
        {"Left Down Right KPEnter", 33},          // sides 1 and 6
        {"Left Up Right Down Down Left Esc", 0},  // Escape: nothing
    };
    for (const Rand& f : faelle) {
        markiert()->setFluss(0);
        umgebung.tasten(std::string("f ") + f.tasten);
        EXPECT_EQ(markiert()->getFluss(), f.bitfeld) << f.tasten;
    }
    EXPECT_TRUE(zeigtMeldung("Flusslauf aendern!"));
}

TEST_F(Dialog, SidesOneAndSixBecomeTheRiverText100001InTheFile) {
    umgebung.tasten("f Left Down Left Enter F2");
    const std::vector<std::string> zeilen = zeilenVon(readFile("10_10.WDW"));
    ASSERT_EQ(zeilen.size(), 48u);
    EXPECT_EQ(
        zeilen[5],
        "6;nicht definiert!;unbebaut;unbekannt;unbekannt;unbekannt;100001;000000;000000;0;0;0;");
}

TEST_F(Dialog, OnlyTheChosenEdgeKindChanges) {
    KleinFeld* k = markiert();
    k->setFluss(5);
    k->setKanal(0);
    k->setWall(2);
    umgebung.tasten("k Left Enter");
    EXPECT_TRUE(zeigtMeldung("Kanal aendern!"));
    EXPECT_EQ(k->getFluss(), 5);
    EXPECT_EQ(k->getKanal(), 1);
    EXPECT_EQ(k->getWall(), 2);
    umgebung.tasten("w Up Right Enter");
    EXPECT_TRUE(zeigtMeldung("Waelle aendern!"));
    EXPECT_EQ(k->getFluss(), 5);
    EXPECT_EQ(k->getKanal(), 1);
    EXPECT_EQ(k->getWall(), 0);
}

TEST_F(Dialog, TheEdgeDialogPreviewsTheBitfieldWithTheSideMarked) {
    tastenFuerDialog("Left Up");
    Umrandung_aendern(umgebung.aktuell(), 1);
    // Side 1 filled blue on the copy, side 2 marked, the field unchanged.
    EXPECT_EQ(gfx::screenPixel(520, 70), 12);
    EXPECT_EQ(gfx::screenPixel(512, 52), 1);
    EXPECT_EQ(markiert()->getFluss(), 0);
    EXPECT_EQ(umgebung.aktuell()->geaendert(), 0);
}

}  // namespace
