// The screen grid of the map: which big fields could hold a screen point.
//
// A big field finds none of its small fields under a point outside its
// Trefferbereich, so a point is tested only against the big fields whose
// rectangle covers its cell, in list order: the first hit is the one the
// walk over the whole list finds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "nachbarschaft.h"
#include "screen.h"

namespace {

constexpr int32_t kKleinsteZelle = 32;
constexpr int32_t kUrsprung = INT16_MIN;
// Elements entered since the grid was built are kept apart up to this many cells.
constexpr size_t kNachtraegeMax = 256;
// Lookups that read the areas after a change of the layout before the grid is built.
constexpr int kSuchenVorDemAufbau = 32;

uint32_t Zellschluessel(int32_t cx, int32_t cy) {
    return static_cast<uint32_t>(cx) << 16 | static_cast<uint32_t>(cy);
}

// The 16-bit points a range of doubles covers, false when none.
bool Punktbereich(double von, double bis, int32_t& lo, int32_t& hi) {
    if (!(von <= bis) || bis < INT16_MIN || von > INT16_MAX) return false;
    lo = static_cast<int32_t>(std::max<double>(std::floor(von), INT16_MIN));
    hi = static_cast<int32_t>(std::min<double>(std::ceil(bis), INT16_MAX));
    return true;
}

// Sorts (cell, number) pairs made in ascending number order by cell, keeping
// that order within a cell: the same order std::sort gives the pairs, but in
// two counting passes over pairs of four cells a big field.
void NachZelleOrdnen(std::vector<std::pair<uint32_t, uint32_t>>& v) {
    nachbarschaft::Vorrat<std::pair<uint32_t, uint32_t>> Vorrat;
    std::vector<std::pair<uint32_t, uint32_t>>& hilf = *Vorrat;
    hilf.resize(v.size());
    nachbarschaft::Vorrat<uint32_t> ZaehlerVorrat;
    std::vector<uint32_t>& Zaehler = *ZaehlerVorrat;
    for (int Verschiebung : {0, 16}) {
        uint32_t Groesste = 0;
        for (const auto& p : v) Groesste = std::max(Groesste, (p.first >> Verschiebung) & 0xFFFFu);
        Zaehler.assign(size_t{Groesste} + 2, 0);
        for (const auto& p : v) ++Zaehler[((p.first >> Verschiebung) & 0xFFFFu) + 1];
        for (size_t i = 1; i < Zaehler.size(); ++i) Zaehler[i] += Zaehler[i - 1];
        for (const auto& p : v) hilf[Zaehler[(p.first >> Verschiebung) & 0xFFFFu]++] = p;
        v.swap(hilf);
    }
}

using Bereich = GFeldListe::Bereich;

Bereich BereichVon(const GrossFeld& g) {
    double x0, y0, x1, y1;
    g.Trefferbereich(x0, y0, x1, y1);
    Bereich r;
    r.leer = !Punktbereich(x0, x1, r.xlo, r.xhi) || !Punktbereich(y0, y1, r.ylo, r.yhi);
    return r;
}

// Adds the cells of a rectangle; false when it is too big for the cells.
bool ZellenEintragen(const Bereich& r, int32_t Z, uint32_t Nummer,
                     std::vector<std::pair<uint32_t, uint32_t>>& Ziel) {
    if (r.leer) return true;
    const int32_t cx0 = (r.xlo - kUrsprung) / Z, cx1 = (r.xhi - kUrsprung) / Z;
    const int32_t cy0 = (r.ylo - kUrsprung) / Z, cy1 = (r.yhi - kUrsprung) / Z;
    if (cx1 - cx0 > 1 || cy1 - cy0 > 1) return false;
    for (int32_t cx = cx0; cx <= cx1; ++cx)
        for (int32_t cy = cy0; cy <= cy1; ++cy) Ziel.emplace_back(Zellschluessel(cx, cy), Nummer);
    return true;
}

bool enthaelt(const Bereich& r, _xycoord p) {
    return !r.leer && p.xcoord >= r.xlo && p.xcoord <= r.xhi && p.ycoord >= r.ylo &&
           p.ycoord <= r.yhi;
}

}  // namespace

