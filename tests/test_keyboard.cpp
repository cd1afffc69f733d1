// Keys, console characters and the line entry, fed from key scripts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "eingabe.h"
#include "graph.h"
#include "headless.h"
#include "keyboard.h"
#include "keyscript.h"
#include "screen.h"
#include "support_keys.h"
#include "support_png.h"
#include "support_tempdir.h"

using namespace platform;

namespace {

KeyScript script(const std::string& text) { return parsedKeys(text); }

// A headless backend of the test's own; back to the plain one afterwards.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::resetSurface();
        resetScreenState();
        resetEingabeState();
        gfx::_wrapon(0);
        use(std::make_unique<HeadlessBackend>());
    }
    void TearDown() override { useHeadless(); }

    // The raw pointer is taken before the move, because setBackend takes over the ownership. From
    // then on headless refers to the backend installed last, so a test that calls use or run again
    // must not keep an older pointer.
    void use(std::unique_ptr<HeadlessBackend> b) {
        headless = b.get();
        setBackend(std::move(b));
    }
    // A script run: the backend counts as closed once the script is used up.
    void run(const std::string& text) { use(std::make_unique<HeadlessBackend>(script(text), "")); }

    // The buffer starts full of 'x' with no terminator, so the returned text is right only if
    // TextEingabe ended it itself. The check compares addresses: TextEingabe must hand back the
    // buffer it was given. laenge may be at most 100, the size of that buffer.
    std::string enter(const char* prompt, int laenge = 100) {
        char buffer[100];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(TextEingabe(prompt, buffer, laenge, 15), buffer);
        return buffer;
    }

    static std::vector<uint8_t> screen() {
        return {gfx::framebuffer(), gfx::framebuffer() + gfx::kWidth * gfx::kHeight};
    }

    // The message area as it must look: the given rows written from row 1,
    // blanks to the window's edge.
    static std::vector<uint8_t> expectedScreen(const std::vector<std::string>& rows) {
        // This draws on the real surface and wipes what was there. A test must therefore copy the
        // picture it wants to check before it calls expectedScreen.
        gfx::resetSurface();
        gfx::_wrapon(0);
        SetzeTextAusschnitt(TextMittelBildschirm);
        gfx::_settextcolor(15);
        for (size_t i = 0; i < rows.size(); ++i) {
            // Text positions count from 1, so rows[0] lands in row 1 of the window.
            gfx::_settextposition(static_cast<short>(i + 1), 1);
            gfx::_outtext(rows[i].c_str());
        }
        return screen();
    }

    HeadlessBackend* headless = nullptr;
};

}  // namespace

TEST_F(KeyboardTest, KbInitChoosesTheEnhancedServices) {
    // Back to the state before kb_init, so that the values checked below can only come from that
    // call.
    resetKeyboardState();
    EXPECT_EQ(kread, 0);
    ::testing::internal::CaptureStdout();
    kb_init();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Keyboard-Typ: erweitert!\n");
    EXPECT_EQ(kread, 16);
    EXPECT_EQ(kready, 17);
    EXPECT_EQ(kshiftstatus, 18);
}

TEST_F(KeyboardTest, KeycodeWithoutKeyReturnsZeroAndClearsAllThree) {
    // Starting values other than 0 show that keycode itself clears the three.
    unsigned shift = 7, scan = 7, ascii = 7;
    EXPECT_EQ(keycode(shift, scan, ascii), 0);
    EXPECT_EQ(shift, 0u);
    EXPECT_EQ(scan, 0u);
    EXPECT_EQ(ascii, 0u);
}

TEST_F(KeyboardTest, KeycodeDeliversScanCharacterAndShiftState) {
    KeyScript items = script("NumLock KP8 Esc");
    ScriptItem zero;  // a key whose whole value is 0
    // A key of value 0 must not look like "no key", which leaves scan and ascii at 0. It is
    // therefore delivered as 0xFF/0xFF with return value 1.
    items.insert(items.begin(), zero);
    headless->feed(items);
    unsigned shift, scan, ascii;
    ASSERT_EQ(keycode(shift, scan, ascii), 1);
    EXPECT_EQ(scan, 0xFFu);
    EXPECT_EQ(ascii, 0xFFu);
    ASSERT_EQ(keycode(shift, scan, ascii), 1);
    EXPECT_EQ(scan, 0x48u);
    EXPECT_EQ(ascii, unsigned('8'));
    EXPECT_EQ(shift, 0x20u) << "Num Lock alone makes the shift state non-zero";
    ASSERT_EQ(keycode(shift, scan, ascii), 1);
    EXPECT_EQ(ascii, 27u);
    EXPECT_EQ(keycode(shift, scan, ascii), 0);
    EXPECT_FALSE(headless->closed()) << "without a script nothing is ever closed";
}

