// The world export on a generated world of about a million small fields,
// against tmxrasterizer -s 1 on our TMX of the same world, in one run.
//
//   build/bench/bench_export                       # both worlds (the large one takes minutes)
//   build/bench/bench_export --benchmark_filter=Small
//   build/bench/bench_export --make-world DIR COLUMNS ROWS   # only write a world
//
// Generated worlds are kept under /tmp/wk_bench_export/ between runs. The
// export runs as a child: its time is wall time, its memory the peak of the
// sum of the proportional set sizes of it and its drawing processes
// (sampled every 20 ms), and the largest single process (ru_maxrss).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "export.h"
#include "feldinfo.h"
#include "tmx.h"
#include "world.h"

namespace {

// Mixes both coordinates and the seed into 32 bits. The result depends on nothing else, so a world
// comes out the same in every run. The casts to unsigned make negative coordinates and overflow
// wrap in a defined way.
uint32_t hash(int64_t x, int64_t y, uint32_t seed) {
    uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                 static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^ seed * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<uint32_t>(h);
}

// Smooth value noise in [0, 1) over cells of `scale` fields.
double noise(double x, double y, double scale, uint32_t seed) {
    const double fx = x / scale, fy = y / scale;
    // floor, not truncation, because coordinates can be negative: x = -3 with scale 60 gives
    // -0.05, hence cell -1 and an offset of 0.95. Truncation would give cell 0 and a negative
    // offset.
    const int64_t ix = static_cast<int64_t>(std::floor(fx)),
                  iy = static_cast<int64_t>(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    // The corner value uses the low 16 bits, so it is at most 65535/65536 and stays below 1.
    // Neighbouring cells hash the same corners, so they meet without a jump.
    auto v = [&](int64_t a, int64_t b) { return (hash(a, b, seed) & 0xFFFF) / 65536.0; };
    // Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with a slope of zero at both ends, which hides the cell
    // borders.
    auto s = [](double t) { return t * t * (3 - 2 * t); };
    const double a = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * s(tx);
    const double b = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * s(tx);
    return a + (b - a) * s(ty);
}

Gelaendeart terrainAt(double x, double y) {
    // The weights add up to 1, so the height stays in the range of the noise and the limits below
    // can be read as parts of it. Moisture has a seed of its own and varies independently: height
    // 0.5 with moisture 0.6 gives Wald.
    const double h = 0.6 * noise(x, y, 60, 1) + 0.3 * noise(x, y, 17, 2) + 0.1 * noise(x, y, 5, 3);
    const double wet = noise(x, y, 25, 4);
    if (h < 0.30) return Tiefsee;
    if (h < 0.40) return Wasser;
    if (h < 0.55) return wet < 0.3 ? Sumpf : wet < 0.55 ? Tiefland : wet < 0.8 ? Wald : Steppe;
    if (h < 0.66) return wet < 0.3 ? Hochlandwueste : wet < 0.7 ? Hochland : Hochlandwald;
    if (h < 0.76) return wet < 0.5 ? Bergland : Berglandwald;
    return h < 0.85 ? Gebirge : Gletscher;
}

// Columns of big fields side by side, rows kept level on the screen.
std::vector<GFPos> worldPositions(int columns, int rows) {
    // Every two columns shift the rows by one to make up for the slant of the grid. With 36
    // columns and 24 rows, the first column has X = -18 and starts at Y = 0 - 12 + 9 = -3, the
    // last has X = 17 and starts at Y = 0 - 12 - 8 = -20.
    std::vector<GFPos> p;
    for (int x = 0; x < columns; ++x)
        for (int r = 0; r < rows; ++r)
            p.push_back({static_cast<int16_t>(x - columns / 2),
                         static_cast<int16_t>(r - rows / 2 - (x - columns / 2) / 2)});
    return p;
}

bool makeWorld(const std::string& dir, int columns, int rows) {
    // The result is not looked at, since the directory may exist already; if it could not be made,
    // opening the first file fails.
    mkdir(dir.c_str(), 0755);
    const worldexport::Geometry g = worldexport::measure(72.0);
    const worldexport::Lattice l = worldexport::latticeOf(g);
    char name[64];
    for (const GFPos& p : worldPositions(columns, rows)) {
        std::snprintf(name, sizeof name, "%s/%d_%d.WDW", dir.c_str(), p.X, p.Y);
        std::FILE* f = std::fopen(name, "w");
        if (!f) return false;
        for (int k = 0; k < 48; ++k) {
            int64_t q, r;
            // Terrain and all other properties come from q and r, not from the position inside the
            // big field, so the landscape runs on across the borders of big fields.
            worldexport::cellOf(l, p, k, q, r);
            const double x = q * 0.5, y = r * 0.866;
            const Gelaendeart t = terrainAt(x, y);
            const uint32_t h = hash(q, r, 7);
            const bool land = t != Tiefsee && t != Wasser;
            // The first match wins, so a hash divisible by both 97 and 211 gives a Stadt. Water
            // stays unbuilt whatever the hash.
            const char* bau = !land          ? "unbebaut"
                              : h % 97 == 0  ? "Stadt"
                              : h % 211 == 0 ? "Burg"
                              : h % 173 == 0 ? "Miene3"
                                             : "unbebaut";
            // Noise stays below 1, so the cast gives realms 0 to 5 and, in the next line,
            // provinces 0 to 3.
            const int realm = static_cast<int>(noise(x, y, 90, 5) * 6);
            const int province = static_cast<int>(noise(x, y, 30, 6) * 4);
            const bool road = land && (q % 40 == 0 || r % 36 == 0);
            // Taking a narrow band around the middle value follows a contour of the noise, which
            // gives long thin lines instead of patches.
            const bool river = land && std::fabs(noise(x, y, 45, 8) - 0.5) < 0.015;
            std::fprintf(f, "%d;%s;%s;%s;Provinz%d%d;Reich%d;%s;000000;000000;0;%d;0;\n", k + 1,
                         gibGelaende(t)->Gelaendeverbal, bau,
                         std::strcmp(bau, "Stadt") == 0 ? "Stadt" : "unbekannt", realm, province,
                         realm, river ? "100001" : "000000", road ? 1 : 0);
        }
        // Output is buffered, so a full disk may show only when the file is closed.
        if (std::fclose(f) != 0) return false;
    }
    return true;
}

// status stays -1 until a child has been waited for; then it is the exit code, or 128 plus the
// number of the signal that ended it.
struct Run {
    double seconds = 0;
    long maxrssKb = 0;    // largest single process
    long peakTreeKb = 0;  // largest sum over the process and its children
    int status = -1;
};

// The proportional set size of a process: its own pages, and its share of
// those it shares (a forked child shares the parent's until it writes them).
long pssKb(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/smaps_rollup", pid);
    std::FILE* f = std::fopen(path, "r");
    // The process may have ended since it was listed; it then counts as 0.
    if (!f) return 0;
    char line[256];
    long kb = 0;
    // The colon in the pattern keeps lines such as "Pss_Anon:" from matching.
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "Pss: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

// The memory of pid and of every process whose parent it is.
long treeKb(pid_t root) {
    long sum = pssKb(root);
    if (DIR* d = opendir("/proc")) {
        while (const dirent* e = readdir(d)) {
            // atoi gives 0 for entries that do not begin with a digit, which drops the parts of
            // /proc that are not processes.
            const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
            if (pid <= 0 || pid == root) continue;
            char path[64];
            std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
            std::FILE* f = std::fopen(path, "r");
            if (!f) continue;
            int ppid = 0;
            char comm[256];
            char state;
            // Only direct children are added; a process started by a child is not followed.
            if (std::fscanf(f, "%*d %255s %c %d", comm, &state, &ppid) == 3 && ppid == root)
                sum += pssKb(pid);
            std::fclose(f);
        }
        closedir(d);
    }
    return sum;
}

Run runChild(const std::vector<std::string>& args, bool offscreen) {
    Run run;
    // Taken before the fork, so the time includes starting the program.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (offscreen) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        // execvp wants writable strings. The copy is complete before pointers into it are taken,
        // and it lives until the call.
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only if the program could not be started. _exit leaves out the exit handlers and
        // buffered output inherited from the parent, which would otherwise run or appear twice.
        _exit(127);
    }
    std::atomic<bool> done{false};
    std::atomic<long> peak{0};
    // The thread starts after the fork, so the child does not come from a process with a running
    // sampler. It alone writes peak, hence a separate load and store are enough.
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak.load(), treeKb(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    rusage usage{};
    int status = 0;
    // Waits and fetches the child's resource usage in one call, so earlier children do not enter
    // the figures.
    wait4(pid, &status, 0, &usage);
    done = true;
    sampler.join();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.maxrssKb = usage.ru_maxrss;
    // A short run can end between two samples, so the peak is raised to at least the largest
    // single process.
    run.peakTreeKb = std::max(peak.load(), run.maxrssKb);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// The small-field size whose picture is about `width` pixels wide.
double sizeForWidth(const std::string& dir, double width) {
    char cwd[4096];
    // World export functions work on the current directory, so it is changed for the search and
    // restored afterwards. 0 means that one of these steps failed.
    if (!getcwd(cwd, sizeof cwd) || chdir(dir.c_str()) != 0) return 0;
    double lo = worldexport::kMinSize, hi = worldexport::kMaxSize;
    // Bisection, relying on the picture growing with the size. With the limits 2 and 250 of the
    // usage text, 30 halvings leave an interval below a millionth.
    for (int i = 0; i < 30; ++i) {
        const double mid = (lo + hi) / 2;
        const worldexport::World w = worldexport::makeWorld(worldexport::bigSizeFor(mid));
        (w.width < width ? lo : hi) = mid;
    }
    if (chdir(cwd) != 0) return 0;
    // Rounded down to the two decimals that the command line receives: 40.567 becomes 40.56, so
    // rounding does not widen the picture.
    return std::floor(lo * 100) / 100;
}

void BM_Export(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
    const std::string root = "/tmp/wk_bench_export";
    mkdir(root.c_str(), 0755);
    const std::string dir = root + "/world_" + std::to_string(columns) + "x" + std::to_string(rows);
    const std::string done = dir + "/.complete";
    // The marker is written after the last big field, so a world whose making was interrupted is
    // written again and not measured half-finished.
    if (access(done.c_str(), F_OK) != 0) {
        if (!makeWorld(dir, columns, rows)) {
            state.SkipWithError("cannot write the world");
            return;
        }
        std::fclose(std::fopen(done.c_str(), "w"));
    }
    const double size = sizeForWidth(dir, static_cast<double>(state.range(2)));
    char sizeText[32];
    std::snprintf(sizeText, sizeof sizeText, "%.2f", size);
    const std::string png = root + "/export.png", tmx = root + "/export.tmx";
    Run ours, theirs;
    for (auto _ : state) {
        // A failed export ends the benchmark with an error, so no time is reported for a picture
        // that was not written.
        ours = runChild({WK_BINARY, "export", "--quiet", "--dir", dir, "--size", sizeText, png},
                        false);
        if (ours.status != 0) {
            state.SkipWithError("the export failed");
            return;
        }
        // The child's wall time is handed over by hand, so work of the benchmark around it is not
        // counted.
        state.SetIterationTime(ours.seconds);
    }
    // The world is laid out once more in this process, outside the measured time, to learn the
    // picture's dimensions and the number of big fields.
    const worldexport::World w = [&] {
        char cwd[4096];
        (void)!getcwd(cwd, sizeof cwd);
        (void)!chdir(dir.c_str());
        worldexport::World world = worldexport::makeWorld(worldexport::bigSizeFor(size));
        (void)!chdir(cwd);
        return world;
    }();
    const double mpix = static_cast<double>(w.width) * w.height / 1e6;
    state.counters["size"] = size;
    // Each big field has 48 small ones: 36 x 24 gives 41472, and 178 x 118 gives 1008192, the
    // million of the larger benchmark.
    state.counters["small_fields"] = static_cast<double>(w.order.size() * 48);
    state.counters["width"] = static_cast<double>(w.width);
    state.counters["height"] = static_cast<double>(w.height);
    state.counters["seconds"] = ours.seconds;
    state.counters["Mpx_per_s"] = mpix / ours.seconds;
    state.counters["peak_MB_all"] = ours.peakTreeKb / 1024.0;
    state.counters["peak_MB_process"] = ours.maxrssKb / 1024.0;

    if (std::system("command -v tmxrasterizer >/dev/null 2>&1") != 0) {
        state.SetLabel("tmxrasterizer not installed: no comparison");
        return;
    }
    // The TMX is made at the same size as the picture, so both programs draw the same world. Its
    // export time has its own counter and is not part of the ratio.
    const Run tmxRun =
        runChild({WK_BINARY, "export", "--quiet", "--dir", dir, "--size", sizeText, tmx}, false);
    if (tmxRun.status != 0) return;
    theirs = runChild({"tmxrasterizer", "-s", "1", "--hide-layer", "Kleinfelder", tmx,
                       root + "/tmxrasterizer.png"},
                      true);
    state.counters["tmx_export_s"] = tmxRun.seconds;
    state.counters["tmxrasterizer_s"] = theirs.seconds;
    state.counters["tmxrasterizer_MB"] = theirs.maxrssKb / 1024.0;
    // Below 1 our export was faster than tmxrasterizer.
    state.counters["ratio"] = ours.seconds / theirs.seconds;
    if (theirs.status != 0) state.SetLabel("tmxrasterizer failed");
}

// Columns, rows of big fields; the picture's width.
BENCHMARK(BM_Export)
    ->Name("BM_Export/Small")
    ->Args({36, 24, 6000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
// One iteration, as a single run of this world is long enough to measure.
BENCHMARK(BM_Export)
    ->Name("BM_Export/Million")
    ->Args({178, 118, 30000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    // Handled before the benchmark library sees the arguments. A world written this way gets no
    // .complete marker.
    if (argc == 5 && std::strcmp(argv[1], "--make-world") == 0)
        return makeWorld(argv[2], std::atoi(argv[3]), std::atoi(argv[4])) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
