/*
 * Checks the trace log by writing records and reading OSKE.TRC back as text in a temporary
 * directory. The fixture puts a fresh Trace into the global derTrace, through which TraceEnter,
 * TraceRecord and TraceLeave write, and empties Methodenname, the one method label they share. The
 * log is read while the Trace is still open, so each record has to reach the file at once. Kind
 * tag and indentation are found by fixed columns, which needs file, class and method names short
 * enough for their fields. The later tests make a Trace of their own to check how the log is
 * opened, and the last one covers the separate dump stream.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support_knoten.h"
#include "support_tempdir.h"
#include "trace.h"

namespace {

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        derTrace = new Trace;
        // The label is global and would otherwise carry over from an earlier test.
        Methodenname[0] = '\0';
    }
    void TearDown() override {
        delete derTrace;
        // With a null pointer the trace helpers drop their records, so later code does not write
        // through the deleted object.
        derTrace = nullptr;
    }
    std::string log() const { return readFile("OSKE.TRC"); }
    // Splits at each newline and leaves out the newline itself. Text after the last newline is not
    // returned, so a record counts only once it is complete.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::string all = log();
        size_t start = 0, end;
        while ((end = all.find('\n', start)) != std::string::npos) {
            out.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return out;
    }
    // The indentation of a record: the blanks between the tag and the message "x".
    static std::string indentation(const std::string& record) {
        // The tag fills columns 65 to 67 and a blank column 68, so the indentation starts at 69.
        // The 2 taken off at the end are the blank before the message and the "x": a record of 71
        // characters has depth 0, one of 72 depth 1.
        return record.substr(69, record.size() - 69 - 2);
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the log is opened and
    // closed while the directory exists.
    ScopedTempDir dir;
};

TEST_F(TraceTest, RecordHasTheFixedColumns) {
    derTrace->write_trace(1234, "kfeld.cpp", "KleinFeld", "setBit", Trace::ERR,
                          "Falscher Wertebereich; Seitennr = 7");
    EXPECT_EQ(log(),
              "kfeld.cpp            1234   KleinFeld       setBit               ERR  "
              "Falscher Wertebereich; Seitennr = 7\n");
}

TEST_F(TraceTest, LongFieldsAreNotCutAndLongRecordsAreWrittenWhole) {
    const std::string klasse(25, 'K');
    const std::string text(300, 'm');
    // Field widths are minimum widths: a class of 25 characters in the 15-wide column is followed
    // by one blank and pushes the rest 10 columns to the right.
    derTrace->write_trace(7, "a.cpp", klasse.c_str(), "m", Trace::ERR, text.c_str());
    EXPECT_EQ(log(), "a.cpp                7      " + klasse + " m                    ERR  " +
                         text + "\n");
}

TEST_F(TraceTest, InitialLevelDropsEntryExitLogAndWarning) {
    // If dropped records moved the depth, ENT, LEV, ENT would leave it at 1 and the ERR record
    // below would be indented by one blank.
    for (auto kind : {Trace::ENT, Trace::LOG, Trace::WARN, Trace::LEV, Trace::ENT})
        derTrace->write_trace(1, "f.cpp", "Feld", "m", kind, "x");
    derTrace->write_trace(2, "f.cpp", "Feld", "m", Trace::ERR, "x");
    derTrace->write_trace(3, "f.cpp", "Feld", "m", Trace::MESS, "x");
    auto l = lines();
    ASSERT_EQ(l.size(), 2u);
    // The dropped entries did not move the depth.
    EXPECT_EQ(indentation(l[0]), "");
    EXPECT_EQ(l[1].substr(65, 3), "MSG");
}

TEST_F(TraceTest, EntryAndExitIndentByDepth) {
    derTrace->setLevel(Trace::ENT);
    derTrace->setLevel(Trace::LEV);
    // An entry raises the depth before its record is written and an exit lowers it before, so the
    // depths run 1, 2, 2, 1, 0 and an entry lines up with its own exit.
    const Trace::Trace_kind kinds[] = {Trace::ENT, Trace::ENT, Trace::ERR, Trace::LEV, Trace::LEV};
    const char* expected[] = {" ", "  ", "  ", " ", ""};
    for (auto kind : kinds) derTrace->write_trace(1, "f.cpp", "Feld", "m", kind, "x");
    auto l = lines();
    ASSERT_EQ(l.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(indentation(l[i]), expected[i]) << "record " << i;
    EXPECT_EQ(l[0].substr(65, 3), "ENT");
    EXPECT_EQ(l[3].substr(65, 3), "LEV");

    // Taking ENT out again drops the next entry, and the log stays at five records.
    derTrace->delLevel(Trace::ENT);
    derTrace->write_trace(1, "f.cpp", "Feld", "m", Trace::ENT, "x");
    EXPECT_EQ(lines().size(), 5u);
}

TEST_F(TraceTest, DepthStaysWithinTheIndentationBuffer) {
    derTrace->setLevel(Trace::ENT);
    derTrace->setLevel(Trace::LEV);
    for (int i = 0; i < 35; ++i) derTrace->write_trace(1, "f", "Feld", "m", Trace::ENT, "x");
    // 35 entries were written, yet the indentation stops at 29 blanks.
    EXPECT_EQ(indentation(lines().back()), std::string(29, ' '));
    for (int i = 0; i < 40; ++i) derTrace->write_trace(1, "f", "Feld", "m", Trace::LEV, "x");
    EXPECT_EQ(indentation(lines().back()), "");
    // After more exits than entries the next entry stands at depth 1, so the depth stopped at 0
    // and did not go negative.
    derTrace->write_trace(1, "f", "Feld", "m", Trace::ENT, "x");
    EXPECT_EQ(indentation(lines().back()), " ");
}

TEST_F(TraceTest, ExclusionList) {
    EXPECT_EQ(derTrace->TestAusgenommen("KleinFeld"), 0);
    derTrace->SetAusgenommen("KleinFeld");
    derTrace->SetAusgenommen("KleinFeld");  // listed once only
    EXPECT_EQ(derTrace->TestAusgenommen("KleinFeld"), 1);
    EXPECT_EQ(derTrace->TestAusgenommen("Feld"), 0);
    derTrace->write_trace(1, "k.cpp", "KleinFeld", "m", Trace::ERR, "x");
    derTrace->write_trace(1, "f.cpp", "Feld", "m", Trace::ERR, "x");
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].substr(0, 5), "f.cpp");

    // KleinFeld and K1 to K19 make exactly 20 names. K19 finds room only because the second
    // KleinFeld above took no place; K20 is then ignored without an error.
    for (int i = 1; i < 20; ++i) derTrace->SetAusgenommen(("K" + std::to_string(i)).c_str());
    EXPECT_EQ(derTrace->TestAusgenommen("K19"), 1);  // the 20th name
    derTrace->SetAusgenommen("K20");
    EXPECT_EQ(derTrace->TestAusgenommen("K20"), 0);

    // Names are compared on at most 30 characters.
    const std::string lang(40, 'L');
    // A new Trace is needed because the list of derTrace is full.
    Trace andere;
    andere.SetAusgenommen(lang.c_str());
    EXPECT_EQ(andere.TestAusgenommen((std::string(30, 'L') + "x").c_str()), 1);
    // 29 characters do not match the stored name: the comparison covers up to 30 characters and is
    // no prefix match.
    EXPECT_EQ(andere.TestAusgenommen(std::string(29, 'L').c_str()), 0);
}

TEST_F(TraceTest, KindTags) {
    struct Case {
        // A plain int, because 0, 4 and 160 are no single kind; 160 is ERR and MSG together (128 +
        // 32).
        int kind;
        const char* tag;
    } cases[] = {{1, "ENT"},   {2, "LEV"}, {16, "LOG"}, {32, "MSG"}, {64, "WRN"},
                 {128, "ERR"}, {0, "XXX"}, {4, "XXX"},  {160, "XXX"}};
    for (const Case& c : cases)
        EXPECT_STREQ(derTrace->KindtoLine(static_cast<Trace::Trace_kind>(c.kind)), c.tag) << c.kind;
    // A combined kind passes the mask and shows the unknown tag.
    derTrace->write_trace(1, "f", "Feld", "m", static_cast<Trace::Trace_kind>(160), "x");
    EXPECT_EQ(lines().at(0).substr(65, 3), "XXX");
}

TEST_F(TraceTest, ConventionNamesTheCalleeAfterItReturned) {
    derTrace->setLevel(Trace::ENT);
    derTrace->setLevel(Trace::LEV);
    TraceEnter(10, "/src/grafik/gfeld.cpp", "Grossfeld", "Markieren");
    // TraceEnter overwrites the one label and nothing puts the caller's back, so the two Grossfeld
    // records that follow show istEnthalten. Directories are cut off at slashes and backslashes
    // alike.
    TraceEnter(20, "grafik\\kfeld.cpp", "KleinFeld", "istEnthalten");
    TraceLeave(21, "/src/grafik/kfeld.cpp", "KleinFeld");
    TraceRecord(11, "/src/grafik/gfeld.cpp", "Grossfeld", Trace::ERR, "kaputt");
    TraceLeave(12, "/src/grafik/gfeld.cpp", "Grossfeld");
    // Entry and exit records carry a single blank as message, so their lines end in 3 blanks plus
    // the depth: 4, 5, 4 and, for the last exit, 3.
    EXPECT_EQ(log(),
              "gfeld.cpp            10     Grossfeld       Markieren            ENT    \n"
              "kfeld.cpp            20     KleinFeld       istEnthalten         ENT     \n"
              "kfeld.cpp            21     KleinFeld       istEnthalten         LEV    \n"
              "gfeld.cpp            11     Grossfeld       istEnthalten         ERR   kaputt\n"
              "gfeld.cpp            12     Grossfeld       istEnthalten         LEV   \n");
}

TEST_F(TraceTest, LabelIsStoredCutWhileNoTraceExists) {
    // Kept aside so that it can go back before TearDown, which deletes whatever derTrace then
    // points to.
    Trace* merk = derTrace;
    derTrace = nullptr;
    const std::string lang(40, 'M');
    TraceEnter(1, "x.cpp", "FarbListe", lang.c_str());
    TraceRecord(2, "x.cpp", "FarbListe", Trace::ERR, "dropped");
    // 40 characters are cut to 29, although no record is written.
    EXPECT_EQ(std::string(Methodenname), std::string(29, 'M'));
    derTrace = merk;
    EXPECT_EQ(log(), "");
}

TEST_F(TraceTest, LogIsCreatedAnew) {
    derTrace->write_trace(1, "f", "Feld", "m", Trace::ERR, "alt");
    delete derTrace;
    derTrace = new Trace;
    EXPECT_EQ(log(), "");
}

TEST(TraceOpen, UnopenableLogEndsWithExitCode1) {
    ScopedTempDir dir;
    // A directory at the log's name cannot be opened for writing, for root either.
    ASSERT_EQ(mkdir("OSKE.TRC", 0700), 0);
    // The statement runs in a child process, and EXPECT_EXIT matches only stderr. Stdout therefore
    // goes to a file, which is read back afterwards.
    EXPECT_EXIT(
        {
            if (!std::freopen("stdout.txt", "w", stdout)) std::abort();
            Trace t;
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(readFile("stdout.txt"), "FEHLER beim Oeffnen des Trace-Files OSKE.TRC");
}

// Whatever stands at the log's name is replaced by a new file of the log's
// own; what it led to stays as it was.
TEST(TraceOpen, TheLogIsAFileOfItsOwnWhateverStoodAtItsName) {
    ScopedTempDir dir;
    ASSERT_EQ(mkdir("aussen", 0755), 0);
    writeFile("aussen/tagebuch.txt", "diary\n");
    const struct {
        const char* fall;
        std::function<bool()> mache;
    } faelle[] = {
        {"nothing", [] { return true; }},
        {"an old log",
         [] {
             writeFile("OSKE.TRC", "old\n");
             return true;
         }},
        {"a second name of a file", [] { return link("aussen/tagebuch.txt", "OSKE.TRC") == 0; }},
        {"a link to a file", [] { return symlink("aussen/tagebuch.txt", "OSKE.TRC") == 0; }},
        {"a dangling link", [] { return symlink("aussen/neu.txt", "OSKE.TRC") == 0; }},
        {"a FIFO", [] { return mkfifo("OSKE.TRC", 0644) == 0; }},
        {"a socket", [] { return macheSocket("OSKE.TRC"); }},
        {"a device node", [] { return macheGeraet("OSKE.TRC"); }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        if (!f.mache()) {
            // A case that cannot be set up fails the test, except the device node, which is
            // skipped.
            ASSERT_STREQ(f.fall, "a device node") << "only mknod may need more rights";
            continue;
        }
        {
            Trace t;
            t.write_trace(1, "f", "Feld", "m", Trace::ERR, "neu");
        }
        struct stat st;
        // lstat does not follow links, so a symbolic link left at the name would show up as a link
        // and not as a regular file.
        ASSERT_EQ(lstat("OSKE.TRC", &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        // One link means that the log no longer shares its file with aussen/tagebuch.txt.
        EXPECT_EQ(st.st_nlink, 1u);
        const std::string log = readFile("OSKE.TRC");
        EXPECT_EQ(log.substr(log.size() - 4), "neu\n");
        EXPECT_EQ(log.find("old"), std::string::npos);
        EXPECT_EQ(readFile("aussen/tagebuch.txt"), "diary\n");
        // Writing through the dangling link would have created this file.
        EXPECT_NE(access("aussen/neu.txt", F_OK), 0);
        // Clears the name, since link, symlink and mkfifo fail where something already exists.
        ASSERT_EQ(unlink("OSKE.TRC"), 0);
    }
}

TEST(DumpLine, WritesAFlushedLineWhenTheDumpIsOpen) {
    ScopedTempDir dir;
    DumpLine("ohne Datei");  // no dump yet: nothing happens
    trace = new std::ofstream("TRACE.DAT");
    DumpLine("GF nicht gefunden");
    DumpLine("zweite");
    // The stream is still open here, so the lines are in the file only because DumpLine flushes
    // each one.
    EXPECT_EQ(readFile("TRACE.DAT"), "GF nicht gefunden\nzweite\n");
    delete trace;
    // The pointer is global; back at null, DumpLine does nothing again.
    trace = nullptr;
}

}  // namespace
