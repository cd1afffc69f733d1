#include "recovery.h"

#include <cstdio>
#include <string>

#include "GFeldlst.h"
#include "ausrichten.h"
#include "journal.h"
#include "journaldatei.h"
#include "keyboard.h"
#include "screen.h"
#include "undo.h"

namespace {

const short kMeldungsFarbe = 15;
const short kFrageFarbe = 12;

// Nothing is deleted without the user's word: a journal that is not taken
// up keeps its records under a new name. When that fails, this session
// journals nothing, so that the old records stay as they are.
// kurz: the copy's name on one row, after the counts of a recovery.
bool beiseiteLegen(bool kurz = false) {
    char neuerName[4096];
    if (keepNumbered(journal::kName, neuerName, sizeof neuerName) != 0) {
        SchreibMessage("Journal konnte nicht\ngesichert werden!", kMeldungsFarbe);
        journal::setWritingOff(true);
        return false;
    }
    const std::string Meldung =
        std::string(kurz ? "Kopie: " : "Journal gesichert als\n") + neuerName;
    SchreibMessage(Meldung.c_str(), kMeldungsFarbe);
    return true;
}

bool frageWiederherstellen() {
    SchreibMessage("Ungesicherte\nAenderungen gefunden.\nWiederherstellen?\n(J/N)", kFrageFarbe);
    KonsolenGlocke();
    const int Zeichen = KonsolenZeichen();
    return Zeichen == 'J' || Zeichen == 'j' || Zeichen == 'Y' || Zeichen == 'y';
}

}  // namespace

void recoverJournal(GrossFeld*& current) {
    std::string text;
    const int gelesen = readRegular(journal::kName, text);
    if (gelesen == 1) return;
    if (gelesen != 0) {
        // A link, a FIFO or a file that cannot be read is left alone.
        SchreibMessage("Journal WABENK.JRN\nnicht lesbar!", kMeldungsFarbe);
        journal::setWritingOff(true);
        return;
    }
    const journal::Contents inhalt = journal::parse(text);
    if (inhalt.records.empty()) {
        if (!text.empty()) beiseiteLegen();
        return;
    }
    if (!frageWiederherstellen()) {
        beiseiteLegen();
        return;
    }

    int angewandt = 0;
    int uebersprungen = inhalt.damaged;
    for (const journal::Record& r : inhalt.records) {
        if (undo::replay(r, current))
            ++angewandt;
        else
            ++uebersprungen;
    }
    // Big fields the journal loaded get their places on the screen.
    dieListe.PlatziereUnverbundene(current);
    RichteGrossFelderAus();
    char Meldung[80];
    std::snprintf(Meldung, sizeof Meldung, "%d %s\nwiederhergestellt", angewandt,
                  angewandt == 1 ? "Schritt" : "Schritte");
    SchreibMessage(Meldung, kMeldungsFarbe);
    if (uebersprungen > 0) {
        std::snprintf(Meldung, sizeof Meldung, "%d uebersprungen", uebersprungen);
        SchreibMessage(Meldung, kMeldungsFarbe);
    }
    if (uebersprungen == 0 && !inhalt.tornTail) {
        // Every record holds: the journal goes on as it is.
        journal::adoptExisting();
        return;
    }
    // The old journal stays as it was; a fresh one holds what was applied.
    if (beiseiteLegen(true) && !journal::rewrite(undo::history(), undo::position()))
        SchreibMessage("Journal nicht\nschreibbar!", kMeldungsFarbe);
}
