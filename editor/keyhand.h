// The key handler: navigation, zoom, map modes, names and end flags.
#pragma once

#include "Typen.h"

class GrossFeld;

// Handles one key of the key loop; keycode is the scan code. The current big
// field is replaced when the mark moves into another big field.
void Tastatur_Bearbeiter(unsigned keycode, unsigned shiftstate, GrossFeld*& einGrossfeld);
// The same with the key's character, which only the main keyboard's + and -
// need: they zoom by the fine step wherever the layout puts them.
void Tastatur_Bearbeiter(unsigned keycode, unsigned shiftstate, unsigned ascii,
                         GrossFeld*& einGrossfeld);
// Brings mark, current big field and panel in line with the cursor point.
void neuePositionBearbeiten(GrossFeld*& einGrossfeld);
// Zooms the map around the current big field. Returns 0 when the step was
// refused and nothing changed, 1 otherwise.
int Zoomen(double Zoomfaktoraenderung, double Zoomer, int groesser, GrossFeld* einGrossfeld);
void MaxDarstellung(GrossFeld* einGrossfeld);
// Takes the user to small field Index of dasZiel: the map is re-centred on
// dasZiel unless it lies wholly in the drawing area, the cursor point moves
// to the small field and dasZiel becomes the current big field (its missing
// neighbours created). neuePositionBearbeiten then marks it.
void ZeigeKleinfeld(GrossFeld*& einGrossfeld, GrossFeld* dasZiel, short Index);

// Module state, visible for tests.
extern _xycoord aktPos;
extern _xycoord altPos;
extern double Zoomfaktor;
// Back to the start values (cursor (200, 200), zoom value 10). For tests.
void resetKeyhandState();
