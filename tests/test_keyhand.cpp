// The key handler on the start map: cursor steps, moves across big fields,
// zoom, re-centring, the largest view, map modes, names, end flags, borders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "graph.h"
#include "keyhand.h"
#include "screen.h"
#include "support_editor.h"
#include "support_tempdir.h"

namespace {

class Tasten : public ::testing::Test {
protected:
    KleinFeld* markiert() { return umgebung.aktuell()->GibMarkiertesKleinfeld(); }
    // The index of the marked small field in the current big field.
    short index() { return umgebung.aktuell()->GibistMarkiert(); }
    const GFPos& gf() { return umgebung.aktuell()->GibGFPos(); }
    EditorUmgebung umgebung;
};

// Position, size and flag of every loaded big field in the grid around 10/10.
struct Lage {
    short X, Y;
    short x, y;
    double size;
    bool operator==(const Lage&) const = default;
};

std::vector<Lage> lageDerKarte() {
    std::vector<Lage> lagen;
    for (short X = -10; X <= 30; ++X)
        for (short Y = -10; Y <= 30; ++Y)
            if (GrossFeld* g = dieListe.Suchen(X, Y))
                lagen.push_back({X, Y, g->GibXpos(), g->GibYpos(), g->GibSize()});
    return lagen;
}

std::vector<uint8_t> zeichenflaeche() {
    std::vector<uint8_t> pixel;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 451; ++x) pixel.push_back(gfx::screenPixel(x, y));
    return pixel;
}

TEST_F(Tasten, TheFirstKeyMarksTheFieldUnderTheStartPointAndSnapsToItsCentre) {
    EXPECT_EQ(markiert(), nullptr);
    // A key without an action still marks, refreshes the panel and snaps.
    umgebung.tasten("x");
    ASSERT_NE(markiert(), nullptr);
    EXPECT_EQ(index(), 5);
    EXPECT_EQ(aktPos.xcoord, 207);
    EXPECT_EQ(aktPos.ycoord, 197);
    EXPECT_EQ(panelZeilen()[1], "KF: 6");
    // An off-centre point inside a field is pulled back to its centre.
    aktPos = {210, 199};
    umgebung.tasten("F1");
    EXPECT_EQ(aktPos.xcoord, 207);
    EXPECT_EQ(aktPos.ycoord, 197);
}

struct Schritt {
    const char* tasten;
    short index;
};

TEST_F(Tasten, EachCursorKeyStepsToItsNeighbour) {
    // From small field 5 (row 1) of the start big field; the keypad keys act
    // the same with Num Lock on, and N the same as Home.
    const Schritt schritte[] = {
        {"Right", 6},
        {"Left", 4},
        {"Down", 17},
        {"PgDn", 11},
        {"End", 10},
        {"Home", 0},
        {"n", 0},
        {"PgUp", 1},
        {"KP6", 6},
        {"KP4", 4},
        {"NumLock KP6 NumLock", 6},
        {"NumLock KP2 NumLock", 17},
        {"NumLock KP3 NumLock", 11},
        {"NumLock KP1 NumLock", 10},
        {"NumLock KP7 NumLock", 0},
        {"NumLock KP9 NumLock", 1},
    };
    umgebung.tasten("x");
    const _xycoord start = aktPos;
    for (const Schritt& s : schritte) {
        umgebung.tasten(s.tasten);
        EXPECT_EQ(index(), s.index) << s.tasten;
        EXPECT_EQ(gf().X, 10) << s.tasten;
        EXPECT_EQ(gf().Y, 10) << s.tasten;
        // Back to the start field with the key's opposite or directly.
        aktPos = start;
        umgebung.tasten("x");
        ASSERT_EQ(index(), 5);
    }
}

