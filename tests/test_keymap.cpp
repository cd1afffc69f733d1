// The mapping of physical keys to PC keys, without a window.
#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "keymap.h"

using namespace platform;
namespace sb = platform::shiftbit;

namespace {

// One key press and its expected result. scan and ascii count only when delivers is true; rows
// that deliver nothing put 0, 0 there as filler, which the test skips.
struct MapCase {
    const char* what;
    int scancode;
    uint16_t shift;
    bool delivers;
    uint8_t scan, ascii;
};

// A held left Ctrl sets two bits, the general one and the one for its side.
// ShiftBitsFromSdlModifiers expects the same pair for KMOD_LCTRL, so the table feeds mapSdlKey the
// shift words that shiftFromSdl gives. kAlt is built the same way.
constexpr uint16_t kCtrl = sb::ctrl | sb::leftCtrl;
constexpr uint16_t kAlt = sb::alt | sb::leftAlt;

// clang-format off
const MapCase kMapCases[] = {
    {"grey Up",                 SDL_SCANCODE_UP,        0,             true, 0x48, 0xE0},
    {"grey Home",               SDL_SCANCODE_HOME,      0,             true, 0x47, 0xE0},
    {"grey PgDn with Num Lock", SDL_SCANCODE_PAGEDOWN,  sb::numOn,     true, 0x51, 0xE0},
    {"grey Ins",                SDL_SCANCODE_INSERT,    0,             true, 0x52, 0xE0},
    {"grey Del with Shift",     SDL_SCANCODE_DELETE,    sb::leftShift, true, 0x53, 0xE0},
    {"Ctrl grey Left",          SDL_SCANCODE_LEFT,      kCtrl,         true, 0x73, 0xE0},
    {"Alt grey Right",          SDL_SCANCODE_RIGHT,     kAlt,          true, 0x9D, 0x00},
    {"KP8 without Num Lock",    SDL_SCANCODE_KP_8,      0,             true, 0x48, 0x00},
    {"KP8 with Num Lock",       SDL_SCANCODE_KP_8,      sb::numOn,     true, 0x48, '8'},
    {"KP8 Num Lock and Shift",  SDL_SCANCODE_KP_8,      sb::numOn | sb::rightShift, true, 0x48, 0x00},
    {"KP8 Shift alone",         SDL_SCANCODE_KP_8,      sb::leftShift, true, 0x48, '8'},
    {"KP5 without Num Lock",    SDL_SCANCODE_KP_5,      0,             true, 0x4C, 0x00},
    {"KP1 without Num Lock",    SDL_SCANCODE_KP_1,      0,             true, 0x4F, 0x00},
    {"KP0 without Num Lock",    SDL_SCANCODE_KP_0,      0,             true, 0x52, 0x00},
    {"KP. without Num Lock",    SDL_SCANCODE_KP_PERIOD, 0,             true, 0x53, 0x00},
    {"KP. with Num Lock",       SDL_SCANCODE_KP_PERIOD, sb::numOn,     true, 0x53, '.'},
    {"Ctrl KP7",                SDL_SCANCODE_KP_7,      kCtrl,         true, 0x77, 0x00},
    {"Alt KP7 composes",        SDL_SCANCODE_KP_7,      kAlt,          false, 0, 0},
    {"KP+",                     SDL_SCANCODE_KP_PLUS,   0,             true, 0x4E, '+'},
    {"KP+ with Shift",          SDL_SCANCODE_KP_PLUS,   sb::leftShift, true, 0x4E, '+'},
    {"KP-",                     SDL_SCANCODE_KP_MINUS,  sb::numOn,     true, 0x4A, '-'},
    {"KP*",                     SDL_SCANCODE_KP_MULTIPLY, 0,           true, 0x37, '*'},
    {"KP/",                     SDL_SCANCODE_KP_DIVIDE, 0,             true, 0xE0, '/'},
    {"KPEnter",                 SDL_SCANCODE_KP_ENTER,  0,             true, 0xE0, 0x0D},
    {"KPEnter with Num Lock",   SDL_SCANCODE_KP_ENTER,  sb::numOn,     true, 0xE0, 0x0D},
    {"Enter",                   SDL_SCANCODE_RETURN,    0,             true, 0x1C, 0x0D},
    {"Ctrl Enter",              SDL_SCANCODE_RETURN,    kCtrl,         true, 0x1C, 0x0A},
    {"Esc",                     SDL_SCANCODE_ESCAPE,    0,             true, 0x01, 0x1B},
    {"Backspace",               SDL_SCANCODE_BACKSPACE, 0,             true, 0x0E, 0x08},
    {"Shift Tab",               SDL_SCANCODE_TAB,       sb::leftShift, true, 0x0F, 0x00},
    {"Space",                   SDL_SCANCODE_SPACE,     0,             true, 0x39, ' '},
    {"F1",                      SDL_SCANCODE_F1,        0,             true, 0x3B, 0x00},
    {"Shift F1",                SDL_SCANCODE_F1,        sb::leftShift, true, 0x54, 0x00},
    {"Ctrl F10",                SDL_SCANCODE_F10,       kCtrl,         true, 0x67, 0x00},
    {"F11",                     SDL_SCANCODE_F11,       0,             true, 0x85, 0x00},
    {"F12",                     SDL_SCANCODE_F12,       0,             true, 0x86, 0x00},
    {"Shift F12",               SDL_SCANCODE_F12,       sb::rightShift, true, 0x88, 0x00},
    {"Alt F11",                 SDL_SCANCODE_F11,       kAlt,          true, 0x8B, 0x00},
    {"n",                       SDL_SCANCODE_N,         0,             true, 0x31, 'n'},
    {"Shift n",                 SDL_SCANCODE_N,         sb::leftShift, true, 0x31, 'N'},
    {"n with Caps Lock",        SDL_SCANCODE_N,         sb::capsOn,    true, 0x31, 'N'},
    {"Shift n with Caps Lock",  SDL_SCANCODE_N,         sb::capsOn | sb::leftShift, true, 0x31, 'n'},
    {"Ctrl a",                  SDL_SCANCODE_A,         kCtrl,         true, 0x1E, 0x01},
    {"Ctrl z",                  SDL_SCANCODE_Z,         kCtrl,         true, 0x2C, 0x1A},
    {"Alt x",                   SDL_SCANCODE_X,         kAlt,          true, 0x2D, 0x00},
    {"Alt before Ctrl",         SDL_SCANCODE_DELETE,    kAlt | kCtrl,  true, 0xA3, 0x00},
    {"1 with Caps Lock",        SDL_SCANCODE_1,         sb::capsOn,    true, 0x02, '1'},
    {"Shift 1",                 SDL_SCANCODE_1,         sb::leftShift, true, 0x02, '!'},
    {"Alt 1",                   SDL_SCANCODE_1,         kAlt,          true, 0x78, 0x00},
    {"Ctrl 1 gives nothing",    SDL_SCANCODE_1,         kCtrl,         false, 0, 0},
    {"the 102nd key",           SDL_SCANCODE_NONUSBACKSLASH, 0,        true, 0x56, '\\'},
    {"Shift alone",             SDL_SCANCODE_LSHIFT,    sb::leftShift, false, 0, 0},
    {"Caps Lock key",           SDL_SCANCODE_CAPSLOCK,  0,             false, 0, 0},
    {"Num Lock key",            SDL_SCANCODE_NUMLOCKCLEAR, 0,          false, 0, 0},
};
// clang-format on

}  // namespace

