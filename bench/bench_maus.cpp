// Time per mouse action on the start map (a click into another big field, a
// drag, a wheel step), and what placing the big fields no chain connects
// costs: nothing to place on a connected map, and a map of N big fields
// after G went far away from them.
#include <benchmark/benchmark.h>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "karte.h"
#include "maus.h"

namespace {

platform::Mouse maus(platform::Mouse::Kind kind, int16_t x, int16_t y, int16_t x2 = 0,
                     int16_t y2 = 0) {
    return platform::Mouse{kind, x, y, x2, y2};
}

void BM_KlickInsAndereGrossfeld(benchmark::State& state) {
    Karte karte;
    const KleinFeld* hier = karte.aktuell->GibKleinfeld(20);
    const KleinFeld* dort = dieListe.Suchen(short(11), short(10))->GibKleinfeld(20);
    const platform::Mouse klicks[2] = {
        maus(platform::Mouse::Kind::click, dort->GibXpos(), dort->GibYpos()),
        maus(platform::Mouse::Kind::click, hier->GibXpos(), hier->GibYpos())};
    int i = 0;
    for (auto _ : state) Maus_Bearbeiter(klicks[i++ & 1], karte.aktuell);
}

void BM_Ziehen(benchmark::State& state) {
    Karte karte;
    const platform::Mouse hin = maus(platform::Mouse::Kind::drag, 200, 200, 230, 180);
    const platform::Mouse zurueck = maus(platform::Mouse::Kind::drag, 230, 180, 200, 200);
    int i = 0;
    for (auto _ : state) Maus_Bearbeiter((i++ & 1) ? zurueck : hin, karte.aktuell);
}

void BM_Radschritt(benchmark::State& state) {
    Karte karte;
    const platform::Mouse rein = maus(platform::Mouse::Kind::wheelUp, 225, 240);
    const platform::Mouse raus = maus(platform::Mouse::Kind::wheelDown, 225, 240);
    int i = 0;
    for (auto _ : state) Maus_Bearbeiter((i++ & 1) ? raus : rein, karte.aktuell);
}

void BM_UnverbundeneVerbunden(benchmark::State& state) {
    Karte karte;
    for (auto _ : state) dieListe.PlatziereUnverbundene(karte.aktuell);
}

// N big fields in a row of their own, none connected to the current one.
void BM_UnverbundeneFern(benchmark::State& state) {
    Karte karte;
    for (int i = 0; i < state.range(0); ++i)
        dieListe.Eintragen(new GrossFeld(72.0, 225, 240, GFPos{short(100 + 2 * i), 100}));
    for (auto _ : state) dieListe.PlatziereUnverbundene(karte.aktuell);
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_KlickInsAndereGrossfeld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ziehen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Radschritt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnverbundeneVerbunden)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnverbundeneFern)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
