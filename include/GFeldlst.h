// The map: the list of loaded big fields, their neighbours, placement and alignment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "GFeld.h"
#include "Typen.h"

class GrossFeld;

// A hash index of non-null values in one array (open addressing): a lookup
// reads one or two cache lines, where a map of nodes reads three or more.
template <typename Schluessel, typename Wert>
class FlacherIndex {
public:
    Wert finde(Schluessel k) const {
        if (dieFaecher.empty()) return nullptr;
        for (size_t i = fach(k);; i = (i + 1) & (dieFaecher.size() - 1)) {
            const auto& f = dieFaecher[i];
            if (f.second == nullptr) return nullptr;
            if (f.first == k) return f.second;
        }
    }
    // Enters k, or gives it the new value when it is there.
    void setze(Schluessel k, Wert w) {
        if (2 * (dieAnzahl + 1) > dieFaecher.size()) wachse();
        for (size_t i = fach(k);; i = (i + 1) & (dieFaecher.size() - 1)) {
            auto& f = dieFaecher[i];
            if (f.second == nullptr) {
                f = {k, w};
                ++dieAnzahl;
                return;
            }
            if (f.first == k) {
                f.second = w;
                return;
            }
        }
    }
    void leere() {
        dieFaecher.clear();
        dieAnzahl = 0;
    }

private:
    size_t fach(Schluessel k) const {
        const uint64_t h = static_cast<uint64_t>(k) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 32) & (dieFaecher.size() - 1);
    }
    void wachse() {
        std::vector<std::pair<Schluessel, Wert>> alt;
        alt.swap(dieFaecher);
        dieFaecher.assign(alt.empty() ? 64 : 2 * alt.size(), {Schluessel{}, nullptr});
        dieAnzahl = 0;
        for (const auto& f : alt)
            if (f.second != nullptr) setze(f.first, f.second);
    }
    std::vector<std::pair<Schluessel, Wert>> dieFaecher;
    size_t dieAnzahl = 0;
};

struct GFeldListElem {
    GFeldListElem* derNachfolger = nullptr;
    GrossFeld* derEintrag = nullptr;
    // A big field placed beyond the 16-bit screen range is parked at the
    // nearest centre (dieParkX, dieParkY) where all its coordinates still fit,
    // and (dieFerneX, dieFerneY) is where it really lies relative to that.
    // Such a big field counts as far away: it is never drawn, never found
    // under a point, and placed and aligned in these unwrapped coordinates.
    bool istFern = false;
    // The big field is a GrossFeld itself, not of a derived class: its flag
    // is dieFlagge, and the walks read and set it there.
    bool schlichtesFeld = false;
    int32_t dieFerneX = 0;
    int32_t dieFerneY = 0;
    int16_t dieParkX = 0;
    int16_t dieParkY = 0;
    uint32_t dieNummer = 0;  // the place in the list, from 0
    GFFlagPlatz dieFlagge;
    // GrossFeld::Lagestand at the last change of the big field's layout.
    uint64_t dieLage = 0;
    // The elements of the big fields Suchen finds at the six neighbour
    // positions, in the order of the walks over neighbours (null where none
    // is loaded); kept by the list while no two elements share a position.
    GFeldListElem* dieNachbarn[6] = {};
};

class GFeldListe {
public:
    GFeldListe();

