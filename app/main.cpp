// The entry: start-up, the key loop, shutdown.
#include <cstdio>
#include <fstream>
#include <new>

#include "cli.h"
#include "console.h"
#include "graph.h"
#include "journal.h"
#include "kartenstart.h"
#include "keyboard.h"
#include "keyhand.h"
#include "maus.h"
#include "recovery.h"
#include "screen.h"
#include "titel.h"
#include "trace.h"

int main(int argc, char** argv) {
    // Options and key script first: a bad call ends here, before any file
    // is created.
    const int early = startPlatform(argc, argv);
    if (early >= 0) return early;

    int MainErr = 0;
    short videook;
    unsigned ascii, scan, shift;
    platform::Mouse maus;

    // --- Start-up ---
    derTrace = new (std::nothrow) Trace;
    if (derTrace == nullptr) {
        platform::consoleWrite(stdout, "Fehler beim Anlegen des Trace-Files\n");
        return 1;
    }
    TRACE_ENT("noclass", "main");

    kb_init();

    // The dump is made anew like the log, and a name that cannot become a
    // file of its own ends the program the same way. A stream that cannot be
    // allocated leaves the program without a dump.
    const bool dumpFrisch = makeFreshFile("TRACE.DAT");
    if (dumpFrisch)
        trace = new (std::nothrow) std::ofstream("TRACE.DAT", std::ios::out | std::ios::trunc);
    if (!dumpFrisch || (trace != nullptr && !trace->is_open())) {
        platform::consoleWrite(stdout, "FEHLER beim Oeffnen des Trace-Files TRACE.DAT");
        return 1;
    }

    gfx::_wrapon(0);

    videook = gfx::_setvideomode(gfx::kModeVga16);
    if (videook == 0) {
        platform::consoleWrite(stdout,
                               "Videomodus VGA 16 Farben Aufl\xF6sung 640 x 480 wird "
                               "von Ihrer Hardware nicht unterst\xFC"
                               "tzt!\n");
        return 1;
    }

    MacheRahmen(ZeichenBildschirm, 0);
    MacheRahmen(MittelBildschirm, 0);
    MacheRahmen(FeldausgabeBildschirm, 0);
    MacheRahmen(UntenBildschirm, 0);

    SetzeAusschnitt(ZeichenBildschirm, 0);

    // The big field that holds the marked small field; the key handler
    // replaces it when the mark moves into another big field.
    GrossFeld* aktuellesFeld = KarteStarten();
    recoverJournal(aktuellesFeld);
    ZeigeTitel();

    // --- Key loop ---
    // A save question that cannot finish (the save failed, or no answer came
    // while the window is open) returns to the key loop with the changes kept.
    int Ende = kZurueckZurKarte;
    while (Ende == kZurueckZurKarte) {
        ascii = 0;
        while (ascii != 27) {
            // Every key read, Escape included, goes to the key handler.
            const int Eingabe = naechsteEingabe(shift, scan, ascii, maus);
            if (Eingabe == 1) Tastatur_Bearbeiter(scan, shift, ascii, aktuellesFeld);
            if (Eingabe == 2) Maus_Bearbeiter(maus, aktuellesFeld);
            if (Eingabe != 0) ZeigeTitel();
            // The loop has no timer: it keeps the journal's promise of at
            // most a second unsynced while it polls (the window's wait
            // keeps it in dialogs and questions too).
            journal::syncIfDue();
        }

        // --- Shutdown ---
        Ende = FrageSpeichern();
    }
    MainErr = Ende;
    // Unsaved changes stay in the journal for the next start.
    journal::close();
    KarteSchliessen();

    videook = gfx::_setvideomode(gfx::kModeRestore);

    KarteAusgeben();

    TRACE_LEV("noclass");
    return MainErr;
}
