// The start map in the benchmarks: as main builds it, in a directory of its own.
#pragma once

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
#include "undo.h"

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
        undo::reset();
        KleinfeldMode = normal;
        MacheRahmen(ZeichenBildschirm, 0);
        MacheRahmen(MittelBildschirm, 0);
        MacheRahmen(FeldausgabeBildschirm, 0);
        MacheRahmen(UntenBildschirm, 0);
        SetzeAusschnitt(ZeichenBildschirm, 0);
        aktuell = KarteStarten();
        // A key without an action marks the small field under the start point.
        Tastatur_Bearbeiter(0x2D, 0, aktuell);
    }
    ~Karte() {
        undo::reset();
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
