// Worlds of many loaded big fields: every key of the key table on the start
// map (argument 0) and on worlds of about 1,000 and 10,000 big fields built
// directly (arguments 18 and 57, the radius around 10/10); building a world
// by walking; F2 with many changed big fields; the start in a folder of many
// files with a big table. Compare a key's time per world with its time on
// the start map.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <utility>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "ausrichten.h"
#include "backend.h"
#include "graph.h"
#include "headless.h"
#include "karte.h"
#include "kartenstart.h"
#include "keyhand.h"
#include "keyscript.h"
#include "screen.h"
#include "support_welt.h"
#include "trace.h"

namespace {

namespace taste {
const unsigned Up = 0x48, Left = 0x4B, Right = 0x4D, Down = 0x50, Keypad5 = 0x4C, KeypadPlus = 0x4E,
               KeypadMinus = 0x4A, F2 = 0x3C, F4 = 0x3E, F5 = 0x3F, F6 = 0x40, F7 = 0x41, R = 0x13,
               T = 0x14, x = 0x2D;
}

// The map started as main starts it, grown to the given radius.
class Welt {
public:
    explicit Welt(int radius) {
        platform::setBackend(std::make_unique<platform::HeadlessBackend>());
        aktuell = starteKarte();
        if (radius > 0) {
            bauWelt(radius);
            RichteGrossFelderAus();
        }
        taste(taste::x);
    }
    ~Welt() {
        schliesseKarte();
        platform::useHeadless();
    }
    void taste(unsigned scan, unsigned shift = 0) { Tastatur_Bearbeiter(scan, shift, aktuell); }
    // Characters for the next line entry.
    static void tippe(const char* text) {
        platform::KeyScript keys;
        std::string fehler;
        if (!platform::parseKeyScript(text, keys, fehler)) std::abort();
        static_cast<platform::HeadlessBackend&>(platform::backend()).feed(keys);
    }

    GrossFeld* aktuell = nullptr;

private:
    Ordner ordner_;
};

// Keys pressed in turn, one per iteration, on the world of state.range(0).
void Folge(benchmark::State& state, std::initializer_list<std::pair<unsigned, unsigned>> tasten) {
    Welt welt(static_cast<int>(state.range(0)));
    auto it = tasten.begin();
    for (auto _ : state) {
        welt.taste(it->first, it->second);
        if (++it == tasten.end()) it = tasten.begin();
    }
}

void BM_Cursorschritt(benchmark::State& s) { Folge(s, {{taste::Right, 0}, {taste::Left, 0}}); }
// From small field 5 of the start big field Up leads into 10/9, Down back.
void BM_InsAndereGrossfeld(benchmark::State& s) { Folge(s, {{taste::Up, 0}, {taste::Down, 0}}); }
void BM_Keypad5(benchmark::State& s) { Folge(s, {{taste::Keypad5, 0}}); }
void BM_Zoomschritt(benchmark::State& s) {
    Folge(s, {{taste::KeypadPlus, 0}, {taste::KeypadMinus, 0}});
}
void BM_ZoomschrittFein(benchmark::State& s) {
    Folge(s, {{taste::KeypadPlus, 1}, {taste::KeypadMinus, 1}});
}
void BM_F4(benchmark::State& s) { Folge(s, {{taste::F4, 0}}); }
void BM_F5(benchmark::State& s) { Folge(s, {{taste::F5, 0}}); }
void BM_F6(benchmark::State& s) { Folge(s, {{taste::F6, 0}}); }
void BM_F7(benchmark::State& s) { Folge(s, {{taste::F7, 0}}); }
void BM_Tunnelende(benchmark::State& s) { Folge(s, {{taste::T, 0}}); }

// A cursor step and the question the window's title asks after every key.
void BM_Titelfrage(benchmark::State& state) {
    Welt welt(static_cast<int>(state.range(0)));
    unsigned key = taste::Right;
    for (auto _ : state) {
        welt.taste(key);
        benchmark::DoNotOptimize(dieListe.ungesichert());
        key = key == taste::Right ? taste::Left : taste::Right;
    }
}

void BM_Namenseingabe(benchmark::State& state) {
    Welt welt(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Welt::tippe("\"Nordreich\" Enter");
        state.ResumeTiming();
        welt.taste(taste::R);
    }
}

// Building a world by walking: up a column of big fields and down the next,
// re-centring after each step into another big field, until the map holds
// state.range(0) big fields.
void BM_Wandern(benchmark::State& state) {
    const size_t Ziel = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        Welt welt(0);
        // The loaded positions: those walked through and their neighbours.
        std::set<std::pair<int, int>> geladen;
        auto merke = [&](const GrossFeld* g) {
            static constexpr int kN[7][2] = {{0, 0}, {-1, 0}, {-1, 1}, {0, 1},
                                             {1, 0}, {1, -1}, {0, -1}};
            for (const auto& v : kN)
                geladen.insert({g->GibGFPos().X + v[0], g->GibGFPos().Y + v[1]});
        };
        merke(welt.aktuell);
        const int kSpalte = 40;
        int schritte = 0;
        while (geladen.size() < Ziel) {
            const int phase = schritte % (2 * kSpalte + 2);
            const unsigned key = phase < kSpalte                                ? taste::Up
                                 : phase == kSpalte || phase == 2 * kSpalte + 1 ? taste::Right
                                                                                : taste::Down;
            const GrossFeld* vorher = welt.aktuell;
            for (int i = 0; i < 40 && welt.aktuell == vorher; ++i) welt.taste(key);
            welt.taste(taste::Keypad5);
            merke(welt.aktuell);
            ++schritte;
        }
    }
}

