// The mouse on the map: clicks and double clicks mark as the cursor keys
// do, the wheel zooms by the fine step, a right-button drag moves the map.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "keyhand.h"
#include "support_editor.h"
#include "support_png.h"
#include "support_tempdir.h"
#include "support_xvfb.h"

namespace {

_xycoord mitteVon(short X, short Y, short index) {
    const KleinFeld* k = dieListe.Suchen(X, Y)->GibKleinfeld(index);
    return {k->GibXpos(), k->GibYpos()};
}

std::string klick(const char* token, _xycoord p) {
    return std::string(token) + ":" + std::to_string(p.xcoord) + "," + std::to_string(p.ycoord);
}

struct Lage {
    short X, Y, x, y;
    bool operator==(const Lage&) const = default;
};

std::vector<Lage> lageDerKarte() {
    std::vector<Lage> lagen;
    for (short X = 0; X <= 20; ++X)
        for (short Y = 0; Y <= 20; ++Y)
            if (GrossFeld* g = dieListe.Suchen(X, Y))
                lagen.push_back({X, Y, g->GibXpos(), g->GibYpos()});
    return lagen;
}

int wdwDateien(const std::string& dir) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        n += e.path().extension() == ".WDW";
    return n;
}

TEST(Maus, AClickMarksLikeTheCursorKeysOrDoesNothingOffTheMap) {
    struct Fall {
        const char* was;
        const char* vorher;               // keys before the click
        std::function<_xycoord()> punkt;  // computed on the map after those keys
        short X, Y;                       // the current big field afterwards
        short index;                      // the marked small field; -2: as under the point
        const char* meldung;              // nullptr: none expected
    };
    const Fall faelle[] = {
        {"a small field of the current big field", "x", [] { return mitteVon(10, 10, 7); }, 10, 10,
         7, nullptr},
        {"a small field of a neighbour", "x", [] { return mitteVon(11, 10, 0); }, 11, 10, 0,
         nullptr},
        {"before any key", "", [] { return mitteVon(10, 10, 30); }, 10, 10, 30, nullptr},
        {"the outline pixel at a corner", "x",
         [] { return dieListe.Suchen(10, 10)->GibKleinfeld(20)->GetXYCoord(1); }, 10, 10, -2,
         nullptr},
        {"a big field not wholly on the screen", "x Up", [] { return mitteVon(10, 8, 45); }, 10, 9,
         -1, "angrenzendes GF nicht\nauf dem Bildschirm!"},
        {"the panel", "x",
         [] {
             return _xycoord{500, 100};
         },
         10, 10, -1, nullptr},
        {"the frame of the drawing area", "x",
         [] {
             return _xycoord{2, 240};
         },
         10, 10, -1, nullptr},
        {"no big field", "x",
         [] {
             return _xycoord{6, 6};
         },
         10, 10, -1, nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        EditorUmgebung umgebung;
        umgebung.tasten(f.vorher);
        GrossFeld* gfVorher = umgebung.aktuell();
        const short kfVorher = gfVorher->GibistMarkiert();
        const _xycoord p = f.punkt();
        if (std::string(f.was) == "no big field") {
            ASSERT_EQ(dieListe.GibZustaendig(p), nullptr);
        }
        const size_t geladen = lageDerKarte().size();
        umgebung.tasten(klick("Click", p));
        GrossFeld* g = umgebung.aktuell();
        EXPECT_EQ(g->GibGFPos().X, f.X);
        EXPECT_EQ(g->GibGFPos().Y, f.Y);
        if (f.index == -1) {
            EXPECT_EQ(g, gfVorher);
            EXPECT_EQ(g->GibistMarkiert(), kfVorher);
            EXPECT_EQ(lageDerKarte().size(), geladen);
        } else {
            const short erwartet = f.index == -2 ? g->istEnthalten(p) : f.index;
            ASSERT_GE(erwartet, 0);
            EXPECT_EQ(g->GibistMarkiert(), erwartet);
            EXPECT_EQ(aktPos.xcoord, g->GibKleinfeld(erwartet)->GibXpos());
            EXPECT_EQ(aktPos.ycoord, g->GibKleinfeld(erwartet)->GibYpos());
            EXPECT_EQ(panelZeilen()[1], "KF: " + std::to_string(erwartet + 1));
        }
        if (f.meldung != nullptr)
            EXPECT_TRUE(zeigtMeldung(f.meldung));
        else
            EXPECT_EQ(meldungsZeilen(), std::vector<std::string>(5, ""));
    }
}

TEST(Maus, AClickCrossesIntoTheNeighbourAndLoadsItsNeighbours) {
    EditorUmgebung umgebung;
    umgebung.tasten("x");
    ASSERT_EQ(dieListe.Suchen(short(12), short(10)), nullptr);
    umgebung.tasten(klick("Click", mitteVon(11, 10, 0)));
    EXPECT_EQ(dieListe.Suchen(short(10), short(10))->GibMarkiertesKleinfeld(), nullptr);
    EXPECT_NE(dieListe.Suchen(short(12), short(10)), nullptr);
    EXPECT_EQ(panelZeilen()[0], "GF: 11/10");
}

// What the line of small field k of a big field file holds after Wasser.
std::string wasserZeile(int k) {
    return std::to_string(k) +
           ";Wasser;unbebaut;unbekannt;unbekannt;unbekannt;000000;000000;000000;0;0;0;";
}

std::vector<std::string> zeilenVon(const std::string& text) {
    std::vector<std::string> z;
    size_t a = 0;
    for (size_t e; (e = text.find('\n', a)) != std::string::npos; a = e + 1)
        z.push_back(text.substr(a, e - a));
    return z;
}

TEST(Maus, TheClickedFieldIsTheOneTheDialogsChange) {
    // A click then the terrain dialog by key, and a double click that opens it.
    const std::string skripte[] = {"Ins Down Enter", "Down Enter"};
    for (int doppelt = 0; doppelt < 2; ++doppelt) {
        SCOPED_TRACE(doppelt ? "double click" : "click, then Ins");
        EditorUmgebung umgebung;
        umgebung.tasten("x");
        const _xycoord p = mitteVon(11, 10, 12);
        umgebung.tasten(klick(doppelt ? "DoubleClick" : "Click", p) + " " + skripte[doppelt] +
                        " F2");
        const std::vector<std::string> zeilen = zeilenVon(readFile("11_10.WDW"));
        ASSERT_EQ(zeilen.size(), 48u);
        EXPECT_EQ(zeilen[12], wasserZeile(13));
        EXPECT_EQ(zeilen[11].substr(0, 20), "12;nicht definiert!;");
        EXPECT_EQ(wdwDateien(umgebung.path()), 1);
    }
}

TEST(Maus, ADoubleClickThatCannotMarkOpensNoDialog) {
    EditorUmgebung umgebung;
    umgebung.tasten("x");
    // The dialog would take Down Enter; without it Down moves the mark.
    umgebung.tasten("DoubleClick:500,100 Down Enter F2");
    EXPECT_EQ(wdwDateien(umgebung.path()), 0);
}

TEST(Maus, ADragMovesEveryBigFieldByItsDistanceAndChangesNoField) {
    EditorUmgebung umgebung;
    umgebung.tasten("x Right");
    const KleinFeld* markiert = umgebung.aktuell()->GibMarkiertesKleinfeld();
    const std::vector<Lage> vorher = lageDerKarte();
    umgebung.tasten("Drag:200,200:230,180");
    std::vector<Lage> verschoben = vorher;
    for (Lage& l : verschoben) {
        l.x = short(l.x + 30);
        l.y = short(l.y - 20);
    }
    EXPECT_EQ(lageDerKarte(), verschoben);
    EXPECT_EQ(umgebung.aktuell()->GibMarkiertesKleinfeld(), markiert);
    EXPECT_EQ(aktPos.xcoord, markiert->GibXpos());
    EXPECT_EQ(aktPos.ycoord, markiert->GibYpos());
    // What the drawing area shows is the moved map: the marked field's
    // centre is where the mark now is, and a key still steps from there.
    umgebung.tasten("Left Right");
    EXPECT_EQ(umgebung.aktuell()->GibMarkiertesKleinfeld(), markiert);
    // Dragged back, in two parts, the map is as before; a drag that starts
    // off the drawing area does nothing.
    umgebung.tasten("Drag:230,180:220,185 Drag:220,185:200,200 Drag:500,100:100,100");
    EXPECT_EQ(lageDerKarte(), vorher);
    EXPECT_EQ(dieListe.geaendert(), 0);
    EXPECT_EQ(wdwDateien(umgebung.path()), 0);
}

// A headless run of the program in a directory of its own: TRACE.DAT and the
// picture at its end.
struct Lauf {
    std::string dump;
    std::vector<uint8_t> bild;
};

Lauf lauf(const std::string& name, const std::string& tasten) {
    std::filesystem::create_directory(name);
    writeFile(name + "/keys.txt", tasten + " @snapshot bild.png Esc\n");
    ProcessOptions opts;
    opts.args = {WK_BINARY, "--headless", "--keys", "keys.txt"};
    opts.cwd = name;
    const ProcessResult r = runProcess(opts);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Lauf l;
    l.dump = readFile(name + "/TRACE.DAT");
    EXPECT_TRUE(readPngIndices(name + "/bild.png", l.bild));
    return l;
}

TEST(Maus, ADragInPartsShowsWhatTheWholeDragShows) {
    // The window sends a drag in parts as the pointer moves.
    ScopedTempDir dir;
    const Lauf ganz = lauf("ganz", "x Drag:300,300:330,200");
    const Lauf teile =
        lauf("teile", "x Drag:300,300:200,420 Drag:200,420:310,260 Drag:310,260:330,200");
    EXPECT_EQ(teile.bild, ganz.bild);
}

TEST(Maus, WheelStepsAreFineZoomSteps) {
    ScopedTempDir dir;
    const Lauf tasten = lauf("tasten", "x Shift+KP+ Shift+KP+ Shift+KP- Shift+KP+");
    const Lauf rad = lauf("rad", "x WheelUp:225,240 WheelUp WheelDown WheelUp:10,400");
    EXPECT_EQ(rad.dump, tasten.dump);
    EXPECT_EQ(rad.bild, tasten.bild);
    EXPECT_NE(tasten.dump.find("RichteGrossFelderAus, Size: "), std::string::npos);
    // Past the largest view the wheel is refused as the keys are.
    {
        EditorUmgebung umgebung;
        std::string rad = "x";
        for (int i = 0; i < 12; ++i) rad += " WheelUp";
        umgebung.tasten(rad);
        EXPECT_TRUE(zeigtMeldung("Zoom abgelehnt:\nGF waere zu gross!"));
    }
    // Over the panel the wheel does nothing.
    EXPECT_EQ(lauf("panel", "x WheelUp:500,100").dump, lauf("nichts", "x").dump);
}

}  // namespace
