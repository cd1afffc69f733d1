// The export command: the world of the current folder into OUT.png or OUT.tmx.
#include "export.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "Farblst.h"
#include "console.h"
#include "picture.h"
#include "sichern.h"
#include "tmx.h"
#include "world.h"

namespace worldexport {

namespace {

volatile sig_atomic_t stopSignal = 0;
// Polled while the picture is written; volatile makes each look read memory again after the
// handler has set it.
volatile int stopRequested = 0;

// Only stores flags, as little else is allowed in a signal handler; the clean-up happens in
// runExport once the writer has returned.
void onStop(int sig) {
    stopSignal = sig;
    stopRequested = 1;
}

void say(const std::string& latin1) {
    platform::consoleWrite(stderr, ("wabenkarte: " + latin1 + "\n").c_str());
}

// Only s is lowered, so tail must be in lower case: "MAP.PNG" ends with ".png".
bool endsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
    return true;
}

// A progress line on a terminal, a few times a second at most.
class Progress {
public:
    // fieldBottoms must be sorted ascending, because update stops counting at the first field that
    // is not finished.
    Progress(bool shown, int64_t total, std::vector<int64_t> fieldBottoms)
        : shown_(shown),
          total_(total),
          bottoms_(std::move(fieldBottoms)),
          start_(std::chrono::steady_clock::now()) {}

    void update(int64_t done) {
        if (!shown_) return;
        const auto now = std::chrono::steady_clock::now();
        // The last call, with done at total_, gets past the time limit so that the line ends at
        // 100% and with a line break.
        if (done < total_ && now - last_ < std::chrono::milliseconds(250)) return;
        last_ = now;
        const double part = total_ > 0 ? static_cast<double>(done) / total_ : 1.0;
        const double secs = std::chrono::duration<double>(now - start_).count();
        // A bottom is the field's last row and done a count of rows, so a field ending in row 99
        // counts from done = 100 on. The time left assumes an even pace: 10 s for a quarter gives
        // 10 / 0.25 - 10 = 30 s.
        size_t fields = 0;
        while (fields < bottoms_.size() && bottoms_[fields] < done) ++fields;
        char line[120];
        if (part > 0.0 && done < total_)
            std::snprintf(line, sizeof line, "\r%3d%%  %zu/%zu Grossfelder  noch %.0f s   ",
                          static_cast<int>(part * 100), fields, bottoms_.size(),
                          secs / part - secs);
        else
            std::snprintf(line, sizeof line, "\r%3d%%  %zu/%zu Grossfelder           ",
                          static_cast<int>(part * 100), fields, bottoms_.size());
        std::fputs(line, stderr);
        if (done >= total_) std::fputs("\n", stderr);
        std::fflush(stderr);
    }

private:
    bool shown_;
    int64_t total_;
    std::vector<int64_t> bottoms_;  // last row of each big field, sorted
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_{};
};

// The colours of realms and provinces are those the editor gives when it
// draws the whole world in the mode, entered in the map's order; provinces
// come after the realms, as F6 reaches the province map after the realm map.
void enterColours(const World& w, KleinFeldausgabe mode) {
    if (mode != politisch && mode != polprovinz) return;
    openNoTable();
    std::vector<std::string> provinces;
    std::unordered_set<std::string> seen;
    for (const GFPos& p : w.order) {
        bool damaged = false;
        // Nothing is drawn here, so one position serves every field. Damage is not noted, as the
        // children report it when they read the file again.
        GrossFeld* f = readBigField(w.g, p, kStartX, kStartY, damaged);
        if (!f) continue;
        for (short k = 0; k < GrossFeld::kAnzahlKleinfelder; ++k) {
            const KleinFeld* kf = f->GibKleinfeld(k);
            dieFarbListe.Suchen(kf->getReich());
            if (mode == polprovinz && seen.insert(kf->getProvinz()).second)
                provinces.push_back(kf->getProvinz());
        }
        // The field was never entered in dieListe, so it is freed here.
        delete f;
    }
    for (const std::string& name : provinces) dieFarbListe.Suchen(name.c_str());
}

int processesFor(int threads) {
    if (threads > 0) return threads;
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

}  // namespace

int runExport(const ExportOptions& o) {
    const bool tmx = endsWith(o.out, ".tmx");
    if (!tmx && !endsWith(o.out, ".png")) {
        say("das Ziel muss auf .png oder .tmx enden: " + o.out);
        return kExportFailed;
    }
    const double bigSize = o.smallSize > 0.0 ? bigSizeFor(o.smallSize) : 72.0;
    const World w = makeWorld(bigSize);
    if (w.order.empty()) {
        say("keine Grossfelddatei (X_Y.WDW) im Verzeichnis, nichts exportiert");
        return kExportFailed;
    }

    struct sigaction act {};
    act.sa_handler = onStop;
    sigemptyset(&act.sa_mask);
    struct sigaction oldInt {
    }, oldTerm{};
    // The old handlers are kept and put back after the writing, whichever way it ended.
    sigaction(SIGINT, &act, &oldInt);
    sigaction(SIGTERM, &act, &oldTerm);

    std::vector<int64_t> bottoms;
    // Taking off originY turns the field's lowest pixel into a row counted from the picture's top,
    // as Progress expects.
    for (const GFPos& p : w.order) bottoms.push_back(centreOf(w, p).y + w.g.down - w.originY);
    std::sort(bottoms.begin(), bottoms.end());
    Progress progress(!o.quiet && isatty(STDERR_FILENO), w.height, bottoms);

    std::vector<GFPos> damaged;
    bool ok = false;
    if (tmx) {
        ok = writeTmx(w, o.out, damaged, stopRequested);
        progress.update(w.height);
    } else {
        // Done before any child is forked, so all bands inherit the same colour list. Entered band
        // by band, the colours would depend on which fields a child happens to load.
        enterColours(w, o.mode);
        SafeWrite target;
        if (safeBegin(target, o.out.c_str()) == 0) {
            const DrawOptions draw{o.mode, o.borders};
            const PictureResult r = writePicture(
                w, draw, processesFor(o.threads), target.file,
                [&](int64_t rows) { progress.update(rows); }, stopRequested);
            damaged = r.damaged;
            // The order counts: the file is committed only when the picture is complete and no
            // stop came in, even after the last row. In any other case it is abandoned.
            ok = r.ok && !stopRequested && safeCommit(target) == 0;
            if (!ok) safeAbandon(target);
        }
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);

    for (const GFPos& p : damaged)
        say("Datei " + fileName(p) + " nicht lesbar oder nicht korrekt, ausgelassen");
    // Asked before ok, since a stop leaves a picture's ok false too and would read as a write
    // failure.
    if (stopRequested) {
        say("abgebrochen, " + o.out + " nicht geschrieben");
        return kExportInterrupted;
    }
    if (!ok) {
        say(o.out + " konnte nicht geschrieben werden");
        return kExportFailed;
    }
    return damaged.empty() ? kExportOk : kExportSkipped;
}

}  // namespace worldexport
