/*
 * Checks the conversion from double to 16 bits and the program's fatal exit. The conversion runs
 * in the test process with standard error captured, because values above the range are reported
 * there. The fatal exit ends its process, so it runs in a child whose standard output goes to a
 * file, which the parent reads afterwards. The temporary folder has to exist before the child
 * starts, since both sides use the same relative file names.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "basis.h"
#include "console.h"
#include "graph.h"
#include "support_tempdir.h"
#include "trace.h"

namespace {

TEST(ToShort, RoundsUpOnlyAboveFiveNinths) {
    struct Case {
        double in;
        int16_t out;
    } cases[] = {
        {2.5, 2},
        {2.55, 2},
        {2.56, 3},
        {3.0, 3},
        {0.0, 0},
        {-2.9, -2},
        {-0.6, 0},
        {0.5555555555555556, 0},
        {0.5555555555555557, 1},
        {62.353829072479584, 62},
        {32767.0, 32767},
        {32767.9, 32767},
        {-32768.0, -32768},
        {-40000.0, -32768},
        {1e300, 32767},
    };
    ::testing::internal::CaptureStderr();  // the out-of-range rows report; checked below
    for (const Case& c : cases) EXPECT_EQ(toShort(c.in), c.out) << c.in;
    ::testing::internal::GetCapturedStderr();
}

TEST(ToShort, ReportsIntegerPartsAbove32767OnStandardError) {
    // The report has six significant digits, which turns 32768.25 into 32768.2. Values below the
    // range are clamped without a report.
    struct Case {
        double in;
        const char* report;
    } cases[] = {
        {40000.0, "Fehler Modul toShort 40000\n"},
        {32768.25, "Fehler Modul toShort 32768.2\n"},
        {32767.9, ""},
        {-40000.0, ""},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        toShort(c.in);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.report) << c.in;
    }
}

// Runs Abbrechen in a child process; returns what it printed on standard output.
std::string abortOutput(bool utf8, const char* message, void (*before)() = nullptr) {
    // If the redirection fails, abort ends the child by a signal, which is not the expected exit
    // code 3. The empty pattern accepts any standard error output.
    EXPECT_EXIT(
        {
            if (!std::freopen("stdout.txt", "w", stdout)) std::abort();
            platform::setConsoleUtf8(utf8);
            if (before) before();
            Abbrechen(321, "GFTAB", "seek_GFTab", message);
        },
        ::testing::ExitedWithCode(3), "");
    return readFile("stdout.txt");
}

const char* const kPrefix = "Line: 321  Class: \"GFTAB\" Methode \"seek_GFTab\" Message: ";

TEST(Abbrechen, LeavesGraphicsPrintsBothLinesAndEndsWithExitCode3) {
    ScopedTempDir dir;
    const std::string out =
        abortOutput(false,
                    "Fehler beim Lesen der Gro\xDF"
                    "feldzuordnungsdatei!",
                    [] {
                        // The stream is never closed here, so the text found in TRACE.DAT must
                        // have been flushed before the exit.
                        trace = new std::ofstream("TRACE.DAT");
                        if (gfx::_setvideomode(gfx::kModeVga16) == 0 || !gfx::inGraphicsMode())
                            std::abort();
                        // Runs at exit: records whether the graphics mode was left before.
                        std::atexit([] {
                            if (FILE* f = std::fopen("mode.txt", "w")) {
                                std::fputs(gfx::inGraphicsMode() ? "graphics" : "text", f);
                                std::fclose(f);
                            }
                        });
                    });
    EXPECT_EQ(out, std::string(kPrefix) +
                       "Fehler beim Lesen der Gro\xDF"
                       "feldzuordnungsdatei!\n"
                       "Breche Programm ab!");
    EXPECT_EQ(readFile("mode.txt"), "text");
    EXPECT_EQ(readFile("TRACE.DAT"),
              "Fehler beim Lesen der Gro\xDF"
              "feldzuordnungsdatei!");
}

TEST(Abbrechen, WritesUtf8ToAUtf8Terminal) {
    ScopedTempDir dir;
    EXPECT_EQ(abortOutput(true,
                          "Gro\xDF"
                          "feld"),
              std::string(kPrefix) +
                  "Gro\xC3\x9F"
                  "feld\nBreche Programm ab!");
}

TEST(Abbrechen, CutsAnOverlongTextAt199Characters) {
    ScopedTempDir dir;
    const std::string prefix = kPrefix;
    // The limit covers the prefix too: it has 56 characters, which leaves 143 of the 300 x. The
    // closing line is not counted.
    EXPECT_EQ(abortOutput(false, std::string(300, 'x').c_str()),
              prefix + std::string(199 - prefix.size(), 'x') + "\nBreche Programm ab!");
}

}  // namespace