TEST_F(Tasten, OppositeKeysReturnToTheSameField) {
    const char* paare[] = {"Right Left", "Left Right", "Down Up",  "Home PgDn",
                           "PgUp End",   "End PgUp",   "PgDn Home"};
    umgebung.tasten("Down");  // small field 17, away from the rim
    const KleinFeld* start = markiert();
    const _xycoord punkt = aktPos;
    for (const char* paar : paare) {
        umgebung.tasten(paar);
        EXPECT_EQ(markiert(), start) << paar;
        EXPECT_EQ(aktPos.xcoord, punkt.xcoord) << paar;
        EXPECT_EQ(aktPos.ycoord, punkt.ycoord) << paar;
    }
    // Up moves two rows: Up then Down comes back as well.
    umgebung.tasten("Up");
    EXPECT_EQ(index(), 5);
    umgebung.tasten("Down");
    EXPECT_EQ(markiert(), start);
}

TEST_F(Tasten, AMoveIntoAVisibleNeighbourMakesItCurrentAndLoadsItsNeighbours) {
    umgebung.tasten("x");
    GrossFeld* vorher = umgebung.aktuell();
    EXPECT_EQ(dieListe.Suchen(short(10), short(8)), nullptr);
    // Up from the second row leaves the start big field at its top.
    umgebung.tasten("Up");
    EXPECT_EQ(gf().X, 10);
    EXPECT_EQ(gf().Y, 9);
    ASSERT_NE(markiert(), nullptr);
    EXPECT_EQ(vorher->GibMarkiertesKleinfeld(), nullptr);
    EXPECT_EQ(aktPos.xcoord, markiert()->GibXpos());
    EXPECT_EQ(aktPos.ycoord, markiert()->GibYpos());
    EXPECT_EQ(panelZeilen()[0], "GF: 10/9");
    for (const GFPos p : {GFPos{9, 9}, GFPos{10, 8}, GFPos{11, 8}})
        EXPECT_NE(dieListe.Suchen(p), nullptr) << p.X << "/" << p.Y;
    // And back down into the start big field.
    umgebung.tasten("Down");
    EXPECT_EQ(umgebung.aktuell(), vorher);
    EXPECT_EQ(index(), 5);
}

TEST_F(Tasten, AMoveOntoABigFieldOffTheScreenChangesNothing) {
    umgebung.tasten("x Up");
    ASSERT_EQ(gf().Y, 9);
    // 10/8 lies above the drawing area: Up runs into it within a few presses.
    bool gemeldet = false;
    for (int i = 0; i < 10 && !gemeldet; ++i) {
        GrossFeld* gfVorher = umgebung.aktuell();
        const KleinFeld* kfVorher = markiert();
        const _xycoord punkt = aktPos;
        umgebung.tasten("Up");
        if (zeigtMeldung("angrenzendes GF nicht\nauf dem Bildschirm!")) {
            gemeldet = true;
            EXPECT_EQ(umgebung.aktuell(), gfVorher);
            EXPECT_EQ(markiert(), kfVorher);
            EXPECT_EQ(aktPos.xcoord, punkt.xcoord);
            EXPECT_EQ(aktPos.ycoord, punkt.ycoord);
        }
    }
    EXPECT_TRUE(gemeldet);
    EXPECT_EQ(gf().Y, 9);
}

TEST_F(Tasten, KeypadPlusZoomsCoarseWithoutAndFineWithAShiftState) {
    umgebung.tasten("KP+");
    EXPECT_TRUE(zeigtMeldung("Zoomfaktor: 12.00"));
    umgebung.tasten("KP+");
    EXPECT_TRUE(zeigtMeldung("Zoomfaktor: 14.00"));
    EXPECT_DOUBLE_EQ(Zoomfaktor, 14.0);
    EXPECT_DOUBLE_EQ(umgebung.aktuell()->GibSize(), 72.0 * 1.5626 * 1.5626);
    // Enlarging and shrinking by the coarse step is not exactly 1.
    umgebung.tasten("KP- KP-");
    EXPECT_DOUBLE_EQ(Zoomfaktor, 10.0);
    EXPECT_DOUBLE_EQ(umgebung.aktuell()->GibSize(), 72.0 * 1.5626 * 1.5626 / 1.5625 / 1.5625);
    // Num Lock on: the fine step, also for keypad minus.
    umgebung.tasten("NumLock KP+ KP+");
    EXPECT_TRUE(zeigtMeldung("Zoomfaktor: 12.00"));
    umgebung.tasten("Shift+KP-");
    EXPECT_DOUBLE_EQ(Zoomfaktor, 11.0);
}

