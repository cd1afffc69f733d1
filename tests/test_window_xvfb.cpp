// The real window on an X server of its own: what it shows, how it ends,
// what it costs when idle. Skipped where Xvfb, xdotool or ImageMagick's
// import is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "sdl_window.h"
#include "support_png.h"
#include "support_tempdir.h"
#include "support_xvfb.h"

namespace {

bool toolsMissing() {
    return !haveProgram("Xvfb") || !haveProgram("xdotool") || !haveProgram("import");
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The headless pictures of a key script, as palette indices: each
// "@snapshot NAME.png" in it is one.
std::vector<uint8_t> headlessPicture(const std::string& dir, const std::string& name) {
    std::vector<uint8_t> indices;
    EXPECT_TRUE(readPngIndices(dir + "/" + name, indices)) << name;
    return indices;
}

bool runHeadless(const std::string& keys, const std::string& dir) {
    std::filesystem::create_directory(dir);
    writeFile(dir + "/keys.txt", keys);
    ProcessOptions opts;
    opts.args = {WK_BINARY, "--headless", "--keys", "keys.txt"};
    opts.cwd = dir;
    return runProcess(opts).exitCode == 0;
}

long showsPicture(const Xvfb& xvfb, const std::string& window, const std::vector<uint8_t>& picture,
                  int& width, int& height, int scale = 2) {
    return ::showsPicture(xvfb.display(), window, picture, "shot.png", width, height, scale);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (toolsMissing()) GTEST_SKIP() << "Xvfb, xdotool or import (ImageMagick) missing";
        ASSERT_TRUE(xvfb.start("1280x1024x24")) << "Xvfb would not start";
    }

    Xvfb xvfb;
    ScopedTempDir dir;
};

}  // namespace

