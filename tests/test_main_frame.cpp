// The program as a whole: command line, start-up frames, the end without a
// display, refused key scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "cli.h"
#include "support_png.h"
#include "support_tempdir.h"
#include "support_xvfb.h"

namespace {

// Checks the program from outside, apart from one test that calls the command line parser
// directly. runProgram starts the built binary as a child process and hands back its exit code and
// both output streams, which the tests compare with expected text. Tests that start it first
// create a ScopedTempDir and then use relative names, so scripts, pictures and trace files can be
// checked by what lies in the current directory. The names in this list are removed from the
// environment of each child, so no run can pick up the display of the machine the tests run on.
const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

ProcessResult runProgram(std::vector<std::string> args,
                         std::vector<std::pair<std::string, std::string>> env = {}) {
    ProcessOptions opts;
    opts.args = {WK_BINARY};
    opts.args.insert(opts.args.end(), args.begin(), args.end());
    opts.setEnv = std::move(env);
    // Headless runs lose these variables too, so one that secretly needed a display would show up
    // here.
    opts.unsetEnv = kNoDisplay;
    return runProcess(opts);
}

// A set makes the comparison independent of the order in which the directory is read. Only the top
// level is listed, and a folder counts as a name too.
std::set<std::string> filesHere() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.insert(entry.path().filename().string());
    return names;
}

// Pixels lie row by row, one palette index each: (451, 100) is element 100 * 640 + 451 = 64451.
// Nothing is range checked, so the caller must keep x below 640 and y below 480.
uint8_t at(const std::vector<uint8_t>& screen, int x, int y) { return screen[y * 640 + x]; }

struct Area {
    const char* name;
    int x1, y1, x2, y2;
};

}  // namespace

TEST(CommandLine, OptionsAndTheirForms) {
    // Covers both ways to give a value, joined by '=' and as the next argument. The count of 7
    // includes the program name.
    const char* argv[] = {"wabenkarte", "--headless", "--keys=k.txt", "--snapshot",
                          "s.png",      "--dir",      "welt"};
    const CommandLine line = parseCommandLine(7, argv);
    EXPECT_EQ(line.action, CommandLine::Action::run);
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.keys, "k.txt");
    EXPECT_EQ(line.snapshot, "s.png");
    EXPECT_EQ(line.dir, "welt");
    const char* plain[] = {"wabenkarte"};
    EXPECT_FALSE(parseCommandLine(1, plain).headless);
    EXPECT_EQ(parseCommandLine(1, plain).action, CommandLine::Action::run);
}

TEST(CommandLine, HelpVersionAndUsageErrors) {
    ScopedTempDir dir;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        bool onStdout;
        // Sought anywhere in the chosen stream, so a row may quote just part of the output.
        const char* says;
    };
    // Each row is a run of its own; --help is repeated to look for one line of its text at a time.
    const Case cases[] = {
        {{"--help"}, 0, true, "Aufruf: wabenkarte"},
        {{"--help"}, 0, true, "  Ansicht  Zb 5, Leertaste  aktuelles GF zentrieren\n"},
        {{"--help"}, 0, true, "  Maus     Klick            Feld markieren\n"},
        {{"--help"}, 0, true, "           + / - Haupttast. fein zoomen\n"},
        {{"--help"}, 0, true, "           Strg+Z           rueckgaengig\n"},
        {{"--version"}, 0, true, "wabenkarte "},
        {{"--bogus"}, 64, false, "wabenkarte: unbekannte Option '--bogus'\n"},
        {{"-h"}, 64, false, "unbekannte Option '-h'"},
        {{"--keys"}, 64, false, "Option --keys braucht ein Argument"},
        {{"--snapshot="}, 64, false, "Option --snapshot braucht ein Argument"},
        {{"--keys", "k.txt"}, 64, false, "Option --keys geht nur mit --headless"},
        {{"--headless", "--dir", "nirgends"}, 64, false, "Verzeichnis nirgends nicht gefunden"},
        {{"--headless", "--keys", "fehlt.txt"},
         64,
         false,
         "Tastenskript fehlt.txt kann nicht gelesen werden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const ProcessResult r = runProgram(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        const std::string& text = c.onStdout ? r.out : r.err;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        // Only a wrong option shows the usage; a missing file or folder is
        // named alone.
        const bool usage = c.exitCode == 64 && c.args[0].rfind("--headless", 0) != 0;
        // Looks at stderr only: --help prints its usage on stdout, so false is expected there.
        EXPECT_EQ(r.err.find("Aufruf:") != std::string::npos, usage);
    }
    // regex_match has to cover the whole output, so anything after the version line fails.
    EXPECT_TRUE(std::regex_match(runProgram({"--version"}).out,
                                 std::regex("wabenkarte [0-9]+\\.[0-9]+\\.[0-9]+\n")));
    EXPECT_TRUE(filesHere().empty()) << "a bad call creates no file";
}

