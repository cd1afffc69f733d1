// The big-field file: its name, the test of its 48 lines, reading, writing,
// backups of rejected files, permissions, links and stale temporary files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "GFeld.h"
#include "KFeld.h"
#include "sichern.h"
#include "support_gfeld.h"
#include "support_knoten.h"
#include "support_tracelog.h"

namespace {

// gtest builds a new fixture for each test. umgebung exists before the test body runs and is
// destroyed after it, so the big fields declared in a body are gone before their surroundings are.
// The tests use relative file names throughout.
class GFeldDateiTest : public ::testing::Test {
protected:
    GFeldUmgebung umgebung;
};

// How often an ERR record carries text. Messages with a line break span two
// lines of the log, so the log is searched whole.
int imLog(const std::string& text) {
    const std::string log = readFile("OSKE.TRC");
    // The closing newline belongs to the searched text, so a record that merely begins with this
    // text is not counted.
    const std::string record = " ERR  " + text + "\n";
    int n = 0;
    // The search goes on one character behind the last hit, so it ends when no further record
    // starts there. A log without the record gives 0.
    for (size_t p = log.find(record); p != std::string::npos; p = log.find(record, p + 1)) ++n;
    return n;
}

TEST(GFeldDateiname, FitsEverySixteenBitPosition) {
    // The last row is the longest name two shorts can give: two numbers of 6 characters, the
    // underscore and the 4 of the ending make 17, and the closing null makes 18.
    struct Fall {
        GFPos pos;
        const char* name;
    } const faelle[] = {{{10, 10}, "10_10.WDW"},
                        {{9, -1}, "9_-1.WDW"},
                        {{-3, 12}, "-3_12.WDW"},
                        {{1000, 100}, "1000_100.WDW"},
                        {{-32768, -32768}, "-32768_-32768.WDW"}};
    for (const Fall& f : faelle) {
        // BildeDateiname is not told the size of the array, so a caller has to provide
        // kDateinameLaenge characters.
        char name[GrossFeld::kDateinameLaenge];
        GrossFeld::BildeDateiname(f.pos, name);
        EXPECT_STREQ(name, f.name);
    }
}

TEST_F(GFeldDateiTest, SaveWritesAll48LinesOnceAndReadsBack) {
    {
        GrossFeld gf(72, 225, 240, {10, 10});
        gf.setMarkiert(0);
        gf.AenderMarkiertes(Wald);
        gf.GibKleinfeld(5)->setReich("Nordmark");
        gf.GibKleinfeld(5)->setBruecke(1);
        const int n = gf.WriteFile();
        const auto zeilen = zeilenVon(readFile("10_10.WDW"));
        ASSERT_EQ(zeilen.size(), 48u);
        for (int k = 1; k <= 48; ++k)
            EXPECT_EQ(zeilen[k - 1].substr(0, zeilen[k - 1].find(';')), std::to_string(k));
        EXPECT_EQ(zeilen[0],
                  "1;Wald;unbebaut;unbekannt;unbekannt;unbekannt;000000;000000;000000;0;0;0;");
        EXPECT_EQ(n, static_cast<int>(zeilen[47].size() + 1)) << "count of the last line";
        EXPECT_EQ(gf.geaendert(), 0);

        const std::string vorher = readFile("10_10.WDW");
        // The inode number is compared as well as the content, because a file replaced by an
        // identical copy would pass a comparison of the text alone.
        struct stat st1;
        stat("10_10.WDW", &st1);
        EXPECT_EQ(gf.WriteFile(), 0);
        struct stat st2;
        stat("10_10.WDW", &st2);
        EXPECT_EQ(st1.st_ino, st2.st_ino) << "not written again";
        EXPECT_EQ(readFile("10_10.WDW"), vorher);
    }
    // The first big field is already destroyed here, so everything checked below has come from the
    // file. Reading must not count as a change, or the next save would write for nothing.
    GrossFeld gelesen(72, 225, 240, {10, 10});
    EXPECT_EQ(gelesen.geaendert(), 0);
    EXPECT_EQ(gelesen.GibKleinfeld(0)->getGelaendeart(), Wald);
    EXPECT_STREQ(gelesen.GibKleinfeld(5)->getReich(), "Nordmark");
    EXPECT_EQ(gelesen.GibKleinfeld(5)->getBruecke(), 1);
    EXPECT_EQ(gelesen.GibKleinfeld(47)->getSegmentNr(), 48);
    // The small fields read from the file are laid out like fresh ones.
    EXPECT_EQ(gelesen.GibKleinfeld(22)->GibXpos(), 162);
    EXPECT_EQ(gelesen.GibKleinfeld(22)->GibYpos(), 245);
    // The whole folder is compared, so a backup or a temporary file left behind by the save fails
    // the test.
    EXPECT_TRUE(eintraege() == (std::vector<std::string>{"10_10.WDW", "GFTAB.DAT", "OSKE.TRC"}));
}

// pos and datei have to belong together: the big field works out the name from pos and would
// report a missing file if datei were called something else.
struct DateiFall {
    const char* name;
    GFPos pos;
    const char* datei;
    std::string inhalt;
    bool angenommen;
};

std::string mitFalschemIndex() {
    std::string text;
    // The numbers run 1, 2, 3, 4, 6, 6, 7 up to 48. The count of lines is right, so only a
    // comparison of each number with its line can reject this file.
    for (int k = 1; k <= 48; ++k) text += guteZeile(k == 5 ? 6 : k);
    return text;
}

// Line 1 runs past the 400-character buffer. What stands behind the twelfth
// field is ignored, however long: its tail is still line 1, never a line of
// its own, so the tail here cannot stand in for the missing line 2 ...
std::string mitLangerZeile(const std::string& schwanz, int ab) {
    std::string zeile = guteZeile(1);
    zeile.pop_back();
    zeile += std::string(399 - zeile.size(), 'x') + schwanz;
    for (int k = ab; k <= 48; ++k) zeile += guteZeile(k);
    return zeile;
}

// 48 lines whose first one is padded so that the file has this size.
std::string dateiMitGroesse(size_t groesse) {
    // ohne is the size with a bare newline as tail. That newline is already counted, so groesse -
    // ohne letters fill the file to exactly groesse bytes. groesse must not be below ohne, as the
    // difference is unsigned.
    const size_t ohne = mitLangerZeile("\n", 2).size();
    return mitLangerZeile(std::string(groesse - ohne, 'y') + "\n", 2);
}

// No valid file is longer than 48 lines of the line buffer's length.
constexpr size_t kGroessteDatei = 48 * 400;

const DateiFall kDateiFaelle[] = {
    {"long line 1 with line 2 as its tail",
     {10, 10},
     "10_10.WDW",
     mitLangerZeile(guteZeile(2), 3),
     false},
    // ... and a file whose long line is followed by 47 good lines is whole.
    {"long line 1 with a tail of text",
     {10, 10},
     "10_10.WDW",
     mitLangerZeile(std::string(500, 'y') + "\n", 2),
     true},
    {"line 1 of exactly 399 characters", {10, 10}, "10_10.WDW", mitLangerZeile("\n", 2), true},
    {"48 good lines", {10, 10}, "10_10.WDW", guteDatei(48), true},
    {"47 lines", {10, 10}, "10_10.WDW", guteDatei(47), false},
    {"49 lines", {10, 10}, "10_10.WDW", guteDatei(49), true},
    {"line 5 says 6", {10, 10}, "10_10.WDW", mitFalschemIndex(), false},
    {"negative position", {-3, 12}, "-3_12.WDW", guteDatei(48), true},
    {"empty file", {10, 10}, "10_10.WDW", "", false},
    {"48 lines of the largest size", {10, 10}, "10_10.WDW", dateiMitGroesse(kGroessteDatei), true},
    {"48 lines whose last one ends past the largest size",
     {10, 10},
     "10_10.WDW",
     dateiMitGroesse(kGroessteDatei + 20),
     false},
    {"a 49th line past the largest size",
     {10, 10},
     "10_10.WDW",
     guteDatei(48) + std::string(kGroessteDatei, 'z') + "\n",
     true},
};

TEST_F(GFeldDateiTest, FileIsTestedBeforeItIsRead) {
    for (const DateiFall& fall : kDateiFaelle) {
        SCOPED_TRACE(fall.name);
        // The file has to be in place before the big field is built, because the constructor is
        // what tests and reads it.
        writeFile(fall.datei, fall.inhalt);
        // A message painted for an earlier row would still be on the screen and make
        // meldungSichtbar() true for a good file.
        gfx::resetSurface();
        char meldung[100];
        std::snprintf(meldung, sizeof meldung, "Datei fuer GF %d/%d\nnicht korrekt!", fall.pos.X,
                      fall.pos.Y);
        // The log grows over the whole loop and eleven of the twelve rows share position 10/10, so
        // only the difference between before and after belongs to this row.
        const int vorher = imLog(meldung);
        GrossFeld gf(72, 225, 240, fall.pos);
        // A file counts as a whole or not at all. One bad line leaves all 48 small fields undef,
        // including those whose own lines were good.
        const Gelaendeart erwartet = fall.angenommen ? Wald : undef;
        for (short i = 0; i < 48; ++i) {
            EXPECT_EQ(gf.GibKleinfeld(i)->getGelaendeart(), erwartet) << i;
            EXPECT_EQ(gf.GibKleinfeld(i)->getSegmentNr(), i + 1) << i;
        }
        EXPECT_EQ(gf.geaendert(), 0);
        EXPECT_EQ(imLog(meldung) - vorher, fall.angenommen ? 0 : 1);
        EXPECT_EQ(meldungSichtbar(), !fall.angenommen);
        EXPECT_EQ(readFile(fall.datei), fall.inhalt) << "a test never changes the file";
        // The next row with the same position must start without this file.
        unlink(fall.datei);
    }
}

TEST_F(GFeldDateiTest, AcceptedLongFileIsSavedWith48Lines) {
    writeFile("10_10.WDW", guteDatei(49));
    GrossFeld gf(72, 225, 240, {10, 10});
    // Without a change WriteFile would return 0 and leave the file with its 49 lines. With one,
    // the save writes the 48 small fields and the extra line is gone.
    gf.GibKleinfeld(1)->setProvinz("Ost");
    EXPECT_GT(gf.WriteFile(), 0);
    EXPECT_EQ(zeilenVon(readFile("10_10.WDW")).size(), 48u);
    EXPECT_TRUE(eintraege() == (std::vector<std::string>{"10_10.WDW", "GFTAB.DAT", "OSKE.TRC"}))
        << "an accepted file needs no backup";
}

TEST_F(GFeldDateiTest, MissingFileIsOnlyRecorded) {
    GrossFeld gf(72, 225, 240, {10, 10});
    // Exactly one record is expected. Unlike a rejected file, a missing one puts no message on the
    // screen, since it is the normal state of a big field that has not been saved yet.
    const auto records = errRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].methode, "TestFile");
    EXPECT_EQ(records[0].text, "Datei 10_10.WDW nicht vorhanden!");
    EXPECT_FALSE(meldungSichtbar());
}