    // The slot order of the virtual operations is part of the design: keep it.
    virtual ~GFeldListe();
    virtual void Eintragen(GrossFeld* einFeld);
    virtual GrossFeld* Suchen(const GFPos& einePos);
    virtual GrossFeld* Suchen(const short& X, const short& Y);
    virtual void SetSize(const double& dieSize, GrossFeld* dasFeld);
    virtual void TesteNachbarn(GrossFeld* einGFFeld);
    virtual int geaendert();
    virtual GrossFeld* GibZustaendig(_xycoord einPunkt);
    virtual void anlegen(GrossFeld* einGFFeld, short XVersatz, short YVersatz);
    virtual void draw();
    virtual void drawBorder();
    virtual void drawFlag(short einFlag);
    virtual void SetAllFlags(short i);
    // 1 when every changed big field was written, 0 when one failed.
    virtual int Speichern();
    // XPosNeu/YPosNeu get the neighbour's centre, saturated to 16 bits when
    // it lies beyond (the placement itself then parks the big field far away).
    virtual void berechnePos(GrossFeld* einGFFeld, const short& XVersatz, const short& YVersatz,
                             short& XPosNeu, short& YPosNeu);
    virtual void berechneNeu(GrossFeld* MittelFeld, const double& einZoomFaktor);
    virtual void Ausrichten(GrossFeld* einGrossFeld);
    virtual GrossFeld* HilfFeldBearbeiten(GrossFeld* einGrossFeld, const double& einZoomFaktor,
                                          short XVersatz, short YVersatz);
    virtual int AusrichtenBearbeiten(GrossFeld* UrsprungsFeld, const short& XVersatz,
                                     const short& YVersatz, const short& UKFIndex,
                                     const short& UKFKoord, const short& VKFIndex,
                                     const short& VKFKoord);

    std::ostream& putstream(std::ostream& ausgabe) const;

    // Suchen without trace records, for the editor's own bookkeeping.
    GrossFeld* Finde(const GFPos& einePos) const;

    // 1 when the big field lies beyond the 16-bit screen range (see GFeldListElem).
    int istFern(const GrossFeld* einFeld) const;
    // Places every big field that no chain of loaded neighbours connects to
    // dasFeld by its grid offset from it, at dasFeld's size, so that none
    // keeps a place left over from an earlier placement. Connected big fields
    // are left to berechneNeu.
    void PlatziereUnverbundene(GrossFeld* dasFeld);
    // Whether a big field is changed, as geaendert tells, but without trace
    // records: asked after every key for the window's title.
    bool ungesichert() const;
    // Where the big field's centre really lies, also when it is far away.
    void GibEchtePos(const GrossFeld* einFeld, int32_t& X, int32_t& Y) const;

    // The 16-bit points a big field's Trefferbereich covers (none when leer).
    struct Bereich {
        bool leer = true;
        int32_t xlo = 0, xhi = 0, ylo = 0, yhi = 0;
    };

    // For the equality test only: with true every lookup walks the list,
    // the walks over neighbours recurse, SetAllFlags sets each flag and big
    // fields lay out their small fields from scratch, as without the indexes,
    // the list's setting of all flags and the layout patterns; every result
    // is the same either way.
    static void setPlainWalks(bool an);

    // The list owns its big fields.
    GFeldListe(const GFeldListe&) = delete;
    GFeldListe& operator=(const GFeldListe&) = delete;

protected:
    GFeldListElem* derAnker;

private:
    // Indexes beside the list, which stays the order of record: the element
    // Suchen finds for a grid position (the last entered of equal ones), the
    // element of each big field (the first that holds it), and every element
    // in list order.
    static bool sSchlicht;
    static uint32_t PosSchluessel(const GFPos& einePos);
    void IndexeNachtragen(GFeldListElem* einElem);
    void PruefePosIndex() const;
    GFeldListElem* dasEnde = nullptr;
    // The elements lie side by side in blocks, in list order, so that the
    // walks that read them one per big field find them in few cache lines.
    static constexpr size_t kElementeProBlock = 256;
    std::vector<std::unique_ptr<GFeldListElem[]>> dieElementbloecke;
    GFeldListElem* NeuesElem();
    GFFlaggen dieFlaggen;
    std::vector<GFeldListElem*> dieElemente;
    mutable FlacherIndex<uint32_t, GrossFeld*> derPosIndex;
    FlacherIndex<uintptr_t, GFeldListElem*> derFeldIndex;
    mutable uint64_t derPosStand = 0;
    // The map as PlatziereUnverbundene last found it wholly connected.
    struct Verbundene {
        uint64_t Posstand = 0;
        size_t Anzahl = 0;
    };
    Verbundene dieVerbundenen;
    // The last answer of ungesichert and what it was given for.
    struct Gesichert {
        bool bekannt = false;
        uint64_t Markenstand = 0;
        size_t Anzahl = 0;
        bool Antwort = false;
    };
    mutable Gesichert derGesichertStand;