TEST_F(Tasten, TheZoomKeepsTheCurrentBigFieldCentredAndItsNeighboursAround) {
    umgebung.tasten("x Right Right Right");  // into 11/10 or further right
    umgebung.tasten("KP+");
    GrossFeld* g = umgebung.aktuell();
    EXPECT_EQ(g->GibXpos(), 225);
    EXPECT_EQ(g->GibYpos(), 240);
    // The map was aligned: the big field under the centre is the current one.
    EXPECT_EQ(dieListe.GibZustaendig(_xycoord{221, 233}), g);
    ASSERT_NE(markiert(), nullptr);
    EXPECT_EQ(aktPos.xcoord, markiert()->GibXpos());
}

TEST(Zoomgrenze, AZoomInStepBeyondTheLargestViewIsRefusedAndLeavesTheMapAsItWas) {
    // The largest view (F7) has big fields of 219.727; five fine steps from
    // the start size 72 reach 219.7265625.
    const struct {
        const char* erlaubt;  // steps that are taken
        double size;          // the current big field's size after them
        double zoom;
        const char* abgelehnt;  // a step that is refused
    } faelle[] = {
        {"Shift+KP+ Shift+KP+ Shift+KP+ Shift+KP+ Shift+KP+",
         72.0 * 1.25 * 1.25 * 1.25 * 1.25 * 1.25, 15.0, "Shift+KP+"},
        {"KP+ KP+", 72.0 * 1.5626 * 1.5626, 14.0, "KP+"},
        {"KP+ Shift+KP+ Shift+KP+", 72.0 * 1.5626 * 1.25 * 1.25, 14.0, "Shift+KP+"},
        {"F7", 219.727, 15.0, "Shift+KP+"},
        {"F7", 219.727, 15.0, "KP+"},
        // Down and up again lands on the largest view, give or take rounding.
        {"F7 Shift+KP- Shift+KP+", 219.727 * 0.8 * 1.25, 15.0, "Shift+KP+"},
    };
    for (const auto& f : faelle) {
        EditorUmgebung umgebung;
        umgebung.tasten(std::string("x ") + f.erlaubt);
        GrossFeld* g = umgebung.aktuell();
        EXPECT_DOUBLE_EQ(g->GibSize(), f.size) << f.erlaubt;
        EXPECT_DOUBLE_EQ(Zoomfaktor, f.zoom) << f.erlaubt;
        // The largest view still shows the current big field whole.
        EXPECT_EQ(g->isVisible(AusgabeBildschirm), 1) << f.erlaubt;
        const std::vector<Lage> lage = lageDerKarte();
        const std::vector<uint8_t> bild = zeichenflaeche();
        const KleinFeld* markiert = g->GibMarkiertesKleinfeld();
        umgebung.tasten(f.abgelehnt);
        EXPECT_TRUE(zeigtMeldung("Zoom abgelehnt:\nGF waere zu gross!")) << f.erlaubt;
        EXPECT_DOUBLE_EQ(Zoomfaktor, f.zoom) << f.erlaubt;
        EXPECT_EQ(lageDerKarte(), lage) << f.erlaubt;
        EXPECT_EQ(zeichenflaeche(), bild) << f.erlaubt;
        EXPECT_EQ(umgebung.aktuell(), g) << f.erlaubt;
        EXPECT_EQ(g->GibMarkiertesKleinfeld(), markiert) << f.erlaubt;
        // Shrinking still works.
        umgebung.tasten("Shift+KP-");
        EXPECT_DOUBLE_EQ(Zoomfaktor, f.zoom - 1.0) << f.erlaubt;
    }
}

