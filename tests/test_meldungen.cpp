// The messages of our own (names refused or cut, a zoom refused, undo and
// redo, a save or a backup that failed or was made, a file the world must
// not use) fit the 22 columns of the message area: each is brought about for
// real and every line of it is seen whole, its last character included.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "GFeld.h"
#include "KFeld.h"
#include "sichern.h"
#include "support_editor.h"
#include "support_gfeld.h"

namespace {

// The big field whose file has the longest name a grid position gives.
const GFPos kFern = {-32768, -32768};
const char kFernDatei[] = "-32768_-32768.WDW";

// A change of the far big field, written; the result of WriteFile.
int schreibeFernesFeld() {
    GrossFeld gf(72, 225, 240, kFern);
    gf.GibKleinfeld(0)->setGelaendeart(Steppe);
    leereMeldungen();
    return gf.WriteFile();
}

std::vector<std::string> zeilenDer(const std::string& meldung) {
    std::vector<std::string> zeilen;
    std::istringstream in(meldung);
    for (std::string zeile; std::getline(in, zeile);) zeilen.push_back(zeile);
    return zeilen;
}

TEST(Meldungen, EveryMessageOfOurOwnShowsWholeInTheMessageArea) {
    const std::string langerName = "das_grosse_feld_zehn_zehn.WDW";
    const struct {
        const char* was;
        std::function<void(EditorUmgebung&)> ausloesen;
        std::string meldung;
    } faelle[] = {
        {"a name cut",
         [](EditorUmgebung& u) { u.tasten("x o \"" + std::string(40, 'x') + "\" Enter"); },
         "Name auf 29 Zeichen\ngekuerzt!"},
        {"a name refused", [](EditorUmgebung& u) { u.tasten("x p \"Ost;West\" Enter"); },
         "Unerlaubtes Zeichen!\nName nicht geaendert"},
        {"a zoom refused", [](EditorUmgebung& u) { u.tasten("x F7 KP+"); },
         "Zoom abgelehnt:\nGF waere zu gross!"},
        {"nothing to undo", [](EditorUmgebung& u) { u.tasten("x Ctrl+z"); },
         "Nichts rueckgaengig\nzu machen!"},
        {"nothing to redo", [](EditorUmgebung& u) { u.tasten("x Ctrl+y"); },
         "Nichts\nwiederherzustellen!"},
        // The longest name of what a step changed.
        {"a step undone", [](EditorUmgebung& u) { u.tasten("x s Ctrl+z"); },
         "Rueckgaengig:\nStrassenende"},
        {"a step redone", [](EditorUmgebung& u) { u.tasten("x s Ctrl+z Ctrl+y"); },
         "Wiederhergestellt:\nStrassenende"},
        {"a write failed",
         [](EditorUmgebung&) {
             setWriteFailAt(2);  // the first line
             EXPECT_EQ(schreibeFernesFeld(), -1);
             setWriteFailAt(0);
         },
         std::string("Fehler beim Schreiben:\n") + kFernDatei},
        {"a backup made",
         [](EditorUmgebung&) {
             writeFile(kFernDatei, guteDatei(47));
             EXPECT_GT(schreibeFernesFeld(), 0);
         },
         std::string("Alte Datei gesichert:\n") + kFernDatei + ".bak"},
        {"a backup made of a file a link leads to",
         [&langerName](EditorUmgebung&) {
             writeFile(langerName, guteDatei(47));
             ASSERT_EQ(symlink(langerName.c_str(), "10_10.WDW"), 0);
             GrossFeld gf(72, 225, 240, GFPos{10, 10});
             gf.GibKleinfeld(0)->setGelaendeart(Steppe);
             leereMeldungen();
             EXPECT_GT(gf.WriteFile(), 0);
         },
         // The end of the name, the number of the backup included.
         "Alte Datei gesichert:\n" + (langerName + ".bak").substr(langerName.size() + 4 - 22)},
        {"a backup failed",
         [](EditorUmgebung&) {
             // Every name a backup may take is taken.
             writeFile(kFernDatei, guteDatei(47));
             const std::string bak = std::string(kFernDatei) + ".bak";
             writeFile(bak, "");
             for (int i = 1; i < 10000; ++i)
                 ASSERT_EQ(link(bak.c_str(), (bak + std::to_string(i)).c_str()), 0);
             EXPECT_EQ(schreibeFernesFeld(), -1);
         },
         std::string("Sicherung misslungen:\n") + kFernDatei},
        {"a folder in a file's place, read",
         [](EditorUmgebung&) {
             mkdir(kFernDatei, 0755);
             leereMeldungen();
             GrossFeld gf(72, 225, 240, kFern);
         },
         std::string(kFernDatei) + ":\nkeine normale Datei,\nnicht gelesen!"},
        {"a folder in a file's place, written",
         [](EditorUmgebung&) {
             mkdir(kFernDatei, 0755);
             EXPECT_EQ(schreibeFernesFeld(), -1);
         },
         std::string(kFernDatei) + ":\nkeine normale Datei,\nnicht gespeichert!"},
        {"a link out of the world",
         [](EditorUmgebung&) {
             mkdir("anderswo", 0755);
             writeFile("anderswo/ziel.WDW", guteDatei(48));
             ASSERT_EQ(symlink("anderswo/ziel.WDW", kFernDatei), 0);
             EXPECT_EQ(schreibeFernesFeld(), -1);
         },
         std::string(kFernDatei) + ":\nungueltiger Verweis,\nnicht gespeichert!"},
    };
    for (const auto& f : faelle) {
        EditorUmgebung umgebung;
        f.ausloesen(umgebung);
        for (const std::string& zeile : zeilenDer(f.meldung))
            EXPECT_LE(zeile.size(), 22u) << f.was << ": " << zeile;
        EXPECT_TRUE(zeigtMeldung(f.meldung)) << f.was;
    }
}

}  // namespace
