// Time to draw one small field in each map mode, at three sizes.
#include <benchmark/benchmark.h>

#include "Farblst.h"
#include "KFeld.h"
#include "graph.h"

namespace {

const Ausschnitt kSchirm = {{0, 0}, {639, 479}};

// A two-coloured field with a building and a river: the most work a field makes
// in normal mode. Drawn again at the same place, as when a mark is removed.
void BM_KleinFeldDraw(benchmark::State& state)
{
    const auto mode = static_cast<KleinFeldausgabe>(state.range(0));
    const double size = static_cast<double>(state.range(1));
    gfx::resetSurface();
    KleinFeld feld(size, 320, 240, Hauptstadt, Steppe, 1);
    feld.setReich("Bench Reich");
    feld.setProvinz("Bench Provinz");
    feld.setFluss(1);
    const short eins = 1;
    KleinfeldMode = mode;
    for (auto _ : state) {
        benchmark::DoNotOptimize(feld.draw(kSchirm, eins));
    }
    KleinfeldMode = normal;
    state.SetLabel(mode == normal         ? "normal"
                   : mode == geographisch ? "geographisch"
                   : mode == polprovinz   ? "polprovinz"
                                          : "politisch");
}

BENCHMARK(BM_KleinFeldDraw)
    ->ArgNames({"mode", "size"})
    ->ArgsProduct({{normal, geographisch, polprovinz, politisch}, {10, 30, 100}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
