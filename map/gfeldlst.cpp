// The list of loaded big fields: entry, lookup, drawing, saving and the dump.
#include "GFeldlst.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <typeinfo>
#include <vector>

#include "GFeld.h"
#include "basis.h"
#include "screen.h"
#include "sichern.h"
#include "trace.h"

namespace {
// Keeps the loaded big fields in entry order, as a chain from derAnker and as the vector
// dieElemente, and answers lookups from two hash indexes, one by grid position and one by object
// address. Eintragen is the way in: it takes an element from a block, links it at the end and has
// IndexeNachtragen bring indexes, neighbours and picture grid up to date. With sSchlicht set,
// lookups and flag setting walk the chain instead. Drawing asks only candidate elements and then
// restores the trace label a full walk would have left. A big field may be parked away from its
// real place, so code that needs the place goes through istFern and EchtePos.
const char* const kKlasse = "GFeldListe";
}  // namespace

bool GFeldListe::sSchlicht = false;

// List and big fields are switched together. Eintragen goes on filling the indexes in either mode,
// so lookups can change over at run time.
void GFeldListe::setPlainWalks(bool an) {
    sSchlicht = an;
    GrossFeld::setOhneMuster(an);
}

GFeldListe::GFeldListe() : derAnker(nullptr) {
    // Runs before main: the trace log drops these two records.
    TRACE_ENT(kKlasse, "GFeldListe");
    TRACE_LEV(kKlasse);
}

// The list owns the entered big fields and deletes them here. The elements are not deleted one by
// one, because they lie inside the arrays held by dieElementbloecke.
GFeldListe::~GFeldListe() {
    TRACE_ENT(kKlasse, "~GFeldListe");
    while (derAnker != nullptr) {
        GFeldListElem* dasElem = derAnker;
        derAnker = dasElem->derNachfolger;
        delete dasElem->derEintrag;
    }
    TRACE_LEV(kKlasse);
}

// Appends at the end, so the chain and dieElemente share one order. einFeld must not be null,
// since IndexeNachtragen reads it, and it belongs to the list from now on. dasEnde is read only
// when derAnker is set.
void GFeldListe::Eintragen(GrossFeld* einFeld) {
    TRACE_ENT(kKlasse, "Eintragen");
    GFeldListElem* dasNeue = NeuesElem();
    if (dasNeue != nullptr) {
        *dasNeue = GFeldListElem{};
        dasNeue->derEintrag = einFeld;
    }
    if (derAnker == nullptr) {
        if (dasNeue == nullptr)
            Abbrechen(__LINE__, kKlasse, "Eintragen", "Fehler bei Erzeugung des Listenankers!");
        derAnker = dasNeue;
    } else {
        if (dasNeue == nullptr)
            Abbrechen(__LINE__, kKlasse, "Eintragen", "Fehler bei Erzeugung des GFeldListElem!");
        dasEnde->derNachfolger = dasNeue;
    }
    dasEnde = dasNeue;
    IndexeNachtragen(dasNeue);
    TRACE_LEV(kKlasse);
}

// Hands out the next slot, counted by dieElemente. The count rises only in IndexeNachtragen, so
// that call must follow before another slot is asked for. With blocks of 4, the sixth entry finds
// size 5, so n is 1 in the second block. Growing the vector moves only the block pointers, so
// element addresses stay valid. Returns null when memory runs out.
GFeldListElem* GFeldListe::NeuesElem() {
    const size_t n = dieElemente.size() % kElementeProBlock;
    if (n == 0) {
        std::unique_ptr<GFeldListElem[]> Block(new (std::nothrow) GFeldListElem[kElementeProBlock]);
        if (Block == nullptr) return nullptr;
        dieElementbloecke.push_back(std::move(Block));
    }
    return &dieElementbloecke.back()[n];
}

GrossFeld* GFeldListe::Suchen(const GFPos& einePos) {
    TRACE_ENT(kKlasse, "Suchen");
    GrossFeld* derTreffer = Finde(einePos);
    TRACE_LEV(kKlasse);
    return derTreffer;
}

