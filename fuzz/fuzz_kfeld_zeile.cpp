// One record line of a small field: the test, the split and the constructor.
// A line that passes its test must be written back as a line that passes too
// and reads back as the same field.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "KFeld.h"
#include "fuzz_umgebung.h"

namespace {

// The line as fgets hands it over: at most 399 bytes and a terminator.
void alsZeile(const uint8_t* data, size_t size, ZeilenPuffer zeile) {
    const size_t n = size < sizeof(ZeilenPuffer) - 1 ? size : sizeof(ZeilenPuffer) - 1;
    std::memcpy(zeile, data, n);
    zeile[n] = '\0';
}

bool gleich(const KleinFeld& a, const KleinFeld& b) {
    return a.getSegmentNr() == b.getSegmentNr() && a.getGelaendeart() == b.getGelaendeart() &&
           a.getBauwerksart() == b.getBauwerksart() &&
           std::strcmp(a.getFeldname(), b.getFeldname()) == 0 &&
           std::strcmp(a.getProvinz(), b.getProvinz()) == 0 &&
           std::strcmp(a.getReich(), b.getReich()) == 0 && a.getFluss() == b.getFluss() &&
           a.getKanal() == b.getKanal() && a.getWall() == b.getWall() &&
           (a.getBruecke() != 0) == (b.getBruecke() != 0) &&
           (a.getStrasse() != 0) == (b.getStrasse() != 0) &&
           (a.getTunnel() != 0) == (b.getTunnel() != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::frischerTrace();
    if (size < 1) return 0;
    // The first byte picks the line's position in its file.
    const int zaehler = data[0] % 48 + 1;
    ++data;
    --size;

    ZeilenPuffer zeile;
    alsZeile(data, size, zeile);
    KleinFeld pruefer;
    const int gut = pruefer.TestFile(zeile, zaehler);

    alsZeile(data, size, zeile);
    KleinFeld gelesen(zeile);
    if (gut != 1) return 0;

    char* text = nullptr;
    size_t laenge = 0;
    FILE* strom = open_memstream(&text, &laenge);
    if (strom == nullptr) return 0;
    const int geschrieben = gelesen.WriteFile(strom);
    std::fclose(strom);
    if (geschrieben < 0 || laenge >= sizeof(ZeilenPuffer)) std::abort();

    ZeilenPuffer wieder;
    std::memcpy(wieder, text, laenge + 1);
    if (pruefer.TestFile(wieder, zaehler) != 1) std::abort();
    std::memcpy(wieder, text, laenge + 1);
    KleinFeld zurueck(wieder);
    if (!gleich(gelesen, zurueck)) std::abort();
    std::free(text);
    return 0;
}
