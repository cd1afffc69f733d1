// Time per handled key, redraw included, on the start map of seven big
// fields: cursor steps, a move into another big field, F5, F4, F6, a zoom
// step and F7.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <string>

#include "GFeldlst.h"
#include "backend.h"
#include "gftab.h"
#include "graph.h"
#include "kartenstart.h"
#include "keyhand.h"
#include "screen.h"
#include "trace.h"

namespace {

namespace taste {
const unsigned Up = 0x48, Left = 0x4B, Right = 0x4D, Down = 0x50, KeypadPlus = 0x4E,
               KeypadMinus = 0x4A, F4 = 0x3E, F5 = 0x3F, F6 = 0x40, F7 = 0x41, x = 0x2D;
}

// The start map as main builds it, in a directory of its own.
class Karte {
public:
    Karte() {
        char muster[] = "/tmp/wk-bench-XXXXXX";
        const char* dir = mkdtemp(muster);
        if (dir == nullptr || chdir(dir) != 0) std::abort();
        dir_ = dir;
        platform::useHeadless();
        derTrace = new Trace;
        dieListe.~GFeldListe();
        new (&dieListe) GFeldListe;
        gfx::resetSurface();
        gfx::_wrapon(0);
        resetScreenState();
        resetKeyhandState();
        KleinfeldMode = normal;
        MacheRahmen(ZeichenBildschirm, 0);
        MacheRahmen(MittelBildschirm, 0);
        MacheRahmen(FeldausgabeBildschirm, 0);
        MacheRahmen(UntenBildschirm, 0);
        SetzeAusschnitt(ZeichenBildschirm, 0);
        aktuell = KarteStarten();
        Tastatur_Bearbeiter(taste::x, 0, aktuell);
    }
    ~Karte() {
        KarteSchliessen();
        dieListe.~GFeldListe();
        new (&dieListe) GFeldListe;
        delete derTrace;
        derTrace = nullptr;
        const std::string befehl = "rm -rf '" + dir_ + "'";
        if (std::system(befehl.c_str()) != 0) std::abort();
    }
    void taste(unsigned scan, unsigned shift = 0) { Tastatur_Bearbeiter(scan, shift, aktuell); }

    GrossFeld* aktuell = nullptr;

private:
    std::string dir_;
};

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