void GFeldListe::BereichAuffrischen(const GFeldListElem* einElem) {
    Bereiche& b = dieBereiche;
    const size_t i = einElem->dieNummer;
    if (i >= b.Liste.size()) {
        b.Liste.resize(dieElemente.size());
        b.Lagen.resize(dieElemente.size(), UINT64_MAX);
    }
    const uint64_t Lage =
        einElem->schlichtesFeld && b.eindeutig ? einElem->dieLage : GrossFeld::Lagestand();
    if (b.Lagen[i] == Lage) return;
    b.Liste[i] = BereichVon(*einElem->derEintrag);
    b.Lagen[i] = Lage;
}

const std::vector<GFeldListe::Bereich>& GFeldListe::BereichePruefen() {
    // While no layout changed since the last pass, every area is still fresh.
    Bereiche& b = dieBereiche;
    if (b.frisch && b.frischBei == GrossFeld::Lagestand() && b.Liste.size() == dieElemente.size())
        return b.Liste;
    for (const GFeldListElem* e : dieElemente) BereichAuffrischen(e);
    b.frisch = true;
    b.frischBei = GrossFeld::Lagestand();
    return b.Liste;
}

bool GFeldListe::BildrasterEintragen(uint32_t Nummer,
                                     std::vector<std::pair<uint32_t, uint32_t>>& Ziel) {
    return ZellenEintragen(BereichVon(*dieElemente[Nummer]->derEintrag), dasBildraster.Zelle,
                           Nummer, Ziel);
}

void GFeldListe::BildrasterAufbauen() {
    // Cells at least as large as the largest rectangle: each lies in at most
    // two cells either way.
    const std::vector<Bereich>& Rechtecke = BereichePruefen();
    int32_t Groesste = kKleinsteZelle;
    for (const Bereich& r : Rechtecke)
        if (!r.leer) Groesste = std::max({Groesste, r.xhi - r.xlo + 1, r.yhi - r.ylo + 1});
    dasBildraster.Zelle = Groesste;
    dasBildraster.dieEintraege.clear();
    dasBildraster.dieNachtraege.clear();
    for (uint32_t i = 0; i < dieElemente.size(); ++i)
        ZellenEintragen(Rechtecke[i], Groesste, i, dasBildraster.dieEintraege);
    NachZelleOrdnen(dasBildraster.dieEintraege);
    dasBildraster.Stand = GrossFeld::Lagestand();
    dasBildraster.gueltig = true;
}

bool GFeldListe::BildrasterPruefen() {
    Bildraster& r = dasBildraster;
    if (!r.gueltig || r.Stand != GrossFeld::Lagestand()) {
        // A re-centring looks up one point before the alignment moves every
        // big field again, and most layouts see only a few lookups: these
        // read the areas of all big fields in list order, and the grid is
        // built only for a layout that is asked often.
        if (r.Fehlgriffe == 0 || r.FehlgriffStand != GrossFeld::Lagestand()) {
            r.FehlgriffStand = GrossFeld::Lagestand();
            r.Fehlgriffe = 0;
        }
        if (++r.Fehlgriffe < kSuchenVorDemAufbau) return false;
        BildrasterAufbauen();
        r.Fehlgriffe = 0;
    }
    if (r.dieNachtraege.size() > kNachtraegeMax) {
        // Numbers entered later are larger: merged, the cells keep list order.
        const auto mitte = r.dieEintraege.insert(r.dieEintraege.end(), r.dieNachtraege.begin(),
                                                 r.dieNachtraege.end());
        std::sort(mitte, r.dieEintraege.end());
        std::inplace_merge(r.dieEintraege.begin(), mitte, r.dieEintraege.end());
        r.dieNachtraege.clear();
    }
    return true;
}