    // The screen grid for point lookups: per cell the numbers (list order) of
    // the elements whose big field could contain a point of the cell. Built
    // when a lookup finds the layout changed; elements entered since are
    // kept in dieNachtraege. Small fields move only through their big field,
    // which counts every change (GrossFeld::Lagestand).
    struct Bildraster {
        bool gueltig = false;
        uint64_t Stand = 0;
        int Fehlgriffe = 0;
        uint64_t FehlgriffStand = 0;
        int32_t Zelle = 1;
        std::vector<std::pair<uint32_t, uint32_t>> dieEintraege;  // (cell, number), sorted
        std::vector<std::pair<uint32_t, uint32_t>> dieNachtraege;
    };
    Bildraster dasBildraster;
    // The areas of all big fields in list order, each with the layout it was
    // taken at: a big field of this very class notes every change of its
    // layout in its element (GFeldListElem::dieLage), any other counts as
    // changed whenever a layout changed (GrossFeld::Lagestand). What the
    // lookups read before the grid is built; the walks renew the area of each
    // big field they move while it is at hand.
    struct Bereiche {
        std::vector<Bereich> Liste;
        std::vector<uint64_t> Lagen;
        bool eindeutig = true;  // false once a big field was entered twice
        // Every area was fresh when GrossFeld::Lagestand stood at frischBei.
        bool frisch = false;
        uint64_t frischBei = 0;
    };
    Bereiche dieBereiche;
    void BereichAuffrischen(const GFeldListElem* einElem);
    const std::vector<Bereich>& BereichePruefen();
    // No big field holds the point: the label the walk would leave, and null.
    GrossFeld* KeinTreffer(_xycoord einPunkt);
    void BildrasterAufbauen();
    // Adds an element's cells; false when the big field is too big for the cells.
    bool BildrasterEintragen(uint32_t Nummer, std::vector<std::pair<uint32_t, uint32_t>>& Ziel);
    GrossFeld* GibZustaendigSchlicht(_xycoord einPunkt);
    // True when the grid describes the layout, built anew if need be; false
    // for the first lookups after a change, which walk the list instead.
    bool BildrasterPruefen();
    // The elements whose big field could lie wholly inside the drawing area,
    // in list order (every element with the plain walks).
    void Sichtkandidaten(std::vector<GFeldListElem*>& aus);
    // What the walk over the whole list asks last of the big fields for
    // which gefragt holds: its visibility, when the candidates did not.
    void FrageLetzteSicht(const std::vector<GFeldListElem*>& Kandidaten,
                          const std::function<bool(const GrossFeld&)>& gefragt);
    GrossFeld* GibZustaendigBildraster(_xycoord einPunkt);

    // The neighbour rows of the elements (GFeldListElem::dieNachbarn): valid
    // while no grid position changed since they were built and no two
    // elements share a position; entered elements are added to them.
    struct Nachbarschaft {
        bool gebaut = false;
        bool gueltig = false;
        uint64_t Posstand = 0;
    };
    Nachbarschaft dieNachbarschaft;
    // True when the rows answer for Suchen, rebuilt if need be; never with
    // the plain walks or for a derived list, which may look up otherwise.
    bool NachbarnPruefen();
    void NachbarnAufbauen();
    void NachbarnNachtragen(GFeldListElem* einElem, bool PosWarBelegt);
    // The element of the big field Finde finds at a position, or null.
    GFeldListElem* ElemBei(const GFPos& einePos) const;
    // The big field Suchen finds at (XVersatz, YVersatz) from einFeld, and its
    // element in Nachbar; with the rows valid (dasElem, the element of
    // einFeld) read from the row at Richtung, the place of the offset among
    // the six neighbours, with Suchen's records.
    GrossFeld* NachbarSuchen(GrossFeld* einFeld, short XVersatz, short YVersatz,
                             const GFeldListElem* dasElem, int Richtung, GFeldListElem*& Nachbar);
    // Suchen(X, Y) of this class, whose answer the rows already gave: its records.
    GrossFeld* SuchenBekannt(GrossFeld* derTreffer);
    // berechnePos of this class, unwrapped, for the element's big field.
    void berechnePosBekannt(GrossFeld* einGFFeld, short XVersatz, short YVersatz, int32_t& XNeu,
                            int32_t& YNeu, const GFeldListElem* dasElem);
    // The flag of the element's big field, read and set where it lies. Only
    // while the neighbour rows are valid, when no big field is held twice.
    short FlagVon(GFeldListElem* einElem) {
        return einElem->schlichtesFeld ? einElem->dieFlagge.lies(&dieFlaggen)
                                       : einElem->derEintrag->GibdasFlag();
    }
    void SetzeFlag(GFeldListElem* einElem, short einFlag) {
        if (einElem->schlichtesFeld)
            einElem->dieFlagge.setze(einFlag, &dieFlaggen);
        else
            einElem->derEintrag->SetdasFlag(einFlag);
    }
    // Asks the memory for the big fields of the element's neighbours that the
    // walks will move (flag 0), all at once rather than one after the other.
    void VorladenFrei(const GFeldListElem* einElem) const;
    // Where the element's big field really lies (GibEchtePos without the lookup).
    static void EchtePos(const GFeldListElem* einElem, int32_t& X, int32_t& Y);

