// Undo and the journal: what a key costs with a long history behind it, and
// what the journal adds to every step.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <string>

#include "GFeld.h"
#include "KFeld.h"
#include "journal.h"
#include "karte.h"

namespace {

namespace taste {
const unsigned T = 0x14, Z = 0x2C, Y = 0x15;
const unsigned Ctrl = 0x0004;
}  // namespace taste

// A history of n steps on the marked small field (its tunnel end on and off),
// as a recovery builds it: without drawing, and fast.
void FuelleHistorie(Karte& karte, long n) {
    const short index = karte.aktuell->GibistMarkiert();
    KleinFeld& feld = *karte.aktuell->GibKleinfeld(index);
    ZeilenPuffer aus, an;
    feld.GibZeile(aus);
    KleinFeld kopie(feld);
    kopie.changeTunnel();
    kopie.GibZeile(an);
    journal::Record r;
    r.step.pos = karte.aktuell->GibGFPos();
    r.step.index = index;
    for (long i = 0; i < n; ++i) {
        r.step.before = i % 2 == 0 ? aus : an;
        r.step.after = i % 2 == 0 ? an : aus;
        undo::replay(r, karte.aktuell);
    }
}

// One edit (T) and its undo (Ctrl+Z) per iteration, after state.range(0) steps.
void BM_TasteNachSchritten(benchmark::State& state) {
    Karte karte;
    FuelleHistorie(karte, state.range(0));
    for (auto _ : state) {
        karte.taste(taste::T);
        karte.taste(taste::Z, taste::Ctrl);
    }
    state.SetItemsProcessed(2 * state.iterations());
}

// The same keys timed after 10 and after 100,000 steps in one run: the ratio
// of the two is the slowdown that a long history brings.
void BM_TiefeVerhaeltnis(benchmark::State& state) {
    const int kTasten = 2000;
    auto messe = [](Karte& karte) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kTasten; ++i) {
            karte.taste(taste::T);
            karte.taste(taste::Z, taste::Ctrl);
        }
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                   .count() /
               (2 * kTasten);
    };
    double nach10 = 0, nach100000 = 0, jeSchritt = 0;
    for (auto _ : state) {
        Karte karte;
        FuelleHistorie(karte, 10);
        nach10 = messe(karte);
        const size_t vorher = mallinfo2().uordblks + mallinfo2().hblkhd;
        FuelleHistorie(karte, 100000 - 10);
        jeSchritt = double(mallinfo2().uordblks + mallinfo2().hblkhd - vorher) / (100000 - 10);
        nach100000 = messe(karte);
    }
    // Heap bytes a step of the history holds (its two lines and their bookkeeping).
    state.counters["bytes_je_schritt"] = jeSchritt;
    state.counters["us_nach_10"] = nach10;
    state.counters["us_nach_100000"] = nach100000;
    state.counters["verhaeltnis"] = nach100000 / nach10;
}

// Undo and redo at the depth of state.range(0) steps.
void BM_RueckgaengigUndWieder(benchmark::State& state) {
    Karte karte;
    FuelleHistorie(karte, state.range(0));
    for (auto _ : state) {
        karte.taste(taste::Z, taste::Ctrl);
        karte.taste(taste::Y, taste::Ctrl);
    }
    state.SetItemsProcessed(2 * state.iterations());
}

// The edit key with the journal written and with it off: the difference is
// the journal's share of a step.
void BM_SchrittMitJournal(benchmark::State& state) {
    Karte karte;
    journal::setWritingOff(state.range(0) == 0);
    for (auto _ : state) {
        karte.taste(taste::T);
        journal::syncIfDue();
    }
    state.SetItemsProcessed(state.iterations());
}

// A record alone: formatted, checksummed and written with one call.
void BM_JournalEintrag(benchmark::State& state) {
    Karte karte;
    Step s;
    s.pos = {10, 10};
    s.index = 6;
    s.before =
        "7;nicht definiert!;unbebaut;unbekannt;unbekannt;unbekannt;000000;000000;000000;0;0;0;";
    s.after = "7;Wasser;unbebaut;unbekannt;unbekannt;Nordreich;000001;000000;000000;0;0;1;";
    for (auto _ : state) {
        benchmark::DoNotOptimize(journal::append(journal::Kind::step, s));
        journal::syncIfDue();
    }
    state.SetBytesProcessed(
        state.iterations() *
        static_cast<int64_t>(journal::formatRecord(journal::Kind::step, s).size()));
}

}  // namespace

BENCHMARK(BM_TasteNachSchritten)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TiefeVerhaeltnis)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RueckgaengigUndWieder)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SchrittMitJournal)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JournalEintrag)->Unit(benchmark::kMicrosecond);