GrossFeld* GFeldListe::Finde(const GFPos& einePos) const {
    if (sSchlicht) {
        // The walk does not stop at a match: of two equal positions the later one wins.
        GrossFeld* derTreffer = nullptr;
        for (GFeldListElem* e = derAnker; e != nullptr; e = e->derNachfolger) {
            const GFPos& diePos = e->derEintrag->GibGFPos();
            if (diePos.X == einePos.X && diePos.Y == einePos.Y) derTreffer = e->derEintrag;
        }
        return derTreffer;
    }
    // Positions may have changed since the last lookup, so the index is checked before it is read.
    PruefePosIndex();
    return derPosIndex.finde(PosSchluessel(einePos));
}

GrossFeld* GFeldListe::Suchen(const short& X, const short& Y) {
    TRACE_ENT(kKlasse, "Suchen short short");
    GFPos einePos{X, Y};
    GrossFeld* derTreffer = Suchen(einePos);
    TRACE_LEV(kKlasse);
    return derTreffer;
}

// For callers that already hold the result: writes the same nested records as Suchen with two
// shorts, without a lookup. A null result passes through unchanged.
GrossFeld* GFeldListe::SuchenBekannt(GrossFeld* derTreffer) {
    // The walks ask this many times per big field: while no entry or exit
    // record is written, only the label left behind counts.
    if (ohneEinUndAustritt()) {
        // The label is that of the inner search, and sizeof counts the terminator, so seven bytes
        // are copied.
        std::memcpy(Methodenname, "Suchen", sizeof "Suchen");
        return derTreffer;
    }
    TRACE_ENT(kKlasse, "Suchen short short");
    TRACE_ENT(kKlasse, "Suchen");
    TRACE_LEV(kKlasse);
    TRACE_LEV(kKlasse);
    return derTreffer;
}

int GFeldListe::geaendert() {
    TRACE_ENT(kKlasse, "geaendert");
    for (GFeldListElem* e = derAnker; e != nullptr; e = e->derNachfolger) {
        if (e->derEintrag->geaendert() != 0) {
            TRACE_LEV(kKlasse);
            return 1;
        }
    }
    TRACE_LEV(kKlasse);
    return 0;
}

void GFeldListe::draw() {
    TRACE_ENT(kKlasse, "draw");
    const short Dicke = 1;
    std::vector<GFeldListElem*> Kandidaten;
    Sichtkandidaten(Kandidaten);
    for (GFeldListElem* e : Kandidaten)
        if (!istFern(e) && e->derEintrag->isVisible(ZeichenBildschirm))
            e->derEintrag->draw(AusgabeBildschirm, Dicke);
    // The rims need a pass of their own: drawn in the first loop, a rim could be painted over by a
    // big field drawn later. The far test comes first because a parked big field's stored position
    // is not its real place.
    for (GFeldListElem* e : Kandidaten)
        if (!istFern(e) && e->derEintrag->isVisible(ZeichenBildschirm))
            e->derEintrag->drawGrossFeldRand(ZeichenBildschirm, Dicke);
    FrageLetzteSicht(Kandidaten, [](const GrossFeld&) { return true; });
    TRACE_LEV(kKlasse);
}

void GFeldListe::drawBorder() {
    TRACE_ENT(kKlasse, "drawBorder");
    std::vector<GFeldListElem*> Kandidaten;
    Sichtkandidaten(Kandidaten);
    for (GFeldListElem* e : Kandidaten)
        if (!istFern(e) && e->derEintrag->isVisible(ZeichenBildschirm))
            e->derEintrag->drawBorder(AusgabeBildschirm);
    FrageLetzteSicht(Kandidaten, [](const GrossFeld&) { return true; });
    TRACE_LEV(kKlasse);
}

void GFeldListe::drawFlag(short einFlag) {
    TRACE_ENT(kKlasse, "drawFlag");
    const short Dicke = 1;
    std::vector<GFeldListElem*> Kandidaten;
    Sichtkandidaten(Kandidaten);
    for (GFeldListElem* e : Kandidaten)
        if (e->derEintrag->GibdasFlag() == einFlag && !istFern(e) &&
            e->derEintrag->isVisible(ZeichenBildschirm))
            e->derEintrag->draw(AusgabeBildschirm, Dicke);
    // The condition must match the flag test in the loop above, or the wrong big field would be
    // asked last.
    FrageLetzteSicht(Kandidaten,
                     [einFlag](const GrossFeld& g) { return g.GibdasFlag() == einFlag; });
    TRACE_LEV(kKlasse);
}

