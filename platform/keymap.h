// PC keys from physical keys: the scan code, the character code and the
// shift-state bits the enhanced BIOS keyboard services report. One table
// serves the window (SDL scancodes) and the key script (key names).
#pragma once

#include <cstdint>
#include <string_view>

#include "backend.h"

namespace platform {

// Shift-state bits: the standard flags in the low byte, the enhanced ones in
// the high byte.
namespace shiftbit {
constexpr uint16_t rightShift = 0x0001;
constexpr uint16_t leftShift = 0x0002;
constexpr uint16_t ctrl = 0x0004;
constexpr uint16_t alt = 0x0008;
constexpr uint16_t scrollOn = 0x0010;
constexpr uint16_t numOn = 0x0020;
constexpr uint16_t capsOn = 0x0040;
constexpr uint16_t insertOn = 0x0080;
constexpr uint16_t leftCtrl = 0x0100;
constexpr uint16_t leftAlt = 0x0200;
constexpr uint16_t rightCtrl = 0x0400;
constexpr uint16_t rightAlt = 0x0800;
constexpr uint16_t scrollHeld = 0x1000;
constexpr uint16_t numHeld = 0x2000;
constexpr uint16_t capsHeld = 0x4000;
constexpr uint16_t sysReqHeld = 0x8000;
}  // namespace shiftbit

enum class KeyGroup : uint8_t {
    plain,   // one meaning; Shift picks the second character
    letter,  // Caps Lock inverts Shift
    keypad,  // Num Lock inverts Shift: digits or the cursor functions
    grey,    // the separate cursor block: character 0xE0
};

// One physical key. The four words are what the BIOS delivers (scan code in
// the high byte, character in the low byte) alone, with Shift, with Ctrl and
// with Alt; 0 means the combination delivers no key.
struct KeyRow {
    const char* name;  // key-script name; for printable keys the unshifted character
    int sdlScancode;
    uint16_t normal, shifted, ctrl, alt;
    KeyGroup group;
};

const KeyRow* rowForSdlScancode(int sdlScancode);
const KeyRow* rowForName(std::string_view name);
// The key of a printable ASCII character on a US layout; shifted says
// whether that character needs Shift.
const KeyRow* rowForChar(unsigned char c, bool& shifted);

// What pressing row with the shift state shift delivers (Alt before Ctrl
// before Shift, like the BIOS). False when the combination gives no key.
bool resolveKey(const KeyRow& row, uint16_t shift, Key& key);

// A key press: resolves it and, when it is the Ins function, toggles the
// Insert bit of shift first, as the BIOS does, so the key carries the new
// state.
bool pressKey(const KeyRow& row, uint16_t& shift, Key& key);

// The window's mapping, in one pure step: an SDL scancode and the PC shift
// state to the PC key. False for keys that deliver nothing (modifiers, locks,
// unknown keys, combinations without a code).
bool mapSdlKey(int sdlScancode, uint16_t shift, Key& key);

// The SDL scancode whose row a key press takes. Keys go by their position,
// except that with Ctrl (and no Alt) the keys that the layout labels Z and Y
// go by that letter (SDL keycode), so that Ctrl+Z and Ctrl+Y sit on the keys
// labelled Z and Y on a German layout as on a US one.
int layoutScancode(int sdlScancode, int sdlKeycode, uint16_t shift);

// The PC shift bits of an SDL modifier state (SDL_Keymod); the Insert state
// and the held-lock bits are kept by the caller.
uint16_t shiftFromSdl(unsigned sdlMod, bool insertOn, uint16_t heldBits);

// True for a key whose character is a real character: not 0 and not the
// 0xE0 marker of a grey key.
bool keyHasChar(const Key& key);

}  // namespace platform
