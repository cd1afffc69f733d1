// Worlds of many loaded big fields, built directly instead of by walking.
#pragma once

// Fills dieListe around the big field 10/10 (which must be loaded) with every
// grid position within `radius` neighbour steps of it, ring by ring, each
// created by the map next to a neighbour that is already there. A radius r
// gives 1 + 3 r (r + 1) big fields: 18 about a thousand, 57 about ten thousand.
void bauWelt(int radius);
