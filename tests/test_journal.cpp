// The recovery journal: its records, a torn or foreign journal at start,
// a journal that cannot be written, and a killed session taken up again.
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "backend.h"
#include "headless.h"
#include "journal.h"
#include "recovery.h"
#include "support_editor.h"
#include "support_gfeld.h"
#include "support_keys.h"
#include "support_xvfb.h"
#include "undo.h"

namespace fs = std::filesystem;

namespace {

const char* const kJournal = "WABENK.JRN";

// Steps on small field 7 of 10/10 and small field 35 of 9/10, with an undo
// and a redo among them.
const std::string kSitzung =
    "Right Ins Down Enter r \"Nordreich\" Enter t Ctrl+z Ctrl+y "
    "Left Left Left Left Left Ins Down Down Enter b ";

// The journal that kSitzung leaves in a fresh world.
std::string sitzungsJournal() {
    EditorUmgebung umgebung;
    umgebung.tasten(kSitzung);
    return readFile(kJournal);
}

void antworte(const std::string& tasten) {
    static_cast<platform::HeadlessBackend&>(platform::backend()).feed(parsedKeys(tasten));
}

std::string zeileVon(short X, short Y, short index) {
    ZeilenPuffer Zeile;
    dieListe.Finde({X, Y})->GibKleinfeld(index)->GibZeile(Zeile);
    return Zeile;
}

TEST(Journal, ARecordReadsBackAndAnyChangedByteIsRefused) {
    // Names may hold any character a line can carry, a tab and ISO 8859-1 too.
    const Step s{{-3, 12},
                 47,
                 "48;Wald;unbebaut;Gro\xDF"
                 "dorf;a\tb;unbekannt;000001;000000;000000;0;1;0;",
                 "48;Wald;Burg;Gro\xDF"
                 "dorf;a\tb;unbekannt;000001;000000;000000;0;1;0;"};
    const std::string zeile = journal::formatRecord(journal::Kind::undo, s);
    ASSERT_EQ(zeile.back(), '\n');
    const std::string_view ohneEnde(zeile.data(), zeile.size() - 1);
    journal::Record r;
    ASSERT_TRUE(journal::parseRecord(ohneEnde, r));
    EXPECT_EQ(r.kind, journal::Kind::undo);
    EXPECT_EQ(r.step.pos.X, -3);
    EXPECT_EQ(r.step.pos.Y, 12);
    EXPECT_EQ(r.step.index, 47);
    EXPECT_EQ(r.step.before, s.before);
    EXPECT_EQ(r.step.after, s.after);

    for (size_t i = 0; i < ohneEnde.size(); ++i) {
        std::string kaputt(ohneEnde);
        kaputt[i] = static_cast<char>(kaputt[i] ^ 0x01);
        EXPECT_FALSE(journal::parseRecord(kaputt, r)) << "byte " << i;
    }
}

TEST(Journal, ATornJournalRestoresEveryWholeRecordAndNothingElse) {
    const std::string ganz = sitzungsJournal();
    const journal::Contents inhalt = journal::parse(ganz);
    ASSERT_EQ(inhalt.records.size(), 7u);
    const size_t letzte = ganz.rfind('\n', ganz.size() - 2) + 1;
    const Step& vorletzter = inhalt.records[5].step;

    for (size_t laenge = letzte; laenge <= ganz.size(); ++laenge) {
        SCOPED_TRACE(laenge);
        const std::string geschnitten = ganz.substr(0, laenge);
        EditorUmgebung umgebung({{kJournal, geschnitten}});
        antworte("j");
        recoverJournal(umgebung.aktuell());
        const bool allesGanz = laenge == letzte || laenge == ganz.size();
        const size_t erwartet = laenge == ganz.size() ? 7 : 6;
        // One undo and one redo among the records.
        ASSERT_EQ(undo::history().size(), erwartet - 2);
        EXPECT_EQ(undo::position(), erwartet - 2);
        EXPECT_TRUE(zeigtMeldung(std::to_string(erwartet) + " Schritte\nwiederhergestellt"));
        if (laenge != ganz.size()) {
            // The last whole record left the bridge end off.
            EXPECT_EQ(zeileVon(9, 10, 34), vorletzter.after);
        }
        EXPECT_EQ(fs::exists("WABENK.JRN.1"), !allesGanz);
        if (!allesGanz) {
            EXPECT_EQ(readFile("WABENK.JRN.1"), geschnitten);
            // The fresh journal rebuilds the same history.
            EXPECT_EQ(journal::parse(readFile(kJournal)).records.size(), erwartet - 2);
        } else {
            EXPECT_EQ(readFile(kJournal), geschnitten);
        }
    }
}

TEST(Journal, AStepWhoseFieldWasChangedMeanwhileIsSkippedAndTheJournalKept) {
    const std::string text = sitzungsJournal();
    // Another program gave small field 7 of 10/10 a terrain since.
    std::string datei = guteDatei(48, "nicht definiert!");
    const std::string alt = guteZeile(7, "nicht definiert!");
    datei.replace(datei.find(alt), alt.size(), guteZeile(7, "Wald"));
    EditorUmgebung umgebung({{kJournal, text}, {"10_10.WDW", datei}});
    antworte("j");
    recoverJournal(umgebung.aktuell());
    // The terrain, the realm, the tunnel end and its undo and redo on the
    // changed field all fail; the two steps in 9/10 hold.
    EXPECT_TRUE(
        zeigtMeldung("2 Schritte\nwiederhergestellt\n5 uebersprungen\nKopie: WABENK.JRN.1"));
    EXPECT_EQ(readFile("WABENK.JRN.1"), text);
    EXPECT_EQ(journal::parse(readFile(kJournal)).records.size(), 2u);
    EXPECT_EQ(zeileVon(10, 10, 6), guteZeile(7, "Wald").substr(0, guteZeile(7).size() - 1));
    EXPECT_EQ(dieListe.Finde({9, 10})->geaendert(), 1);
}

TEST(Journal, AStepOnABigFieldFarFromTheStartLoadsItAndUndoGoesThere) {
    const std::string rest = ";unbebaut;unbekannt;unbekannt;unbekannt;000000;000000;000000;0;0;0;";
    const Step s{{14, 7}, 0, "1;nicht definiert!" + rest, "1;Wald" + rest};
    EditorUmgebung umgebung({{kJournal, journal::formatRecord(journal::Kind::step, s)}});
    antworte("j");
    recoverJournal(umgebung.aktuell());
    GrossFeld* fern = dieListe.Finde({14, 7});
    ASSERT_NE(fern, nullptr);
    EXPECT_EQ(zeileVon(14, 7, 0), s.after);
    EXPECT_EQ(fern->geaendert(), 1);
    // Placed by its grid offset: to the right of 10/10 and above it.
    EXPECT_GT(fern->GibXpos(), 225);
    EXPECT_LT(fern->GibYpos(), 240);

    umgebung.tasten("Ctrl+z");
    EXPECT_EQ(umgebung.aktuell(), fern);
    EXPECT_EQ(fern->GibXpos(), 225);
    EXPECT_EQ(fern->GibistMarkiert(), 0);
    EXPECT_EQ(zeileVon(14, 7, 0), s.before);
    EXPECT_EQ(dieListe.geaendert(), 0);
    // Its neighbours came as they do for every current big field.
    EXPECT_NE(dieListe.Finde({13, 7}), nullptr);
}

TEST(Journal, NotTakenUpItIsKeptUnderTheNextFreeNumber) {
    const std::string text = sitzungsJournal();
    for (const char* antwort : {"n", "x", ""}) {
        SCOPED_TRACE(antwort);
        EditorUmgebung umgebung({{kJournal, text}, {"WABENK.JRN.1", "aelter\n"}});
        antworte(antwort);
        recoverJournal(umgebung.aktuell());
        // The question's last rows stay above the answer's message.
        EXPECT_TRUE(zeigtMeldung("Wiederherstellen?\n(J/N)", 12));
        EXPECT_TRUE(zeigtMeldung("Journal gesichert als\nWABENK.JRN.2"));
        EXPECT_EQ(readFile("WABENK.JRN.1"), "aelter\n");
        EXPECT_EQ(readFile("WABENK.JRN.2"), text);
        EXPECT_FALSE(fs::exists(kJournal));
        EXPECT_TRUE(undo::history().empty());
        EXPECT_EQ(dieListe.geaendert(), 0);
    }
}

TEST(Journal, OneThatCannotBeWrittenLeavesEditingWorking) {
    struct Fall {
        const char* was;
        void (*anlegen)();
    } const kFaelle[] = {
        {"a link out of the folder", [] { fs::create_symlink("/tmp/wk-journal-fremd", kJournal); }},
        {"a FIFO", [] { ASSERT_EQ(mkfifo(kJournal, 0644), 0); }},
        {"a folder", [] { fs::create_directory(kJournal); }},
        {"a read-only folder",
         [] {
             chmod(".", 0555);
             // Root writes anywhere; as nobody for file access it does not.
             if (geteuid() == 0) setfsuid(65534);
         }},
    };
    for (const Fall& f : kFaelle) {
        SCOPED_TRACE(f.was);
        writeFile("/tmp/wk-journal-fremd", "fremd\n");
        EditorUmgebung umgebung;
        f.anlegen();
        // Never blocks on what stands at the name, nor reads through it.
        recoverJournal(umgebung.aktuell());
        umgebung.tasten("Right Ins Down Enter");
        EXPECT_TRUE(zeigtMeldung("Journal nicht\nschreibbar!"));
        EXPECT_EQ(dieListe.geaendert(), 1);
        umgebung.tasten("Ctrl+z");
        EXPECT_EQ(dieListe.geaendert(), 0);
        EXPECT_EQ(readFile("/tmp/wk-journal-fremd"), "fremd\n");
        if (geteuid() == 0) setfsuid(0);
        chmod(".", 0755);
    }
    fs::remove("/tmp/wk-journal-fremd");
}

// The big-field files of a world, by name.
std::vector<std::pair<std::string, std::string>> karten(const std::string& dir) {
    std::vector<std::pair<std::string, std::string>> dateien;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".WDW")
            dateien.emplace_back(e.path().filename(), readFile(e.path()));
    std::sort(dateien.begin(), dateien.end());
    return dateien;
}

