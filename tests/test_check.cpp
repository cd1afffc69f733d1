// "wabenkarte check": the world's files read with the editor's rules, every
// problem as FILE:LINE: reason, nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support_tempdir.h"
#include "support_xvfb.h"

namespace {

// A valid line for small field k. Only the river, the seventh field, can be chosen, so a test can
// spoil just that one.
std::string zeile(int k, const std::string& fluss = "000000") {
    return std::to_string(k) + ";nicht definiert!;unbebaut;unbekannt;unbekannt;unbekannt;" + fluss +
           ";000000;000000;0;0;0;\n";
}

// Lines are numbered from 1, and 48 of them make a complete file.
std::string datei(int zeilen) {
    std::string text;
    for (int k = 1; k <= zeilen; ++k) text += zeile(k);
    return text;
}

ProcessResult check(std::vector<std::string> args = {}) {
    ProcessOptions opts;
    opts.args = {WK_BINARY, "check"};
    opts.args.insert(opts.args.end(), args.begin(), args.end());
    return runProcess(opts);
}

// Every file of the directory with its bytes.
std::map<std::string, std::string> inhalt(const std::string& dir = ".") {
    std::map<std::string, std::string> files;
    // The listing does not descend: a subfolder is one entry.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files[entry.path().filename().string()] = readFile(entry.path().string());
    return files;
}

}  // namespace

TEST(Check, AGoodWorldPassesAndNothingIsWritten) {
    ScopedTempDir dir;
    writeFile("10_10.WDW", datei(48));
    writeFile("-3_12.WDW", datei(48));
    // Accepted oddities: a leading semicolon, text after the position and an empty line are no
    // problems, nor is the negative coordinate.
    writeFile("GFTAB.DAT", "Nord;10_10;\n;Sued;-3_12;Rest\n\n");
    const auto vorher = inhalt();
    const ProcessResult r = check();
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "2 Grossfeld-Dateien geprueft, keine Probleme\n");
    EXPECT_EQ(inhalt(), vorher) << "no trace log, no dump, no file touched";

    // Without a table (the editor would create it empty) and without files.
    std::filesystem::remove("GFTAB.DAT");
    std::filesystem::remove("10_10.WDW");
    std::filesystem::remove("-3_12.WDW");
    EXPECT_EQ(check().exitCode, 0);
    EXPECT_TRUE(inhalt().empty());
}

TEST(Check, ListsEveryProblemOfFilesAndTable) {
    ScopedTempDir dir;
    std::filesystem::create_directory("welt");
    writeFile("welt/10_10.WDW", datei(48));
    writeFile("welt/10_11.WDW", datei(47));
    std::string schlecht = datei(48);
    schlecht.replace(schlecht.find(zeile(5)), zeile(5).size(), zeile(5, "00001"));
    schlecht.replace(schlecht.find(zeile(7)), zeile(7).size(), "8" + zeile(7).substr(1));
    // The line breaks off after unbebaut without a semicolon and is reported as lacking field 3.
    schlecht.replace(schlecht.find(zeile(9)), zeile(9).size(), "9;Wasser;unbebaut\n");
    writeFile("welt/11_10.WDW", schlecht);
    writeFile("welt/9_9.WDW", datei(48) + "ueberzaehlig\n");
    // The leading zero makes the name invalid, so this file is one of the 11 problems but not one
    // of the 4 files counted.
    writeFile("welt/010_1.WDW", datei(48));
    writeFile("welt/GFTAB.DAT",
              "Nord;10_10;\n"
              "Sued;10_11\n"
              "Ost;10_10;\n"
              "West;zehn;\n"
              "Ein_Segmentname_mit_dreissig_Z;9_9;\n"
              "allein\n"
              "Mitte;1_2;Bezeichnung_die_hier_nicht_zaehlt_weil_Rest\n");
    const auto vorher = inhalt("welt");
    // Files are reported in the order of their names as text, 10_11 before 9_9, and the table
    // comes last.
    const ProcessResult r = check({"--dir", "welt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out,
              "010_1.WDW:1: kein Name X_Y.WDW eines Grossfeldes, wird nie gelesen\n"
              "10_11.WDW:48: Zeile fehlt: nur 47 von 48 Zeilen\n"
              "11_10.WDW:5: Flussfeld ist kein gueltiges Bitfeld! (\"00001\")\n"
              "11_10.WDW:7: Index stimmt nicht ueberein! (\"8\")\n"
              "11_10.WDW:9: Feld 3 nicht vorhanden\n"
              "9_9.WDW:49: mehr als 48 Zeilen: der Rest wird nie gelesen\n"
              "GFTAB.DAT:2: nach \"10_11\" fehlt das Semikolon\n"
              "GFTAB.DAT:3: 10_10 steht schon in Zeile 1, diese gilt nie\n"
              "GFTAB.DAT:4: \"zehn\" ist keine Position X_Y\n"
              "GFTAB.DAT:5: Feld mit Segmentsbezeichnung zu lang!\n"
              "GFTAB.DAT:6: Interne Grossfeldbezeichnung fehlt\n"
              "4 Grossfeld-Dateien geprueft, 11 Probleme\n");
    EXPECT_EQ(inhalt("welt"), vorher);
    // The one entry is the folder welt itself.
    EXPECT_EQ(inhalt().size(), 1u) << "nothing written where the check was started";
}

TEST(Check, FilesItCannotReadAreProblemsAndBadCallsAreRefused) {
    ScopedTempDir dir;
    std::filesystem::create_directory("10_10.WDW");
    std::filesystem::create_directory("GFTAB.DAT");
    std::filesystem::create_symlink("/etc/passwd", "11_11.WDW");
    ProcessResult r = check();
    // Both .WDW names are valid, so they count as 2 files although neither is read; the table adds
    // the third problem.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out,
              "10_10.WDW:1: keine normale Datei, wird nicht gelesen\n"
              "11_11.WDW:1: ungueltiger Verweis, wird nicht gelesen\n"
              "GFTAB.DAT:1: keine normale Datei, der Editor bricht ab\n"
              "2 Grossfeld-Dateien geprueft, 3 Probleme\n");

    // The folder still holds the three problems from above, so exit code 64 instead of 1 shows
    // that the call was refused before anything was checked.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } refused[] = {
        {{"--dir", "fehlt"}, "Verzeichnis fehlt nicht gefunden"},
        {{"--headless"}, "Option --headless geht nicht mit check"},
        {{"--keys", "k.txt"}, "Option --keys geht nicht mit check"},
        {{"--snapshot", "b.png"}, "Option --snapshot geht nicht mit check"},
        {{"noch"}, "unbekannte Option 'noch'"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.error);
        r = check(c.args);
        EXPECT_EQ(r.exitCode, 64);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}
