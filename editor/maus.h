// Mouse actions on the map: marking, the terrain dialog, zoom and moving the map.
#pragma once

#include "backend.h"

class GrossFeld;

// Handles one mouse action of the key loop. Points are pixels of the
// picture; only those inside the drawing area's frame act on the map. The
// current big field is replaced when a click marks a small field of another.
void Maus_Bearbeiter(const platform::Mouse& maus, GrossFeld*& einGrossfeld);
