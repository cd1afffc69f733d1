// The field information panel: one small field enlarged, with its data.
#pragma once

#include "Typen.h"

class KleinFeld;
class GrossFeld;

// Shows a copy of einKleinfeld; a side 1..6 in eineSeite is also marked.
void InfoAusgabe(const KleinFeld* einKleinfeld, const GFPos& eineGFPos, const char* einGFName,
                 const unsigned short& eineSeite);
void InfoAusgabe(const KleinFeld* einKleinfeld, const GFPos& eineGFPos, const char* einGFName);
// The marked small field of a big field; nothing when none is marked.
void InfoAusgabe(GrossFeld* einGrossfeld);
