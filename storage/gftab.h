// The big-field table "GFTAB.DAT": which map segment each big field belongs to.
#pragma once

#include <cstdio>
#include <functional>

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

// One table line split as lookups split it (strtok at ';'); the line is
// consumed. A field that is missing or too long is not valid; for a long one
// an ERR record is written and beiFehler, when given, is called while
// Message tells why.
struct GFTabZeile {
    MString segment = "";
    MString intern = "";
    bool segmentGueltig = false;
    bool internGueltig = false;
    bool hatIntern = false;  // a second field was there at all
};
GFTabZeile zerlegeGFTabZeile(char* zeile, int zeilenNr,
                             const std::function<void()>& beiFehler = {});

// For the equality test only: with true every lookup reads the table file
// from its start, as without the table read at init_GFTab.
void setGFTabScan(bool an);
