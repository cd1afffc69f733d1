#include "undo.h"

#include <cstdio>
#include <new>
#include <string_view>
#include <unordered_map>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "basis.h"
#include "keyhand.h"
#include "screen.h"

namespace undo {
namespace {

const short kMeldungsFarbe = 15;

std::vector<Step> dieSchritte;
size_t diePosition = 0;
// A small field's line as its file holds it, kept from the first step on it
// since it was read or saved. "Changed" means differing from this line.
std::unordered_map<uint64_t, std::string> dieSauberen;
// Reported once until the journal can be written again.
bool journalFehlerGemeldet = false;

uint64_t schluessel(const GFPos& pos, int16_t index) {
    return static_cast<uint64_t>(static_cast<uint16_t>(pos.X)) << 32 |
           static_cast<uint64_t>(static_cast<uint16_t>(pos.Y)) << 16 | static_cast<uint16_t>(index);
}

GFPos posAus(uint64_t key) {
    return GFPos{static_cast<short>(static_cast<uint16_t>(key >> 32)),
                 static_cast<short>(static_cast<uint16_t>(key >> 16))};
}

std::string zeileVon(const KleinFeld& dasFeld) {
    ZeilenPuffer Zeile;
    dasFeld.GibZeile(Zeile);
    return Zeile;
}

void merkeSauber(const GFPos& pos, int16_t index, const std::string& Zeile) {
    dieSauberen.try_emplace(schluessel(pos, index), Zeile);
}

// The small field takes the line; it counts as changed exactly when the
// line differs from its file's.
void setzeZeile(GrossFeld& dasGF, int16_t index, const std::string& Zeile) {
    KleinFeld& dasFeld = *dasGF.GibKleinfeld(index);
    merkeSauber(dasGF.GibGFPos(), index, zeileVon(dasFeld));
    dasFeld.UebernimmZeile(Zeile.c_str());
    dasFeld.setGeaendert(dieSauberen[schluessel(dasGF.GibGFPos(), index)] != Zeile ? 1 : 0);
}

// What a step changed, named by the first field of the line that differs.
const char* wasGeaendert(const Step& s) {
    static const char* const kNamen[12] = {"Feld",    "Gelaende",     "Bebauung",     "Ortsname",
                                           "Provinz", "Reich",        "Fluss",        "Kanal",
                                           "Wall",    "Brueckenende", "Strassenende", "Tunnelende"};
    std::string_view a = s.before, b = s.after;
    for (int feld = 0; feld < 12; ++feld) {
        const size_t ea = a.find(';'), eb = b.find(';');
        if (a.substr(0, ea) != b.substr(0, eb)) return kNamen[feld];
        if (ea == std::string_view::npos || eb == std::string_view::npos) break;
        a.remove_prefix(ea + 1);
        b.remove_prefix(eb + 1);
    }
    return kNamen[0];
}

bool journaliere(journal::Kind art, const Step& s) {
    if (journal::append(art, s)) {
        journalFehlerGemeldet = false;
        return true;
    }
    if (journalFehlerGemeldet) return true;
    journalFehlerGemeldet = true;
    return false;
}

void meldeJournalFehler() { SchreibMessage("Journal nicht\nschreibbar!", kMeldungsFarbe); }

// The big field at pos; one that is not loaded is loaded from its file or
// created fresh, at the size of vorbild. neu tells that it still needs its
// place on the screen (PlatziereUnverbundene).
GrossFeld* holeGrossfeld(const GFPos& pos, const GrossFeld& vorbild, bool& neu) {
    neu = false;
    GrossFeld* dasGF = dieListe.Finde(pos);
    if (dasGF != nullptr) return dasGF;
    dasGF =
        new (std::nothrow) GrossFeld(vorbild.GibSize(), vorbild.GibXpos(), vorbild.GibYpos(), pos);
    if (dasGF == nullptr)
        Abbrechen(__LINE__, "noclass", "holeGrossfeld", "Fehler bei Erzeugung des Grossfeldes!");
    dieListe.Eintragen(dasGF);
    neu = true;
    return dasGF;
}

GrossFeld& holeGrossfeld(const GFPos& pos, GrossFeld* current) {
    bool neu = false;
    GrossFeld* dasGF = holeGrossfeld(pos, *current, neu);
    if (neu) dieListe.PlatziereUnverbundene(current);
    return *dasGF;
}

void zeigeUndMelde(GrossFeld*& current, GrossFeld& dasGF, const Step& s, const char* Kopf,
                   journal::Kind art) {
    ZeigeKleinfeld(current, &dasGF, s.index);
    const std::string Meldung = std::string(Kopf) + "\n" + wasGeaendert(s);
    SchreibMessage(Meldung.c_str(), kMeldungsFarbe);
    if (!journaliere(art, s)) meldeJournalFehler();
}

}  // namespace

Capture capture(const GrossFeld* current) {
    Capture c;
    if (current == nullptr || current->GibistMarkiert() == -1) return c;
    c.valid = true;
    c.pos = current->GibGFPos();
    c.index = current->GibistMarkiert();
    c.line = zeileVon(*current->GibKleinfeld(c.index));
    return c;
}

void commit(const Capture& before, const GrossFeld* current) {
    if (!before.valid || current == nullptr) return;
    const GFPos& pos = current->GibGFPos();
    if (pos.X != before.pos.X || pos.Y != before.pos.Y) return;
    std::string nachher = zeileVon(*current->GibKleinfeld(before.index));
    if (nachher == before.line) return;
    merkeSauber(before.pos, before.index, before.line);
    dieSchritte.resize(diePosition);
    dieSchritte.push_back(Step{before.pos, before.index, before.line, std::move(nachher)});
    ++diePosition;
    if (!journaliere(journal::Kind::step, dieSchritte.back())) meldeJournalFehler();
}

void undo(GrossFeld*& current) {
    if (diePosition == 0) {
        SchreibMessage("Nichts rueckgaengig\nzu machen!", kMeldungsFarbe);
        return;
    }
    const Step& s = dieSchritte[diePosition - 1];
    GrossFeld& dasGF = holeGrossfeld(s.pos, current);
    setzeZeile(dasGF, s.index, s.before);
    --diePosition;
    zeigeUndMelde(current, dasGF, s, "Rueckgaengig:", journal::Kind::undo);
}

void redo(GrossFeld*& current) {
    if (diePosition == dieSchritte.size()) {
        SchreibMessage("Nichts\nwiederherzustellen!", kMeldungsFarbe);
        return;
    }
    const Step& s = dieSchritte[diePosition];
    GrossFeld& dasGF = holeGrossfeld(s.pos, current);
    setzeZeile(dasGF, s.index, s.after);
    ++diePosition;
    zeigeUndMelde(current, dasGF, s, "Wiederhergestellt:", journal::Kind::redo);
}

void saved(bool allWritten) {
    // A small field without its changed flag matches its file now: its big
    // field was written, or it was clean already.
    for (auto it = dieSauberen.begin(); it != dieSauberen.end();) {
        const GrossFeld* dasGF = dieListe.Finde(posAus(it->first));
        const int16_t index = static_cast<int16_t>(it->first & 0xFFFF);
        if (dasGF == nullptr || dasGF->GibKleinfeld(index)->getGeaendert() == 0)
            it = dieSauberen.erase(it);
        else
            ++it;
    }
    if (allWritten)
        journal::empty();
    else
        journal::sync();
}

bool replay(const journal::Record& r, GrossFeld* from) {
    const Step& s = r.step;
    bool neu = false;
    GrossFeld* dasGF = holeGrossfeld(s.pos, *from, neu);
    const std::string jetzt = zeileVon(*dasGF->GibKleinfeld(s.index));
    // The line the record leads to must be one a file could hold at this place.
    KleinFeld einTestfeld;
    const bool istUndo = r.kind == journal::Kind::undo;
    const std::string& von = istUndo ? s.after : s.before;
    const std::string& nach = istUndo ? s.before : s.after;
    ZeilenPuffer Puffer;
    std::snprintf(Puffer, sizeof Puffer, "%s", nach.c_str());
    if (jetzt != von || nach.size() >= sizeof Puffer ||
        einTestfeld.TestFile(Puffer, s.index + 1) == 0)
        return false;
    setzeZeile(*dasGF, s.index, nach);

    auto gleich = [&s](const Step& t) {
        return t.pos.X == s.pos.X && t.pos.Y == s.pos.Y && t.index == s.index &&
               t.before == s.before && t.after == s.after;
    };
    switch (r.kind) {
        case journal::Kind::undo:
            if (diePosition > 0 && gleich(dieSchritte[diePosition - 1])) {
                --diePosition;
            } else {
                // Its step came before the last save emptied the journal:
                // it can be redone, as in the session that made it.
                dieSchritte.resize(diePosition);
                dieSchritte.push_back(s);
            }
            break;
        case journal::Kind::redo:
            if (diePosition < dieSchritte.size() && gleich(dieSchritte[diePosition])) {
                ++diePosition;
                break;
            }
            [[fallthrough]];
        case journal::Kind::step:
            dieSchritte.resize(diePosition);
            dieSchritte.push_back(s);
            ++diePosition;
            break;
    }
    return true;
}

const std::vector<Step>& history() { return dieSchritte; }

size_t position() { return diePosition; }

void reset() {
    dieSchritte.clear();
    dieSchritte.shrink_to_fit();
    diePosition = 0;
    dieSauberen.clear();
    journalFehlerGemeldet = false;
    journal::reset();
}

}  // namespace undo