void GFeldListe::FrageLetzteSicht(const std::vector<GFeldListElem*>& Kandidaten,
                                  const std::function<bool(const GrossFeld&)>& gefragt) {
    // The walk over the whole list asks the last big field it tests, not far
    // away, whether it is visible; that leaves the method label behind.
    auto wirdGefragt = [&](GFeldListElem* e) { return gefragt(*e->derEintrag) && !istFern(e); };
    // Searches backwards for the last element a full walk would ask. If the last candidate asked
    // is the same one, the drawing loop has already done the work. Otherwise isVisible is called
    // below for its label alone and the answer is dropped. With elements 0 to 9, of which 9 is
    // far, and candidates 2 and 5, element 8 is asked.
    GFeldListElem* zuletzt = nullptr;
    for (auto it = dieElemente.rbegin(); it != dieElemente.rend() && zuletzt == nullptr; ++it)
        if (wirdGefragt(*it)) zuletzt = *it;
    if (zuletzt == nullptr) return;
    for (auto it = Kandidaten.rbegin(); it != Kandidaten.rend(); ++it) {
        if (!wirdGefragt(*it)) continue;
        if (*it == zuletzt) return;
        break;
    }
    zuletzt->derEintrag->isVisible(ZeichenBildschirm);
}

void GFeldListe::SetAllFlags(short i) {
    TRACE_ENT(kKlasse, "SetAllFlags");
    if (sSchlicht) {
        for (GFeldListElem* e = derAnker; e != nullptr; e = e->derNachfolger)
            e->derEintrag->SetdasFlag(i);
    } else {
        // Every big field of the list takes i when its flag is next read.
        ++dieFlaggen.Stand;
        // Only the latest value is kept, so a second call before a flag is read replaces the
        // first, just as a second walk would.
        dieFlaggen.Wert = i;
    }
    TRACE_LEV(kKlasse);
}

int GFeldListe::Speichern() {
    TRACE_ENT(kKlasse, "Speichern");
    int writeok = 0;
    // The folder is synced once, after every rename, also when a big field
    // failed: the files written before it keep their new lines.
    safeBatchBegin();
    // The first -1 ends the loop and later big fields are not written. An empty list counts as
    // success. A failed folder sync below only warns and leaves the return value alone.
    for (GFeldListElem* e = derAnker; e != nullptr && writeok != -1; e = e->derNachfolger)
        writeok = e->derEintrag->WriteFile();
    char Datei[kSafePathLen];
    if (safeBatchEnd(Datei, sizeof Datei) != 0) {
        // Only the survival of the renames through a power cut is in doubt.
        std::snprintf(Methodenname, sizeof Methodenname, "%s", "Speichern");
        std::snprintf(Message, sizeof Message, "Verzeichnis von %.60s nicht synchronisiert", Datei);
        TRACE_WARN(kKlasse, Message);
    }
    if (writeok != -1)
        SchreibMessage("Felder erfolgreich \ngespeichert!", 15);
    else
        SchreibMessage("Fehler beim Speichern!", 15);
    TRACE_LEV(kKlasse);
    return writeok != -1 ? 1 : 0;
}

std::ostream& GFeldListe::putstream(std::ostream& ausgabe) const {
    TRACE_ENT(kKlasse, "putstream");
    short i = 0;
    for (GFeldListElem* e = derAnker; e != nullptr; e = e->derNachfolger) {
        const GrossFeld& dasFeld = *e->derEintrag;
        // The position printed is the stored one, which for a far big field is its parking place.
        ausgabe << "\tEintrag Nr. " << i << "\tArrayPos: " << dasFeld.GibGFPos().X << "/"
                << dasFeld.GibGFPos().Y << "\tPos: " << dasFeld.GibXpos() << "/"
                << dasFeld.GibYpos() << "\tF: " << dasFeld.GibdasFlag() << std::endl;
        ++i;
    }
    TRACE_LEV(kKlasse);
    return ausgabe;
}

std::ostream& operator<<(std::ostream& ausgabe, const GFeldListe& outlist) {
    ausgabe << "Ausgabe Klasse GFeldList: " << std::endl;
    return outlist.putstream(ausgabe);
}

// Gives null for a big field that is not in the list. Both ways return the first element of one
// entered twice.
GFeldListElem* GFeldListe::GibElem(const GrossFeld* einFeld) const {
    if (sSchlicht) {
        for (GFeldListElem* e = derAnker; e != nullptr; e = e->derNachfolger)
            if (e->derEintrag == einFeld) return e;
        return nullptr;
    }
    return derFeldIndex.finde(reinterpret_cast<uintptr_t>(einFeld));
}

