// Neighbours of a small field and what is drawn between it and them.
//
// Neighbours are found geometrically: the screen point where a neighbour's
// centre must lie is looked up in the map, so the relation crosses big-field
// boundaries without stored links.
#include <cstdio>
#include <cstring>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "basis.h"
#include "graph.h"
#include "trace.h"

namespace {

const char* const kKlasse = "KleinFeld";

const short kReichsgrenze = 12;
const short kProvinzgrenze = 13;
const unsigned short kVerbindungsFarbe = 0;
// Names are compared over their whole buffer.
const size_t kNamenVergleich = 30;
// The small hexagons whose facing sides bound a connection band.
const double kBandFaktor = 0.2;

}  // namespace

_xycoord KleinFeld::RechneNachbarpos(const unsigned short& Seite) {
    TRACE_ENT(kKlasse, "RechneNachbarpos");
    short h = 0;
    short w = 0;
    double s = 0.0;
    BerechneAbweichungen(h, w, s);
    const short r = toShort(Size);
    // 16-bit coordinates, as everything on the screen.
    auto p = [](int x, int y) { return _xycoord{static_cast<short>(x), static_cast<short>(y)}; };
    _xycoord Nachbarcoord = {0, 0};
    switch (Seite) {
        case 1:
            Nachbarcoord = p(Xpos + w, Ypos - r - h);
            break;
        case 2:
            Nachbarcoord = p(Xpos + 2 * w, Ypos);
            break;
        case 3:
            Nachbarcoord = p(Xpos + w, Ypos + r + h);
            break;
        case 4:
            Nachbarcoord = p(Xpos - w, Ypos + r + h);
            break;
        case 5:
            Nachbarcoord = p(Xpos - 2 * w, Ypos);
            break;
        case 6:
            Nachbarcoord = p(Xpos - w, Ypos - r - h);
            break;
        default:
            TRACE_ERR(kKlasse, "undefined case!!!");
            break;
    }
    TRACE_LEV(kKlasse);
    return Nachbarcoord;
}

void KleinFeld::GibNachbarFelder(KleinFeld* (&dieNachbarn)[6]) {
    TRACE_ENT(kKlasse, "GibNachbarFelder");
    for (KleinFeld*& einNachbar : dieNachbarn) einNachbar = nullptr;

    GrossFeld* MeinFeld = dieListe.GibZustaendig(_xycoord{Xpos, Ypos});
    if (MeinFeld == nullptr) TRACE_ERR(kKlasse, "Konnte eigenes GF nicht fineden!");

    for (unsigned short k = 1; k <= 6; ++k) {
        short FeldId = -1;
        const _xycoord Nachbarcoord = RechneNachbarpos(k);
        // The own big field first: where big fields overlap it wins.
        if (MeinFeld != nullptr) {
            FeldId = MeinFeld->istEnthalten(Nachbarcoord);
            if (FeldId != -1) {
                dieNachbarn[k - 1] = MeinFeld->GibKleinfeld(FeldId);
                if (dieNachbarn[k - 1] == nullptr) TRACE_ERR(kKlasse, "KF nicht im eigenen GF!");
            }
        }
        if (FeldId != -1) continue;
        GrossFeld* einFeld = dieListe.GibZustaendig(Nachbarcoord);
        if (einFeld == nullptr) {
            TRACE_ERR(kKlasse, "Zustaendiges GF nicht gefunden!");
            continue;
        }
        FeldId = einFeld->istEnthalten(Nachbarcoord);
        if (FeldId != -1) {
            dieNachbarn[k - 1] = einFeld->GibKleinfeld(FeldId);
            if (dieNachbarn[k - 1] == nullptr) TRACE_ERR(kKlasse, "KF nicht im fremden GF!");
        }
    }
    TRACE_LEV(kKlasse);
}

void KleinFeld::DrawBorder() {
    TRACE_ENT(kKlasse, "DrawBorder");
    KleinFeld* dieNachbarn[6];
    GibNachbarFelder(dieNachbarn);
    for (int k = 1; k <= 6; ++k) {
        const KleinFeld* N = dieNachbarn[k - 1];
        if (N == nullptr) continue;
        short color = 0;
        if (std::strncmp(N->getReich(), dasReich, kNamenVergleich) != 0)
            color = kReichsgrenze;
        else if (std::strncmp(N->getProvinz(), dieProvinz, kNamenVergleich) != 0)
            color = kProvinzgrenze;
        if (color == 0) continue;
        // Side k runs from corner k - 1 to corner k, side 6 back to corner 0.
        const _xycoord& von = dieKoordinaten[k - 1];
        const _xycoord& bis = dieKoordinaten[k % 6];
        gfx::_setcolor(color);
        gfx::_moveto(von.xcoord, von.ycoord);
        gfx::_lineto(bis.xcoord, bis.ycoord);
    }
    TRACE_LEV(kKlasse);
}

void KleinFeld::CheckVerbindung() {
    TRACE_ENT(kKlasse, "CheckVerbindung");
    KleinFeld* dieNachbarn[6];
    GibNachbarFelder(dieNachbarn);
    const unsigned short gefuellt = 1;
    const unsigned short umrandet = 0;
    for (short i = 0; i < 6; ++i) {
        KleinFeld* N = dieNachbarn[i];
        if (N == nullptr) {
            std::snprintf(Message, sizeof Message,
                          "KF-Seite nicht gefunden; KF = %d; Seitennr = %d", dieSegmentNr, i);
            TRACE_ERR(kKlasse, Message);
            continue;
        }
        const _xycoord P = {N->GibXpos(), N->GibYpos()};
        if (dieStrasse != 0 && N->getStrasse() != 0)
            DrawVerbindung(P, i, kVerbindungsFarbe, gefuellt);
        if (derTunnel != 0 && N->getTunnel() != 0)
            DrawVerbindung(P, i, kVerbindungsFarbe, umrandet);
        if (dieBruecke != 0 && N->getBruecke() != 0)
            DrawVerbindung(P, i, kVerbindungsFarbe, umrandet);
    }
    TRACE_LEV(kKlasse);
}

void KleinFeld::DrawVerbindung(const _xycoord& Pos2, const short& Seite, unsigned short eineFarbe,
                               const unsigned short& Fuellen) {
    TRACE_ENT(kKlasse, "DrawVerbindung");
    if (Seite < 0 || Seite > 5) {
        // The corners below are indexed by the side.
        TRACE_ERR(kKlasse, "undefined case!!!");
        TRACE_LEV(kKlasse);
        return;
    }
    Feld Hilffeld1(Size, Xpos, Ypos);
    Feld Hilffeld2(Size, Pos2.xcoord, Pos2.ycoord);
    Hilffeld1.Zoom(kBandFaktor);
    Hilffeld2.Zoom(kBandFaktor);

    // A's centre, A's small side facing B, B's centre, B's small side facing A.
    const _xycoord VerbindungsKoordinaten[6] = {
        {Xpos, Ypos}, Hilffeld1.GetXYCoord(Seite),           Hilffeld2.GetXYCoord((Seite + 4) % 6),
        Pos2,         Hilffeld2.GetXYCoord((Seite + 3) % 6), Hilffeld1.GetXYCoord((Seite + 1) % 6),
    };
    gfx::_setcolor(static_cast<short>(eineFarbe));
    gfx::_polygon(Fuellen != 0 ? gfx::kFill : gfx::kOutline, VerbindungsKoordinaten, 6);
    TRACE_LEV(kKlasse);
}