TEST_F(Tasten, AMapOfManyBigFieldsZoomedInKeepsEveryFieldWhereItIs) {
    // Walk right and down across several big fields, re-centring on the way.
    for (int runde = 0; runde < 3; ++runde)
        umgebung.tasten("Right Right Right Right Right Right PgDn PgDn KP5");
    ASSERT_GE(lageDerKarte().size(), 15u);
    for (int i = 0; i < 9; ++i) umgebung.tasten("KP+");
    // Every big field that is not parked far away lies where the map says,
    // within 16 bits; none of them wrapped around onto the screen.
    for (short X = -10; X <= 30; ++X)
        for (short Y = -10; Y <= 30; ++Y) {
            GrossFeld* g = dieListe.Suchen(X, Y);
            if (g == nullptr || dieListe.istFern(g)) continue;
            int32_t x = 0, y = 0;
            dieListe.GibEchtePos(g, x, y);
            EXPECT_EQ(g->GibXpos(), x) << X << "/" << Y;
            EXPECT_EQ(g->GibYpos(), y) << X << "/" << Y;
        }
    // Only the current big field is under the centre; moving still works.
    EXPECT_EQ(dieListe.GibZustaendig(_xycoord{221, 233}), umgebung.aktuell());
    const KleinFeld* vorher = markiert();
    umgebung.tasten("Right");
    EXPECT_NE(markiert(), vorher);
}

TEST_F(Tasten, KeypadFiveRecentresTheCurrentBigField) {
    umgebung.tasten("x Right Right Right Right");
    GrossFeld* g = umgebung.aktuell();
    ASSERT_NE(g->GibXpos(), 225);
    umgebung.tasten("KP5");
    EXPECT_EQ(g->GibXpos(), 225);
    EXPECT_EQ(g->GibYpos(), 240);
    EXPECT_DOUBLE_EQ(Zoomfaktor, 10.0);
}

TEST(Markierung, TheMarkStaysOnItsSmallFieldWhenTheMapMovesUnderIt) {
    const char* wege[] = {
        "x Down Right",                                       // in the start big field
        "x Right Right Right Right Right Right Right Right "  // into 11/9
        "Right Right Right",
        "x Right Right Right Right Right Right Right Right Right Right Right KP+ KP+",
    };
    const char* tasten[] = {"KP5", "KP+", "Shift+KP+", "KP-", "Shift+KP-", "F7", "Space", "+", "-"};
    for (const char* weg : wege)
        for (const char* taste : tasten) {
            EditorUmgebung umgebung;
            umgebung.tasten(weg);
            GrossFeld* g = umgebung.aktuell();
            const short index = g->GibistMarkiert();
            const std::vector<std::string> panel = panelZeilen();
            ASSERT_NE(index, -1) << weg;
            for (int mal = 0; mal < 2; ++mal) {
                umgebung.tasten(taste);
                const KleinFeld* m = umgebung.aktuell()->GibMarkiertesKleinfeld();
                ASSERT_NE(m, nullptr) << weg << " / " << taste;
                EXPECT_EQ(umgebung.aktuell(), g) << weg << " / " << taste;
                EXPECT_EQ(g->GibistMarkiert(), index) << weg << " / " << taste;
                EXPECT_EQ(aktPos.xcoord, m->GibXpos()) << weg << " / " << taste;
                EXPECT_EQ(aktPos.ycoord, m->GibYpos()) << weg << " / " << taste;
                EXPECT_EQ(panelZeilen(), panel) << weg << " / " << taste;
            }
            // A key that acts on the marked field finds it there.
            umgebung.tasten("t");
            EXPECT_EQ(g->GibKleinfeld(index)->getTunnel(), 1) << weg << " / " << taste;
        }
}

// Where the map lies, the zoom value and the mark after some keys from the
// same start away from the centre.
struct Ansicht {
    std::vector<Lage> lage;
    double zoom;
    short index;
};

