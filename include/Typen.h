// Types and constants shared by the field classes, the map and the editor.
#pragma once

#include <cstdint>

#include "graph.h"

using gfx::_xycoord;

// A big field's position in the big-field grid.
struct GFPos {
    int16_t X;
    int16_t Y;
};

// A name: at most 29 characters and a terminator.
typedef char MString[30];
// A line buffer for reading files.
typedef char ZeilenPuffer[400];

// A hexagon's six corners, clockwise from the top.
typedef _xycoord Koordinaten[6];

enum KleinFeldausgabe : int16_t { normal = 0, geographisch = 1, polprovinz = 2, politisch = 3 };
// The current map mode; normal at start.
extern KleinFeldausgabe KleinfeldMode;

// 60 degrees in radians, exactly this literal.
constexpr double BasiswinkelRad = 1.047197551;

// The name every new small field starts with.
extern MString InitialString;
