// Going to any big field by its grid position.
#pragma once

#include "Typen.h"

class GrossFeld;

// What an answer to "Gehe zu GF (X/Y):" is.
enum class GFAntwort { leer, Position, keinePosition, ausserhalb };
// "X/Y" with optional signs and blanks around the numbers; X and Y must fit
// 16 bits.
GFAntwort LiesGFPos(const char* Text, GFPos& diePos);

// Asks for a grid position and makes that big field the current one: loaded
// or created, centred, its neighbours created, its small field 26 marked.
// Every other big field is placed by its grid offset from it. An empty
// answer does nothing; one that is no position is refused with a message.
void GeheZu(GrossFeld*& einGrossfeld);
