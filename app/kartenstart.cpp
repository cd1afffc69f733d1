// The map steps of main: start-up, the save question at exit and the dumps.
#include "kartenstart.h"

#include <cstdio>
#include <new>

#include "Farblst.h"
#include "GFeld.h"
#include "GFeldlst.h"
#include "ausrichten.h"
#include "backend.h"
#include "basis.h"
#include "console.h"
#include "gftab.h"
#include "journal.h"
#include "keyboard.h"
#include "screen.h"
#include "sichern.h"
#include "trace.h"
#include "undo.h"

namespace {

// The exit code when changes were left unsaved because no answer or no save
// can come any more.
constexpr int kUngesichert = 65;

int Ungesichert() {
    platform::consoleWrite(stderr, "Aenderungen nicht gespeichert!\n");
    return kUngesichert;
}

}  // namespace

GrossFeld* KarteStarten() {
    // Temporary files of a save that was killed half-way.
    removeStaleTempFiles(".");
    init_GFTab();
    const short StartSize = 72;
    const short StartX = 225, StartY = 240;
    const GFPos einePos{10, 10};
    GrossFeld* dasFeld = new (std::nothrow) GrossFeld(StartSize, StartX, StartY, einePos);
    if (dasFeld == nullptr)
        Abbrechen(__LINE__, "noclass", "main", "Fehler bei Erzeugung des Start-Grossfeldes!");
    dieListe.Eintragen(dasFeld);
    dieListe.TesteNachbarn(dasFeld);
    RichteGrossFelderAus();
    return dasFeld;
}

int FrageSpeichern() {
    // Nothing unsaved, or the user's word: the journal is not needed any more.
    if (dieListe.geaendert() == 0) {
        journal::empty();
        return 0;
    }
    SchreibMessage("Aenderungen speichern?", 12);
    KonsolenGlocke();
    while (true) {
        const int Zeichen = KonsolenZeichen();
        if (Zeichen == -1) {
            if (platform::backend().closed()) return Ungesichert();
            // A close request of the window counts like any other key that
            // is not an answer: the question stays until it is answered.
            continue;
        }
        if (Zeichen == 'N' || Zeichen == 'n') {
            journal::empty();
            return 0;
        }
        if (Zeichen == 'J' || Zeichen == 'j' || Zeichen == 'Y' || Zeichen == 'y') break;
    }
    // Speichern has shown "Fehler beim Speichern!" on failure; the changes
    // stay in memory so that the user can make room and save again.
    const int gespeichert = dieListe.Speichern();
    undo::saved(gespeichert == 1);
    if (gespeichert == 1) return 0;
    if (platform::backend().closed()) return Ungesichert();
    return kZurueckZurKarte;
}

void KarteSchliessen() { close_GFTab(); }

void KarteAusgeben() {
    if (trace == nullptr) return;
    *trace << dieListe;
    *trace << dieFarbListe;
}
