// Neighbour big fields: creating them and placing them on the screen.
//
// Placements are computed in 32 bits. A big field whose coordinates would
// leave the 16-bit range is parked where they still fit and remembered as
// far away; a later placement in range gives it its real place again.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "basis.h"
#include "nachbarschaft.h"
#include "trace.h"

using nachbarschaft::kNachbarn;
using nachbarschaft::Versatz;

namespace {
const char* const kKlasse = "GFeldListe";
}  // namespace

void GFeldListe::berechnePosLang(GrossFeld* einGFFeld, short XVersatz, short YVersatz,
                                 int32_t& XNeu, int32_t& YNeu, const GFeldListElem* dasElem) const {
    short XAbweichung = 0, w = 0;
    double s = 0.0;
    einGFFeld->KleinfeldAbweichungen(XAbweichung, w, s);
    const int32_t H = toShort(6.0 * s);
    int32_t einXVersatz, einYVersatz;
    if (XVersatz == 0) {
        einXVersatz = 0;
        einYVersatz = 2 * H * std::abs(YVersatz);
    } else {
        einXVersatz = 12 * w;
        einYVersatz = H;
    }
    if (XVersatz < 0) einXVersatz = -einXVersatz;
    if (YVersatz < 0 || (YVersatz == 0 && XVersatz < 0)) einYVersatz = -einYVersatz;
    int32_t X, Y;
    if (dasElem != nullptr)
        EchtePos(dasElem, X, Y);
    else
        GibEchtePos(einGFFeld, X, Y);
    XNeu = X + einXVersatz;
    YNeu = Y + einYVersatz;
}

void GFeldListe::NeuePos(GrossFeld* einGFFeld, short XVersatz, short YVersatz, int32_t& XNeu,
                         int32_t& YNeu, const GFeldListElem* dasElem) {
    if (dasElem != nullptr) {
        // This very class: berechnePos gives the same position saturated.
        berechnePosBekannt(einGFFeld, XVersatz, YVersatz, XNeu, YNeu, dasElem);
        return;
    }
    short XKurz = 0, YKurz = 0;
    berechnePos(einGFFeld, XVersatz, YVersatz, XKurz, YKurz);
    berechnePosLang(einGFFeld, XVersatz, YVersatz, XNeu, YNeu);
    // berechnePos saturates what lies beyond 16 bits; only there the
    // unwrapped position takes its place.
    if (XNeu >= INT16_MIN && XNeu <= INT16_MAX && YNeu >= INT16_MIN && YNeu <= INT16_MAX) {
        XNeu = XKurz;
        YNeu = YKurz;
    }
}

void GFeldListe::berechnePos(GrossFeld* einGFFeld, const short& XVersatz, const short& YVersatz,
                             short& XPosNeu, short& YPosNeu) {
    TRACE_ENT(kKlasse, "berechnePos");
    int32_t X, Y;
    berechnePosLang(einGFFeld, XVersatz, YVersatz, X, Y);
    XPosNeu = static_cast<short>(std::clamp<int32_t>(X, INT16_MIN, INT16_MAX));
    YPosNeu = static_cast<short>(std::clamp<int32_t>(Y, INT16_MIN, INT16_MAX));
    TRACE_LEV(kKlasse);
}

void GFeldListe::berechnePosBekannt(GrossFeld* einGFFeld, short XVersatz, short YVersatz,
                                    int32_t& XNeu, int32_t& YNeu, const GFeldListElem* dasElem) {
    TRACE_ENT(kKlasse, "berechnePos");
    berechnePosLang(einGFFeld, XVersatz, YVersatz, XNeu, YNeu, dasElem);
    TRACE_LEV(kKlasse);
}

