// The window's title: the program, the world folder, and a star while
// something is unsaved.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "headless.h"
#include "support_editor.h"
#include "titel.h"

namespace {

std::string titel() {
    ZeigeTitel();
    // The cast is unchecked: the installed backend must be a HeadlessBackend or derived from it,
    // so an EditorUmgebung has to exist before this is called.
    return static_cast<platform::HeadlessBackend&>(platform::backend()).title();
}

TEST(Titel, NamesTheWorldFolderAndMarksUnsavedChanges) {
    EXPECT_EQ(FensterTitel("welt", false), "Wabenkarte \xE2\x80\x94 welt");
    EXPECT_EQ(FensterTitel("welt", true), "Wabenkarte \xE2\x80\x94 welt *");

    EditorUmgebung umgebung;
    // The folder's name is known only at run time, so the expected titles are put together from
    // it.
    const std::string ordner = std::filesystem::path(umgebung.path()).filename().string();
    ASSERT_FALSE(ordner.empty());
    EXPECT_EQ(WeltOrdner(), ordner);
    umgebung.tasten("x Right");
    EXPECT_EQ(titel(), "Wabenkarte \xE2\x80\x94 " + ordner);
    // A change in a neighbour counts as well as one in the start big field.
    umgebung.tasten("Right Right Right Right t");
    // If the cursor had not left the start big field, the star would prove nothing about
    // neighbours.
    ASSERT_NE(umgebung.aktuell()->GibGFPos().X, 10);
    EXPECT_EQ(titel(), "Wabenkarte \xE2\x80\x94 " + ordner + " *");
    // ungesichert() must agree with geaendert() in both states, once with the change pending and
    // once after F2 has saved it.
    EXPECT_EQ(dieListe.ungesichert(), dieListe.geaendert() != 0);
    umgebung.tasten("F2");
    EXPECT_EQ(titel(), "Wabenkarte \xE2\x80\x94 " + ordner);
    EXPECT_EQ(dieListe.ungesichert(), dieListe.geaendert() != 0);
}

TEST(Titel, TheKeptAnswerFollowsEditsUndoRedoSavesAndNewBigFields) {
    EditorUmgebung umgebung;
    // After each script: whether something is unsaved.
    const std::vector<std::pair<std::string, bool>> kSchritte = {
        {"x Right", false},       {"t", true},       {"Left Right", true},
        {"Ctrl+z", false},        {"Ctrl+y", true},  {"F2", false},
        {"Ctrl+z", true},         {"F2", false},     {"Up Up Up Up Up Up", false},
        {"Ins Down Enter", true}, {"Ctrl+z", false},
    };
    // The steps build on each other in one session, so their order matters. Undoing after a save
    // counts as unsaved again, because the map then differs from the file just written; the next
    // F2 clears it.
    for (const auto& [script, erwartet] : kSchritte) {
        umgebung.tasten(script);
        EXPECT_EQ(dieListe.ungesichert(), erwartet) << script;
        EXPECT_EQ(dieListe.ungesichert(), dieListe.geaendert() != 0) << script;
    }
    // A flag set and cleared with nothing else in between.
    KleinFeld* k = dieListe.Suchen(10, 9)->GibKleinfeld(5);
    // Asking here also settles the answer at false, so the next check fails if setGeaendert(1)
    // does not reach an answer already kept.
    ASSERT_FALSE(dieListe.ungesichert());
    k->setGeaendert(1);
    EXPECT_TRUE(dieListe.ungesichert());
    k->setGeaendert(0);
    EXPECT_FALSE(dieListe.ungesichert());
}

}  // namespace

namespace {

// Counts the requests instead of switching anything, so the test needs no real window.
class VollbildZaehler : public platform::HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;
    void toggleFullscreen() override { ++umgeschaltet; }
    int umgeschaltet = 0;
};

TEST(Titel, F11AsksTheWindowForFullScreenAndLeavesTheMapAlone) {
    EditorUmgebung umgebung;
    umgebung.tasten("x");
    auto zaehler = std::make_unique<VollbildZaehler>(platform::KeyScript{}, "");
    // setBackend takes over ownership, so this plain pointer is the way left to read the counter.
    // It is valid only while that backend stays installed.
    VollbildZaehler* z = zaehler.get();
    platform::setBackend(std::move(zaehler));
    const short markiert = umgebung.aktuell()->GibistMarkiert();
    umgebung.tasten("F11 F11 F11");
    // One request for each key press: a request lost or made twice would change the count.
    EXPECT_EQ(z->umgeschaltet, 3);
    EXPECT_EQ(umgebung.aktuell()->GibistMarkiert(), markiert);
    EXPECT_EQ(meldungsZeilen(), std::vector<std::string>(5, ""));
}

}  // namespace
