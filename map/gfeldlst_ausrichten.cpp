// Alignment: neighbouring big fields are shifted so that chosen corners of
// their rim small fields meet exactly, outwards from one fixed big field.
#include <cstdint>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "nachbarschaft.h"
#include "trace.h"

namespace {
const char* const kKlasse = "GFeldListe";

struct AusrichtZeile {
    short XVersatz, YVersatz;
    short UKFIndex, UKFKoord;  // small field and corner of the big field aligned to
    short VKFIndex, VKFKoord;  // small field and corner of the neighbour that must meet it
};
// Clockwise from the big field above; rows 4 to 6 mirror rows 1 to 3.
// clang-format off
constexpr AusrichtZeile kAusrichtTabelle[6] = {
    { 0, -1,   0, 0,  43, 2},
    { 1, -1,   3, 1,  22, 5},
    { 1,  0,  29, 1,   0, 5},
    { 0,  1,  43, 2,   0, 0},
    {-1,  1,  22, 5,   3, 1},
    {-1,  0,   0, 5,  29, 1},
};
// clang-format on

// The place of each table row's offset among the walks' six neighbours.
constexpr int kRichtung[6] = {5, 4, 3, 2, 1, 0};
static_assert([] {
    for (int j = 0; j < 6; ++j)
        if (nachbarschaft::kNachbarn[kRichtung[j]].X != kAusrichtTabelle[j].XVersatz ||
            nachbarschaft::kNachbarn[kRichtung[j]].Y != kAusrichtTabelle[j].YVersatz)
            return false;
    return true;
}());

bool istKurz(int32_t v) { return v >= INT16_MIN && v <= INT16_MAX; }
}  // namespace

int GFeldListe::AusrichtenBearbeiten(GrossFeld* UrsprungsFeld, const short& XVersatz,
                                     const short& YVersatz, const short& UKFIndex,
                                     const short& UKFKoord, const short& VKFIndex,
                                     const short& VKFKoord) {
    return AusrichtenMit(UrsprungsFeld, XVersatz, YVersatz, UKFIndex, UKFKoord, VKFIndex, VKFKoord,
                         nullptr, 0);
}

int GFeldListe::AusrichtenMit(GrossFeld* UrsprungsFeld, short XVersatz, short YVersatz,
                              short UKFIndex, short UKFKoord, short VKFIndex, short VKFKoord,
                              const GFeldListElem* UrsprungsElem, int Richtung) {
    TRACE_ENT(kKlasse, "AusrichtenBearbeiten");
    int Ergebnis = 0;
    GFeldListElem* dasElem = nullptr;
    GrossFeld* VerschiebeFeld =
        NachbarSuchen(UrsprungsFeld, XVersatz, YVersatz, UrsprungsElem, Richtung, dasElem);
    // With the rows the flag is read where it lies, without reading the big field.
    const bool frei =
        VerschiebeFeld != nullptr &&
        (UrsprungsElem != nullptr ? FlagVon(dasElem) == 0 : VerschiebeFeld->GibdasFlag() == 0);
    if (frei) {
        // Corners in unwrapped coordinates: a far big field is parked elsewhere.
        int32_t UX, UY, VX, VY;
        if (UrsprungsElem != nullptr) {
            EchtePos(UrsprungsElem, UX, UY);
            EchtePos(dasElem, VX, VY);
        } else {
            GibEchtePos(UrsprungsFeld, UX, UY);
            GibEchtePos(VerschiebeFeld, VX, VY);
        }
        const _xycoord U = UrsprungsFeld->GibKFEcke(UKFIndex, UKFKoord);
        const _xycoord V = VerschiebeFeld->GibKFEcke(VKFIndex, VKFKoord);
        const int32_t MoveX = (UX - UrsprungsFeld->GibXpos() + U.xcoord) -
                              (VX - VerschiebeFeld->GibXpos() + V.xcoord);
        const int32_t MoveY = (UY - UrsprungsFeld->GibYpos() + U.ycoord) -
                              (VY - VerschiebeFeld->GibYpos() + V.ycoord);
        short ParkX, ParkY;
        if (!istFern(dasElem) && istKurz(MoveX) && istKurz(MoveY) &&
            passt(VX + MoveX, VY + MoveY, VerschiebeFeld->GibSize(), ParkX, ParkY)) {
            VerschiebeFeld->Move(static_cast<short>(MoveX), static_cast<short>(MoveY));
        } else {
            // Laying a big field out anew at a centre gives the same corners
            // as moving it there: the layout depends on the size alone.
            Platzieren(dasElem, VX + MoveX, VY + MoveY, 1.0);
        }
        if (UrsprungsElem == nullptr) {
            VerschiebeFeld->SetdasFlag(1);
        } else {
            SetzeFlag(dasElem, 1);
            BereichAuffrischen(dasElem);
        }
        Ergebnis = 1;
    }
    TRACE_LEV(kKlasse);
    return Ergebnis;
}