Ansicht ansichtNach(const std::function<void(EditorUmgebung&)>& tasten) {
    EditorUmgebung umgebung;
    umgebung.tasten("x Right Right Right Right");
    tasten(umgebung);
    return {lageDerKarte(), Zoomfaktor, umgebung.aktuell()->GibistMarkiert()};
}

Ansicht ansichtNach(const char* script) {
    return ansichtNach([script](EditorUmgebung& u) { u.tasten(script); });
}

void erwarteGleich(const Ansicht& a, const Ansicht& b, const std::string& was) {
    EXPECT_DOUBLE_EQ(a.zoom, b.zoom) << was;
    EXPECT_EQ(a.index, b.index) << was;
    ASSERT_EQ(a.lage.size(), b.lage.size()) << was;
    for (size_t k = 0; k < a.lage.size(); ++k) {
        EXPECT_EQ(a.lage[k].x, b.lage[k].x) << was;
        EXPECT_EQ(a.lage[k].y, b.lage[k].y) << was;
        EXPECT_NEAR(a.lage[k].size, b.lage[k].size, b.lage[k].size * 1e-4) << was;
    }
}

TEST(Ersatztasten, SpaceAndTheMainKeyboardsPlusAndMinusActAsTheirKeypadKeys) {
    const struct {
        const char* taste;
        const char* wie;  // the keypad keys it stands for
    } paare[] = {
        {"Space", "KP5"},
        {"Ctrl+Space", "KP5"},
        {"+", "Shift+KP+"},  // Shift+= on the US layout: the Shift changes nothing
        {"=", "x"},          // the same key without Shift gives no +
        {"-", "Shift+KP-"},
        {"Shift+-", "x"},  // _
        {"NumLock + NumLock", "Shift+KP+"},
        {"+ +", "KP+"},  // two fine steps make about one coarse step
    };
    for (const auto& p : paare) erwarteGleich(ansichtNach(p.taste), ansichtNach(p.wie), p.taste);

    // The character decides, whatever key the layout puts it on: on a German
    // keyboard + is the key right of P, - the one left of the right Shift.
    const struct {
        unsigned scan, ascii;
        const char* wie;
    } tasten[] = {{0x1B, '+', "Shift+KP+"}, {0x35, '-', "Shift+KP-"}, {0x4E, '+', "KP+"}};
    for (const auto& t : tasten) {
        const Ansicht a = ansichtNach(
            [&t](EditorUmgebung& u) { Tastatur_Bearbeiter(t.scan, 0, t.ascii, u.aktuell()); });
        erwarteGleich(a, ansichtNach(t.wie), t.wie);
    }
}

TEST_F(Tasten, F7ShowsTheLargestView) {
    umgebung.tasten("x F7");
    EXPECT_TRUE(zeigtMeldung("Zoomfaktor: 15.00"));
    for (const Lage& l : lageDerKarte()) EXPECT_DOUBLE_EQ(l.size, 219.727) << l.X << "/" << l.Y;
    EXPECT_EQ(umgebung.aktuell()->GibXpos(), 225);
    EXPECT_NE(markiert(), nullptr);
}

TEST_F(Tasten, F6CyclesThroughTheFourMapModes) {
    const struct {
        KleinFeldausgabe mode;
        const char* meldung;
    } folge[] = {{geographisch, "Hoehenstufenkarte!"},
                 {politisch, "Politische Karte!"},
                 {polprovinz, "Pol. Provinz-Karte!"},
                 {normal, "OSKE-Karte"}};
    umgebung.tasten("x");
    for (const auto& f : folge) {
        umgebung.tasten("F6");
        EXPECT_EQ(KleinfeldMode, f.mode);
        EXPECT_TRUE(zeigtMeldung(f.meldung)) << f.meldung;
    }
    // In the height map an undefined field is black, in the normal map too;
    // the panel shows the terrain colours whatever the mode.
    umgebung.tasten("F6");
    EXPECT_EQ(gfx::screenPixel(502, 70), 0);
}