bool GFeldListe::passt(int32_t X, int32_t Y, double dieSize, short& ParkX, short& ParkY) {
    // Bounds of the layout of the 48 small fields around the centre, with the
    // rounding of every step: x within Size + 8, y within 7 s + 5. A walk
    // asks for one size many times over: the bounds of the last are kept.
    struct Grenzen {
        double Size = std::nan("");
        bool leer = true;
        double unten = 0.0, oben = 0.0;
    };
    static thread_local Grenzen g;
    if (!(g.Size == dieSize)) {
        const double s = (dieSize / 8.0) / std::sin(BasiswinkelRad);
        const double e = std::ceil(7.0 * s) + 10.0;
        const double unten = INT16_MIN + e, oben = INT16_MAX - e;
        g = {dieSize, unten > oben, std::ceil(unten), std::floor(oben)};
    }
    auto park = [&](int32_t v) -> short {
        if (g.leer) return 0;
        return static_cast<short>(std::clamp<double>(v, g.unten, g.oben));
    };
    ParkX = park(X);
    ParkY = park(Y);
    return ParkX == X && ParkY == Y;
}

void GFeldListe::merkeLage(GFeldListElem* einElem, int32_t X, int32_t Y, double dieSize) {
    short ParkX, ParkY;
    einElem->istFern = !passt(X, Y, dieSize, ParkX, ParkY);
    einElem->dieParkX = ParkX;
    einElem->dieParkY = ParkY;
    einElem->dieFerneX = X - ParkX;
    einElem->dieFerneY = Y - ParkY;
}

void GFeldListe::Platzieren(GFeldListElem* einElem, int32_t X, int32_t Y,
                            const double& einZoomFaktor) {
    GrossFeld* dasFeld = einElem->derEintrag;
    merkeLage(einElem, X, Y, std::fabs(dasFeld->GibSize() * einZoomFaktor));
    dasFeld->Verschieben(einElem->dieParkX, einElem->dieParkY, einZoomFaktor);
}

void GFeldListe::TesteNachbarn(GrossFeld* einGFFeld) {
    TRACE_ENT(kKlasse, "TesteNachbarn");
    short Neu = 0;
    SetAllFlags(1);
    const GFPos AktPos = einGFFeld->GibGFPos();
    for (const Versatz& v : kNachbarn) {
        const short X = static_cast<short>(AktPos.X + v.X);
        const short Y = static_cast<short>(AktPos.Y + v.Y);
        if (Suchen(X, Y) == nullptr) {
            anlegen(einGFFeld, v.X, v.Y);
            Neu = 1;
        }
    }
    if (Neu == 1) drawFlag(0);
    TRACE_LEV(kKlasse);
}

void GFeldListe::anlegen(GrossFeld* einGFFeld, short XVersatz, short YVersatz) {
    TRACE_ENT(kKlasse, "anlegen");
    const GFPos& diePos = einGFFeld->GibGFPos();
    const GFPos neuPos{static_cast<short>(diePos.X + XVersatz),
                       static_cast<short>(diePos.Y + YVersatz)};
    int32_t Xneu, Yneu;
    NeuePos(einGFFeld, XVersatz, YVersatz, Xneu, Yneu);
    const double dieSize = einGFFeld->GibSize();
    short ParkX, ParkY;
    passt(Xneu, Yneu, dieSize, ParkX, ParkY);
    GrossFeld* neuFeld = new (std::nothrow) GrossFeld(dieSize, ParkX, ParkY, neuPos);
    if (neuFeld == nullptr)
        Abbrechen(__LINE__, kKlasse, "anlegen",
                  "Fehler bei der Erzeugung eines neuen Listenelementes!");
    Eintragen(neuFeld);
    merkeLage(GibElem(neuFeld), Xneu, Yneu, dieSize);
    TRACE_LEV(kKlasse);
}

GrossFeld* GFeldListe::GibZustaendig(_xycoord einPunkt) {
    TRACE_ENT(kKlasse, "GibZustaendig");
    GrossFeld* dasFeld =
        sSchlicht ? GibZustaendigSchlicht(einPunkt) : GibZustaendigBildraster(einPunkt);
    TRACE_LEV(kKlasse);
    return dasFeld;
}