// The user's 47 good lines survive the save that replaces the rejected file.
TEST_F(GFeldDateiTest, RejectedFileIsKeptUnderANewNameBeforeTheFirstSave) {
    const std::string alt = guteDatei(47);
    writeFile("10_10.WDW", alt);
    // The first backup name is taken, so the rejected file has to move on to .bak1 instead of
    // overwriting the earlier backup.
    writeFile("10_10.WDW.bak", "an earlier backup");
    {
        GrossFeld gf(72, 225, 240, {10, 10});
        // A save without a change writes nothing, so this change is what makes the replacement,
        // and with it the backup, happen.
        gf.GibKleinfeld(0)->setGelaendeart(Steppe);
        EXPECT_GT(gf.WriteFile(), 0);
        EXPECT_EQ(imLog("Datei fuer GF 10/10\nnicht korrekt!"), 1);
        gf.GibKleinfeld(0)->setGelaendeart(Wald);
        EXPECT_GT(gf.WriteFile(), 0);  // the second save needs no second backup
    }
    EXPECT_EQ(readFile("10_10.WDW.bak"), "an earlier backup");
    EXPECT_EQ(readFile("10_10.WDW.bak1"), alt);
    EXPECT_EQ(zeilenVon(readFile("10_10.WDW")).size(), 48u);
    EXPECT_TRUE(readFile(std::string("OSKE.TRC")).find("Alte Datei gesichert:\n10_10.WDW.bak1") !=
                std::string::npos);

    // A new big field over a newly rejected file makes its own backup. With .bak and .bak1 taken
    // it becomes .bak2, and the older ones keep their content.
    writeFile("10_10.WDW", "kaputt\n");
    GrossFeld wieder(72, 225, 240, {10, 10});
    wieder.GibKleinfeld(0)->setGelaendeart(Steppe);
    EXPECT_GT(wieder.WriteFile(), 0);
    EXPECT_EQ(readFile("10_10.WDW.bak2"), "kaputt\n");
    EXPECT_EQ(readFile("10_10.WDW.bak1"), alt);
    const std::string log = readFile("OSKE.TRC");
    EXPECT_NE(log.find("Alte Datei gesichert:\n10_10.WDW.bak2"), std::string::npos) << log;
}

