// Undo and redo on the start map: steps across big fields and what the
// files hold after F2, the way back to the saved state, and where undo
// takes the user.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "kartenstart.h"
#include "keyhand.h"
#include "support_editor.h"
#include "support_gfeld.h"
#include "undo.h"

namespace {

// Small field 7 of 10/10 becomes Wasser; then small field 35 of 9/10,
// five fields to the left, becomes Eiswueste.
const std::string kA = "Right Ins Down Enter ";
const std::string kB = "Left Left Left Left Left Ins Down Down Enter ";

std::string frisch(int k) {
    return std::to_string(k) +
           ";nicht definiert!;unbebaut;unbekannt;unbekannt;unbekannt;000000;000000;000000;0;0;0;";
}

const std::string kWasser =
    "7;Wasser;unbebaut;unbekannt;unbekannt;unbekannt;000000;000000;000000;0;0;0;";
const std::string kEis =
    "35;Eiswueste;unbebaut;unbekannt;unbekannt;unbekannt;000000;000000;000000;0;0;0;";

// What a big-field file holds: 48 fresh lines but the given ones; an empty
// map for a file that must not exist.
using Datei = std::map<int, std::string>;

void pruefeDatei(const std::string& name, const std::optional<Datei>& erwartet) {
    SCOPED_TRACE(name);
    if (!erwartet) {
        EXPECT_FALSE(std::filesystem::exists(name));
        return;
    }
    std::vector<std::string> zeilen;
    for (int k = 1; k <= 48; ++k)
        zeilen.push_back(erwartet->count(k) ? erwartet->at(k) : frisch(k));
    EXPECT_EQ(zeilenVon(readFile(name)), zeilen);
}

struct Folge {
    const char* was;
    std::string tasten;
    std::optional<Datei> gf10_10, gf9_10;
};

const Folge kFolgen[] = {
    {"undo the second of two steps", kA + kB + "Ctrl+z F2", Datei{{7, kWasser}}, std::nullopt},
    {"undo both, redo one", kA + kB + "Ctrl+z Ctrl+z Ctrl+y F2", Datei{{7, kWasser}}, std::nullopt},
    {"undo both, redo both with Ctrl+Shift+z", kA + kB + "Ctrl+z Ctrl+z Ctrl+Shift+z Ctrl+y F2",
     Datei{{7, kWasser}}, Datei{{35, kEis}}},
    {"a new step drops what could be redone", kA + "Ctrl+z " + kB + "Ctrl+y F2", std::nullopt,
     Datei{{35, kEis}}},
    {"undo beyond the first step", kA + "Ctrl+z Ctrl+z F2", std::nullopt, std::nullopt},
    {"z and y without Ctrl do nothing", kA + "z y Shift+z F2", Datei{{7, kWasser}}, std::nullopt},
    {"the same terrain again is no step", kA + "Ins Enter Ctrl+z F2", std::nullopt, std::nullopt},
    {"a dialog left with Escape is no step", kA + "Ins Down Down Esc Ctrl+z F2", std::nullopt,
     std::nullopt},
    {"name, tunnel end and river are one step each",
     "Right r \"Nordreich\" Enter t f Right Enter Ctrl+z Ctrl+z F2",
     Datei{{7,
            "7;nicht definiert!;unbebaut;unbekannt;unbekannt;Nordreich;000000;000000;000000;0;"
            "0;0;"}},
     std::nullopt},
    {"an empty name is no step", "Right r \"Nordreich\" Enter r Enter Ctrl+z F2", std::nullopt,
     std::nullopt},
    {"after a zoom and in the height map", kA + kB + "KP- F6 Ctrl+z Ctrl+z Ctrl+y F2",
     Datei{{7, kWasser}}, std::nullopt},
    {"undo after F2 goes back behind the save", kA + kB + "F2 Ctrl+z Ctrl+z F2", Datei{}, Datei{}},
};

TEST(Rueckgaengig, SequencesAcrossTwoBigFieldsWriteTheseLines) {
    for (const Folge& f : kFolgen) {
        SCOPED_TRACE(f.was);
        EditorUmgebung umgebung;
        umgebung.tasten(f.tasten);
        pruefeDatei("10_10.WDW", f.gf10_10);
        pruefeDatei("9_10.WDW", f.gf9_10);
    }
}

TEST(Rueckgaengig, SaysWhatItDidOrThatThereIsNothing) {
    struct Fall {
        std::string tasten;
        const char* meldung;
    } const kFaelle[] = {
        {kA + "Ctrl+z", "Rueckgaengig:\nGelaende"},
        {"Right r \"Nordreich\" Enter Ctrl+z Ctrl+y", "Wiederhergestellt:\nReich"},
        {"Right b Ctrl+z", "Rueckgaengig:\nBrueckenende"},
        {"Right k Right Enter Ctrl+z", "Rueckgaengig:\nKanal"},
        {"Right Ctrl+z", "Nichts rueckgaengig\nzu machen!"},
        {kA + "Ctrl+y", "Nichts\nwiederherzustellen!"},
    };
    for (const Fall& f : kFaelle) {
        SCOPED_TRACE(f.tasten);
        EditorUmgebung umgebung;
        umgebung.tasten(f.tasten);
        EXPECT_TRUE(zeigtMeldung(f.meldung));
    }
}

TEST(Rueckgaengig, BackToTheSavedStateAsksNothingAndWritesNothing) {
    EditorUmgebung umgebung;
    umgebung.tasten(kA + "F2");
    std::filesystem::remove("10_10.WDW");
    umgebung.tasten("Ins Down Enter t Ctrl+z Ctrl+z");
    EXPECT_EQ(dieListe.geaendert(), 0);
    umgebung.tasten("F2");
    EXPECT_FALSE(std::filesystem::exists("10_10.WDW"));
    leereMeldungen();
    EXPECT_EQ(FrageSpeichern(), 0);
    EXPECT_FALSE(zeigtMeldung("Aenderungen speichern?", 12));

    // Undo behind the save changes the big field against its file again.
    umgebung.tasten("Ctrl+z");
    EXPECT_EQ(dieListe.geaendert(), 1);
    umgebung.tasten("F2");
    pruefeDatei("10_10.WDW", Datei{});
}

TEST(Rueckgaengig, TakesTheUserToTheFieldAndItsBigField) {
    EditorUmgebung umgebung;
    // A step in 10/10, one in 9/10; the map re-centred on 9/10 and the
    // mark moved on.
    umgebung.tasten(kA + kB + "KP5 Right");
    ASSERT_NE(umgebung.aktuell(), dieListe.Finde({10, 10}));
    const short XVorher = dieListe.Finde({10, 10})->GibXpos();
    ASSERT_NE(XVorher, 225);

    umgebung.tasten("Ctrl+z Ctrl+z");
    GrossFeld* gf = umgebung.aktuell();
    EXPECT_EQ(gf, dieListe.Finde({10, 10}));
    EXPECT_EQ(gf->GibistMarkiert(), 6);
    EXPECT_EQ(dieListe.Finde({9, 10})->GibistMarkiert(), -1);
    const KleinFeld* kf = gf->GibKleinfeld(6);
    EXPECT_EQ(aktPos.xcoord, kf->GibXpos());
    EXPECT_EQ(aktPos.ycoord, kf->GibYpos());
    EXPECT_EQ(panelZeilen()[3], "T: nicht definiert!");
    // 10/10 lay wholly on the screen: the map did not move.
    EXPECT_EQ(gf->GibXpos(), XVorher);
}

TEST(Rueckgaengig, ReCentresOnABigFieldThatIsNotWhollyOnTheScreen) {
    EditorUmgebung umgebung;
    // Zoomed in around 9/10, its neighbour 10/10 reaches out of the drawing area.
    umgebung.tasten(kA + kB + "KP+ KP+");
    GrossFeld* gf10 = dieListe.Finde({10, 10});
    ASSERT_NE(gf10->GibXpos(), 225);

    umgebung.tasten("Ctrl+z Ctrl+z");
    EXPECT_EQ(umgebung.aktuell(), gf10);
    EXPECT_EQ(gf10->GibXpos(), 225);
    EXPECT_EQ(gf10->GibYpos(), 240);
    EXPECT_EQ(gf10->GibistMarkiert(), 6);
}

}  // namespace
