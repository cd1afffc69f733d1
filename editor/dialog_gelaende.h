// The terrain and building dialog behind the keys Ins and Del.
#pragma once

#include "feldinfo.h"

class GrossFeld;

// Flag 0 edits the terrain, any other value the building of the marked small
// field. Returns when the dialog is closed.
void Belegung_aendern(GrossFeld* einGrossfeld, short Flag);

// The terrain accepted last in this dialog; undef at start.
extern Gelaendeart AktGelaende;
