// Worlds of many big fields: the indexes beside the map's list, its screen
// grid and the table read once change no result, and the walks over
// neighbours need no stack that grows with the map.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Farblst.h"
#include "GFeld.h"
#include "GFeldlst.h"
#include "ausrichten.h"
#include "dialog_gelaende.h"
#include "eingabe.h"
#include "gftab.h"
#include "graph.h"
#include "headless.h"
#include "kartenstart.h"
#include "keyboard.h"
#include "keyhand.h"
#include "maus.h"
#include "screen.h"
#include "support_editor.h"
#include "support_keys.h"
#include "support_tempdir.h"
#include "support_welt.h"
#include "trace.h"

namespace {

// Everything a session leaves behind: the files of its folder and the screen.
struct Ergebnis {
    std::map<std::string, std::string> dateien;
    std::vector<uint8_t> bild;
};

// The table names some big fields; its second line is too long, so every
// lookup behind it writes an error record.
const std::string kTabelle =
    "Mitte;10_10;\n" + std::string(40, 'L') + ";9_9;\nNord;10_9;x\n;Sued;10_11;\nOst;11_10;\n";

// With breit, entry and exit records of the map and the table reach the log
// too (those of the field classes are many and stay out).
Ergebnis Sitzung(const std::string& script, bool schlicht, int radius, bool breit) {
    ScopedTempDir dir;
    writeFile("GFTAB.DAT", kTabelle);
    writeFile("10_12.WDW", "kein Grossfeld\n");
    GFeldListe::setPlainWalks(schlicht);
    setGFTabScan(schlicht);
    derTrace = new Trace;
    if (breit) {
        derTrace->setLevel(Trace::ENT);
        derTrace->setLevel(Trace::LEV);
        for (const char* k : {"Feld", "KleinFeld", "Grossfeld"}) derTrace->SetAusgenommen(k);
    }
    trace = new std::ofstream("TRACE.DAT", std::ios::out | std::ios::trunc);
    // Each session starts as the program does, with no realm coloured yet:
    // the colour list would otherwise keep the realms of the session before.
    dieFarbListe.~FarbListe();
    new (&dieFarbListe) FarbListe;
    platform::setBackend(
        std::make_unique<platform::HeadlessBackend>(parsedKeys(script), std::string()));
    GrossFeld* aktuell = starteEditor();
    bauWelt(radius);
    RichteGrossFelderAus();

    // The key loop and the exit question of main.
    int Ende = kZurueckZurKarte;
    platform::Mouse maus;
    while (Ende == kZurueckZurKarte) {
        unsigned shift = 0, scan = 0, ascii = 0;
        while (ascii != 27) {
            const int Eingabe = naechsteEingabe(shift, scan, ascii, maus);
            if (Eingabe == 1) Tastatur_Bearbeiter(scan, shift, ascii, aktuell);
            if (Eingabe == 2) Maus_Bearbeiter(maus, aktuell);
        }
        Ende = FrageSpeichern();
    }
    KarteSchliessen();
    Ergebnis e;
    e.bild.assign(gfx::framebuffer(), gfx::framebuffer() + gfx::kWidth * gfx::kHeight);
    KarteAusgeben();
    delete trace;
    trace = nullptr;
    delete derTrace;
    derTrace = nullptr;
    leereKarte();
    platform::useHeadless();
    GFeldListe::setPlainWalks(false);
    setGFTabScan(false);
    for (const auto& f : std::filesystem::directory_iterator("."))
        e.dateien[f.path().filename().string()] = readFile(f.path().string());
    return e;
}

// The source line of each record names where the records are written, which
// differs between the walks that recurse and those that do not.
std::string ohneZeilennummern(const std::string& log) {
    std::istringstream in(log);
    std::string aus;
    for (std::string zeile; std::getline(in, zeile);) {
        std::istringstream felder(zeile);
        std::string datei, nummer;
        felder >> datei >> nummer;
        // The number's column is padded to its width: the padding goes with it.
        const size_t rest = zeile.find_first_not_of(
            ' ', std::min(zeile.size(), zeile.find(nummer) + nummer.size()));
        aus += datei + " # " + (rest == std::string::npos ? "" : zeile.substr(rest)) + "\n";
    }
    return aus;
}

// A random session: cursor keys most of all, with every other key of the
// key table among them, ending with Escape and a save.
std::string Zufallsskript(std::mt19937& zufall, int laenge) {
    // clang-format off
    static const char* const kSchritte[] = {
        "Home", "n", "Up", "PgUp", "Left", "Right", "End", "Down", "PgDn"};
    static const char* const kAndere[] = {
        "KP5", "KP+", "KP-", "Shift+KP+", "Shift+KP-", "F2", "F4", "F5", "F6", "F7",
        "Ins Down Enter", "Del Down Down Enter", "f Right Up Right Enter", "k Left Enter",
        "w Up Left Enter", "o \"Dorf\" Enter", "p \"Gau\" Enter", "r \"Nordreich\" Enter",
        "r \"Suedreich\" Enter", "t", "s", "b", "x", "Space", "+", "-",
        "Click:300,200", "Click:120,300", "DoubleClick:225,240 Enter", "WheelUp", "WheelDown:200,100", "Drag:225,240:300,260",
        "Ctrl+z", "Ctrl+y", "G \"12/9\" Enter", "G \"40/40\" Enter"};
    // clang-format on
    std::uniform_int_distribution<size_t> schritt(0, std::size(kSchritte) - 1);
    std::uniform_int_distribution<size_t> andere(0, std::size(kAndere) - 1);
    std::bernoulli_distribution istSchritt(0.5);
    auto naechste = [&] {
        return istSchritt(zufall) ? kSchritte[schritt(zufall)] : kAndere[andere(zufall)];
    };
    std::string script;
    for (int i = 0; i < laenge; ++i) script += std::string(naechste()) + " ";
    return script + "Esc j";
}

// Where two texts part: the first differing line with the eight before it.
// A whole diff of logs of a million lines would take gtest hours.
std::string ersterUnterschied(const std::string& a, const std::string& b) {
    std::istringstream ina(a), inb(b);
    std::vector<std::string> davor;
    std::string za, zb;
    for (size_t nr = 1;; ++nr) {
        const bool hatA = static_cast<bool>(std::getline(ina, za));
        const bool hatB = static_cast<bool>(std::getline(inb, zb));
        if (!hatA && !hatB) return "gleich";
        if (hatA != hatB || za != zb) {
            std::string aus = "line " + std::to_string(nr) + " differs; before it:\n";
            for (const std::string& z : davor) aus += "  " + z + "\n";
            return aus + "- " + (hatA ? za : "(end)") + "\n+ " + (hatB ? zb : "(end)") + "\n";
        }
        davor.push_back(za);
        if (davor.size() > 8) davor.erase(davor.begin());
    }
}

void erwarteGleich(const Ergebnis& schlicht, const Ergebnis& schnell, bool breit,
                   const std::string& script) {
    ASSERT_EQ(schlicht.dateien.size(), schnell.dateien.size()) << script;
    for (const auto& [name, inhalt] : schlicht.dateien) {
        const auto it = schnell.dateien.find(name);
        ASSERT_NE(it, schnell.dateien.end()) << name << "\n" << script;
        const bool ohneNummern = breit && name == "OSKE.TRC";
        const std::string a = ohneNummern ? ohneZeilennummern(inhalt) : inhalt;
        const std::string b = ohneNummern ? ohneZeilennummern(it->second) : it->second;
        EXPECT_TRUE(a == b) << name << ": " << ersterUnterschied(a, b) << script;
    }
    EXPECT_TRUE(schlicht.bild == schnell.bild) << script;
}

TEST(GrosseWelt, RandomSessionsOnAMapOfSeveralHundredBigFieldsGiveWhatThePlainWalksGive) {
    // Radius 9: 271 big fields built directly, more as the keys walk on.
    // WK_GLEICHHEIT_SITZUNGEN asks for more sessions than the suite runs.
    const char* mehr = std::getenv("WK_GLEICHHEIT_SITZUNGEN");
    const int kSitzungen = mehr != nullptr ? std::atoi(mehr) : 400;
    for (int i = 0; i < kSitzungen; ++i) {
        std::mt19937 zufall(static_cast<uint32_t>(i));
        const std::string script = Zufallsskript(zufall, 12);
        const bool breit = i % 10 == 0;
        const Ergebnis a = Sitzung(script, true, 9, breit);
        const Ergebnis b = Sitzung(script, false, 9, breit);
        erwarteGleich(a, b, breit, script);
        if (HasFailure()) return;
    }
}

TEST(GrosseWelt, ASessionOnAThousandBigFieldsGivesWhatThePlainWalksGive) {
    std::mt19937 zufall(4711);
    const std::string script = Zufallsskript(zufall, 40);
    erwarteGleich(Sitzung(script, true, 18, true), Sitzung(script, false, 18, true), true, script);
}

// Where the walks put a small map in which, after they had looked at it, a
// second big field took the position of the one they start from and a
// neighbour was entered beside that position.
std::string LageMitDoppeltem(bool schlicht) {
    GFeldListe::setPlainWalks(schlicht);
    ScopedTempDir dir;
    gfx::resetSurface();
    resetScreenState();
    SetzeAusschnitt(ZeichenBildschirm, 0);
    init_GFTab();
    std::ostringstream lage;
    {
        GFeldListe liste;
        auto neu = [&](short X, short Y, short XPos) {
            auto* g = new GrossFeld(72.0, XPos, 240, GFPos{X, Y});
            liste.Eintragen(g);
            return g;
        };
        auto walks = [&](GrossFeld* von, double Zoom) {
            liste.SetAllFlags(0);
            von->SetdasFlag(1);
            liste.berechneNeu(von, Zoom);
            liste.SetAllFlags(0);
            von->SetdasFlag(1);
            liste.Ausrichten(von);
            liste.PlatziereUnverbundene(von);
        };
        GrossFeld* verdeckt = neu(10, 10, 225);
        neu(9, 10, 100);
        walks(verdeckt, 1.0);
        neu(10, 10, 400);
        neu(11, 10, 500);
        walks(verdeckt, 1.25);
        lage << liste;
    }
    close_GFTab();
    GFeldListe::setPlainWalks(false);
    return lage.str();
}

TEST(GrosseWelt, TwoBigFieldsAtOnePositionArePlacedAsThePlainWalksPlaceThem) {
    const std::string schlicht = LageMitDoppeltem(true);
    EXPECT_EQ(LageMitDoppeltem(false), schlicht);
}

// Runs f on a thread of its own with a stack of the given size.
void mitStapel(size_t groesse, void (*f)(void*), void* arg) {
    struct Auftrag {
        void (*f)(void*);
        void* arg;
    } auftrag{f, arg};
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, groesse), 0);
    pthread_t faden;
    auto lauf = [](void* a) -> void* {
        auto* x = static_cast<Auftrag*>(a);
        x->f(x->arg);
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&faden, &attr, lauf, &auftrag), 0);
    pthread_join(faden, nullptr);
    pthread_attr_destroy(&attr);
}

TEST(GrosseWelt, TenThousandBigFieldsArePlacedAlignedAndSizedOnA256KiBStack) {
    EditorUmgebung umgebung;
    bauWelt(58);
    ASSERT_NE(dieListe.Suchen(68, 10), nullptr);
    // Re-centring and zooming place, F5 aligns, F7 sizes every big field, each
    // walking through all of them from the current one.
    mitStapel(
        256 * 1024, [](void* u) { static_cast<EditorUmgebung*>(u)->tasten("KP5 KP+ F5 F7 Esc"); },
        &umgebung);
    int anzahl = 0;
    for (short X = 10 - 58; X <= 10 + 58; ++X)
        for (short Y = 10 - 58; Y <= 10 + 58; ++Y)
            if (GrossFeld* g = dieListe.Suchen(X, Y)) {
                ++anzahl;
                EXPECT_DOUBLE_EQ(g->GibSize(), 219.727) << X << "/" << Y;
            }
    EXPECT_GE(anzahl, 10000);
}

}  // namespace
