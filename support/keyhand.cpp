/*
 * Holds two positions and the zoom factor, which resetKeyhandState returns to their starting
 * values; the handlers do nothing.
 */
#include "keyhand.h"

_xycoord aktPos = {200, 200};
_xycoord altPos = {200, 200};
double Zoomfaktor = 10.0;

void resetKeyhandState() {
    aktPos = {200, 200};
    altPos = {200, 200};
    Zoomfaktor = 10.0;
}

void Tastatur_Bearbeiter(unsigned, unsigned, GrossFeld*&) {}
void neuePositionBearbeiten(GrossFeld*&) {}
int Zoomen(double, double, int, GrossFeld*) { return 0; }
void MaxDarstellung(GrossFeld*) {}
