// The world of a folder: its big-field files, their order, and where each
// big field and small field lies in the picture.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "GFeld.h"
#include "Typen.h"

namespace worldexport {

// Screen points are 16-bit; the world's are not.
struct Point {
    int64_t x, y;
};

struct Geometry {
    double bigSize = 72.0;  // the big fields' size (the start map's by default)
    // Centre offset of each neighbour (in the order of kAlignOrder) once the
    // map has placed it and aligned it to the big field it neighbours.
    Point aligned[6]{};
    // Centre offsets of (+1, 0) and (0, +1) as placed, before alignment.
    Point gridX{}, gridY{};
    // Pixels of a big field around its centre: x from centre - left to
    // centre + right, y from centre - up to centre + down, all inclusive.
    int left = 0, right = 0, up = 0, down = 0;
    // Centres of the 48 small fields relative to the big field's centre.
    Point smallCentre[GrossFeld::kAnzahlKleinfelder]{};
    // A small field's size, half width, corner distance, half side and the
    // distance of its rows (all as laid out).
    double smallSize = 0.0;
    int halfWidth = 0, radius = 0, halfSide = 0, rowPitch = 0;
};

// The start map's big field (10, 10) lies where the editor puts it, so that
// the picture's coordinates are the screen's (the fill masks fall alike).
constexpr GFPos kStartPos{10, 10};
constexpr int kStartX = 225, kStartY = 240;

// The big fields' size for small fields of the given size (corner distance).
double bigSizeFor(double smallSize);
// Lays out big fields of the size and measures them; the neighbour offsets
// are those the map's placement and alignment give.
Geometry measure(double bigSize);

// The grid positions of the big-field files "X_Y.WDW" in the current
// directory (names another position would not give are not taken), in the
// order the map is drawn in: from (10, 10) outwards through the neighbours
// in the map's neighbour order, then any part not connected to it from its
// smallest position on.
std::vector<GFPos> listWorld();

// The neighbour offsets in the map's order.
extern const GFPos kNeighbours[6];
// The order in which the map aligns neighbours: clockwise from the top.
extern const GFPos kAlignOrder[6];

inline int64_t key(GFPos p) {
    return (static_cast<int64_t>(p.X) << 16) | static_cast<uint16_t>(p.Y);
}

std::string fileName(GFPos p);

}  // namespace worldexport

namespace worldexport {

// A world ready to draw: its big fields in drawing order and the picture's
// place in the screen's coordinates.
struct World {
    Geometry g;
    std::vector<GFPos> order;
    // Each big field's centre: aligned as the map aligns a map of all of
    // them at start, around (10, 10) (see place).
    std::unordered_map<int64_t, Point> centres;
    // Picture: x from originX, y from originY, width x height pixels.
    int64_t originX = 0, originY = 0, width = 0, height = 0;
};

World makeWorld(double bigSize);
Point centreOf(const World& w, GFPos p);

// The map's alignment walk over the given big fields, on positions only:
// from (10, 10), each big field's unaligned neighbours are aligned to it,
// then the walk goes on from each of them in turn, depth first. A part the
// walk does not reach starts at its grid offset from (10, 10) (12 w to the
// right per column, H lower per column, 2 H per row), as the map places big
// fields no chain of neighbours connects.
std::unordered_map<int64_t, Point> place(const Geometry& g, const std::vector<GFPos>& order);

// Big fields read for the export take no segment names: the export never
// shows them and never creates or reads the big-field table.
void openNoTable();

// Reads the big field at p, centred at (x, y); null (and damaged set) when
// its file was there but could not be taken.
GrossFeld* readBigField(const Geometry& g, GFPos p, short x, short y, bool& damaged);

}  // namespace worldexport