TEST_F(GFeldDateiTest, SaveKeepsPermissionsAndLinks) {
    writeFile("10_10.WDW", guteDatei(48));
    // 0640 differs from the 0644 that a new file gets under the common umask of 022, so a save
    // that forgot to carry the permissions over would show.
    chmod("10_10.WDW", 0640);
    writeFile("archiv.txt", guteDatei(48));
    // This link stays within the folder, which is allowed. The next test covers links that are
    // refused.
    ASSERT_EQ(symlink("archiv.txt", "11_10.WDW"), 0);

    GrossFeld a(72, 225, 240, {10, 10});
    GrossFeld b(72, 225, 240, {11, 10});
    a.GibKleinfeld(0)->setGelaendeart(Steppe);
    b.GibKleinfeld(0)->setGelaendeart(Steppe);
    EXPECT_GT(a.WriteFile(), 0);
    EXPECT_GT(b.WriteFile(), 0);

    struct stat st;
    ASSERT_EQ(stat("10_10.WDW", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // lstat looks at the link itself, while stat would follow it and report a normal file in
    // either case.
    ASSERT_EQ(lstat("11_10.WDW", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    EXPECT_EQ(zeilenVon(readFile("archiv.txt"))[0].substr(0, 9), "1;Steppe;");
    EXPECT_TRUE(eintraege() == (std::vector<std::string>{"10_10.WDW", "11_10.WDW", "GFTAB.DAT",
                                                         "OSKE.TRC", "archiv.txt"}));

    // The umask holds for the whole process, so it is put back directly after the save. The EXPECT
    // in between does not leave the test when it fails, so the old value is restored then too.
    // 0666 less 027 gives 0640.
    const mode_t alt = umask(027);
    GrossFeld neu(72, 225, 240, {12, 10});
    neu.GibKleinfeld(0)->setGelaendeart(Steppe);
    EXPECT_GT(neu.WriteFile(), 0);
    umask(alt);
    ASSERT_EQ(stat("12_10.WDW", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "a new file gets 0666 less the umask";
}

// A name the world must not use is neither read nor written: the big field
// starts fresh and says why, its save is refused with the changes kept, and
// the name and what it leads to stay as they were.
TEST_F(GFeldDateiTest, ALinkOutOfTheFolderOrNoFileIsNeitherReadNorWritten) {
    ASSERT_EQ(mkdir("unten", 0755), 0);
    // The target is a valid map file. If the link were followed, small field 0 would be Wald
    // instead of undef.
    writeFile("unten/opfer.txt", guteDatei(48));
    const char* const kVerweis = "ungueltiger Verweis,";
    const char* const kKeineDatei = "keine normale Datei,";
    const char* const kName = "10_10.WDW";
    // Each mache creates its kind of entry under the same name and tells whether that worked. A
    // plain open of the FIFO for reading would wait for a writer, so the kind of entry has to be
    // known before such an open.
    const struct {
        const char* fall;
        std::function<bool()> mache;
        const char* grund;
    } faelle[] = {
        {"link into a folder below", [&] { return symlink("unten/opfer.txt", kName) == 0; },
         kVerweis},
        {"dangling link", [&] { return symlink("fehlt.txt", kName) == 0; }, kVerweis},
        {"FIFO", [&] { return mkfifo(kName, 0644) == 0; }, kKeineDatei},
        {"socket", [&] { return macheSocket(kName); }, kKeineDatei},
        {"folder", [&] { return mkdir(kName, 0755) == 0; }, kKeineDatei},
        {"device node", [&] { return macheGeraet(kName); }, kKeineDatei},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        // Creating a device node usually needs special rights, so only that row may be skipped. A
        // failure in another row ends the test.
        if (!f.mache()) {
            ASSERT_STREQ(f.fall, "device node") << "only mknod may need more rights";
            continue;
        }
        struct stat vorher;
        // lstat is needed because stat would fail on the dangling link.
        ASSERT_EQ(lstat(kName, &vorher), 0);
        const std::string gelesen = std::string("10_10.WDW:\n") + f.grund + "\nnicht gelesen!";
        const std::string gespeichert =
            std::string("10_10.WDW:\n") + f.grund + "\nnicht gespeichert!";
        const int gelesenVorher = imLog(gelesen), gespeichertVorher = imLog(gespeichert);
        gfx::resetSurface();

        GrossFeld gf(72, 225, 240, {10, 10});
        EXPECT_EQ(imLog(gelesen), gelesenVorher + 1);
        EXPECT_TRUE(meldungSichtbar());
        EXPECT_EQ(gf.GibKleinfeld(0)->getGelaendeart(), undef);
        // Without a change the save would return 0 before its refusal could be seen.
        gf.GibKleinfeld(0)->setGelaendeart(Steppe);
        EXPECT_EQ(gf.WriteFile(), -1);
        EXPECT_EQ(imLog(gespeichert), gespeichertVorher + 1);
        EXPECT_EQ(gf.geaendert(), 1);

        struct stat nachher;
        ASSERT_EQ(lstat(kName, &nachher), 0);
        EXPECT_EQ(nachher.st_ino, vorher.st_ino);
        // The mode also holds the kind of entry, so a link or FIFO replaced by a normal file would
        // be noticed.
        EXPECT_EQ(nachher.st_mode, vorher.st_mode);
        EXPECT_TRUE(eintraege() ==
                    (std::vector<std::string>{kName, "GFTAB.DAT", "OSKE.TRC", "unten"}))
            << "no backup, no temporary file";
        EXPECT_EQ(readFile("unten/opfer.txt"), guteDatei(48));
        // unlink does not remove a folder, and the next row needs the name to be free.
        if (S_ISDIR(vorher.st_mode)) {
            rmdir(kName);
        } else {
            unlink(kName);
        }
    }
}

// A sparse giant is read no further than a valid file could reach.
TEST_F(GFeldDateiTest, AnOversizedFileIsRejectedAfterItsFirstBytes) {
    // The LL keeps the shift out of int: 2 << 30 is 2147483648, one more than a 32-bit int can
    // hold.
    ASSERT_TRUE(macheRiesendatei("10_10.WDW", 2LL << 30));
    GrossFeld gf(72, 225, 240, {10, 10});
    EXPECT_EQ(imLog("Datei fuer GF 10/10\nnicht korrekt!"), 1);
    EXPECT_EQ(gf.GibKleinfeld(0)->getGelaendeart(), undef);
}

TEST_F(GFeldDateiTest, StaleTemporaryFilesAreRemovedAndNeverRead) {
    // The names that count as stale have a leading dot, a map file name, .tmp and six more
    // characters. The first two fit, the second with a negative position. The third lacks the dot
    // and the six characters, the fourth has no map file name.
    writeFile(".10_10.WDW.tmpAb12Cd", guteDatei(48));
    writeFile(".-3_12.WDW.tmp000000", "half");
    writeFile("10_10.WDW.tmp", "not ours");
    writeFile(".notiz.tmpAb12Cd", "not ours");
    GrossFeld gf(72, 225, 240, {10, 10});
    EXPECT_EQ(gf.GibKleinfeld(0)->getGelaendeart(), undef) << "a temporary file is no map file";
    // The result is the number of files removed. It is still 2 after a big field was built, so the
    // constructor leaves such files alone.
    EXPECT_EQ(removeStaleTempFiles("."), 2);
    EXPECT_TRUE(eintraege() == (std::vector<std::string>{".notiz.tmpAb12Cd", "10_10.WDW.tmp",
                                                         "GFTAB.DAT", "OSKE.TRC"}));
}

TEST_F(GFeldDateiTest, ReadFileReadsNothing) {
    // The constructor has already done the reading, and ReadFile gives 0 even for an open stream.
    GrossFeld gf(72, 225, 240, {10, 10});
    EXPECT_EQ(gf.ReadFile(stdin), 0);
}

}  // namespace
