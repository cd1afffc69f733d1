// The world as a hexagonal TMX map with a generated tileset.
#pragma once

#include <string>
#include <vector>

#include "world.h"

namespace worldexport {

// Where small fields lie in the map's grid: columns of half a small field's
// width and rows, counted from small field 0 of big field (10, 10). The
// grid follows the neighbourhood of the small fields, not their pixels: a
// big field's neighbour continues its rows, where alignment leaves a pixel
// of rounding between them.
struct Lattice {
    int64_t stepXq, stepXr;  // big field (+1, 0)
    int64_t stepYq, stepYr;  // big field (0, +1)
    int64_t q[48], r[48];    // small fields of one big field
};
Lattice latticeOf(const Geometry& g);
void cellOf(const Lattice& l, GFPos p, int k, int64_t& q, int64_t& r);

// Writes OUT.tmx and its tileset OUT.tiles.png beside it, each through a
// temporary file. Positions whose files could not be taken go to damaged.
bool writeTmx(const World& w, const std::string& out, std::vector<GFPos>& damaged,
              const volatile int& stop);

// The tileset's file name for a map's.
std::string tilesetName(const std::string& out);

// Tiles of the tileset: the terrain kinds, then the building kinds, each in
// the catalogue's order; gid = tile + 1.
constexpr int kTerrainTiles = kGelaendeAnzahl;
constexpr int kTiles = kGelaendeAnzahl + kBauwerkAnzahl;

}  // namespace worldexport
