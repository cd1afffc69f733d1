// The world export: every big field of a folder as one picture (PNG) or as
// a hexagonal TMX map for other map tools.
#pragma once

#include <string>

#include "KFeld.h"

namespace worldexport {

struct ExportOptions {
    std::string out;  // OUT.png or OUT.tmx
    KleinFeldausgabe mode = normal;
    double smallSize = 0.0;  // corner distance of a small field; 0: the start map's
    bool borders = false;
    int threads = 0;  // 0: every core
    bool quiet = false;
};

// Exit codes of the export.
constexpr int kExportOk = 0;             // written, every big-field file drawn
constexpr int kExportSkipped = 1;        // written, but files that could not be read were left out
constexpr int kExportFailed = 2;         // nothing written: no big field, or writing failed
constexpr int kExportInterrupted = 130;  // stopped by SIGINT or SIGTERM; nothing written

// Smallest and largest --size: below, a small field has no inside to fill;
// above, a big field and its neighbours no longer fit 16-bit coordinates.
constexpr double kMinSize = 2.0;
constexpr double kMaxSize = 250.0;

// Runs the export in the current directory (the world folder). Messages go
// to stderr.
int runExport(const ExportOptions& o);

}  // namespace worldexport
