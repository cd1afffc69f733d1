/*
 * Turns physical keys, key names and characters into the scan code and character words of a PC
 * keyboard. One constant table holds a row per key with its words for no modifier, Shift, Ctrl and
 * Alt; the rowFor functions find a row, and resolveKey picks the word that fits the shift state.
 * pressKey adds the Insert toggle to that, while mapSdlKey joins the scancode lookup and
 * resolveKey. The shift state is passed in by the caller and not kept here.
 */
#include "keymap.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <iterator>

namespace platform {
namespace {

// The scan code goes in the high byte: scan 0x1E with 'a' (0x61) gives 0x1E61.
constexpr uint16_t word(uint8_t scan, uint8_t ch) { return static_cast<uint16_t>(scan << 8 | ch); }

// name must be one lower-case ASCII letter, because the other characters are computed from it. For
// "a" (0x61), Shift gives 'A' (0x41), Ctrl gives 0x01, and Alt keeps the scan code with character
// 0.
constexpr KeyRow letter(const char* name, int sdl, uint8_t scan) {
    const uint8_t c = static_cast<uint8_t>(name[0]);
    return {name,
            sdl,
            word(scan, c),
            word(scan, c - 0x20),
            word(scan, c - 0x60),
            word(scan, 0),
            KeyGroup::letter};
}

// ctrl and alt are whole words, as they follow no rule that could be computed from the character;
// a 0 there means no key. The first character of name is the unshifted one.
constexpr KeyRow plain(const char* name, int sdl, uint8_t scan, uint8_t shiftedChar, uint16_t ctrl,
                       uint16_t alt) {
    return {name,
            sdl,
            word(scan, static_cast<uint8_t>(name[0])),
            word(scan, shiftedChar),
            ctrl,
            alt,
            KeyGroup::plain};
}

// Each modifier has a scan code of its own and the character stays 0, so F1 is 0x3B00 and Shift+F1
// is 0x5400.
constexpr KeyRow fkey(const char* name, int sdl, uint8_t scan, uint8_t shifted, uint8_t ctrl,
                      uint8_t alt) {
    return {name,          sdl,          word(scan, 0),  word(shifted, 0),
            word(ctrl, 0), word(alt, 0), KeyGroup::plain};
}

// Without Num Lock the cursor function (character 0), with it the digit.
constexpr KeyRow keypad(const char* name, int sdl, uint8_t scan, uint8_t digit, uint8_t ctrl) {
    return {name, sdl, word(scan, 0), word(scan, digit), word(ctrl, 0), 0, KeyGroup::keypad};
}

// Shift changes nothing in the word, and Alt has character 0 instead of the 0xE0 marker: Up is
// 0x48E0, Alt+Up is 0x9800.
constexpr KeyRow grey(const char* name, int sdl, uint8_t scan, uint8_t ctrl, uint8_t alt) {
    return {name,         sdl,           word(scan, 0xE0), word(scan, 0xE0), word(ctrl, 0xE0),
            word(alt, 0), KeyGroup::grey};
}

// The enhanced keyboard services (INT 16h, functions 10h-12h) with the US
// layout: the scan code/character words of the IBM PC/AT technical
// reference tables. Alt with a keypad digit composes a character code in
// the BIOS; we deliver nothing for it.
// clang-format off
constexpr KeyRow kRows[] = {
    {"Esc", SDL_SCANCODE_ESCAPE, 0x011B, 0x011B, 0x011B, 0x0100, KeyGroup::plain},
    plain("1", SDL_SCANCODE_1, 0x02, '!', 0, 0x7800),
    plain("2", SDL_SCANCODE_2, 0x03, '@', 0x0300, 0x7900),
    plain("3", SDL_SCANCODE_3, 0x04, '#', 0, 0x7A00),
    plain("4", SDL_SCANCODE_4, 0x05, '$', 0, 0x7B00),
    plain("5", SDL_SCANCODE_5, 0x06, '%', 0, 0x7C00),
    plain("6", SDL_SCANCODE_6, 0x07, '^', 0x071E, 0x7D00),
    plain("7", SDL_SCANCODE_7, 0x08, '&', 0, 0x7E00),
    plain("8", SDL_SCANCODE_8, 0x09, '*', 0, 0x7F00),
    plain("9", SDL_SCANCODE_9, 0x0A, '(', 0, 0x8000),
    plain("0", SDL_SCANCODE_0, 0x0B, ')', 0, 0x8100),
    plain("-", SDL_SCANCODE_MINUS, 0x0C, '_', 0x0C1F, 0x8200),
    plain("=", SDL_SCANCODE_EQUALS, 0x0D, '+', 0, 0x8300),
    {"Backspace", SDL_SCANCODE_BACKSPACE, 0x0E08, 0x0E08, 0x0E7F, 0x0E00, KeyGroup::plain},
    {"Tab", SDL_SCANCODE_TAB, 0x0F09, 0x0F00, 0x9400, 0xA500, KeyGroup::plain},
    letter("q", SDL_SCANCODE_Q, 0x10),
    letter("w", SDL_SCANCODE_W, 0x11),
    letter("e", SDL_SCANCODE_E, 0x12),
    letter("r", SDL_SCANCODE_R, 0x13),
    letter("t", SDL_SCANCODE_T, 0x14),
    letter("y", SDL_SCANCODE_Y, 0x15),
    letter("u", SDL_SCANCODE_U, 0x16),
    letter("i", SDL_SCANCODE_I, 0x17),
    letter("o", SDL_SCANCODE_O, 0x18),
    letter("p", SDL_SCANCODE_P, 0x19),
    plain("[", SDL_SCANCODE_LEFTBRACKET, 0x1A, '{', 0x1A1B, 0x1A00),
    plain("]", SDL_SCANCODE_RIGHTBRACKET, 0x1B, '}', 0x1B1D, 0x1B00),
    {"Enter", SDL_SCANCODE_RETURN, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00, KeyGroup::plain},
    letter("a", SDL_SCANCODE_A, 0x1E),
    letter("s", SDL_SCANCODE_S, 0x1F),
    letter("d", SDL_SCANCODE_D, 0x20),
    letter("f", SDL_SCANCODE_F, 0x21),
    letter("g", SDL_SCANCODE_G, 0x22),
    letter("h", SDL_SCANCODE_H, 0x23),
    letter("j", SDL_SCANCODE_J, 0x24),
    letter("k", SDL_SCANCODE_K, 0x25),
    letter("l", SDL_SCANCODE_L, 0x26),
    plain(";", SDL_SCANCODE_SEMICOLON, 0x27, ':', 0, 0x2700),
    plain("'", SDL_SCANCODE_APOSTROPHE, 0x28, '"', 0, 0x2800),
    plain("`", SDL_SCANCODE_GRAVE, 0x29, '~', 0, 0x2900),
    plain("\\", SDL_SCANCODE_BACKSLASH, 0x2B, '|', 0x2B1C, 0x2B00),
    letter("z", SDL_SCANCODE_Z, 0x2C),
    letter("x", SDL_SCANCODE_X, 0x2D),
    letter("c", SDL_SCANCODE_C, 0x2E),
    letter("v", SDL_SCANCODE_V, 0x2F),
    letter("b", SDL_SCANCODE_B, 0x30),
    letter("n", SDL_SCANCODE_N, 0x31),
    letter("m", SDL_SCANCODE_M, 0x32),
    plain(",", SDL_SCANCODE_COMMA, 0x33, '<', 0, 0x3300),
    plain(".", SDL_SCANCODE_PERIOD, 0x34, '>', 0, 0x3400),
    plain("/", SDL_SCANCODE_SLASH, 0x35, '?', 0, 0x3500),
    {"KP*", SDL_SCANCODE_KP_MULTIPLY, 0x372A, 0x372A, 0x9600, 0x3700, KeyGroup::plain},
    {"Space", SDL_SCANCODE_SPACE, 0x3920, 0x3920, 0x3920, 0x3920, KeyGroup::plain},
    fkey("F1", SDL_SCANCODE_F1, 0x3B, 0x54, 0x5E, 0x68),
    fkey("F2", SDL_SCANCODE_F2, 0x3C, 0x55, 0x5F, 0x69),
    fkey("F3", SDL_SCANCODE_F3, 0x3D, 0x56, 0x60, 0x6A),
    fkey("F4", SDL_SCANCODE_F4, 0x3E, 0x57, 0x61, 0x6B),
    fkey("F5", SDL_SCANCODE_F5, 0x3F, 0x58, 0x62, 0x6C),
    fkey("F6", SDL_SCANCODE_F6, 0x40, 0x59, 0x63, 0x6D),
    fkey("F7", SDL_SCANCODE_F7, 0x41, 0x5A, 0x64, 0x6E),
    fkey("F8", SDL_SCANCODE_F8, 0x42, 0x5B, 0x65, 0x6F),
    fkey("F9", SDL_SCANCODE_F9, 0x43, 0x5C, 0x66, 0x70),
    fkey("F10", SDL_SCANCODE_F10, 0x44, 0x5D, 0x67, 0x71),
    fkey("F11", SDL_SCANCODE_F11, 0x85, 0x87, 0x89, 0x8B),
    fkey("F12", SDL_SCANCODE_F12, 0x86, 0x88, 0x8A, 0x8C),
    keypad("KP7", SDL_SCANCODE_KP_7, 0x47, '7', 0x77),
    keypad("KP8", SDL_SCANCODE_KP_8, 0x48, '8', 0x8D),
    keypad("KP9", SDL_SCANCODE_KP_9, 0x49, '9', 0x84),
    {"KP-", SDL_SCANCODE_KP_MINUS, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00, KeyGroup::plain},
    keypad("KP4", SDL_SCANCODE_KP_4, 0x4B, '4', 0x73),
    keypad("KP5", SDL_SCANCODE_KP_5, 0x4C, '5', 0x8F),
    keypad("KP6", SDL_SCANCODE_KP_6, 0x4D, '6', 0x74),
    {"KP+", SDL_SCANCODE_KP_PLUS, 0x4E2B, 0x4E2B, 0x9000, 0x4E00, KeyGroup::plain},
    keypad("KP1", SDL_SCANCODE_KP_1, 0x4F, '1', 0x75),
    keypad("KP2", SDL_SCANCODE_KP_2, 0x50, '2', 0x91),
    keypad("KP3", SDL_SCANCODE_KP_3, 0x51, '3', 0x76),
    keypad("KP0", SDL_SCANCODE_KP_0, 0x52, '0', 0x92),
    keypad("KP.", SDL_SCANCODE_KP_PERIOD, 0x53, '.', 0x93),
    {"KP/", SDL_SCANCODE_KP_DIVIDE, 0xE02F, 0xE02F, 0x9500, 0xA400, KeyGroup::plain},
    {"KPEnter", SDL_SCANCODE_KP_ENTER, 0xE00D, 0xE00D, 0xE00A, 0xA600, KeyGroup::plain},
    grey("Home", SDL_SCANCODE_HOME, 0x47, 0x77, 0x97),
    grey("Up", SDL_SCANCODE_UP, 0x48, 0x8D, 0x98),
    grey("PgUp", SDL_SCANCODE_PAGEUP, 0x49, 0x84, 0x99),
    grey("Left", SDL_SCANCODE_LEFT, 0x4B, 0x73, 0x9B),
    grey("Right", SDL_SCANCODE_RIGHT, 0x4D, 0x74, 0x9D),
    grey("End", SDL_SCANCODE_END, 0x4F, 0x75, 0x9F),
    grey("Down", SDL_SCANCODE_DOWN, 0x50, 0x91, 0xA0),
    grey("PgDn", SDL_SCANCODE_PAGEDOWN, 0x51, 0x76, 0xA1),
    grey("Ins", SDL_SCANCODE_INSERT, 0x52, 0x92, 0xA2),
    grey("Del", SDL_SCANCODE_DELETE, 0x53, 0x93, 0xA3),
    // The 102nd key of ISO keyboards (<> on German ones). Its US characters
    // are those of the backslash key, which the character lookup finds first.
    {"", SDL_SCANCODE_NONUSBACKSLASH, 0x565C, 0x567C, 0, 0, KeyGroup::plain},
};
// clang-format on

bool shiftHeld(uint16_t shift) {
    return (shift & (shiftbit::leftShift | shiftbit::rightShift)) != 0;
}

}  // namespace

// The returned pointer refers to the constant table, so it stays valid and must not be freed.
// nullptr means the table has no such key.
const KeyRow* rowForSdlScancode(int sdlScancode) {
    for (const KeyRow& row : kRows)
        if (row.sdlScancode == sdlScancode) return &row;
    return nullptr;
}

const KeyRow* rowForName(std::string_view name) {
    // The row of the 102nd key has an empty name and would match here.
    if (name.empty()) return nullptr;
    for (const KeyRow& row : kRows)
        if (name == row.name) return &row;
    return nullptr;
}

const KeyRow* rowForChar(unsigned char c, bool& shifted) {
    shifted = false;
    // Outside the printable ASCII range the low bytes are control codes or the 0xE0 marker, which
    // are not characters to look up.
    if (c < 0x20 || c > 0x7E) return nullptr;
    for (const KeyRow& row : kRows) {
        if (row.group != KeyGroup::plain && row.group != KeyGroup::letter) continue;
        // Only keys named by their own character count, plus Space. This passes over KP*, so '*'
        // is found as Shift+8 on the main block. Testing name[0] first keeps name[1] within the
        // string for the empty name.
        const bool single = row.name[0] != '\0' && row.name[1] == '\0';
        if (!single && row.sdlScancode != SDL_SCANCODE_SPACE) continue;
        // The unshifted word is tested first, so Space, whose two words are equal, does not ask
        // for Shift. For 'A' the row of "a" fails here (0x61) and matches the next test (0x41).
        if ((row.normal & 0xFF) == c) return &row;
        if ((row.shifted & 0xFF) == c) {
            shifted = true;
            return &row;
        }
    }
    return nullptr;
}

// key is written only on success; after false it holds what it held before.
bool resolveKey(const KeyRow& row, uint16_t shift, Key& key) {
    uint16_t code;
    // With Alt and Ctrl both down, Alt decides and the Ctrl word is not looked at.
    if (shift & shiftbit::alt) {
        code = row.alt;
    } else if (shift & shiftbit::ctrl) {
        code = row.ctrl;
    } else {
        // The lock inverts Shift rather than adding to it. With Num Lock on, KP7 gives 0x4737, the
        // digit; with Shift held as well it gives 0x4700, the cursor function. In the same way
        // Caps Lock with Shift gives a small letter.
        bool second = shiftHeld(shift);
        if (row.group == KeyGroup::letter && (shift & shiftbit::capsOn)) second = !second;
        if (row.group == KeyGroup::keypad && (shift & shiftbit::numOn)) second = !second;
        code = second ? row.shifted : row.normal;
    }
    // The whole word is tested, not the character: F1 (0x3B00) has character 0 and is still a key.
    if (code == 0) return false;
    key.scan = static_cast<uint8_t>(code >> 8);
    key.ascii = static_cast<uint8_t>(code & 0xFF);
    key.shift = shift;
    return true;
}

bool pressKey(const KeyRow& row, uint16_t& shift, Key& key) {
    // A combination without a code leaves the caller's shift state unchanged.
    if (!resolveKey(row, shift, key)) return false;
    // Scan code 0x52 is shared by KP0 and the grey Ins key. Character 0 or 0xE0 marks the Ins
    // function, while KP0 as a digit is 0x5230 and must not toggle. Ctrl and Alt with Ins have
    // other scan codes and do not toggle either.
    if (key.scan == 0x52 && (key.ascii == 0 || key.ascii == 0xE0)) {
        shift ^= shiftbit::insertOn;
        // resolveKey stored the state from before the toggle, so it is stored again.
        key.shift = shift;
    }
    return true;
}

// This leaves the Insert bit alone; pressKey is the one that toggles it.
bool mapSdlKey(int sdlScancode, uint16_t shift, Key& key) {
    const KeyRow* row = rowForSdlScancode(sdlScancode);
    return row != nullptr && resolveKey(*row, shift, key);
}

int layoutScancode(int sdlScancode, int sdlKeycode, uint16_t shift) {
    if ((shift & shiftbit::ctrl) == 0 || (shift & shiftbit::alt) != 0) return sdlScancode;
    // On a German layout the key at the US Y position reports SDL_SCANCODE_Y with SDLK_z. With
    // Ctrl it takes the row of Z here and so delivers 0x2C1A.
    if (sdlKeycode == SDLK_z) return SDL_SCANCODE_Z;
    if (sdlKeycode == SDLK_y) return SDL_SCANCODE_Y;
    return sdlScancode;
}

// Each Ctrl or Alt key sets two bits, the common one that resolveKey tests and the one for its
// side: left Ctrl gives 0x0104. From heldBits only the top four bits are taken, so old modifier or
// lock bits in it cannot leak into the result.
uint16_t shiftFromSdl(unsigned sdlMod, bool insertOn, uint16_t heldBits) {
    // clang-format off
    static constexpr struct { unsigned mod; uint16_t bits; } kMods[] = {
        {KMOD_RSHIFT, shiftbit::rightShift},
        {KMOD_LSHIFT, shiftbit::leftShift},
        {KMOD_LCTRL,  shiftbit::ctrl | shiftbit::leftCtrl},
        {KMOD_RCTRL,  shiftbit::ctrl | shiftbit::rightCtrl},
        {KMOD_LALT,   shiftbit::alt | shiftbit::leftAlt},
        {KMOD_RALT,   shiftbit::alt | shiftbit::rightAlt},
        {KMOD_SCROLL, shiftbit::scrollOn},
        {KMOD_NUM,    shiftbit::numOn},
        {KMOD_CAPS,   shiftbit::capsOn},
    };
    // clang-format on
    uint16_t shift = heldBits & 0xF000;
    for (const auto& m : kMods)
        if (sdlMod & m.mod) shift |= m.bits;
    if (insertOn) shift |= shiftbit::insertOn;
    return shift;
}

bool keyHasChar(const Key& key) {
    if (key.ascii == 0) return false;
    if (key.ascii != 0xE0) return true;
    // 0xE0 is also 'à' from a layout; only the grey keys use it as a marker.
    for (const KeyRow& row : kRows)
        if (row.group == KeyGroup::grey && (row.normal >> 8) == key.scan) return false;
    // A 0xE0 whose scan code belongs to no grey row is a typed character, such as the 'à' of a
    // script string, which has scan code 0.
    return true;
}

}  // namespace platform