// Runs the table through mapSdlKey. The rows fix how states combine: Shift reverses Num Lock on
// the keypad digits, so KP8 gives '8' with either one and no character with both or neither. Shift
// and Caps Lock cancel out for letters, while Caps Lock leaves the digit 1 alone. With Alt and
// Ctrl both down the Alt code is taken, so Delete gives 0xA3.
TEST(KeyMap, SdlKeysGiveTheEnhancedBiosCodes) {
    for (const MapCase& c : kMapCases) {
        SCOPED_TRACE(c.what);
        Key key;
        // The return value is asserted before the key is looked at, as the key has an expected
        // content only after a true result. A wrong result here ends the whole test, so the rows
        // after it are not run.
        ASSERT_EQ(mapSdlKey(c.scancode, c.shift, key), c.delivers);
        if (!c.delivers) continue;
        EXPECT_EQ(key.scan, c.scan);
        EXPECT_EQ(key.ascii, c.ascii);
        // The shift word comes back exactly as passed in, even for the grey Ins row, where it
        // stays 0. Turning the Insert state over is the job of pressKey, tested further down.
        EXPECT_EQ(key.shift, c.shift);
    }
}

// Builds the shift word from three sources: the SDL modifier mask, the Insert state and the bits
// held so far. The lock modifiers give the "on" bits, and a Ctrl or Alt on either side also gives
// the general bit.
TEST(KeyMap, ShiftBitsFromSdlModifiers) {
    struct Case {
        unsigned mod;
        bool insert;
        // The shift word from before the call. Only part of it survives: in the row with numHeld
        // and leftShift, numHeld is kept because the modifier mask has no say in it, while
        // leftShift is dropped because KMOD_NUM does not report a Shift as down.
        uint16_t held;
        uint16_t expected;
    };
    // clang-format off
    const Case cases[] = {
        {KMOD_NONE,   false, 0, 0},
        {KMOD_RSHIFT, false, 0, sb::rightShift},
        {KMOD_LSHIFT, false, 0, sb::leftShift},
        {KMOD_LCTRL,  false, 0, sb::ctrl | sb::leftCtrl},
        {KMOD_RCTRL,  false, 0, sb::ctrl | sb::rightCtrl},
        {KMOD_LALT,   false, 0, sb::alt | sb::leftAlt},
        {KMOD_RALT,   false, 0, sb::alt | sb::rightAlt},
        {KMOD_SCROLL, false, 0, sb::scrollOn},
        {KMOD_NUM,    false, 0, sb::numOn},
        {KMOD_CAPS,   false, 0, sb::capsOn},
        {KMOD_NONE,   true,  0, sb::insertOn},
        {KMOD_NUM,    false, sb::numHeld | sb::leftShift, sb::numOn | sb::numHeld},
        {KMOD_LSHIFT | KMOD_NUM | KMOD_CAPS, true, 0,
         sb::leftShift | sb::numOn | sb::capsOn | sb::insertOn},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mod);
        EXPECT_EQ(shiftFromSdl(c.mod, c.insert, c.held), c.expected);
    }
}