TEST(WindowPlacement, IntegerScaleWhereItFillsTheWindowWellElseTheLargestThatFits) {
    struct Case {
        int w, h;
        platform::Placement expected;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},
        {1300, 1000, {10, 20, 1280, 960}},  {1920, 1080, {320, 60, 1280, 960}},
        {1279, 2000, {0, 520, 1279, 959}},  {1000, 700, {33, 0, 933, 700}},
        {2000, 1500, {40, 30, 1920, 1440}}, {320, 480, {0, 120, 320, 240}},
        {640, 240, {160, 0, 320, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const platform::Placement p = platform::placeFrame(c.w, c.h);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_EQ(p.w, c.expected.w);
        EXPECT_EQ(p.h, c.expected.h);
    }
    EXPECT_EQ(platform::initialScale(1280, 1024), 2);
    EXPECT_EQ(platform::initialScale(1920, 1040), 2);
    EXPECT_EQ(platform::initialScale(3840, 2160), 4);
    EXPECT_EQ(platform::initialScale(1024, 768), 1);
    EXPECT_EQ(platform::initialScale(600, 400), 1);
}

TEST(WindowPlacement, WindowPointsMapBackToThePicturePixelShownThere) {
    struct Case {
        const char* what;
        platform::Placement place;
        int wx, wy;
        bool inside;
        int x, y;
    };
    const platform::Placement zwei{10, 20, 1280, 960}, drei{40, 30, 1920, 1440},
        krumm{33, 0, 933, 700};
    const Case cases[] = {
        {"scale 2, first pixel", zwei, 10, 20, true, 0, 0},
        {"scale 2, its second window pixel", zwei, 11, 21, true, 0, 0},
        {"scale 2, next picture pixel", zwei, 12, 22, true, 1, 1},
        {"scale 2, last pixel", zwei, 1289, 979, true, 639, 479},
        {"scale 2, left bar", zwei, 9, 500, false, 0, 0},
        {"scale 2, bottom bar", zwei, 500, 980, false, 0, 0},
        {"scale 3, first pixel", drei, 42, 32, true, 0, 0},
        {"scale 3, next pixel", drei, 43, 33, true, 1, 1},
        {"scale 3, a field of the map", drei, 40 + 225 * 3 + 2, 30 + 240 * 3, true, 225, 240},
        {"scale 3, right bar", drei, 1960, 100, false, 0, 0},
        {"scale 3, top bar", drei, 100, 29, false, 0, 0},
        {"any scale, last pixel", krumm, 965, 699, true, 639, 479},
        {"any scale, left bar", krumm, 32, 300, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int x = 0, y = 0;
        ASSERT_EQ(platform::pictureFromWindow(c.place, c.wx, c.wy, x, y), c.inside);
        if (!c.inside) continue;
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(WindowTest, ShowsWhatTheHeadlessRunShowsAfterTheSameKeys) {
    ASSERT_TRUE(
        runHeadless("@snapshot start.png Right Right Down @snapshot moved.png Esc\n", "headless"));
    const std::vector<uint8_t> start = headlessPicture("headless", "start.png");
    const std::vector<uint8_t> moved = headlessPicture("headless", "moved.png");
    ASSERT_NE(start, moved) << "the keys must change the picture";

    ChildProcess program;
    const std::string window = openProgramWindow(program, xvfb.display(), "window");
    ASSERT_FALSE(window.empty()) << program.err();

    int width = 0, height = 0;
    EXPECT_EQ(showsPicture(xvfb, window, start, width, height), 0)
        << "pixels that differ from the headless start picture at scale 2 (shot.png)";
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 960);

    ASSERT_TRUE(sendKeys(xvfb.display(), window, {"Right", "Right", "Down"}));
    EXPECT_EQ(showsPicture(xvfb, window, moved, width, height), 0)
        << "pixels that differ from the headless picture after the keys";

    // Resized, the picture fills the window at the largest scale that fits,
    // centred on black: here no integer scale fills it well. (Moved to the
    // corner first: a screenshot holds only what lies on the screen.)
    ASSERT_TRUE(
        runOnDisplay(xvfb.display(), {"xdotool", "windowmove", "--sync", window, "0", "0"}));
    ASSERT_TRUE(
        runOnDisplay(xvfb.display(), {"xdotool", "windowsize", "--sync", window, "1270", "1000"}));
    EXPECT_EQ(showsPicture(xvfb, window, moved, width, height, 0), 0) << "after resizing";
    EXPECT_EQ(width, 1270);
    EXPECT_EQ(height, 1000);

    ASSERT_TRUE(sendKeys(xvfb.display(), window, {"Escape"}));
    int code = -1;
    ASSERT_TRUE(program.wait(10000, code)) << "Escape did not end the program";
    EXPECT_EQ(code, 0) << program.out() << program.err();
    EXPECT_EQ(program.out(), "Keyboard-Typ: erweitert!\n");
}

// The window is moved and resized, keys redraw it, then Escape: every round
// ends with 0 and says nothing. SDL's wakeup for the last key may reach the
// server after the window is gone, which once ended a few rounds in a
// hundred with an X error and code 1.
TEST_F(WindowTest, EscapeEndsCleanlyWhateverTheWindowWentThrough) {
    std::string failures;
    for (int round = 0; round < 25; ++round) {
        ChildProcess program;
        const std::string window = openProgramWindow(program, xvfb.display(), "window");
        ASSERT_FALSE(window.empty()) << program.err();
        for (int step = 1; step <= 3; ++step) {
            runOnDisplay(xvfb.display(), {"xdotool", "windowmove", "--sync", window,
                                          std::to_string(10 * step), "0"});
            runOnDisplay(xvfb.display(),
                         {"xdotool", "windowsize", "--sync", window,
                          std::to_string(1000 + 50 * step), std::to_string(900 + 20 * step)});
        }
        ASSERT_TRUE(runOnDisplay(xvfb.display(),
                                 {"xdotool", "windowfocus", "--sync", window, "key", "--delay", "1",
                                  "Right", "Left", "KP_Add", "KP_Subtract", "Right", "Escape"}));
        int code = -1;
        ASSERT_TRUE(program.wait(10000, code)) << "Escape did not end the program";
        if (code != 0 || !program.err().empty())
            failures += "round " + std::to_string(round) + ": code " + std::to_string(code) + "\n" +
                        program.err();
    }
    EXPECT_EQ(failures, "");
}

// The cause of the rounds above, made certain: an event sent over a second
// connection to a window the first one has destroyed is no fatal error,
// while any other X error still ends the process as Xlib's default does.
TEST_F(WindowTest, AnEventForAWindowAlreadyGoneIsNoFatalError) {
    const std::string display = xvfb.display();
    EXPECT_EXIT(
        {
            platform::tolerateLateWakeups();
            if (!eventToAWindowAlreadyGone(display)) std::_Exit(2);
            std::fprintf(stderr, "survived the wakeup\n");
            mapAWindowAlreadyGone(display);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "survived the wakeup(.|\n)*X_MapWindow");
}

TEST_F(WindowTest, ACloseRequestActsLikeEscape) {
    ChildProcess program;
    ASSERT_FALSE(openProgramWindow(program, xvfb.display(), "window").empty());
    // SDL turns SIGTERM into the same quit request as the window's close
    // button; xdotool of this age cannot ask a window to close.
    program.signal(SIGTERM);
    int code = -1;
    ASSERT_TRUE(program.wait(10000, code));
    EXPECT_EQ(code, 0);
}

TEST_F(WindowTest, ALostDisplayEndsTheProgramWithAWord) {
    auto eigenes = std::make_unique<Xvfb>();
    ASSERT_TRUE(eigenes->start("1280x1024x24"));
    ChildProcess program;
    ASSERT_FALSE(openProgramWindow(program, eigenes->display(), "window").empty());
    eigenes.reset();  // the X server goes away under the window
    int code = -1;
    ASSERT_TRUE(program.wait(10000, code)) << "the program went on without its display";
    EXPECT_EQ(code, 1);
    EXPECT_NE(program.err().find("Verbindung zur Anzeige verloren!"), std::string::npos)
        << program.err();
    // Nothing was changed, so nothing is said of the journal.
    EXPECT_EQ(program.err().find("Journal"), std::string::npos) << program.err();
}

TEST_F(WindowTest, ALostDisplayAfterAnEditPointsToTheJournal) {
    auto eigenes = std::make_unique<Xvfb>();
    ASSERT_TRUE(eigenes->start("1280x1024x24"));
    ChildProcess program;
    const std::string window = openProgramWindow(program, eigenes->display(), "window");
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(sendKeys(eigenes->display(), window, {"Right", "t"}));
    for (int attempt = 0; attempt < 100 && readFile("window/WABENK.JRN").empty(); ++attempt)
        sleepMs(50);
    const std::string journal = readFile("window/WABENK.JRN");
    ASSERT_FALSE(journal.empty());
    eigenes.reset();
    int code = -1;
    ASSERT_TRUE(program.wait(10000, code)) << "the program went on without its display";
    EXPECT_EQ(code, 1);
    EXPECT_NE(program.err().find("Verbindung zur Anzeige verloren!\n"
                                 "Ungesicherte Aenderungen stehen im Journal WABENK.JRN\n"),
              std::string::npos)
        << program.err();
    EXPECT_EQ(readFile("window/WABENK.JRN"), journal);
}

// A resource measure, not a timing: the CPU time an idle window takes.
TEST_F(WindowTest, AnIdleWindowUsesLittleCpu) {
    ChildProcess program;
    ASSERT_FALSE(openProgramWindow(program, xvfb.display(), "window").empty());
    sleepMs(500);
    const long before = cpuTicks(program.pid());
    const auto start = std::chrono::steady_clock::now();
    sleepMs(3000);
    const long after = cpuTicks(program.pid());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_GE(before, 0);
    ASSERT_GE(after, before);
    const double percent = 100.0 * double(after - before) / double(sysconf(_SC_CLK_TCK)) / seconds;
    std::printf("idle window: %.2f%% of one core over %.1f s\n", percent, seconds);
    RecordProperty("idle_cpu_percent", std::to_string(percent));
    EXPECT_LT(percent, 2.0);
    program.signal(SIGTERM);
    int code;
    program.wait(10000, code);
}

TEST_F(WindowTest, TypedTextAndTheExitQuestionComeFromTheWindow) {
    ASSERT_TRUE(runHeadless(
        "Right o \"Br\xC3\xBCgge\" Enter @snapshot named.png Esc @snapshot question.png n\n",
        "headless"));
    const std::vector<uint8_t> named = headlessPicture("headless", "named.png");
    const std::vector<uint8_t> question = headlessPicture("headless", "question.png");
    ASSERT_NE(named, question);

    ChildProcess program;
    const std::string window = openProgramWindow(program, xvfb.display(), "window");
    ASSERT_FALSE(window.empty()) << program.err();

    // Capital letters come with Shift, the umlaut through a keysym that the
    // keyboard map lacks: only the text event carries it. It is bound to a
    // spare keycode first: a binding that xdotool makes for one key is gone
    // again before the window has read the key.
    runOnDisplay(xvfb.display(), {"xmodmap", "-e", "keycode 250 = udiaeresis Udiaeresis"});
    ASSERT_TRUE(sendKeys(xvfb.display(), window,
                         {"Right", "o", "B", "r", "udiaeresis", "g", "g", "e", "Return"}));
    int width = 0, height = 0;
    EXPECT_EQ(showsPicture(xvfb, window, named, width, height), 0) << "the name as typed";

    ASSERT_TRUE(sendKeys(xvfb.display(), window, {"Escape"}));
    EXPECT_EQ(showsPicture(xvfb, window, question, width, height), 0) << "the exit question";
    ASSERT_TRUE(sendKeys(xvfb.display(), window, {"x", "n"}));
    int code = -1;
    ASSERT_TRUE(program.wait(10000, code)) << "n did not answer the question";
    EXPECT_EQ(code, 0) << program.err();
    EXPECT_FALSE(std::filesystem::exists("window/10_10.WDW")) << "n saves nothing";
}

// Space re-centres; + and - zoom by the character they type, wherever the
// layout puts them: first the US keys (+ is Shift+=), then keys bound as on a
// German keyboard (+ right of P without Shift, - left of the right Shift).
TEST_F(WindowTest, SpaceAndPlusAndMinusActOnAnyLayout) {
    ASSERT_TRUE(
        runHeadless("Right Right Right Right Space + @snapshot us.png + - @snapshot de.png "
                    "Esc\n",
                    "headless"));
    const std::vector<uint8_t> us = headlessPicture("headless", "us.png");
    const std::vector<uint8_t> de = headlessPicture("headless", "de.png");
    ASSERT_NE(us, de);

    ChildProcess program;
    const std::string window = openProgramWindow(program, xvfb.display(), "window");
    ASSERT_FALSE(window.empty()) << program.err();
    ASSERT_TRUE(
        sendKeys(xvfb.display(), window, {"Right", "Right", "Right", "Right", "space", "plus"}));
    int width = 0, height = 0;
    EXPECT_EQ(showsPicture(xvfb, window, us, width, height), 0) << "Space and + on the US layout";

    // Keycodes 20, 21, 35 and 61 are the keys right of 0, left of Backspace,
    // right of P and left of the right Shift.
    ASSERT_TRUE(runOnDisplay(
        xvfb.display(),
        {"xmodmap", "-e", "keycode 20 = ssharp question", "-e", "keycode 21 = apostrophe grave",
         "-e", "keycode 35 = plus asterisk", "-e", "keycode 61 = minus underscore"}));
    ASSERT_TRUE(sendKeys(xvfb.display(), window, {"plus", "minus"}));
    EXPECT_EQ(showsPicture(xvfb, window, de, width, height), 0) << "+ and - on a German layout";

    ASSERT_TRUE(sendKeys(xvfb.display(), window, {"Escape"}));
    int code = -1;
    ASSERT_TRUE(program.wait(10000, code)) << "Escape did not end the program";
    EXPECT_EQ(code, 0) << program.err();
}

// With the keys bound as on a German keyboard (Z and Y swapped against the US
// positions), Ctrl+Z undoes and Ctrl+Y redoes by the letter on the key.
TEST_F(WindowTest, CtrlZAndCtrlYFollowTheLettersOfAGermanLayout) {
    ChildProcess program;
    const std::string window = openProgramWindow(program, xvfb.display(), "window");
    ASSERT_FALSE(window.empty()) << program.err();
    // Keycodes 29 and 52 are the US Y and Z.
    ASSERT_TRUE(runOnDisplay(xvfb.display(),
                             {"xmodmap", "-e", "keycode 29 = z Z", "-e", "keycode 52 = y Y"}));
    ASSERT_TRUE(sendKeys(xvfb.display(), window,
                         {"Right", "Insert", "Down", "Return", "ctrl+z", "ctrl+y", "ctrl+z"}));
    // The journal tells what each key did: a step, an undo, a redo, an undo.
    std::string kinds;
    for (int attempt = 0; attempt < 100 && kinds.size() < 4; ++attempt) {
        sleepMs(50);
        kinds.clear();
        const std::string journal = readFile("window/WABENK.JRN");
        for (size_t i = 0; i < journal.size(); i = journal.find('\n', i) + 1) {
            kinds += journal[i];
            if (journal.find('\n', i) == std::string::npos) break;
        }
    }
    EXPECT_EQ(kinds, "SURU");
    // Back at the start: Escape asks nothing and writes nothing.
    ASSERT_TRUE(sendKeys(xvfb.display(), window, {"Escape"}));
    int code = -1;
    ASSERT_TRUE(program.wait(10000, code)) << "Escape asked a question";
    EXPECT_EQ(code, 0) << program.err();
    EXPECT_FALSE(std::filesystem::exists("window/10_10.WDW"));
    EXPECT_FALSE(std::filesystem::exists("window/WABENK.JRN"));
}