void GFeldListe::AusrichtenNachbarn(GrossFeld* einGrossFeld, int (&doneit)[6],
                                    const GFeldListElem* dasElem) {
    TRACE_ENT(kKlasse, "Ausrichten");
    if (dasElem != nullptr) VorladenFrei(dasElem);
    for (int j = 0; j < 6; ++j) {
        const AusrichtZeile& z = kAusrichtTabelle[j];
        doneit[j] = dasElem != nullptr
                        ? AusrichtenMit(einGrossFeld, z.XVersatz, z.YVersatz, z.UKFIndex,
                                        z.UKFKoord, z.VKFIndex, z.VKFKoord, dasElem, kRichtung[j])
                        : AusrichtenBearbeiten(einGrossFeld, z.XVersatz, z.YVersatz, z.UKFIndex,
                                               z.UKFKoord, z.VKFIndex, z.VKFKoord);
    }
}

// Depth-first as AusrichtenSchlicht recurses, with the same records in the
// same order; the frames live on the heap. With the neighbour rows the walk
// carries each big field's element and makes no lookup.
void GFeldListe::Ausrichten(GrossFeld* einGrossFeld) {
    if (sSchlicht) {
        AusrichtenSchlicht(einGrossFeld);
        return;
    }
    struct Rahmen {
        GrossFeld* dasFeld;
        const GFeldListElem* dasElem;
        int doneit[6];
        int naechster;
    };
    nachbarschaft::Vorrat<Rahmen> Vorrat;
    std::vector<Rahmen>& Stapel = *Vorrat;
    Stapel.resize(1);
    Stapel.back().dasFeld = einGrossFeld;
    Stapel.back().dasElem = NachbarnPruefen() ? GibElem(einGrossFeld) : nullptr;
    Stapel.back().naechster = 0;
    AusrichtenNachbarn(einGrossFeld, Stapel.back().doneit, Stapel.back().dasElem);
    while (!Stapel.empty()) {
        Rahmen& r = Stapel.back();
        while (r.naechster < 6 && r.doneit[r.naechster] != 1) ++r.naechster;
        if (r.naechster == 6) {
            TRACE_LEV(kKlasse);
            Stapel.pop_back();
            continue;
        }
        const int j = r.naechster++;
        const AusrichtZeile& z = kAusrichtTabelle[j];
        GFeldListElem* NaechstesElem = nullptr;
        GrossFeld* NaechstesFeld = NachbarSuchen(r.dasFeld, z.XVersatz, z.YVersatz, r.dasElem,
                                                 kRichtung[j], NaechstesElem);
        if (NaechstesFeld == nullptr) continue;
        // Without the rows the next frame looks its neighbours up as well.
        if (r.dasElem == nullptr) NaechstesElem = nullptr;
        Stapel.emplace_back();
        Stapel.back().dasFeld = NaechstesFeld;
        Stapel.back().dasElem = NaechstesElem;
        Stapel.back().naechster = 0;
        AusrichtenNachbarn(NaechstesFeld, Stapel.back().doneit, NaechstesElem);
    }
}

void GFeldListe::AusrichtenSchlicht(GrossFeld* einGrossFeld) {
    int doneit[6] = {0, 0, 0, 0, 0, 0};
    AusrichtenNachbarn(einGrossFeld, doneit);
    const GFPos vglGFPos = einGrossFeld->GibGFPos();
    for (int j = 0; j < 6; ++j) {
        if (doneit[j] != 1) continue;
        GrossFeld* NaechstesFeld =
            Suchen(static_cast<short>(vglGFPos.X + kAusrichtTabelle[j].XVersatz),
                   static_cast<short>(vglGFPos.Y + kAusrichtTabelle[j].YVersatz));
        if (NaechstesFeld != nullptr) AusrichtenSchlicht(NaechstesFeld);
    }
    TRACE_LEV(kKlasse);
}