// pressKey takes the shift word by reference and may change it, so the steps below form one
// sequence, each starting from the state the last one left unless shift is set anew.
TEST(KeyMap, InsTogglesTheInsertBitOnEachPress) {
    const KeyRow* ins = rowForSdlScancode(SDL_SCANCODE_INSERT);
    const KeyRow* kp0 = rowForSdlScancode(SDL_SCANCODE_KP_0);
    // Both rows are dereferenced below, so a missing one has to end the test here.
    ASSERT_NE(ins, nullptr);
    ASSERT_NE(kp0, nullptr);
    uint16_t shift = 0;
    Key key;
    // The bit is turned over before the key is filled in, so the first press already carries
    // insertOn in key.shift.
    ASSERT_TRUE(pressKey(*ins, shift, key));
    EXPECT_EQ(shift, sb::insertOn);
    EXPECT_EQ(key.shift, sb::insertOn) << "the key carries the new state";
    ASSERT_TRUE(pressKey(*kp0, shift, key));  // keypad Ins without Num Lock
    // The grey key set the bit and the keypad key clears it: both work on the same Insert state.
    EXPECT_EQ(shift, 0);
    shift = sb::numOn;  // with Num Lock keypad 0 is the digit
    ASSERT_TRUE(pressKey(*kp0, shift, key));
    EXPECT_EQ(key.ascii, '0');
    // A keypad 0 that types a digit must leave the Insert bit alone, so only numOn is left.
    EXPECT_EQ(shift, sb::numOn);
    shift = kCtrl;  // Ctrl+Ins is another key
    ASSERT_TRUE(pressKey(*ins, shift, key));
    EXPECT_EQ(key.scan, 0x92);
    // Ctrl+Ins delivers its own scan code and does not turn the Insert state over.
    EXPECT_EQ(shift, kCtrl);
}

