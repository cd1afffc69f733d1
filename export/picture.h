// The world picture: bands drawn in parallel processes, streamed into one PNG.
#pragma once

#include <cstdio>
#include <functional>
#include <vector>

#include "band.h"
#include "world.h"

namespace worldexport {

// Rows of one band; the bands' height is fixed, so the picture does not
// depend on the number of processes.
constexpr int kBandHeight = 512;
// Columns of one piece of a band: a piece and its margins fit one surface,
// and a drawing process stays small.
constexpr int kPieceWidth = 4096;

struct PictureResult {
    bool ok = false;
    bool interrupted = false;
    std::vector<GFPos> damaged;  // each once, in the order they were found
};

// Draws the world with up to `processes` children at a time and writes the
// PNG to `file`. `progress` gets the rows written so far. `stop` is polled:
// when it turns true the children are ended and the result is interrupted.
PictureResult writePicture(const World& w, const DrawOptions& o, int processes, std::FILE* file,
                           const std::function<void(int64_t rowsDone)>& progress,
                           const volatile int& stop);

}  // namespace worldexport