    // The walks over neighbours; the plain ones recurse.
    void berechneNeuSchlicht(GrossFeld* MittelFeld, const double& einZoomFaktor);
    void AusrichtenSchlicht(GrossFeld* einGrossFeld);
    // The first half of HilfFeldBearbeiten: the neighbour placed and flagged,
    // or null (its exit record then written).
    // With the rows valid, dasElem is the element of einGrossFeld and
    // Richtung the place of the offset among the six neighbours.
    GFeldListElem* HilfFeldSetzen(GrossFeld* einGrossFeld, const double& einZoomFaktor,
                                  short XVersatz, short YVersatz,
                                  const GFeldListElem* dasElem = nullptr, int Richtung = 0);
    // The first half of Ausrichten: the six neighbours aligned; dasElem as above.
    void AusrichtenNachbarn(GrossFeld* einGrossFeld, int (&doneit)[6],
                            const GFeldListElem* dasElem = nullptr);
    // AusrichtenBearbeiten of this class; with dasElem (as above) the big
    // field to move is the element's neighbour in direction Richtung.
    int AusrichtenMit(GrossFeld* UrsprungsFeld, short XVersatz, short YVersatz, short UKFIndex,
                      short UKFKoord, short VKFIndex, short VKFKoord, const GFeldListElem* dasElem,
                      int Richtung);

    GFeldListElem* GibElem(const GrossFeld* einFeld) const;
    static bool istFern(const GFeldListElem* einElem);
    // True when a big field of this size centred at (X, Y) keeps all its
    // coordinates within 16 bits; (ParkX, ParkY) is then (X, Y), otherwise
    // the nearest centre where they would fit.
    static bool passt(int32_t X, int32_t Y, double dieSize, short& ParkX, short& ParkY);
    // Records in the element where its big field is to lie and where it is parked.
    static void merkeLage(GFeldListElem* einElem, int32_t X, int32_t Y, double dieSize);
    // Puts the big field's centre at (X, Y) and zooms it by the factor; beyond
    // the 16-bit range it is parked and marked far away.
    void Platzieren(GFeldListElem* einElem, int32_t X, int32_t Y, const double& einZoomFaktor);
    // The neighbour's centre as berechnePos gives it, unwrapped beyond 16 bits.
    void NeuePos(GrossFeld* einGFFeld, short XVersatz, short YVersatz, int32_t& XNeu, int32_t& YNeu,
                 const GFeldListElem* dasElem = nullptr);
    void berechnePosLang(GrossFeld* einGFFeld, short XVersatz, short YVersatz, int32_t& XNeu,
                         int32_t& YNeu, const GFeldListElem* dasElem = nullptr) const;
};

std::ostream& operator<<(std::ostream& ausgabe, const GFeldListe& outlist);

extern GFeldListe dieListe;
