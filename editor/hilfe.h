// The help screen: every key and mouse action of the editor, shown over the
// drawing area until the next key or mouse action.
#pragma once

#include <span>

// One row of the key table: the group starts a new block where it is not
// empty. Texts in ISO 8859-1.
struct HilfeZeile {
    const char* gruppe;
    const char* taste;
    const char* wirkung;
};

// The key table, in its order on the screen.
std::span<const HilfeZeile> HilfeTabelle();

// Room on the screen: the columns of group, key and action, and the rows
// the table may fill.
constexpr int kHilfeGruppeBreite = 8;
constexpr int kHilfeTasteBreite = 16;
constexpr int kHilfeWirkungBreite = 28;
constexpr int kHilfeZeilen = 26;

// Shows the table over the drawing area, waits for a key or a mouse action,
// which does nothing else, and puts the screen back exactly as it was.
void ZeigeHilfe();