TEST(MainFrame, EscapeEndsAtOnceAndTheSnapshotShowsTheFourFrames) {
    ScopedTempDir dir;
    writeFile("keys.txt", "Esc\n");
    const ProcessResult r =
        runProgram({"--headless", "--keys", "keys.txt", "--snapshot", "end.png"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("Keyboard-Typ: erweitert!\n", 0), 0u) << r.out;
    std::vector<uint8_t> screen;
    ASSERT_TRUE(readPngIndices("end.png", screen));

    // Four outlines each, outside to inside 7, 15, 7, 7; the corners 640
    // and 480 lie off the screen, so there the second line is the first
    // one seen. Sampled in the middle of each edge.
    const Area areas[] = {{"ZeichenBildschirm", 0, 0, 450, 480},
                          {"FeldausgabeBildschirm", 452, 0, 640, 200},
                          {"MittelBildschirm", 452, 201, 640, 300},
                          {"UntenBildschirm", 452, 300, 640, 480}};
    const uint8_t colours[4] = {7, 15, 7, 7};
    for (const Area& a : areas) {
        SCOPED_TRACE(a.name);
        // The middle of an edge stays clear of the corners, where the lines of two sides meet. The
        // first area gives 225 and 240.
        const int mx = (a.x1 + a.x2) / 2, my = (a.y1 + a.y2) / 2;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(at(screen, mx, a.y1 + i), colours[i]);
            EXPECT_EQ(at(screen, a.x1 + i, my), colours[i]);
            // Column 640 would not fail but wrap: (640, 100) is element 64640, which is (0, 101).
            if (a.x2 - i < 640) {
                EXPECT_EQ(at(screen, a.x2 - i, my), colours[i]);
            }
            // Row 480 would start at element 307200, just past the last pixel.
            if (a.y2 - i < 480) {
                EXPECT_EQ(at(screen, mx, a.y2 - i), colours[i]);
            }
        }
    }
    EXPECT_EQ(at(screen, 0, 0), 7);
    EXPECT_EQ(at(screen, 1, 1), 15);
    EXPECT_EQ(at(screen, 451, 100), 0) << "the gap between the drawing area and the column";
    EXPECT_EQ(at(screen, 500, 100), 0) << "inside the panel";
}

TEST(MainFrame, AnEmptyScriptEndsLikeAClosedWindow) {
    ScopedTempDir dir;
    // A comment holds no key, so the script runs out without an Esc; the second call has no script
    // at all.
    writeFile("keys.txt", "# nothing\n");
    EXPECT_EQ(runProgram({"--headless", "--keys", "keys.txt"}).exitCode, 0);
    EXPECT_EQ(runProgram({"--headless"}).exitCode, 0);
}

TEST(MainFrame, WorkingDirectoryAndPathsOfTheCall) {
    ScopedTempDir dir;
    std::filesystem::create_directory("welt");
    writeFile("keys.txt", "@snapshot mid.png Esc\n");
    const ProcessResult r =
        runProgram({"--headless", "--keys", "keys.txt", "--snapshot", "end.png", "--dir", "welt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Both pictures land where the call was made although --dir names another folder; only the
    // trace files follow --dir.
    EXPECT_TRUE(std::filesystem::exists("end.png"));
    EXPECT_TRUE(std::filesystem::exists("mid.png"));
    EXPECT_TRUE(std::filesystem::exists("welt/OSKE.TRC"));
    EXPECT_TRUE(std::filesystem::exists("welt/TRACE.DAT"));
    EXPECT_FALSE(std::filesystem::exists("OSKE.TRC"));
}

TEST(MainFrame, AFaultyScriptIsRefusedBeforeAnythingRuns) {
    ScopedTempDir dir;
    writeFile("keys.txt", "Esc\n# fine so far\n  Up Foo\n");
    const ProcessResult r = runProgram({"--headless", "--keys", "keys.txt", "--snapshot", "s.png"});
    EXPECT_EQ(r.exitCode, 64);
    EXPECT_EQ(r.err, "Tastenskript Zeile 3: unbekanntes Zeichen 'Foo'\n");
    // Not even the keyboard line that other runs print first.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(filesHere(), std::set<std::string>{"keys.txt"}) << "no trace, no dump, no map file";
}

TEST(MainFrame, WithoutADisplayTheHardwareMessageEndsWithOne) {
    ScopedTempDir dir;
    struct Case {
        const char* locale;
        std::string message;
    };
    // The same sentence in two encodings: the o umlaut is the two bytes C3 B6 under UTF-8 and the
    // single byte F6 under the plain C locale.
    const Case cases[] = {
        {"C.UTF-8",
         "Videomodus VGA 16 Farben Aufl\xC3\xB6sung 640 x 480 wird von Ihrer Hardware "
         "nicht unterst\xC3\xBCtzt!\n"},
        {"C",
         "Videomodus VGA 16 Farben Aufl\xF6sung 640 x 480 wird von Ihrer Hardware "
         "nicht unterst\xFCtzt!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Without --headless the program needs a display and finds none. LC_ALL overrides the
        // other locale variables, so the caller's settings don't matter.
        const ProcessResult r = runProgram({}, {{"LC_ALL", c.locale}});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "Keyboard-Typ: erweitert!\n" + c.message);
        // The parentheses keep the macro from splitting its arguments at the comma inside the
        // braces. Both passes share the directory, and the second may add no further name.
        EXPECT_EQ(filesHere(), (std::set<std::string>{"OSKE.TRC", "TRACE.DAT"}))
            << "nothing of the map is opened";
    }
}
