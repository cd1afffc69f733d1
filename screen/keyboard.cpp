/*
 * Turns key and mouse input from the platform backend into separate shift, scan and ascii values.
 * Both polling reads clear their outputs first and share one splitting step, while console
 * characters and the bell go straight to the backend.
 */
#include "keyboard.h"

#include "backend.h"
#include "console.h"

short kread = 0;
short kready = 1;
short kshiftstatus = 2;

void kb_init() {
    // Our backends always offer the enhanced services: grey keys, keypad
    // Enter, F11 and F12.
    kread = 16;
    kready = 17;
    kshiftstatus = 18;
    platform::consoleWrite(stdout, "Keyboard-Typ: erweitert!\n");
}

namespace {

// A key whose scan and ascii are both 0 becomes 0xFFFF, so the caller gets 255 and 255 and can
// tell it from the zeros of an empty poll.
void zerlegeTaste(const platform::Key& key, unsigned& shift, unsigned& scan, unsigned& ascii) {
    unsigned value = static_cast<unsigned>(key.scan) << 8 | key.ascii;
    if (value == 0) value = 0xFFFF;
    shift = key.shift;
    scan = value >> 8;
    ascii = value & 0xFF;
}

}  // namespace

int keycode(unsigned& shift, unsigned& scan, unsigned& ascii) {
    ascii = 0;
    scan = 0;
    shift = 0;
    platform::Key key;
    if (!platform::backend().pollKey(key)) return 0;
    zerlegeTaste(key, shift, scan, ascii);
    return 1;
}

// maus is written only when the result is 2; otherwise it keeps its old contents.
int naechsteEingabe(unsigned& shift, unsigned& scan, unsigned& ascii, platform::Mouse& maus) {
    ascii = 0;
    scan = 0;
    shift = 0;
    platform::Input input;
    if (!platform::backend().pollInput(input)) return 0;
    if (input.kind == platform::Input::Kind::mouse) {
        maus = input.mouse;
        return 2;
    }
    zerlegeTaste(input.key, shift, scan, ascii);
    return 1;
}

int KonsolenZeichen() { return platform::backend().readChar(); }

void KonsolenGlocke() { platform::backend().bell(); }

void resetKeyboardState() {
    kread = 0;
    kready = 1;
    kshiftstatus = 2;
}
