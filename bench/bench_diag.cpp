// Lookups that run while big fields are built and the map is drawn.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Farblst.h"
#include "gftab.h"
#include "trace.h"

namespace {

class WorkDir {
public:
    WorkDir() {
        char templ[] = "/tmp/wk_bench_XXXXXX";
        if (!mkdtemp(templ) || chdir(templ) != 0) std::abort();
        path_ = templ;
    }
    ~WorkDir() {
        if (chdir("/") != 0) std::abort();
        std::filesystem::remove_all(path_);
    }

private:
    std::string path_;
};

// Every big field built reads the table from its top.
void BM_SeekGFTab(benchmark::State& state) {
    WorkDir dir;
    const int lines = static_cast<int>(state.range(0));
    FILE* f = std::fopen("GFTAB.DAT", "w");
    for (int i = 0; i < lines; ++i)
        std::fprintf(f, "Segment %d;%d_%d;Bemerkung\n", i, i % 100, i / 100);
    std::fclose(f);
    init_GFTab();
    const GFPos last{static_cast<int16_t>((lines - 1) % 100),
                     static_cast<int16_t>((lines - 1) / 100)};
    for (auto _ : state) benchmark::DoNotOptimize(seek_GFTab(last));
    close_GFTab();
}
BENCHMARK(BM_SeekGFTab)->Arg(100)->Arg(2000);

// Called for every small field drawn in the political modes.
void BM_FarbListeSuchen(benchmark::State& state) {
    FarbListe liste;
    const int names = static_cast<int>(state.range(0));
    for (int i = 0; i < names; ++i) liste.Suchen(("Reich " + std::to_string(i)).c_str());
    const std::string last = "Reich " + std::to_string(names - 1);
    for (auto _ : state) benchmark::DoNotOptimize(liste.Suchen(last.c_str()));
}
BENCHMARK(BM_FarbListeSuchen)->Arg(10)->Arg(200);

// An error record, flushed to disk before the next.
void BM_TraceRecord(benchmark::State& state) {
    WorkDir dir;
    Trace log;
    for (auto _ : state)
        log.write_trace(123, "kfeld.cpp", "KleinFeld", "setBit", Trace::ERR,
                        "Falscher Wertebereich; Seitennr = 7");
}
BENCHMARK(BM_TraceRecord);

}  // namespace