ProcessResult lauf(const std::string& dir, const std::string& tasten) {
    writeFile(dir + "/keys.txt", tasten);
    ProcessOptions o;
    o.args = {WK_BINARY, "--headless", "--keys", "keys.txt"};
    o.cwd = dir;
    return runProcess(o);
}

TEST(Journal, AnUnsavedRunTakenUpWritesWhatASavingRunWrites) {
    ScopedTempDir dir;
    fs::create_directory("gespeichert");
    fs::create_directory("abgebrochen");
    ASSERT_EQ(lauf("gespeichert", kSitzung + "Esc j").exitCode, 0);
    EXPECT_FALSE(fs::exists("gespeichert/WABENK.JRN"));

    const ProcessResult erster = lauf("abgebrochen", kSitzung);
    EXPECT_EQ(erster.exitCode, 65);
    EXPECT_TRUE(karten("abgebrochen").empty());
    ASSERT_TRUE(fs::exists("abgebrochen/WABENK.JRN"));
    EXPECT_EQ(lauf("abgebrochen", "j Esc j").exitCode, 0);

    EXPECT_EQ(karten("abgebrochen"), karten("gespeichert"));
    EXPECT_EQ(karten("gespeichert").size(), 2u);
    EXPECT_FALSE(fs::exists("abgebrochen/WABENK.JRN"));
    EXPECT_FALSE(fs::exists("abgebrochen/WABENK.JRN.1"));
}

TEST(Journal, GoesWhenEverythingIsSavedOrTheAnswerIsNo) {
    struct Fall {
        const char* tasten;
        bool bleibt;
    } const kFaelle[] = {
        {"Right t F2", false},  {"Right t Esc n", false}, {"Right t Ctrl+z Esc", false},
        {"Right t F2 t", true}, {"Right t", true},
    };
    for (const Fall& f : kFaelle) {
        SCOPED_TRACE(f.tasten);
        ScopedTempDir dir;
        lauf(".", f.tasten);
        EXPECT_EQ(fs::exists(kJournal), f.bleibt);
    }
}

}  // namespace
