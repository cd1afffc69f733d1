// The map in main: the start-up picture and dumps of a whole run, and the
// save question at exit.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Farblst.h"
#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "backend.h"
#include "gftab.h"
#include "graph.h"
#include "headless.h"
#include "kartenstart.h"
#include "keyscript.h"
#include "screen.h"
#include "support_png.h"
#include "support_tempdir.h"
#include "support_keys.h"

namespace {

bool gibtEs(const char* name)
{
    struct stat st;
    return stat(name, &st) == 0;
}

// Runs the program headless in the current directory; returns its exit code.
int starte(const std::string& keys)
{
    writeFile("keys.txt", keys);
    const std::string cmd = std::string("'") + WK_BINARY +
                            "' --headless --keys keys.txt --snapshot bild.png"
                            " >stdout.txt 2>stderr.txt";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(KarteLauf, EscapeAloneWritesTheTableTheDumpsAndThePictureOfSevenBigFields)
{
    ScopedTempDir dir;
    ASSERT_EQ(starte("Esc\n"), 0) << readFile("stderr.txt");
    EXPECT_TRUE(gibtEs("GFTAB.DAT"));
    EXPECT_EQ(readFile("GFTAB.DAT"), "");
    std::ostringstream farben;
    {
        FarbListe leer;
        farben << leer;
    }
    // The neighbours in the order TesteNachbarn creates them, aligned corner
    // to corner around the start big field, all flags reset.
    EXPECT_EQ(readFile("TRACE.DAT"),
              "RichteGrossFelderAus, Size: 72\n"
              "Ausgabe Klasse GFeldList: \n"
              "\tEintrag Nr. 0\tArrayPos: 10/10\tPos: 225/240\tF: 0\n"
              "\tEintrag Nr. 1\tArrayPos: 9/10\tPos: 117/176\tF: 0\n"
              "\tEintrag Nr. 2\tArrayPos: 9/11\tPos: 117/304\tF: 0\n"
              "\tEintrag Nr. 3\tArrayPos: 10/11\tPos: 225/367\tF: 0\n"
              "\tEintrag Nr. 4\tArrayPos: 11/10\tPos: 333/304\tF: 0\n"
              "\tEintrag Nr. 5\tArrayPos: 11/9\tPos: 333/176\tF: 0\n"
              "\tEintrag Nr. 6\tArrayPos: 10/9\tPos: 225/113\tF: 0\n" +
                  farben.str());
    std::vector<uint8_t> bild;
    ASSERT_TRUE(readPngIndices("bild.png", bild));
    gfx::resetSurface();
    for (int y = 0; y < gfx::kHeight; ++y)
        for (int x = 0; x < gfx::kWidth; ++x) {
            gfx::_setcolor(bild[y * gfx::kWidth + x]);
            gfx::_setpixel(static_cast<short>(x), static_cast<short>(y));
        }
    EXPECT_TRUE(matchesFixture("kartenstart"));
    // The start big field's outline corner and top edge in light red, a small
    // field's top corner white, a small field's inside black.
    EXPECT_EQ(gfx::screenPixel(189, 176), 12);
    EXPECT_EQ(gfx::screenPixel(153, 240), 12);
    EXPECT_EQ(gfx::screenPixel(198, 171), 15);
    EXPECT_EQ(gfx::screenPixel(216, 190), 0);
}

// The save question, called as main calls it, with one changed big field.
class Frage : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx::resetSurface();
        resetScreenState();
        init_GFTab();
        if (dieListe.Suchen(GFPos{10, 10}) == nullptr)
            dieListe.Eintragen(new GrossFeld(72.0, 225, 240, GFPos{10, 10}));
        dieListe.Suchen(GFPos{10, 10})->GibKleinfeld(3)->setGelaendeart(Wald);
    }
    void TearDown() override
    {
        close_GFTab();
        platform::useHeadless();
        // Leave nothing changed for the next test.
        dieListe.Suchen(GFPos{10, 10})->GibKleinfeld(3)->setGeaendert(0);
    }
    // Answers come from a key script; at its end the backend is closed for good.
    platform::HeadlessBackend* skript(const char* text)
    {
        auto backend = std::make_unique<platform::HeadlessBackend>(parsedKeys(text), "");
        platform::HeadlessBackend* roh = backend.get();
        platform::setBackend(std::move(backend));
        return roh;
    }
    ScopedTempDir dir;
};