TEST_F(Tasten, TheEndKeysToggleAndReportTheNewState) {
    const struct {
        const char* taste;
        const short& (KleinFeld::*flag)() const;
        const char* an;
        const char* aus;
    } enden[] = {
        {"t", &KleinFeld::getTunnel, "Tunnelende aktiviert", "Tunnelende deaktiviert"},
        {"s", &KleinFeld::getStrasse,
         "Stra\xDF"
         "enende aktiviert",
         "Stra\xDF"
         "enende deaktiviert"},
        {"b", &KleinFeld::getBruecke, "Brueckenende aktiviert", "Brueckenende deaktiviert"},
    };
    umgebung.tasten("x");
    for (const auto& e : enden) {
        umgebung.tasten(e.taste);
        EXPECT_EQ((markiert()->*e.flag)(), 1) << e.taste;
        EXPECT_TRUE(zeigtMeldung(e.an)) << e.taste;
        umgebung.tasten(std::string("Shift+") + e.taste);  // letters act the same with Shift
        EXPECT_EQ((markiert()->*e.flag)(), 0) << e.taste;
        EXPECT_TRUE(zeigtMeldung(e.aus)) << e.taste;
    }
    EXPECT_EQ(markiert()->getGeaendert(), 1);
}

TEST_F(Tasten, NamesAreStoredOnlyInAFormTheirFileLineCarries) {
    const std::string lang(40, 'x');
    const struct {
        const char* taste;
        std::string eingabe;
        const char* (KleinFeld::*name)() const;
        std::string erwartet;
        const char* meldung;  // nullptr: none
    } faelle[] = {
        {"r", "Nordreich", &KleinFeld::getReich, "Nordreich", nullptr},
        {"p",
         "S\xC3\xBC"
         "dmark",
         &KleinFeld::getProvinz,
         "S\xFC"
         "dmark",
         nullptr},
        {"o", "Am Fluss", &KleinFeld::getFeldname, "Am Fluss", nullptr},
        // An empty entry leaves the name as it was.
        {"r", "", &KleinFeld::getReich, "Nordreich", nullptr},
        // Too long: cut to 29 characters.
        {"o", lang, &KleinFeld::getFeldname, std::string(29, 'x'),
         "Name auf 29 Zeichen\ngekuerzt!"},
        // A semicolon would split the line: refused.
        {"p", "Ost;West", &KleinFeld::getProvinz,
         "S\xFC"
         "dmark",
         "Unerlaubtes Zeichen!\nName nicht geaendert"},
    };
    umgebung.tasten("x");
    for (const auto& f : faelle) {
        umgebung.tasten(std::string(f.taste) + " \"" + f.eingabe + "\" Enter");
        EXPECT_EQ((markiert()->*f.name)(), f.erwartet) << f.eingabe;
        if (f.meldung) {
            EXPECT_TRUE(zeigtMeldung(f.meldung)) << f.eingabe;
        }
    }
    EXPECT_EQ(panelZeilen()[5], "R: Nordreich");
    // What is stored reads back unchanged from the file.
    umgebung.tasten("F2");
    EXPECT_TRUE(zeigtMeldung("Felder erfolgreich \ngespeichert!"));
    GrossFeld gelesen(72.0, 225, 240, GFPos{10, 10});
    const KleinFeld* k = gelesen.GibKleinfeld(5);
    EXPECT_STREQ(k->getReich(), "Nordreich");
    EXPECT_STREQ(k->getProvinz(),
                 "S\xFC"
                 "dmark");
    EXPECT_EQ(std::string(k->getFeldname()), std::string(29, 'x'));
    EXPECT_EQ(gelesen.geaendert(), 0);
}

