// Single keys as the PC keyboard services report them, and console
// characters, both from the platform backend.
#pragma once

#include "backend.h"

// The keyboard services in use: basic 0, 1, 2 or enhanced 16, 17, 18.
extern short kread;
extern short kready;
extern short kshiftstatus;

// Chooses the keyboard services and prints the keyboard type.
void kb_init();
// Reads one key if one is waiting: returns 1 and fills the three values;
// else returns 0 with all three 0. Never waits for a key.
int keycode(unsigned& shift, unsigned& scan, unsigned& ascii);

// The key loop's read: like keycode, but a mouse action may come instead of
// a key. Returns 1 for a key, 2 for a mouse action (in maus, the three key
// values 0), 0 when nothing is waiting.
int naechsteEingabe(unsigned& shift, unsigned& scan, unsigned& ascii, platform::Mouse& maus);

// A console character without echo, waiting for it; -1 when none can come
// (the window was closed while waiting, or the key script has run out).
int KonsolenZeichen();
// The console bell.
void KonsolenGlocke();

// Back to the state before kb_init. For tests.
void resetKeyboardState();
