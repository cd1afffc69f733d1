// The neighbour rows beside the map's list: for each element the elements
// Suchen finds at its six neighbour positions, so that the walks over the
// whole map make no position lookup per step.
#include <typeinfo>

#include "GFeld.h"
#include "GFeldlst.h"
#include "nachbarschaft.h"

using nachbarschaft::kNachbarn;

namespace {

GFPos Nachbarpos(const GFPos& p, int Richtung) {
    return {static_cast<short>(p.X + kNachbarn[Richtung].X),
            static_cast<short>(p.Y + kNachbarn[Richtung].Y)};
}

}  // namespace

bool GFeldListe::NachbarnPruefen() {
    // A derived list may find other big fields than the index does.
    if (sSchlicht || typeid(*this) != typeid(GFeldListe)) return false;
    if (!dieNachbarschaft.gebaut || dieNachbarschaft.Posstand != GrossFeld::Posstand())
        NachbarnAufbauen();
    return dieNachbarschaft.gueltig;
}

void GFeldListe::NachbarnAufbauen() {
    dieNachbarschaft = {true, true, GrossFeld::Posstand()};
    // Of two elements at one position Suchen finds only the later one.
    for (GFeldListElem* e : dieElemente)
        if (GibElem(Finde(e->derEintrag->GibGFPos())) != e) {
            dieNachbarschaft.gueltig = false;
            return;
        }
    for (GFeldListElem* e : dieElemente)
        for (int i = 0; i < 6; ++i) {
            GrossFeld* g = Finde(Nachbarpos(e->derEintrag->GibGFPos(), i));
            e->dieNachbarn[i] = g != nullptr ? GibElem(g) : nullptr;
        }
}

void GFeldListe::NachbarnNachtragen(GFeldListElem* einElem, bool PosWarBelegt) {
    Nachbarschaft& n = dieNachbarschaft;
    if (!n.gebaut || !n.gueltig || n.Posstand != GrossFeld::Posstand()) return;
    if (PosWarBelegt) {
        n.gueltig = false;
        return;
    }
    const GFPos p = einElem->derEintrag->GibGFPos();
    for (int i = 0; i < 6; ++i) {
        GrossFeld* g = Finde(Nachbarpos(p, i));
        GFeldListElem* Nachbar = g != nullptr ? GibElem(g) : nullptr;
        einElem->dieNachbarn[i] = Nachbar;
        if (Nachbar != nullptr) Nachbar->dieNachbarn[nachbarschaft::gegenueber(i)] = einElem;
    }
}

void GFeldListe::VorladenFrei(const GFeldListElem* einElem) const {
    for (const GFeldListElem* n : einElem->dieNachbarn)
        if (n != nullptr && n->schlichtesFeld && n->dieFlagge.Wert(&dieFlaggen) == 0)
            nachbarschaft::vorladen(n->derEintrag);
}
