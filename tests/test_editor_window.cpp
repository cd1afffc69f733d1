// An editing session in a real window: keys typed with xdotool into the
// program under Xvfb, the files it writes, and its picture against the
// headless run of the same keys. Skipped where Xvfb, xdotool or ImageMagick's
// import is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support_png.h"
#include "support_tempdir.h"
#include "support_xvfb.h"

namespace {

// Xvfb is the display, xdotool types and points, import takes the picture of the window.
bool toolsMissing() {
    return !haveProgram("Xvfb") || !haveProgram("xdotool") || !haveProgram("import");
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Splits at line feeds. A final line feed adds no empty line, so a text with and without one gives
// the same result, and empty text gives no lines. A last line that is still incomplete counts as
// well.
std::vector<std::string> zeilen(const std::string& text) {
    std::vector<std::string> ergebnis;
    size_t anfang = 0;
    while (anfang < text.size()) {
        const size_t ende = text.find('\n', anfang);
        if (ende == std::string::npos) {
            ergebnis.push_back(text.substr(anfang));
            break;
        }
        ergebnis.push_back(text.substr(anfang, ende - anfang));
        anfang = ende + 1;
    }
    return ergebnis;
}

// Move right (small field 7 of 10/10), terrain Wasser, the realm Nordreich,
// a river on side 1, then Escape and the answer j.
const char* const kSitzungBisBild =
    "Right Ins Down Enter r \"Nordreich\" Enter f Right Enter\n"
    "@snapshot bild.png\n";
// Kept apart because the window's picture has to be compared before these keys end the session.
const char* const kSitzungEnde = "Esc j\n";
// The same session as the script, in xdotool's key names: Ins is Insert, Enter is Return, and the
// quoted realm is typed letter by letter. A change to one needs the same change to the other.
const std::vector<std::string> kTastenBisBild = {
    "Right", "Insert", "Down", "Return", "r", "shift+n", "o", "r",     "d",
    "r",     "e",      "i",    "c",      "h", "Return",  "f", "Right", "Return"};
const std::vector<std::string> kTastenEnde = {"Escape", "j"};

// What 10_10.WDW holds after the session: 48 fresh lines but the edited one.
std::vector<std::string> erwarteteDatei() {
    std::vector<std::string> erwartet;
    for (int k = 1; k <= 48; ++k)
        erwartet.push_back(std::to_string(k) +
                           ";nicht definiert!;unbebaut;unbekannt;unbekannt;unbekannt;000000;000000;"
                           "000000;0;0;0;");
    // Index 6 is small field 7. Side 1 is the lowest bit of the river, hence the last digit of
    // 000001.
    erwartet[6] = "7;Wasser;unbebaut;unbekannt;unbekannt;Nordreich;000001;000000;000000;0;0;0;";
    return erwartet;
}

void pruefeDateien(const std::string& dir) {
    EXPECT_EQ(zeilen(readFile(dir + "/10_10.WDW")), erwarteteDatei());
    // Only the changed big field is written.
    int wdw = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        wdw += e.path().extension() == ".WDW";
    EXPECT_EQ(wdw, 1);
}

TEST(EditorFenster, ATypedSessionWritesItsFilesAndShowsTheHeadlessPicture) {
    if (toolsMissing()) GTEST_SKIP() << "Xvfb, xdotool or import (ImageMagick) missing";
    ScopedTempDir dir;

    // The same keys headless: its picture and its files.
    std::filesystem::create_directory("headless");
    // The headless run comes first and has its own folder, so neither run can overwrite the files
    // of the other.
    writeFile("headless/keys.txt", std::string(kSitzungBisBild) + kSitzungEnde);
    ProcessOptions headless;
    headless.args = {WK_BINARY, "--headless", "--keys", "keys.txt"};
    headless.cwd = "headless";
    const ProcessResult lauf = runProcess(headless);
    ASSERT_EQ(lauf.exitCode, 0) << lauf.err;
    pruefeDateien("headless");
    std::vector<uint8_t> erwartet;
    ASSERT_TRUE(readPngIndices("headless/bild.png", erwartet));

    // Declared before the program, so the program is cleaned up while its display still exists.
    Xvfb xvfb;
    ASSERT_TRUE(xvfb.start("1280x1024x24")) << "Xvfb would not start";
    ChildProcess programm;
    // The program works in the folder fenster, where its files are checked at the end.
    const std::string fenster = openProgramWindow(programm, xvfb.display(), "fenster");
    ASSERT_FALSE(fenster.empty()) << programm.err();
    ASSERT_TRUE(sendKeys(xvfb.display(), fenster, kTastenBisBild));

    // The last keys may still be on their way: look until the picture settles.
    int breite = 0, hoehe = 0;
    const long falsch =
        showsPicture(xvfb.display(), fenster, erwartet, "fenster.png", breite, hoehe);
    EXPECT_EQ(falsch, 0)
        << "pixels that differ from the headless picture at scale 2 (fenster.png in " << dir.path()
        << ")";

    ASSERT_TRUE(sendKeys(xvfb.display(), fenster, kTastenEnde));
    int code = -1;
    ASSERT_TRUE(programm.wait(10000, code)) << "the session did not end";
    EXPECT_EQ(code, 0) << programm.err();
    pruefeDateien("fenster");
}

TEST(EditorFenster, AKilledSessionIsTakenUpAgainAtTheNextStart) {
    if (toolsMissing()) GTEST_SKIP() << "Xvfb, xdotool or import (ImageMagick) missing";
    ScopedTempDir dir;
    Xvfb xvfb;
    ASSERT_TRUE(xvfb.start("1280x1024x24")) << "Xvfb would not start";
    ProcessOptions opts;
    opts.args = {WK_BINARY};
    opts.setEnv = {{"DISPLAY", xvfb.display()}};
    // With these set, SDL could choose another display than the one of Xvfb.
    opts.unsetEnv = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

    // Terrain Wasser on small field 7, a tunnel end and its undo.
    ChildProcess erster;
    ASSERT_TRUE(erster.start(opts));
    std::string fenster = findWindow(xvfb.display(), "Wabenkarte");
    ASSERT_FALSE(fenster.empty()) << erster.err();
    // Three changes, three records: the undo is recorded as well and does not remove the record of
    // the tunnel.
    ASSERT_TRUE(
        sendKeys(xvfb.display(), fenster, {"Right", "Insert", "Down", "Return", "t", "ctrl+z"}));
    // Each record is in the file before its key is done.
    for (int versuch = 0; versuch < 100 && zeilen(readFile("WABENK.JRN")).size() < 3; ++versuch)
        sleepMs(50);
    // The loop gives up after 100 times 50 ms, so the count is checked once more.
    ASSERT_EQ(zeilen(readFile("WABENK.JRN")).size(), 3u);
    // SIGKILL cannot be caught, so the program gets no chance to save or clean up, and only the
    // journal holds the changes.
    erster.signal(SIGKILL);
    int code = 0;
    ASSERT_TRUE(erster.wait(10000, code));
    EXPECT_FALSE(std::filesystem::exists("10_10.WDW"));

    ChildProcess zweiter;
    ASSERT_TRUE(zweiter.start(opts));
    fenster = findWindow(xvfb.display(), "Wabenkarte");
    ASSERT_FALSE(fenster.empty()) << zweiter.err();
    // The first j takes up the interrupted session; Escape and the second j end it as usual.
    ASSERT_TRUE(sendKeys(xvfb.display(), fenster, {"j", "Escape", "j"}));
    ASSERT_TRUE(zweiter.wait(10000, code)) << "the session did not end";
    EXPECT_EQ(code, 0) << zweiter.err();
    std::vector<std::string> erwartet = erwarteteDatei();
    // The terrain survives; the tunnel was undone, and realm and river were not touched in this
    // session.
    erwartet[6] = "7;Wasser;unbebaut;unbekannt;unbekannt;unbekannt;000000;000000;000000;0;0;0;";
    EXPECT_EQ(zeilen(readFile("10_10.WDW")), erwartet);
    // A normal end leaves no journal, so the next start has nothing to take up.
    EXPECT_FALSE(std::filesystem::exists("WABENK.JRN"));
    EXPECT_FALSE(std::filesystem::exists("WABENK.JRN.1"));
}

// The big-field files of a folder, by name.
std::map<std::string, std::string> wdwDateien(const std::string& dir) {
    std::map<std::string, std::string> dateien;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".WDW")
            dateien[e.path().filename().string()] = readFile(e.path().string());
    return dateien;
}

std::string fensterName(const std::string& display, const std::string& fenster) {
    std::string name;
    // xdotool ends the name with a line feed, which would spoil the comparison.
    runOnDisplay(display, {"xdotool", "getwindowname", fenster}, &name);
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

// Pointer positions in the window for a picture pixel at scale 2.
std::string wx(int x) { return std::to_string(2 * x + 1); }

TEST(EditorFenster, MouseActionsFromTheWindowActAsTheirKeyScriptTokens) {
    if (toolsMissing()) GTEST_SKIP() << "Xvfb, xdotool or import (ImageMagick) missing";
    ScopedTempDir dir;

    // Mark and paint a field by click, another by double click, zoom with
    // the wheel and drag the map.
    const char* const kSkript =
        "x Click:300,250 Ins Down Enter DoubleClick:150,200 Down Down Enter "
        "WheelUp:225,240 Drag:300,300:330,280 @snapshot bild.png Esc j\n";
    std::filesystem::create_directory("headless");
    writeFile("headless/keys.txt", kSkript);
    ProcessOptions headless;
    headless.args = {WK_BINARY, "--headless", "--keys", "keys.txt"};
    headless.cwd = "headless";
    const ProcessResult lauf = runProcess(headless);
    ASSERT_EQ(lauf.exitCode, 0) << lauf.err;
    const auto erwarteteDateien = wdwDateien("headless");
    ASSERT_EQ(erwarteteDateien.size(), 2u) << "the two fields lie in different big fields";
    std::vector<uint8_t> erwartet;
    ASSERT_TRUE(readPngIndices("headless/bild.png", erwartet));

    Xvfb xvfb;
    ASSERT_TRUE(xvfb.start("1280x1024x24")) << "Xvfb would not start";
    ChildProcess programm;
    const std::string fenster = openProgramWindow(programm, xvfb.display(), "fenster");
    ASSERT_FALSE(fenster.empty()) << programm.err();
    const std::string d = xvfb.display();
    // The script begins with x too, so both runs get the same input. The title is then polled for
    // up to 5 seconds, because the window may not have caught up yet.
    ASSERT_TRUE(sendKeys(d, fenster, {"x"}));
    for (int i = 0; i < 50 && fensterName(d, fenster) != "Wabenkarte \xE2\x80\x94 fenster"; ++i)
        sleepMs(100);
    EXPECT_EQ(fensterName(d, fenster), "Wabenkarte \xE2\x80\x94 fenster");

    // Runs one xdotool command; after the insertion args[1] is its subcommand, which names it in a
    // failure.
    auto maus = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"xdotool"});
        EXPECT_TRUE(runOnDisplay(d, args)) << args[1];
    };
    // Picture pixel 300/250 is 601/501 in the window, the second pixel of its 2 x 2 block in both
    // directions.
    maus({"mousemove", "--window", fenster, wx(300), wx(250), "click", "1"});
    ASSERT_TRUE(sendKeys(d, fenster, {"Insert", "Down", "Return"}));
    // The 80 ms between the clicks keep them close enough to count as one double click.
    maus({"mousemove", "--window", fenster, wx(150), wx(200), "click", "--repeat", "2", "--delay",
          "80", "1"});
    ASSERT_TRUE(sendKeys(d, fenster, {"Down", "Down", "Return"}));
    // X11 reports a turn of the wheel upwards as button 4.
    maus({"mousemove", "--window", fenster, wx(225), wx(240), "click", "4"});
    // The script drags straight from 300/300 to 330/280. The window run makes a detour over
    // 200/400, so the pictures agree only if the result depends on start and end alone, here
    // +30/-20.
    maus({"mousemove", "--window", fenster, wx(300), wx(300), "mousedown", "3"});
    maus({"mousemove", "--window", fenster, wx(200), wx(400)});
    maus({"mousemove", "--window", fenster, wx(330), wx(280), "mouseup", "3"});

    int breite = 0, hoehe = 0;
    const long falsch = showsPicture(d, fenster, erwartet, "fenster.png", breite, hoehe);
    EXPECT_EQ(falsch, 0) << "pixels that differ from the headless picture (fenster.png in "
                         << dir.path() << ")";
    // The star after the folder name shows that there are changes not saved yet.
    EXPECT_EQ(fensterName(d, fenster), "Wabenkarte \xE2\x80\x94 fenster *");

    ASSERT_TRUE(sendKeys(d, fenster, {"Escape", "j"}));
    int code = -1;
    ASSERT_TRUE(programm.wait(10000, code)) << "the session did not end";
    EXPECT_EQ(code, 0) << programm.err();
    // Compares names and bytes at once, so an extra or missing file fails too.
    EXPECT_EQ(wdwDateien("fenster"), erwarteteDateien);
}

}  // namespace
