/*
 * Checks lookups in GFTAB.DAT, a text table whose lines have the form name;x_y; and give a
 * position its name. A test writes the file, init_GFTab opens it as the global GFTabFile,
 * seek_GFTab searches it by GFPos or by text, and close_GFTab ends its use. Messages are read back
 * from OSKE.TRC, so derTrace is set up before the first table call. A lookup without an open table
 * ends the process and is therefore run in a child process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "gftab.h"
#include "support_knoten.h"
#include "support_tempdir.h"
#include "trace.h"

namespace {

class GFTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        derTrace = new Trace;
        derTrace->setLevel(Trace::WARN);
    }
    // Lookups and others close the table themselves, so close_GFTab has to accept a GFTabFile that
    // is already null.
    void TearDown() override {
        close_GFTab();
        delete derTrace;
        derTrace = nullptr;
    }
    std::string nameOf(int16_t x, int16_t y) { return seek_GFTab(GFPos{x, y}); }
    std::string log() const { return readFile("OSKE.TRC"); }
    // The first lookup ends the program with exit code 3 and its two lines.
    void erwarteAbbruch();

    ScopedTempDir dir;
};

TEST_F(GFTabTest, MissingTableIsCreatedEmptyWithAWarning) {
    EXPECT_EQ(init_GFTab(), 0);
    ASSERT_NE(GFTabFile, nullptr);
    EXPECT_EQ(access("GFTAB.DAT", F_OK), 0);
    EXPECT_EQ(readFile("GFTAB.DAT"), "");
    EXPECT_NE(log().find(" WRN  Datei GFTAB.DAT wurde angelegt!\n"), std::string::npos) << log();
    EXPECT_EQ(nameOf(10, 10), "");
    EXPECT_EQ(nameOf(-1, 0), "");
}

TEST_F(GFTabTest, ExistingTableIsReadAndKept) {
    writeFile("GFTAB.DAT", "A;10_10;\n");
    init_GFTab();
    EXPECT_EQ(nameOf(10, 10), "A");
    EXPECT_EQ(log().find("WRN"), std::string::npos);
    close_GFTab();
    EXPECT_EQ(GFTabFile, nullptr);
    EXPECT_EQ(readFile("GFTAB.DAT"), "A;10_10;\n");
}

struct LookupCase {
    const char* what;
    std::string table;
    int16_t x, y;
    std::string name;
};

// The two lengths bracket the limit for a name: 29 characters are accepted, 30 are refused.
const std::string k29(29, 's');
const std::string k30(30, 's');
// A line of 399 characters and more: what stands beyond the 400-character
// buffer belongs to the same line and must not be read as a line of its own.
const std::string kLangeZeile = "A;5_5;" + std::string(399 - 6, 'z') + "Q;10_10;\n";

// An empty name means that no match is expected. In kLangeZeile 6 + 393 = 399 characters stand
// before Q;10_10; so the head still gives A for 5_5, while the tail would answer 10_10 if it were
// taken for a line.
const LookupCase kLookups[] = {
    {"first of two lines wins", "A;10_10;\nB;10_10;\n", 10, 10, "A"},
    {"later line", "A;9_10;\nB;10_10;rest\n", 10, 10, "B"},
    {"no semicolon after the name", "A;10_10\n", 10, 10, ""},
    {"no line end at all", "A;10_10;", 10, 10, "A"},
    {"leading semicolon skipped", ";A;10_10;\n", 10, 10, "A"},
    {"semicolons in a row count as one", "A;;;10_10;\n", 10, 10, "A"},
    {"negative position", "N;-1_0;\nP;1_0;\n", -1, 0, "N"},
    {"no prefix match", "A;10_100;\n", 10, 10, ""},
    {"line of one field", "10_10;\n", 10, 10, ""},
    {"empty and blank lines", "\n;;;\n\nA;3_4;\n", 3, 4, "A"},
    {"DOS line ends", "A;10_10;\r\nB;3_4;\r\n", 3, 4, "B"},
    {"segment name of 29 characters", k29 + ";1_1;\n", 1, 1, k29},
    {"too long segment gives no name", "A;2_2;\n" + k30 + ";1_1;\n", 1, 1, ""},
    {"too long line: tail skipped", kLangeZeile, 10, 10, ""},
    {"too long line: head read", kLangeZeile, 5, 5, "A"},
};

TEST_F(GFTabTest, Lookups) {
    for (const LookupCase& c : kLookups) {
        writeFile("GFTAB.DAT", c.table);
        init_GFTab();
        EXPECT_EQ(nameOf(c.x, c.y), c.name) << c.what;
        close_GFTab();
    }
}

TEST_F(GFTabTest, TextLookupReplacesItsArgument) {
    writeFile("GFTAB.DAT", "Westmark;7_-3;\n");
    init_GFTab();
    MString text = "7_-3";
    EXPECT_EQ(seek_GFTab(text), 1);
    EXPECT_STREQ(text, "Westmark");
    // The sign counts: 7_3 does not match the entry 7_-3. A miss returns 0 and empties the
    // caller's buffer.
    MString fehlt = "7_3";
    EXPECT_EQ(seek_GFTab(fehlt), 0);
    EXPECT_STREQ(fehlt, "");
    // Every lookup starts from the top of the table.
    MString nochmal = "7_-3";
    EXPECT_EQ(seek_GFTab(nochmal), 1);
}

TEST_F(GFTabTest, OverlongFieldsAreReportedWithTheirLineNumber) {
    writeFile("GFTAB.DAT", "A;1_1;\n" + k30 + ";2_2;\n" + kLangeZeile + "B;" + k30 + ";\n");
    init_GFTab();
    // No entry has the position 9_9, so the search runs to the end and meets both overlong fields.
    // The overlong third line counts once, which makes the B line number 4.
    EXPECT_EQ(nameOf(9, 9), "");
    const std::string l = log();
    EXPECT_NE(l.find(" ERR  Zeile 2: Feld mit Segmentsbezeichnung zu lang!\n"), std::string::npos)
        << l;
    // The literal is split because the f after \xDF is a hex digit and would be drawn into the
    // escape.
    EXPECT_NE(l.find(" ERR  Zeile 4: Feld mit Interne Gro\xDF"
                     "feldbezeichnung zu lang!\n"),
              std::string::npos)
        << l;
    EXPECT_EQ(l.find("Zeile 1:"), std::string::npos);
    EXPECT_EQ(l.find("Zeile 3:"), std::string::npos);
}

TEST_F(GFTabTest, LookupWithoutTableEndsTheProgram) {
    ASSERT_EQ(mkdir("unten", 0755), 0);
    writeFile("unten/GFTAB.DAT", "A;10_10;\n");
    const struct {
        const char* fall;
        std::function<bool()> mache;
    } faelle[] = {
        // Neither can be read as a table, nor can a table be created there.
        {"a directory", [] { return mkdir("GFTAB.DAT", 0755) == 0; }},
        {"a dangling link", [] { return symlink("fehlt/GFTAB.DAT", "GFTAB.DAT") == 0; }},
        // Opened without blocking, and never read: no regular file of the world.
        {"a FIFO", [] { return mkfifo("GFTAB.DAT", 0644) == 0; }},
        {"a socket", [] { return macheSocket("GFTAB.DAT"); }},
        {"a link out of the folder", [] { return symlink("unten/GFTAB.DAT", "GFTAB.DAT") == 0; }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        ASSERT_TRUE(f.mache());
        init_GFTab();
        EXPECT_EQ(GFTabFile, nullptr);
        EXPECT_EQ(log().find("wurde angelegt"), std::string::npos);
        erwarteAbbruch();
        struct stat st;
        ASSERT_EQ(lstat("GFTAB.DAT", &st), 0);
        // lstat looks at a link itself, so the dangling one is found too, and unlink removes the
        // link and not its target. The name must be free again before the next case can create its
        // object.
        ASSERT_EQ(S_ISDIR(st.st_mode) ? rmdir("GFTAB.DAT") : unlink("GFTAB.DAT"), 0);
    }
    EXPECT_EQ(readFile("unten/GFTAB.DAT"), "A;10_10;\n");
}

void GFTabTest::erwarteAbbruch() {
    // The statement runs in a child process, so the loop in the caller goes on after the exit.
    // EXPECT_EXIT matches only stderr, hence the detour of stdout through a file, which "w"
    // empties for each case.
    EXPECT_EXIT(
        {
            if (!std::freopen("stdout.txt", "w", stdout)) std::abort();
            seek_GFTab(GFPos{10, 10});
        },
        ::testing::ExitedWithCode(3), "");
    const std::string out = readFile("stdout.txt");
    EXPECT_NE(
        out.find("Class: \"GFTAB\" Methode \"seek_GFTab\" Message: Fehler beim Lesen der Gro"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("\nBreche Programm ab!"), std::string::npos);
}

}  // namespace