uint32_t GFeldListe::PosSchluessel(const GFPos& einePos) {
    // The casts to uint16_t stop sign extension: X 1 and Y -1 give 0x0001FFFF, whereas a
    // sign-extended Y would overwrite the X half with ones.
    return static_cast<uint32_t>(static_cast<uint16_t>(einePos.X)) << 16 |
           static_cast<uint16_t>(einePos.Y);
}

void GFeldListe::IndexeNachtragen(GFeldListElem* einElem) {
    PruefePosIndex();
    // Must be asked before the new position is set, or it would be true for every entry.
    const bool PosWarBelegt = derPosIndex.finde(PosSchluessel(einElem->derEintrag->GibGFPos()));
    derPosIndex.setze(PosSchluessel(einElem->derEintrag->GibGFPos()), einElem->derEintrag);
    // A big field entered twice keeps its first element.
    const auto FeldSchluessel = reinterpret_cast<uintptr_t>(einElem->derEintrag);
    if (derFeldIndex.finde(FeldSchluessel) != nullptr)
        dieBereiche.eindeutig = false;
    else
        derFeldIndex.setze(FeldSchluessel, einElem);
    einElem->schlichtesFeld = typeid(*einElem->derEintrag) == typeid(GrossFeld);
    // The big field receives addresses inside its element and the list, so an element must keep
    // its place in memory once entered.
    einElem->derEintrag->SetzeListenFlaggen(&dieFlaggen, &einElem->dieFlagge, &einElem->dieLage);
    // Taken before the push_back, so the number is the element's own index in dieElemente,
    // starting at 0.
    const auto Nummer = static_cast<uint32_t>(dieElemente.size());
    einElem->dieNummer = Nummer;
    dieElemente.push_back(einElem);
    NachbarnNachtragen(einElem, PosWarBelegt);
    // The grid takes the new element while it still describes the map.
    if (dasBildraster.gueltig && dasBildraster.Stand == GrossFeld::Lagestand() &&
        !BildrasterEintragen(Nummer, dasBildraster.dieNachtraege))
        dasBildraster.gueltig = false;
}

// Rebuilds the whole position index, but only when the stamp shared by all big fields has moved
// on. Elements are set in entry order, so of two equal positions the later is set last.
void GFeldListe::PruefePosIndex() const {
    // A big field given another grid position after it was entered.
    if (derPosStand == GrossFeld::Posstand()) return;
    derPosStand = GrossFeld::Posstand();
    derPosIndex.leere();
    for (GFeldListElem* e : dieElemente)
        derPosIndex.setze(PosSchluessel(e->derEintrag->GibGFPos()), e->derEintrag);
}

// A null element counts as not far, so the result of GibElem can be passed in unchecked.
bool GFeldListe::istFern(const GFeldListElem* einElem) {
    // Whoever moves a parked big field by other means than the map has given
    // it a real place again.
    return einElem != nullptr && einElem->istFern &&
           einElem->derEintrag->GibXpos() == einElem->dieParkX &&
           einElem->derEintrag->GibYpos() == einElem->dieParkY;
}

int GFeldListe::istFern(const GrossFeld* einFeld) const {
    return istFern(GibElem(einFeld)) ? 1 : 0;
}

// A big field outside the list has no element and so no parking offset; its stored position is the
// answer.
void GFeldListe::GibEchtePos(const GrossFeld* einFeld, int32_t& X, int32_t& Y) const {
    if (const GFeldListElem* dasElem = GibElem(einFeld)) {
        EchtePos(dasElem, X, Y);
        return;
    }
    X = einFeld->GibXpos();
    Y = einFeld->GibYpos();
}

// The real place is the stored position plus the offset kept while parked. The sum needs 32 bits:
// 30000 plus an offset of 5000 gives 35000, beyond the 32767 a short can hold.
void GFeldListe::EchtePos(const GFeldListElem* dasElem, int32_t& X, int32_t& Y) {
    X = dasElem->derEintrag->GibXpos();
    Y = dasElem->derEintrag->GibYpos();
    if (istFern(dasElem)) {
        X += dasElem->dieFerneX;
        Y += dasElem->dieFerneY;
    }
}