// F2 with state.range(0) changed big fields on the world of about 1,000.
void BM_F2(benchmark::State& state) {
    Welt welt(18);
    const int Anzahl = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        int n = 0;
        for (short X = -8; X <= 28 && n < Anzahl; ++X)
            for (short Y = -8; Y <= 28 && n < Anzahl; ++Y)
                if (GrossFeld* g = dieListe.Suchen(X, Y)) {
                    g->GibKleinfeld(0)->setGeaendert(1);
                    ++n;
                }
        state.ResumeTiming();
        welt.taste(taste::F2);
    }
}

// The start in a folder of state.range(0) other files, with a table of
// 100,000 lines that names none of the seven first big fields.
void BM_Start(benchmark::State& state) {
    Ordner ordner;
    for (int i = 0; i < state.range(0); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%d_%d.WDW", 1000 + i / 300, 1000 + i % 300);
        const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) std::abort();
        close(fd);
    }
    FILE* tab = std::fopen("GFTAB.DAT", "w");
    for (int i = 0; i < 100000; ++i)
        std::fprintf(tab, "Segment%d;%d_%d;\n", i, 2000 + i / 300, 2000 + i % 300);
    std::fclose(tab);
    platform::useHeadless();
    derTrace = new Trace;
    gfx::resetSurface();
    resetScreenState();
    for (auto _ : state) {
        frischeKarte();
        KarteStarten();
        KarteSchliessen();
    }
    frischeKarte();
    delete derTrace;
    derTrace = nullptr;
}

void Welten(benchmark::internal::Benchmark* b) {
    b->Arg(0)->Arg(18)->Arg(57)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Cursorschritt)->Apply(Welten);
BENCHMARK(BM_InsAndereGrossfeld)->Apply(Welten);
BENCHMARK(BM_Keypad5)->Apply(Welten);
BENCHMARK(BM_Zoomschritt)->Apply(Welten);
BENCHMARK(BM_ZoomschrittFein)->Apply(Welten);
BENCHMARK(BM_F4)->Apply(Welten);
BENCHMARK(BM_F5)->Apply(Welten);
BENCHMARK(BM_F6)->Apply(Welten);
BENCHMARK(BM_F7)->Apply(Welten);
BENCHMARK(BM_Tunnelende)->Apply(Welten);
BENCHMARK(BM_Namenseingabe)->Apply(Welten);
BENCHMARK(BM_Titelfrage)->Apply(Welten);
BENCHMARK(BM_Wandern)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_F2)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Start)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
