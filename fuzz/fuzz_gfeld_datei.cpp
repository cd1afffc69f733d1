// A whole big-field file: the test of its 48 lines and the reading that
// follows when it passes, through the big field's constructor.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "GFeld.h"
#include "KFeld.h"
#include "fuzz_umgebung.h"
#include "gftab.h"
#include "graph.h"
#include "screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::frischerTrace();
    // An open table keeps the lookup of the segment name from ending the run.
    if (GFTabFile == nullptr) init_GFTab();
    gfx::resetSurface();
    resetScreenState();

    fuzzing::schreibeDatei("10_10.WDW", data, size);
    GrossFeld gf(72, 225, 240, {10, 10});
    for (short i = 0; i < GrossFeld::kAnzahlKleinfelder; ++i)
        if (gf.GibKleinfeld(i) == nullptr) std::abort();
    if (gf.geaendert() != 0) std::abort();

    FILE* datei = nullptr;
    if (gf.TestFile(datei) != 1) return 0;
    std::fclose(datei);
    // An accepted file has 48 lines of its own, and small field k is what
    // line k + 1 makes, as far as the line buffer holds it.
    // The file is read no further than 48 lines of the buffer's length.
    const size_t laengeGelesen =
        std::min(size, GrossFeld::kAnzahlKleinfelder * sizeof(ZeilenPuffer));
    const char* rest = reinterpret_cast<const char*>(data);
    const char* ende = rest + laengeGelesen;
    for (short i = 0; i < GrossFeld::kAnzahlKleinfelder; ++i) {
        if (rest >= ende) std::abort();
        const char* nl = static_cast<const char*>(std::memchr(rest, '\n', ende - rest));
        const size_t laenge =
            nl ? static_cast<size_t>(nl - rest + 1) : static_cast<size_t>(ende - rest);
        ZeilenPuffer zeile;
        const size_t n = laenge < sizeof zeile - 1 ? laenge : sizeof zeile - 1;
        std::memcpy(zeile, rest, n);
        zeile[n] = '\0';
        KleinFeld erwartet(zeile);
        const KleinFeld& gelesen = *gf.GibKleinfeld(i);
        if (gelesen.getSegmentNr() != erwartet.getSegmentNr() ||
            std::strcmp(gelesen.getFeldname(), erwartet.getFeldname()) != 0 ||
            gelesen.getFluss() != erwartet.getFluss())
            std::abort();
        rest += laenge;
    }
    return 0;
}
