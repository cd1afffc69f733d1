// Worlds for the export tests: big-field files with varied small fields,
// the export program run as a child, and its pictures read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Typen.h"

// Record line k (from 1) of the big field at p: terrain, building, names,
// sides and end flags vary with the position, so that neighbours differ.
// The place name "O<X>_<Y>_<k>" tells the small field.
std::string weltZeile(GFPos p, int k);
// The number of the province "Provinz<n>" of that small field.
int provinzVon(GFPos p, int k);
// Writes "X_Y.WDW" with 48 such lines for each position into the current directory.
void schreibeWelt(const std::vector<GFPos>& felder);

struct Lauf {
    int exitCode = -1;  // 128 + n when ended by signal n
    std::string err;    // what it wrote to stderr
};
// Runs build/wabenkarte with the arguments and waits for it.
Lauf starte(const std::vector<std::string>& args);
// Starts it without waiting (its output goes nowhere); the caller waits.
int starteKind(const std::vector<std::string>& args);
// Waits for the child and gives its exit code, 128 + n when signal n ended it.
int warteAuf(int pid);

// A PNG of any size as palette indices; false when it cannot be read or
// holds colours outside the palette.
struct Bild {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t at(int64_t x, int64_t y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};
bool leseBild(const std::string& path, Bild& out);
