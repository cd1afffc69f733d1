// Time per handled key, redraw included, on the start map of seven big
// fields: cursor steps, a move into another big field, F5, F4, F6, a zoom
// step and F7.
#include <benchmark/benchmark.h>

#include "karte.h"

namespace {

namespace taste {
const unsigned Up = 0x48, Left = 0x4B, Right = 0x4D, Down = 0x50, KeypadPlus = 0x4E,
               KeypadMinus = 0x4A, F4 = 0x3E, F5 = 0x3F, F6 = 0x40, F7 = 0x41;
}

// Keys pressed in turn, one per iteration.
void Folge(benchmark::State& state, std::initializer_list<unsigned> tasten) {
    Karte karte;
    auto it = tasten.begin();
    for (auto _ : state) {
        karte.taste(*it);
        if (++it == tasten.end()) it = tasten.begin();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Cursorschritt(benchmark::State& state) { Folge(state, {taste::Right, taste::Left}); }
// From small field 5 of the start big field Up leads into 10/9, Down back.
void BM_InsAndereGrossfeld(benchmark::State& state) { Folge(state, {taste::Up, taste::Down}); }
void BM_F5(benchmark::State& state) { Folge(state, {taste::F5}); }
void BM_F4(benchmark::State& state) { Folge(state, {taste::F4}); }
// All four map modes in turn.
void BM_F6(benchmark::State& state) { Folge(state, {taste::F6}); }
void BM_Zoomschritt(benchmark::State& state) {
    Folge(state, {taste::KeypadPlus, taste::KeypadMinus});
}
void BM_F7(benchmark::State& state) { Folge(state, {taste::F7}); }

}  // namespace

BENCHMARK(BM_Cursorschritt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsAndereGrossfeld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_F5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_F4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_F6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Zoomschritt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_F7)->Unit(benchmark::kMicrosecond);
