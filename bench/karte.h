// The start map in the benchmarks: as main builds it, in a directory of its own.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "GFeldlst.h"
#include "backend.h"
#include "gftab.h"
#include "graph.h"
#include "kartenstart.h"
#include "keyhand.h"
#include "screen.h"
#include "trace.h"
#include "undo.h"

// A folder of its own for one benchmark, made the current directory; extra
// files can be put in before the map starts.
class Ordner {
public:
    Ordner() {
        char muster[] = "/tmp/wk-bench-XXXXXX";
        const char* dir = mkdtemp(muster);
        if (dir == nullptr || chdir(dir) != 0) std::abort();
        dir_ = dir;
    }
    ~Ordner() {
        if (chdir("/") != 0) std::abort();
        std::error_code fehler;
        std::filesystem::remove_all(dir_, fehler);
        if (fehler) std::abort();
    }
    Ordner(const Ordner&) = delete;
    Ordner& operator=(const Ordner&) = delete;

private:
    std::string dir_;
};

inline void frischeKarte() {
    dieListe.~GFeldListe();
    new (&dieListe) GFeldListe;
}

// Starts the map in the current folder as main does: a fresh map, screen and
// key handler, the frames, and big field 10/10 with its six neighbours.
inline GrossFeld* starteKarte() {
    derTrace = new Trace;
    frischeKarte();
    gfx::resetSurface();
    gfx::_wrapon(0);
    resetScreenState();
    resetKeyhandState();
    undo::reset();
    KleinfeldMode = normal;
    MacheRahmen(ZeichenBildschirm, 0);
    MacheRahmen(MittelBildschirm, 0);
    MacheRahmen(FeldausgabeBildschirm, 0);
    MacheRahmen(UntenBildschirm, 0);
    SetzeAusschnitt(ZeichenBildschirm, 0);
    return KarteStarten();
}

inline void schliesseKarte() {
    undo::reset();
    KarteSchliessen();
    frischeKarte();
    delete derTrace;
    derTrace = nullptr;
}

class Karte {
public:
    Karte() {
        platform::useHeadless();
        aktuell = starteKarte();
        // A key without an action marks the small field under the start point.
        Tastatur_Bearbeiter(0x2D, 0, aktuell);
    }
    ~Karte() { schliesseKarte(); }
    void taste(unsigned scan, unsigned shift = 0) { Tastatur_Bearbeiter(scan, shift, aktuell); }

    GrossFeld* aktuell = nullptr;

private:
    Ordner ordner_;
};
