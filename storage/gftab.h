// The big-field table "GFTAB.DAT": which map segment each big field belongs to.
#pragma once

#include <cstdio>

#include "Typen.h"

extern MString Dateiname;
extern FILE* GFTabFile;

// Opens the table, creating it empty when it does not exist. Always 0.
int init_GFTab();
int close_GFTab();
// The segment name of a position, or the empty text. Valid until the next call.
const char* seek_GFTab(GFPos eineGFPos);
// GFNummer (at least an MString) holds a position text and receives the
// segment name, or the empty text. 1 when a line matched, else 0.
int seek_GFTab(char* GFNummer);