// Depth-first from the middle field, as berechneNeuSchlicht recurses, with
// the same records in the same order; the depth is that of the map, so the
// frames live on the heap. With the neighbour rows the walk carries each big
// field's element and makes no lookup.
void GFeldListe::berechneNeu(GrossFeld* MittelFeld, const double& einZoomFaktor) {
    if (sSchlicht) {
        berechneNeuSchlicht(MittelFeld, einZoomFaktor);
        return;
    }
    struct Rahmen {
        GrossFeld* dasFeld;
        const GFeldListElem* dasElem;
        int naechster;
    };
    nachbarschaft::Vorrat<Rahmen> Vorrat;
    std::vector<Rahmen>& Stapel = *Vorrat;
    TRACE_ENT(kKlasse, "berechneNeu");
    const GFeldListElem* MittelElem = NachbarnPruefen() ? GibElem(MittelFeld) : nullptr;
    Stapel.push_back({MittelFeld, MittelElem, 0});
    while (!Stapel.empty()) {
        Rahmen& r = Stapel.back();
        if (r.naechster == 6) {
            TRACE_LEV(kKlasse);  // berechneNeu of this field
            Stapel.pop_back();
            if (!Stapel.empty()) TRACE_LEV(kKlasse);  // HilfFeldBearbeiten that reached it
            continue;
        }
        if (r.naechster == 0 && r.dasElem != nullptr) VorladenFrei(r.dasElem);
        const int Richtung = r.naechster++;
        const Versatz& v = kNachbarn[Richtung];
        GFeldListElem* HilfElem =
            HilfFeldSetzen(r.dasFeld, einZoomFaktor, v.X, v.Y, r.dasElem, Richtung);
        if (HilfElem == nullptr) continue;
        TRACE_ENT(kKlasse, "berechneNeu");
        Stapel.push_back({HilfElem->derEintrag, r.dasElem != nullptr ? HilfElem : nullptr, 0});
    }
}

void GFeldListe::berechneNeuSchlicht(GrossFeld* MittelFeld, const double& einZoomFaktor) {
    TRACE_ENT(kKlasse, "berechneNeu");
    for (const Versatz& v : kNachbarn) HilfFeldBearbeiten(MittelFeld, einZoomFaktor, v.X, v.Y);
    TRACE_LEV(kKlasse);
}

GFeldListElem* GFeldListe::HilfFeldSetzen(GrossFeld* einGrossFeld, const double& einZoomFaktor,
                                          short XVersatz, short YVersatz,
                                          const GFeldListElem* dasElem, int Richtung) {
    TRACE_ENT(kKlasse, "HilfFeldBearbeiten");
    GFeldListElem* HilfElem = nullptr;
    NachbarSuchen(einGrossFeld, XVersatz, YVersatz, dasElem, Richtung, HilfElem);
    // With the rows the flag is read where it lies, without reading the big field.
    if (HilfElem == nullptr ||
        (dasElem != nullptr ? FlagVon(HilfElem) : HilfElem->derEintrag->GibdasFlag()) != 0) {
        TRACE_LEV(kKlasse);
        return nullptr;
    }
    int32_t Xneu, Yneu;
    NeuePos(einGrossFeld, XVersatz, YVersatz, Xneu, Yneu, dasElem);
    Platzieren(HilfElem, Xneu, Yneu, einZoomFaktor);
    if (dasElem == nullptr) {
        HilfElem->derEintrag->SetdasFlag(1);
    } else {
        SetzeFlag(HilfElem, 1);
        BereichAuffrischen(HilfElem);
    }
    return HilfElem;
}

GrossFeld* GFeldListe::HilfFeldBearbeiten(GrossFeld* einGrossFeld, const double& einZoomFaktor,
                                          short XVersatz, short YVersatz) {
    GFeldListElem* HilfElem = HilfFeldSetzen(einGrossFeld, einZoomFaktor, XVersatz, YVersatz);
    if (HilfElem == nullptr) return nullptr;
    berechneNeu(HilfElem->derEintrag, einZoomFaktor);
    TRACE_LEV(kKlasse);
    return HilfElem->derEintrag;
}

void GFeldListe::SetSize(const double& dieSize, GrossFeld* dasFeld) {
    TRACE_ENT(kKlasse, "SetSize");
    for (GFeldListElem* e = derAnker; e != nullptr; e = e->derNachfolger)
        e->derEintrag->SetSize(dieSize);
    SetAllFlags(0);
    dasFeld->SetdasFlag(1);
    berechneNeu(dasFeld, 1.0);
    SetAllFlags(0);
    TRACE_LEV(kKlasse);
}
