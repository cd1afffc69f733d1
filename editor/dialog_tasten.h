// The keys of the two editing dialogs, which read keys themselves.
#pragma once

#include "backend.h"
#include "keyboard.h"

namespace dialog {

const unsigned kUp = 0x48;
const unsigned kDown = 0x50;
const unsigned kLeft = 0x4B;
const unsigned kRight = 0x4D;
const unsigned kEnter = 0x1C;
// The Enter key of the numeric keypad.
const unsigned kKeypadEnter = 0xE0;
const unsigned kEscapeChar = 27;

inline bool istEnter(unsigned scan) { return scan == kEnter || scan == kKeypadEnter; }

// Waits for the next key; false when none can come any more (the window
// was closed), which a dialog takes as Escape.
inline bool NaechsteTaste(unsigned& scan, unsigned& ascii) {
    unsigned shift = 0;
    while (keycode(shift, scan, ascii) == 0) {
        if (platform::backend().closed()) return false;
    }
    return true;
}

}  // namespace dialog