TEST_F(KeyboardTest, AtTheEndOfAScriptTheWindowCountsAsClosed) {
    run("F5 \"j\"");
    unsigned shift, scan, ascii;
    ASSERT_EQ(keycode(shift, scan, ascii), 1);
    EXPECT_EQ(scan, 0x3Fu);
    EXPECT_FALSE(headless->closed());
    EXPECT_EQ(KonsolenZeichen(), 'j');
    EXPECT_TRUE(headless->closed());
    // Several rounds show that the closed state lasts: keycode reports Escape each time, while
    // KonsolenZeichen gives -1 and no character.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(keycode(shift, scan, ascii), 1);
        EXPECT_EQ(scan, 1u);
        EXPECT_EQ(ascii, 27u);
        EXPECT_EQ(KonsolenZeichen(), -1);
    }
}

TEST_F(KeyboardTest, ConsoleCharactersSkipKeysWithoutCharacter) {
    // KP8 has no character here because Num Lock is off, so the first character read is J.
    headless->feed(script("F1 Up KP8 \"J\" KPEnter Esc n"));
    EXPECT_EQ(KonsolenZeichen(), 'J');
    EXPECT_EQ(KonsolenZeichen(), 13);
    EXPECT_EQ(KonsolenZeichen(), 27);
    EXPECT_EQ(KonsolenZeichen(), 'n');
    EXPECT_EQ(KonsolenZeichen(), -1) << "nothing more can come";
    KonsolenGlocke();
    EXPECT_EQ(headless->bellsRung(), 1);
}

TEST_F(KeyboardTest, SnapshotsShowTheScreenWhenInputIsNextRead) {
    ScopedTempDir dir;
    // The snapshot item is carried out only when the key after F5 is asked for. The pixel at
    // 20/20, drawn between the two reads, is thus in mid.png, and the one at 30/30 only in
    // end.png.
    use(std::make_unique<HeadlessBackend>(script("F5 @snapshot mid.png Esc"), "end.png"));
    ASSERT_NE(gfx::_setvideomode(18), 0);
    gfx::_setcolor(12);
    gfx::_setpixel(10, 10);
    unsigned shift, scan, ascii;
    ASSERT_EQ(keycode(shift, scan, ascii), 1);  // F5
    gfx::_setpixel(20, 20);
    ASSERT_EQ(keycode(shift, scan, ascii), 1);  // the snapshot, then Esc
    gfx::_setpixel(30, 30);
    gfx::_setvideomode(-1);
    std::vector<uint8_t> mid, end;
    ASSERT_TRUE(readPngIndices("mid.png", mid));
    ASSERT_TRUE(readPngIndices("end.png", end));
    EXPECT_EQ(mid[10 * gfx::kWidth + 10], 12);
    EXPECT_EQ(mid[20 * gfx::kWidth + 20], 12);
    EXPECT_EQ(mid[30 * gfx::kWidth + 30], 0);
    EXPECT_EQ(end[30 * gfx::kWidth + 30], 12);
}

// The screen as a snapshot in the script caught it while the line was typed.
std::vector<uint8_t> whileTyping() {
    // Needs a ScopedTempDir in the calling test and a script that contains "@snapshot typing.png".
    std::vector<uint8_t> picture;
    EXPECT_TRUE(readPngIndices("typing.png", picture));
    return picture;
}