TEST(Zeilen, PromptsAndPanelRowsShowNothingOfWhatStoodThereBefore) {
    const std::string lang = "abcdefghijklmnopqrstuvw";  // 23 characters
    const struct {
        std::string tasten;
        bool panel;  // the panel's rows, else the message area's
        size_t zeile;
        const char* erwartet;
    } faelle[] = {
        // The prompt's row held the first line of the dialog's message ...
        {"Ins Esc o \"Am Fluss\" Enter", false, 0, "Ortsname:"},
        // ... the second line of the message about a cut name ...
        {"o \"" + std::string(40, 'x') + "\" Enter p \"Ost\" Enter", false, 1, "Provinz:"},
        // ... the message about an end flag.
        {"t r \"Nordreich\" Enter", false, 0, "Reich:"},
        // A long name before the next field's shorter one.
        {"o \"" + lang + "\" Enter Right", true, 7, "O: unbekannt"},
        {"p \"" + lang + "\" Enter Right", true, 6, "P: unbekannt"},
        {"r \"" + lang + "\" Enter Right", true, 5, "R: unbekannt"},
    };
    for (const auto& f : faelle) {
        EditorUmgebung umgebung;
        umgebung.tasten("x " + f.tasten);
        const std::vector<std::string> zeilen = f.panel ? panelZeilen() : meldungsZeilen();
        EXPECT_EQ(zeilen[f.zeile], f.erwartet) << f.tasten;
    }
}

// Escape in a name entry cancels it: the name stays, nothing is changed and
// the next save writes nothing.
TEST_F(Tasten, EscapeInANameEntryKeepsTheName) {
    const struct {
        const char* taste;
        const char* (KleinFeld::*name)() const;
    } faelle[] = {
        {"o", &KleinFeld::getFeldname}, {"p", &KleinFeld::getProvinz}, {"R", &KleinFeld::getReich}};
    umgebung.tasten("x");
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.taste);
        umgebung.tasten(std::string(f.taste) + " \"Halb getippt\" Esc");
        EXPECT_STREQ((markiert()->*f.name)(), "unbekannt");
    }
    EXPECT_EQ(umgebung.aktuell()->geaendert(), 0);
    umgebung.tasten("F2");
    EXPECT_NE(access("10_10.WDW", F_OK), 0) << "nothing to save";
}

TEST_F(Tasten, F4DrawsBordersOnTheFieldsOwnSidesAndLeavesTheDrawingAreaCurrent) {
    umgebung.tasten("x");
    // Small fields 20 and 21 of the start big field: side 2 of 20 is their
    // border. (The marked field's mark would cover its border.)
    GrossFeld* g = umgebung.aktuell();
    g->GibKleinfeld(21)->setReich("Ostreich");
    umgebung.tasten("F4");
    EXPECT_TRUE(zeigtMeldung("FERTIG!"));
    const KleinFeld* k = g->GibKleinfeld(20);
    const _xycoord a = k->GetXYCoord(1), b = k->GetXYCoord(2);
    EXPECT_EQ(gfx::screenPixel(a.xcoord, (a.ycoord + b.ycoord) / 2), 12);
    EXPECT_EQ(derAktuelleAusschnitt.LinksOben.xcoord, ZeichenBildschirm.LinksOben.xcoord);
    EXPECT_EQ(derAktuelleAusschnitt.RechtsUnten.xcoord, ZeichenBildschirm.RechtsUnten.xcoord);
    // Drawing after F4 keeps the screen's origin.
    gfx::_setcolor(14);
    gfx::_setpixel(100, 100);
    EXPECT_EQ(gfx::screenPixel(100, 100), 14);
}

TEST_F(Tasten, F2WritesTheChangedBigFields) {
    umgebung.tasten("x t F2");
    const std::string datei = readFile("10_10.WDW");
    int zeilen = 0;
    for (char c : datei) zeilen += c == '\n';
    EXPECT_EQ(zeilen, 48);
    EXPECT_EQ(dieListe.geaendert(), 0);
    EXPECT_TRUE(readFile("9_10.WDW").empty());
}

}  // namespace
