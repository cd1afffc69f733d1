// Line entry in the message area: the three names of a small field.
#pragma once

// Shows the prompt Message in colour color and reads a line of at most 80
// characters (and at most Laenge - 1) into Puffer, echoed below the prompt.
// Enter ends the line; Escape or closing the window cancels it, leaving Puffer
// empty. Returns Puffer.
char* TextEingabe(const char* Message, char* Puffer, int Laenge, short color);

// Back to the start position (row 1, column 1). For tests.
void resetEingabeState();