TEST_F(KeyboardTest, LineEntryEchoesBelowThePromptWhileTyped) {
    ScopedTempDir dir;
    SetzeTextAusschnitt(TextFeldausgabeBildschirm);
    // "Bremm" loses its last letter and gains "en", which gives "Bremen". Left and F1 add nothing
    // to the text.
    headless->feed(script("\"Bremm\" Backspace \"en\" Left F1 @snapshot typing.png KPEnter"));
    EXPECT_EQ(enter("Ortsname:"), "Bremen");
    EXPECT_EQ(derAktuelleTextAusschnitt.LinksOben.row, TextFeldausgabeBildschirm.LinksOben.row);
    EXPECT_EQ(derAktuelleTextAusschnitt.RechtsUnten.col, TextFeldausgabeBildschirm.RechtsUnten.col);
    // Both pictures are fetched before the first expectedScreen call, which would overwrite the
    // surface that screen() copies.
    const std::vector<uint8_t> typing = whileTyping();
    const std::vector<uint8_t> after = screen();
    EXPECT_EQ(typing, expectedScreen({"Ortsname:", "Bremen_"}));
    // Once the entry is over its row is blank again.
    EXPECT_EQ(after, expectedScreen({"Ortsname:"}));
}

TEST_F(KeyboardTest, TheNextPromptIsWrittenOverTheEchoedLine) {
    ScopedTempDir dir;
    // The second prompt goes to row 2, where "A" was echoed, and its own echo to row 3. The row
    // thus carries over from one entry to the next, which is why SetUp resets the entry state.
    headless->feed(script("\"A\" Enter \"B\" @snapshot typing.png Enter"));
    EXPECT_EQ(enter("Ortsname:"), "A");
    EXPECT_EQ(enter("Provinz:"), "B");
    const std::vector<uint8_t> typing = whileTyping();
    const std::vector<uint8_t> after = screen();
    EXPECT_EQ(typing, expectedScreen({"Ortsname:", "Provinz:", "B_"}));
    EXPECT_EQ(after, expectedScreen({"Ortsname:", "Provinz:"}));
}

TEST_F(KeyboardTest, LongEntryShowsItsEndAndStopsAtEightyCharacters) {
    ScopedTempDir dir;
    std::string typed;
    for (int i = 0; i < 85; ++i) typed += static_cast<char>('a' + i % 26);
    headless->feed(script("\"" + typed + "\" @snapshot typing.png Enter"));
    EXPECT_EQ(enter("Reich:"), typed.substr(0, 80));
    EXPECT_EQ(headless->bellsRung(), 5) << "each refused character rings";
    const std::vector<uint8_t> typing = whileTyping();
    // Characters 59 to 79 are the last 21 of the 80 accepted; with the cursor "_" they take up 22
    // columns.
    EXPECT_EQ(typing, expectedScreen({"Reich:", typed.substr(59, 21) + "_"}));
}

TEST_F(KeyboardTest, LineEntryKeepsWithinTheBuffer) {
    headless->feed(script("\"abcdefghijkl\" Enter"));
    // Length 10 includes the terminator, so nine of the twelve letters are kept.
    EXPECT_EQ(enter("Reich:", 10), "abcdefghi");
}

TEST_F(KeyboardTest, LineEntryRefusesWhatIsNoPrintableLatin1Character) {
    // The UTF-8 pair C3 BF is one character, U+00FF, and arrives as the single byte FF. It is
    // accepted; the three bells belong to the inserted 0x85, Tab and Ctrl+b.
    KeyScript items = script("\"a\" Tab Ctrl+b \"\xC3\xBF\" Enter");
    ScriptItem c1;  // a C1 control character, which ISO 8859-1 leaves unprintable
    c1.key.ascii = 0x85;
    items.insert(items.begin() + 1, c1);
    headless->feed(items);
    EXPECT_EQ(enter("Ortsname:"), "a\xFF");
    EXPECT_EQ(headless->bellsRung(), 3);
}

TEST_F(KeyboardTest, EscapeAndClosingCancelTheEntry) {
    headless->feed(script("\"Bre\" Esc \"x\" Enter"));
    EXPECT_EQ(enter("Ortsname:"), "") << "the typed text is dropped";
    EXPECT_EQ(enter("Ortsname:"), "x") << "and does not begin the next entry";
    headless->feed(script("Enter"));
    EXPECT_EQ(enter("Ortsname:"), "") << "an empty line is an empty text";

    // The script ends without Enter, so the entry meets the closed window and drops "Hamb" as
    // Escape would. The following entry ends empty as well instead of waiting for a key.
    run("\"Hamb\"");
    EXPECT_EQ(enter("Ortsname:"), "");
    EXPECT_TRUE(headless->closed());
    EXPECT_EQ(enter("Provinz:"), "");
}