struct Antwort {
    const char* tasten;
    bool gespeichert;
};

TEST_F(Frage, OnlyJjYySaveAndOnlyNnEndWithoutSaving)
{
    // Each answer is followed by one more key, so the script has not ended.
    const Antwort faelle[] = {
        {"J Esc", true},   {"j Esc", true},  {"Y Esc", true},   {"y Esc", true},
        {"x 1 N Esc", false}, {"n Esc", false}, {"Space q Enter y Esc", true},
    };
    for (const Antwort& a : faelle) {
        ScopedTempDir fall;
        dieListe.Suchen(GFPos{10, 10})->GibKleinfeld(3)->setGelaendeart(Wald);
        platform::HeadlessBackend* backend = skript(a.tasten);
        EXPECT_EQ(FrageSpeichern(), 0) << a.tasten;
        EXPECT_EQ(gibtEs("10_10.WDW"), a.gespeichert) << a.tasten;
        EXPECT_EQ(dieListe.geaendert(), a.gespeichert ? 0 : 1) << a.tasten;
        EXPECT_EQ(backend->bellsRung(), 1) << a.tasten;
    }
}

TEST_F(Frage, NothingChangedAsksNothing)
{
    dieListe.Suchen(GFPos{10, 10})->GibKleinfeld(3)->setGeaendert(0);
    platform::HeadlessBackend* backend = skript("N");
    EXPECT_EQ(FrageSpeichern(), 0);
    EXPECT_EQ(backend->bellsRung(), 0);
}

TEST_F(Frage, NoAnswerEverComingLeavesTheChangesUnsavedWithCode65)
{
    skript("x");
    testing::internal::CaptureStderr();
    EXPECT_EQ(FrageSpeichern(), 65);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Aenderungen nicht gespeichert!"),
              std::string::npos);
    EXPECT_FALSE(gibtEs("10_10.WDW"));
    EXPECT_EQ(dieListe.geaendert(), 1);
}

// A window whose close button is pressed while the question is shown, then J.
class SchliessenDannJ : public platform::Backend {
public:
    bool openDisplay() override { return true; }
    void closeDisplay() override {}
    bool pollKey(platform::Key&) override { return false; }
    int readChar() override { return ++gelesen == 1 ? -1 : 'j'; }
    bool closed() const override { return false; }
    void bell() override {}
    int gelesen = 0;
};

TEST_F(Frage, AClosedWindowDuringTheQuestionIsNoAnswer)
{
    auto backend = std::make_unique<SchliessenDannJ>();
    SchliessenDannJ* roh = backend.get();
    platform::setBackend(std::move(backend));
    EXPECT_EQ(FrageSpeichern(), 0);
    EXPECT_EQ(roh->gelesen, 2);
    EXPECT_TRUE(gibtEs("10_10.WDW"));
    EXPECT_EQ(dieListe.geaendert(), 0);
}

TEST_F(Frage, AFailedSaveGoesBackToTheMapOrEndsWith65WhenNothingCanFollow)
{
    ASSERT_EQ(mkdir("10_10.WDW", 0755), 0);
    skript("j Esc");
    EXPECT_EQ(FrageSpeichern(), kZurueckZurKarte);
    EXPECT_EQ(dieListe.geaendert(), 1);
    skript("j");
    testing::internal::CaptureStderr();
    EXPECT_EQ(FrageSpeichern(), 65);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Aenderungen nicht gespeichert!"),
              std::string::npos);
    // Room made: the next try saves.
    ASSERT_EQ(rmdir("10_10.WDW"), 0);
    skript("J Esc");
    EXPECT_EQ(FrageSpeichern(), 0);
    EXPECT_TRUE(gibtEs("10_10.WDW"));
}

}  // namespace
