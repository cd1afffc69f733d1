// Time to test and read the 48 record lines of a big field, and to write them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "KFeld.h"

namespace {

std::vector<std::string> grossfeldZeilen()
{
    std::vector<std::string> zeilen;
    char zeile[400];
    for (int i = 1; i <= 48; ++i) {
        std::snprintf(zeile, sizeof zeile,
                      "%d;Hochlandwald;Stadt;Ort %d;Provinz M\xFChlental;Reich K\xF6nigsheim;000101;000000;"
                      "100001;0;1;0;\n",
                      i, i);
        zeilen.push_back(zeile);
    }
    return zeilen;
}

// What loading a big field costs per line: the test of every line, then the
// construction from it (both consume their copy of the line).
void BM_GrossfeldZeilenLesen(benchmark::State& state)
{
    const std::vector<std::string> zeilen = grossfeldZeilen();
    KleinFeld pruefer;
    char puffer[400];
    for (auto _ : state) {
        for (int i = 0; i < 48; ++i) {
            std::memcpy(puffer, zeilen[i].c_str(), zeilen[i].size() + 1);
            benchmark::DoNotOptimize(pruefer.TestFile(puffer, i + 1));
            std::memcpy(puffer, zeilen[i].c_str(), zeilen[i].size() + 1);
            KleinFeld kf(puffer);
            benchmark::DoNotOptimize(kf.getSegmentNr());
        }
    }
    state.SetItemsProcessed(state.iterations() * 48);
}
BENCHMARK(BM_GrossfeldZeilenLesen)->Unit(benchmark::kMicrosecond);

// Writing 48 lines; every line is flushed so that a failed write is seen.
void BM_GrossfeldZeilenSchreiben(benchmark::State& state)
{
    KleinFeld felder[48];
    for (int i = 0; i < 48; ++i) {
        felder[i].setSegmentNr(static_cast<unsigned short>(i + 1));
        felder[i].setFeldname("Stra\xDF" "enende");
    }
    FILE* datei = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        for (KleinFeld& kf : felder)
            benchmark::DoNotOptimize(kf.WriteFile(datei));
    }
    std::fclose(datei);
    state.SetItemsProcessed(state.iterations() * 48);
}
BENCHMARK(BM_GrossfeldZeilenSchreiben)->Unit(benchmark::kMicrosecond);

}  // namespace