// Goes the other way, from a character to the key that types it on a US keyboard, together with
// whether Shift is needed. The same key can serve two characters: '1' and '!' both lead to scan
// code 0x02 and differ only in shifted.
TEST(KeyMap, UsLayoutCharactersFindTheirKeys) {
    struct Case {
        unsigned char c;
        uint8_t scan;
        bool shifted;
    };
    const Case cases[] = {{'n', 0x31, false},  {'N', 0x31, true},  {'1', 0x02, false},
                          {'!', 0x02, true},   {'*', 0x09, true},  {'<', 0x33, true},
                          {'\\', 0x2B, false}, {' ', 0x39, false}, {'~', 0x29, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        // Starts as true so that the rows expecting false pass only if rowForChar writes the value
        // itself.
        bool shifted = true;
        const KeyRow* row = rowForChar(c.c, shifted);
        ASSERT_NE(row, nullptr);
        // The high byte of normal holds the scan code, so a value of the form 0x31nn gives 0x31
        // after the shift by eight bits.
        EXPECT_EQ(row->normal >> 8, c.scan);
        EXPECT_EQ(shifted, c.shifted);
    }
    // Left without a value because only the null result is checked from here on and shifted is not
    // read again.
    bool shifted;
    // A character without a row gives null, so callers must test the pointer first. 0xFC lies
    // outside ASCII. The tab character has no row either, although the Tab key itself can be
    // pressed.
    EXPECT_EQ(rowForChar(0xFC, shifted), nullptr);
    EXPECT_EQ(rowForChar('\t', shifted), nullptr);
}

// The ASCII byte 0xE0 is ambiguous: it marks a grey key, but is also 'à' in ISO 8859-1. The scan
// code decides, so 0x48 with 0xE0 has no character and 0x0B with 0xE0 has one. An ASCII byte of 0
// means no character, and a scan code of 0xE0, as on keypad Enter, does not stop 0x0D from
// counting as one.
TEST(KeyMap, OnlyGreyKeysUseE0AsAMarker) {
    EXPECT_FALSE(keyHasChar(Key{0x48, 0xE0, 0}));  // grey Up
    EXPECT_FALSE(keyHasChar(Key{0x3B, 0x00, 0}));  // F1
    EXPECT_TRUE(keyHasChar(Key{0x0B, 0xE0, 0}));   // a layout's 'à'
    EXPECT_TRUE(keyHasChar(Key{0xE0, 0x0D, 0}));   // keypad Enter
}

// layoutScancode swaps the physical position for the US one only if Ctrl is down, Alt is not, and
// the layout's letter is z or y. Shift makes no difference. German Ctrl+Z arrives as position Y
// with keycode z and is taken as position Z; with Alt added it stays Y.
TEST(KeyMap, CtrlZAndCtrlYFollowTheLayoutAndNothingElseDoes) {
    struct Case {
        const char* what;
        int scancode, keycode;
        uint16_t shift;
        // The scancode to go on with. Where it equals scancode, the position is kept, as for the
        // French A, which lies on the US Q and is not moved even with Ctrl.
        int taken;
    };
    // A German layout swaps the letters Z and Y against the US positions.
    // clang-format off
    const Case kCases[] = {
        {"German Ctrl+Z",           SDL_SCANCODE_Y, SDLK_z, kCtrl,                 SDL_SCANCODE_Z},
        {"German Ctrl+Y",           SDL_SCANCODE_Z, SDLK_y, kCtrl,                 SDL_SCANCODE_Y},
        {"German Ctrl+Shift+Z",     SDL_SCANCODE_Y, SDLK_z, kCtrl | sb::leftShift, SDL_SCANCODE_Z},
        {"US Ctrl+Z",               SDL_SCANCODE_Z, SDLK_z, kCtrl,                 SDL_SCANCODE_Z},
        {"German Z without Ctrl",   SDL_SCANCODE_Y, SDLK_z, 0,                     SDL_SCANCODE_Y},
        {"German Z with Shift",     SDL_SCANCODE_Y, SDLK_z, sb::leftShift,         SDL_SCANCODE_Y},
        {"German Alt+Z",            SDL_SCANCODE_Y, SDLK_z, kAlt,                  SDL_SCANCODE_Y},
        {"German Ctrl+Alt+Z",       SDL_SCANCODE_Y, SDLK_z, kCtrl | kAlt,          SDL_SCANCODE_Y},
        {"French Ctrl+A stays put", SDL_SCANCODE_Q, SDLK_a, kCtrl,                 SDL_SCANCODE_Q},
    };
    // clang-format on
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(layoutScancode(c.scancode, c.keycode, c.shift), c.taken);
    }
}
