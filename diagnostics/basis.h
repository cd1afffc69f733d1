// The fatal abort, the system's rounding of doubles to 16-bit values and
// the reading of a text file's lines.
#pragma once

#include <cstdint>
#include <cstdio>

#include "Typen.h"

// Rounds up only when the fraction exceeds 5/9; negative values truncate.
int16_t toShort(double langzahl);

[[noreturn]] void Abbrechen(short line, const char* Class, const char* Method, const char* Message);

// Reads one line, with its line end, into zeile. The rest of a line too long
// for the buffer is skipped, so that its tail can never be taken for a line
// of its own. False at the end of the file.
bool liesZeile(FILE* datei, ZeilenPuffer zeile);
