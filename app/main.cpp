// The entry: start-up, the key loop, shutdown.
#include <cstdio>
#include <fstream>
#include <new>

#include "cli.h"
#include "console.h"
#include "graph.h"
#include "keyboard.h"
#include "screen.h"
#include "trace.h"

int main(int argc, char** argv) {
    // Options and key script first: a bad call ends here, before any file
    // is created.
    const int early = startPlatform(argc, argv);
    if (early >= 0) return early;

    int MainErr = 0;
    short videook;
    unsigned ascii, scan, shift;

    // --- Start-up ---
    derTrace = new (std::nothrow) Trace;
    if (derTrace == nullptr) {
        platform::consoleWrite(stdout, "Fehler beim Anlegen des Trace-Files\n");
        return 1;
    }
    TRACE_ENT("noclass", "main");

    kb_init();

    trace = new std::ofstream("TRACE.DAT", std::ios::out | std::ios::trunc);

    gfx::_wrapon(0);

    videook = gfx::_setvideomode(gfx::kModeVga16);
    if (videook == 0) {
        platform::consoleWrite(stdout,
                               "Videomodus VGA 16 Farben Aufl\xF6sung 640 x 480 wird "
                               "von Ihrer Hardware nicht unterst\xFC" "tzt!\n");
        return 1;
    }

    MacheRahmen(ZeichenBildschirm, 0);
    MacheRahmen(MittelBildschirm, 0);
    MacheRahmen(FeldausgabeBildschirm, 0);
    MacheRahmen(UntenBildschirm, 0);

    SetzeAusschnitt(ZeichenBildschirm, 0);

    // MAP START: open the big-field table, create the start big field and
    // its neighbours, align and draw the map.

    // --- Key loop ---
    ascii = 0;
    while (ascii != 27) {
        if (keycode(shift, scan, ascii) == 1) {
            // KEY HANDLER: every key read, Escape included, goes to
            // Tastatur_Bearbeiter(scan, shift, current big field).
        }
    }

    // --- Shutdown ---
    // SAVE QUESTION: offer to save the changed big fields; close the table.

    videook = gfx::_setvideomode(gfx::kModeRestore);

    // DUMP: the map and the realm colour list into the debug dump.

    TRACE_LEV("noclass");
    return MainErr;
}