void GFeldListe::Sichtkandidaten(std::vector<GFeldListElem*>& aus) {
    aus.clear();
    if (sSchlicht) {
        for (GFeldListElem* e = derAnker; e != nullptr; e = e->derNachfolger) aus.push_back(e);
        return;
    }
    const Ausschnitt& a = ZeichenBildschirm;
    if (!BildrasterPruefen()) {
        // A big field wholly inside the area has its rectangle meet it.
        const std::vector<Bereich>& b = BereichePruefen();
        for (size_t i = 0; i < b.size(); ++i)
            if (!b[i].leer && b[i].xhi >= a.LinksOben.xcoord && b[i].xlo <= a.RechtsUnten.xcoord &&
                b[i].yhi >= a.LinksOben.ycoord && b[i].ylo <= a.RechtsUnten.ycoord)
                aus.push_back(dieElemente[i]);
        return;
    }
    const Bildraster& r = dasBildraster;
    // A big field wholly inside the area has its rectangle in a cell of it.
    nachbarschaft::Vorrat<uint32_t> Vorrat;
    std::vector<uint32_t>& Nummern = *Vorrat;
    for (int32_t cx = (a.LinksOben.xcoord - kUrsprung) / r.Zelle;
         cx <= (a.RechtsUnten.xcoord - kUrsprung) / r.Zelle; ++cx)
        for (int32_t cy = (a.LinksOben.ycoord - kUrsprung) / r.Zelle;
             cy <= (a.RechtsUnten.ycoord - kUrsprung) / r.Zelle; ++cy) {
            const uint32_t Schluessel = Zellschluessel(cx, cy);
            for (auto it = std::lower_bound(r.dieEintraege.begin(), r.dieEintraege.end(),
                                            std::make_pair(Schluessel, uint32_t{0}));
                 it != r.dieEintraege.end() && it->first == Schluessel; ++it)
                Nummern.push_back(it->second);
            for (const auto& [Zelle, Nummer] : r.dieNachtraege)
                if (Zelle == Schluessel) Nummern.push_back(Nummer);
        }
    std::sort(Nummern.begin(), Nummern.end());
    Nummern.erase(std::unique(Nummern.begin(), Nummern.end()), Nummern.end());
    for (uint32_t n : Nummern) aus.push_back(dieElemente[n]);
}

GrossFeld* GFeldListe::GibZustaendigBildraster(_xycoord einPunkt) {
    auto Treffer = [&](uint32_t Nummer) {
        GFeldListElem* e = dieElemente[Nummer];
        return !istFern(e) && e->derEintrag->istEnthalten(einPunkt) != -1;
    };
    if (!BildrasterPruefen()) {
        // Outside its area a big field holds no point.
        const std::vector<Bereich>& b = BereichePruefen();
        for (uint32_t i = 0; i < b.size(); ++i)
            if (enthaelt(b[i], einPunkt) && Treffer(i)) return dieElemente[i]->derEintrag;
        return KeinTreffer(einPunkt);
    }
    const Bildraster& r = dasBildraster;
    const uint32_t Schluessel = Zellschluessel((einPunkt.xcoord - kUrsprung) / r.Zelle,
                                               (einPunkt.ycoord - kUrsprung) / r.Zelle);
    for (auto it = std::lower_bound(r.dieEintraege.begin(), r.dieEintraege.end(),
                                    std::make_pair(Schluessel, uint32_t{0}));
         it != r.dieEintraege.end() && it->first == Schluessel; ++it)
        if (Treffer(it->second)) return dieElemente[it->second]->derEintrag;
    for (const auto& [Zelle, Nummer] : r.dieNachtraege)
        if (Zelle == Schluessel && Treffer(Nummer)) return dieElemente[Nummer]->derEintrag;
    return KeinTreffer(einPunkt);
}

GrossFeld* GFeldListe::KeinTreffer(_xycoord einPunkt) {
    // The walk would have asked every big field that is not far away, and the
    // last of them leaves its method label behind for later records.
    for (auto it = dieElemente.rbegin(); it != dieElemente.rend(); ++it) {
        if (istFern(*it)) continue;
        (*it)->derEintrag->istEnthalten(einPunkt);
        break;
    }
    return nullptr;
}

GrossFeld* GFeldListe::GibZustaendigSchlicht(_xycoord einPunkt) {
    for (GFeldListElem* e = derAnker; e != nullptr; e = e->derNachfolger)
        if (!istFern(e) && e->derEintrag->istEnthalten(einPunkt) != -1) return e->derEintrag;
    return nullptr;
}
