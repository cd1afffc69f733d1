// Big field: construction, layout of the 48 small fields, outline, zoom, move, drawing.
#include "GFeld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "KFeld.h"
#include "basis.h"
#include "gftab.h"
#include "graph.h"
#include "trace.h"

namespace {

const char* const kKlasse = "Grossfeld";

// The eight rows of small fields: first number, one past the last, and the
// distance of the first centre left of x0 in half small-field widths.
struct Reihe {
    short Start;
    short Ende;
    short Einrueckung;
};

// clang-format off
constexpr Reihe kReihen[8] = {
    { 0,  4, 0}, { 4,  9, 1}, { 9, 15, 2}, {15, 22, 3},
    {22, 30, 4}, {30, 37, 3}, {37, 43, 2}, {43, 48, 1},
};
// clang-format on

// Where each outline corner is taken from: small field and its corner.
struct Umrisspunkt {
    short Kleinfeld;
    short Ecke;
};

constexpr Umrisspunkt kUmriss[6] = {{0, 5}, {3, 1}, {29, 1}, {47, 3}, {43, 3}, {22, 5}};

constexpr short kAusrichtFeld = 26;  // fifth field of the widest row

constexpr int kAnzahlMuster = 4;
std::shared_ptr<const GFMuster> gMuster[kAnzahlMuster];
int gNaechstesMuster = 0;
bool gOhneMuster = false;

bool gleicheGroesse(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

short relativ(short wert, short bezug) { return static_cast<short>(wert - bezug); }
short absolut(short wert, short bezug) { return static_cast<short>(wert + bezug); }

}  // namespace

// The layout of the 48 small fields depends on the big field's size alone
// and moves with its centre, in 16-bit arithmetic: the last few sizes are
// kept as patterns relative to the centre. A zoom or re-centring lays out
// every big field of the map, mostly at one size.
struct GFMuster {
    double Size;
    double KFGroesse;
    struct Lage {
        short x, y;
        Koordinaten Ecken;
    } dieLagen[GrossFeld::kAnzahlKleinfelder];
};

namespace {

// The kept pattern of a size, or null; a big field moved at its size
// already holds it, and then takes no new share of it.
const std::shared_ptr<const GFMuster>* findeMuster(double Size) {
    for (const auto& m : gMuster)
        if (m != nullptr && gleicheGroesse(m->Size, Size)) return &m;
    return nullptr;
}

}  // namespace

void GrossFeld::setOhneMuster(bool an) { gOhneMuster = an; }

uint64_t GrossFeld::sLagestand = 0;
uint64_t GrossFeld::sPosStand = 0;

GrossFeld::GrossFeld() : Feld(), istMarkiert(-1), dieGFPos{0, 0} {
    TRACE_ENT(kKlasse, "Grossfeld()");
    std::memset(dieKleinfelder, 0, sizeof dieKleinfelder);
    derGFName[0] = '\0';
    ErzeugeKleinfelder(0, "Fehler bei Erzeugung des Kleinfeldes(2)!");
    InitdieKleinfelder();
    berechneKoordinaten();
    dieLageZaehlt = true;
    TRACE_LEV(kKlasse);
}

GrossFeld::GrossFeld(double aSize, short aXpos, short aYpos, GFPos eineGFPos)
    : Feld(aSize, aXpos, aYpos), istMarkiert(-1), dieGFPos(eineGFPos) {
    TRACE_ENT(kKlasse, "Grossfeld2");
    std::memset(dieKleinfelder, 0, sizeof dieKleinfelder);
    std::snprintf(derGFName, sizeof derGFName, "%s", seek_GFTab(dieGFPos));

    FILE* dieDatei = nullptr;
    if (TestFile(dieDatei) == 1) {
        LeseKleinfelder(dieDatei);
    } else {
        ErzeugeKleinfelder(0, "Fehler bei Erzeugung des Kleinfeldes(2)!");
    }
    InitdieKleinfelder();
    berechneKoordinaten();
    dieLageZaehlt = true;
    TRACE_LEV(kKlasse);
}

GrossFeld::GrossFeld(const GrossFeld& aGrossFeld)
    : Feld(aGrossFeld),
      istMarkiert(aGrossFeld.istMarkiert),
      dieGFPos(aGrossFeld.dieGFPos),
      dieEigeneFlagge{aGrossFeld.GibdasFlag(), 0},
      dateiAbgelehnt(aGrossFeld.dateiAbgelehnt) {
    TRACE_ENT(kKlasse, "CopyConst");
    std::memset(dieKleinfelder, 0, sizeof dieKleinfelder);
    std::memcpy(derGFName, aGrossFeld.derGFName, sizeof derGFName);
    KopiereKleinfelder(aGrossFeld, "GrossFeld (const GrossFeld&)");
    berechneKoordinaten();
    dieLageZaehlt = true;
    TRACE_LEV(kKlasse);
}

GrossFeld::~GrossFeld() {
    TRACE_ENT(kKlasse, "~Grossfeld()");
    LoescheKleinfelder();
    TRACE_LEV(kKlasse);
}

void GrossFeld::ErzeugeKleinfelder(short ab, const char* Meldung) {
    TRACE_ENT(kKlasse, "ErzeugeKleinfelder");
    for (short i = ab; i < kAnzahlKleinfelder; ++i) {
        dieKleinfelder[i] = new (std::nothrow)
            KleinFeld(0.0, 0, 0, unbebaut, undef, static_cast<unsigned short>(i + 1));
        if (dieKleinfelder[i] == nullptr)
            Abbrechen(__LINE__, "GrossFeld", "GrossFeld (double...)", Meldung);
        dieKleinfelder[i]->gehoertZuGrossfeld();
    }
    TRACE_LEV(kKlasse);
}

// The new copies are made before the old fields go, so that a field copied
// onto itself through a shared small field never reads a deleted one.
void GrossFeld::KopiereKleinfelder(const GrossFeld& aGrossFeld, const char* Methode) {
    TRACE_ENT(kKlasse, "KopiereKleinfelder");
    aGrossFeld.LegeAlleAn();
    KleinFeld* neu[kAnzahlKleinfelder];
    for (short i = 0; i < kAnzahlKleinfelder; ++i) {
        neu[i] = new (std::nothrow) KleinFeld(*aGrossFeld.dieKleinfelder[i]);
        if (neu[i] == nullptr)
            Abbrechen(__LINE__, "GrossFeld", Methode, "Fehler bei Erzeugung des Kleinfeldes!");
        neu[i]->gehoertZuGrossfeld();
    }
    LoescheKleinfelder();
    std::memcpy(dieKleinfelder, neu, sizeof dieKleinfelder);
    dieOffenen = 0;
    dasOffeneMuster.reset();
    LageGeaendert();
    TRACE_LEV(kKlasse);
}

void GrossFeld::LoescheKleinfelder() {
    TRACE_ENT(kKlasse, "LoescheKleinfelder");
    for (KleinFeld*& einKleinfeld : dieKleinfelder) {
        delete einKleinfeld;
        einKleinfeld = nullptr;
    }
    TRACE_LEV(kKlasse);
}

const GrossFeld& GrossFeld::operator=(const GrossFeld& aGrossFeld) {
    TRACE_ENT(kKlasse, "operator =");
    if (&aGrossFeld != this) {
        istMarkiert = aGrossFeld.istMarkiert;
        Xpos = aGrossFeld.Xpos;
        Ypos = aGrossFeld.Ypos;
        Size = aGrossFeld.Size;
        SetdasFlag(aGrossFeld.GibdasFlag());
        dieGFPos = aGrossFeld.dieGFPos;
        ++sPosStand;
        std::memcpy(derGFName, aGrossFeld.derGFName, sizeof derGFName);
        dateiAbgelehnt = aGrossFeld.dateiAbgelehnt;
        KopiereKleinfelder(aGrossFeld, "operator =");
    }
    berechneKoordinaten();
    TRACE_LEV(kKlasse);
    return *this;
}

int GrossFeld::operator==(const GrossFeld& aGrossFeld) {
    TRACE_ENT(kKlasse, "operator ==");
    int ergebnis =
        (dieGFPos.X == aGrossFeld.dieGFPos.X && dieGFPos.Y == aGrossFeld.dieGFPos.Y) ? 0 : 1;
    TRACE_LEV(kKlasse);
    return ergebnis;
}

const double& GrossFeld::GibKleinfeldSize() const {
    TRACE_ENT(kKlasse, "GibKleinfeldSize");
    const double& dieGroesse = Kleinfeldgroesse();
    TRACE_LEV(kKlasse);
    return dieGroesse;
}

void GrossFeld::InitdieKleinfelder() {
    TRACE_ENT(kKlasse, "InitdieKleinfelder");
    LageGeaendert();
    short XAbweichung = 0;
    short YAbweichung = 0;
    double Seitenlaenge = 0.0;
    const auto* m = gOhneMuster ? nullptr : findeMuster(Size);
    // Only for the overflow stop on the big field's own size, which the
    // big field that left a pattern of exactly this size has passed.
    if (m == nullptr || (*m)->Size != Size || !ohneEinUndAustritt())
        BerechneAbweichungen(XAbweichung, YAbweichung, Seitenlaenge);

    if (m != nullptr) {
        if (dasOffeneMuster != *m) dasOffeneMuster = *m;
        dieOffeneX = Xpos;
        dieOffeneY = Ypos;
        dieOffenen = (uint64_t{1} << kAnzahlKleinfelder) - 1;
        // The label the last step of the full layout leaves behind.
        std::memcpy(Methodenname, "BerechneAbweichung", sizeof "BerechneAbweichung");
        TRACE_LEV(kKlasse);
        return;
    }
    dieOffenen = 0;
    dasOffeneMuster.reset();

    const double KFGroesse = (Size / 8) / std::sin(BasiswinkelRad);
    dieKleinfelder[0]->newPos(KFGroesse, 0, 0);
    short h = 0;
    dieKleinfelder[0]->BerechneAbweichungen(XAbweichung, h, Seitenlaenge);

    const short KFXAbstand = static_cast<short>(2 * h);
    const short d = toShort(Seitenlaenge * 1.5);
    const short x0 = static_cast<short>(Xpos - 3 * h);
    const short y0 =
        static_cast<short>(Ypos - 6 * toShort(Seitenlaenge) + toShort(Seitenlaenge * 0.5));

    short y = y0;
    for (const Reihe& eineReihe : kReihen) {
        BelegeReihe(static_cast<short>(x0 - eineReihe.Einrueckung * h), y, eineReihe.Start,
                    eineReihe.Ende, KFGroesse, KFXAbstand);
        y = static_cast<short>(y + d);
    }
    Ausrichten();
    MerkeMuster();
    TRACE_LEV(kKlasse);
}

void GrossFeld::MerkeMuster() const {
    if (findeMuster(Size) != nullptr) return;
    auto m = std::make_shared<GFMuster>();
    m->Size = Size;
    m->KFGroesse = dieKleinfelder[0]->GibSize();
    for (short i = 0; i < kAnzahlKleinfelder; ++i) {
        const KleinFeld& k = *dieKleinfelder[i];
        GFMuster::Lage& l = m->dieLagen[i];
        l.x = relativ(k.GibXpos(), Xpos);
        l.y = relativ(k.GibYpos(), Ypos);
        for (int c = 0; c < 6; ++c)
            l.Ecken[c] = {relativ(k.GetXYCoord(c).xcoord, Xpos),
                          relativ(k.GetXYCoord(c).ycoord, Ypos)};
    }
    gMuster[gNaechstesMuster] = std::move(m);
    gNaechstesMuster = (gNaechstesMuster + 1) % kAnzahlMuster;
}

void GrossFeld::LegeAn(short i) const {
    const GFMuster::Lage& l = dasOffeneMuster->dieLagen[i];
    Koordinaten Ecken;
    for (int c = 0; c < 6; ++c)
        Ecken[c] = {absolut(l.Ecken[c].xcoord, dieOffeneX), absolut(l.Ecken[c].ycoord, dieOffeneY)};
    dieKleinfelder[i]->SetzeLage(dasOffeneMuster->KFGroesse, absolut(l.x, dieOffeneX),
                                 absolut(l.y, dieOffeneY), Ecken);
    dieOffenen &= ~(uint64_t{1} << i);
}

void GrossFeld::LegeAlleAn() const {
    for (short i = 0; dieOffenen != 0 && i < kAnzahlKleinfelder; ++i)
        if ((dieOffenen >> i & 1) != 0) LegeAn(i);
}

const double& GrossFeld::Kleinfeldgroesse() const {
    return dieOffenen != 0 ? dasOffeneMuster->KFGroesse : dieKleinfelder[0]->GibSize();
}

void GrossFeld::KleinfeldAbweichungen(short& XAbweichung, short& YAbweichung,
                                      double& Seitenlaenge) const {
    // Every big field is asked this when its neighbours are placed: laying
    // out its first small field would make the next moves and zooms move it.
    if ((dieOffenen & 1) != 0 && AbweichungenOhneUeberlauf(dasOffeneMuster->KFGroesse, XAbweichung,
                                                           YAbweichung, Seitenlaenge)) {
        std::memcpy(Methodenname, "BerechneAbweichung", sizeof "BerechneAbweichung");
        return;
    }
    GibKleinfeld(0)->BerechneAbweichungen(XAbweichung, YAbweichung, Seitenlaenge);
}

_xycoord GrossFeld::GibKFEcke(short i, int Ecke) const {
    if ((dieOffenen >> i & 1) == 0) return dieKleinfelder[i]->GetXYCoord(Ecke);
    const _xycoord& e = dasOffeneMuster->dieLagen[i].Ecken[Ecke];
    return {absolut(e.xcoord, dieOffeneX), absolut(e.ycoord, dieOffeneY)};
}

void GrossFeld::BelegeReihe(short KFXPos, short KFYPos, short Startindex, short Endindex,
                            double KFGroesse, short KFXAbstand) {
    TRACE_ENT(kKlasse, "BelegeReihe");
    for (short i = Startindex; i < Endindex; ++i) {
        dieKleinfelder[i]->newPos(KFGroesse, KFXPos, KFYPos);
        KFXPos = static_cast<short>(KFXPos + KFXAbstand);
    }
    TRACE_LEV(kKlasse);
}

void GrossFeld::Ausrichten() {
    TRACE_ENT(kKlasse, "Ausrichten");
    LageGeaendert();
    LegeAlleAn();
    const short Abweichung =
        static_cast<short>(Ypos - dieKleinfelder[kAusrichtFeld]->GetXYCoord(1).ycoord);
    for (KleinFeld* einKleinfeld : dieKleinfelder) {
        einKleinfeld->SetYpos(static_cast<short>(einKleinfeld->GibYpos() + Abweichung));
        einKleinfeld->berechneKoordinaten();
    }
    TRACE_LEV(kKlasse);
}

void GrossFeld::berechneKoordinaten() {
    TRACE_ENT(kKlasse, "berechneKoordinaten");
    LageGeaendert();
    for (int i = 0; i < 6; ++i)
        dieKoordinaten[i] = GibKFEcke(kUmriss[i].Kleinfeld, kUmriss[i].Ecke);
    TRACE_LEV(kKlasse);
}

void GrossFeld::Zoom(double derFaktor) {
    TRACE_ENT(kKlasse, "Zoom");
    // Every big field is zoomed at each re-centring. The outline Feld::Zoom
    // computes is computed anew below, from the kept pattern of the new size
    // when there is one; while no entry or exit record is written, the size
    // alone is taken then, and the labels left behind are the same.
    double neu = Size * derFaktor;
    if (neu < 0.0) neu = -neu;
    if (!gOhneMuster && ohneEinUndAustritt() && findeMuster(neu) != nullptr)
        Size = neu;
    else
        Feld::Zoom(derFaktor);
    InitdieKleinfelder();
    berechneKoordinaten();
    TRACE_LEV(kKlasse);
}

void GrossFeld::Verschieben(const short& NeuPosX, const short& NeuPosY, const double& Zoomfaktor) {
    TRACE_ENT(kKlasse, "Verschieben");
    Xpos = NeuPosX;
    Ypos = NeuPosY;
    Zoom(Zoomfaktor);
    TRACE_LEV(kKlasse);
}

void GrossFeld::Move(const short& MoveX, const short& MoveY) {
    TRACE_ENT(kKlasse, "Move");
    // The alignment moves most big fields by nothing, every one of them on
    // each redraw: that moves no small field, and the label left behind is
    // this one's all the same.
    if (MoveX != 0 || MoveY != 0) {
        LageGeaendert();
        Feld::Move(MoveX, MoveY);
        for (short i = 0; i < kAnzahlKleinfelder; ++i)
            if ((dieOffenen >> i & 1) == 0) dieKleinfelder[i]->Move(MoveX, MoveY);
        dieOffeneX = static_cast<short>(dieOffeneX + MoveX);
        dieOffeneY = static_cast<short>(dieOffeneY + MoveY);
    }
    TRACE_LEV(kKlasse);
}

void GrossFeld::ZoomWabe(const short& Stufe, Koordinaten& einAusschnitt) {
    TRACE_ENT(kKlasse, "ZoomWabe");
    // clang-format off
    static constexpr short kRichtung[6][2] = {
        { 1,  1}, {-1,  1}, {-1,  0}, {-1, -1}, { 1, -1}, { 1,  0},
    };
    // clang-format on
    for (int i = 0; i < 6; ++i) {
        einAusschnitt[i].xcoord =
            static_cast<short>(einAusschnitt[i].xcoord + kRichtung[i][0] * Stufe);
        einAusschnitt[i].ycoord =
            static_cast<short>(einAusschnitt[i].ycoord + kRichtung[i][1] * Stufe);
    }
    TRACE_LEV(kKlasse);
}

void GrossFeld::Trefferbereich(double& x0, double& y0, double& x1, double& y1) const {
    int minX = dieKoordinaten[0].xcoord, maxX = minX;
    int minY = dieKoordinaten[0].ycoord, maxY = minY;
    for (const _xycoord& Ecke : dieKoordinaten) {
        minX = std::min<int>(minX, Ecke.xcoord);
        maxX = std::max<int>(maxX, Ecke.xcoord);
        minY = std::min<int>(minY, Ecke.ycoord);
        maxY = std::max<int>(maxY, Ecke.ycoord);
    }
    const double Rand = 2.0 * Kleinfeldgroesse() + 2.0;
    x0 = minX - Rand;
    y0 = minY - Rand;
    x1 = maxX + Rand;
    y1 = maxY + Rand;
}

short GrossFeld::istEnthalten(const _xycoord& Punkt) {
    TRACE_ENT(kKlasse, "istEnthalten");
    // Neighbour lookups test hundreds of thousands of small fields per redraw.
    // The untraced test finds the first hit with the same arithmetic; the
    // traced test then runs on that field (or on the last one when none
    // hits), so the result and the method label left behind stay the same.
    // The small fields' centres lie inside the outline, so a point well
    // outside its bounding box hits none of their circles.
    double x0, y0, x1, y1;
    Trefferbereich(x0, y0, x1, y1);
    const bool moeglich =
        Punkt.xcoord >= x0 && Punkt.xcoord <= x1 && Punkt.ycoord >= y0 && Punkt.ycoord <= y1;
    short treffer = -1;
    if (moeglich) LegeAlleAn();
    for (short i = 0; moeglich && i < kAnzahlKleinfelder; ++i) {
        if (dieKleinfelder[i]->imTrefferkreis(Punkt)) {
            treffer = i;
            break;
        }
    }
    KleinFeld* zuletzt = GibKleinfeld(treffer == -1 ? kAnzahlKleinfelder - 1 : treffer);
    if (zuletzt->istEnthalten(Punkt) == -1) treffer = -1;
    TRACE_LEV(kKlasse);
    return treffer;
}

int GrossFeld::draw(const Ausschnitt& einAusschnitt, const short& Dicke) {
    TRACE_ENT(kKlasse, "draw");
    LegeAlleAn();
    for (KleinFeld* einKleinfeld : dieKleinfelder) einKleinfeld->draw(einAusschnitt, Dicke);
    TRACE_LEV(kKlasse);
    return 0;
}

int GrossFeld::drawGrossFeldRand(const Ausschnitt& einAusschnitt, const short&) {
    TRACE_ENT(kKlasse, "drawGrossFeldRand");
    gfx::_setcolor(12);
    const int ergebnis = Feld::draw(einAusschnitt, 1);
    TRACE_LEV(kKlasse);
    return ergebnis;
}

// The border lines lie on the small fields' own sides, which are screen
// coordinates of the drawing area. A viewport on the area would move the
// origin to its corner and shift every line, so the area's frame is drawn as
// before, the lines are drawn with the origin kept at the screen's corner and
// clipped at the area's right and bottom edges, and the area that was current
// comes back with its frame, which covers whatever a line drew on it.
int GrossFeld::drawBorder(const Ausschnitt& einAusschnitt) {
    TRACE_ENT(kKlasse, "drawBorder");
    const Ausschnitt vorher = derAktuelleAusschnitt;
    MacheRahmen(einAusschnitt, 0);
    gfx::_setviewport(0, 0, einAusschnitt.RechtsUnten.xcoord, einAusschnitt.RechtsUnten.ycoord);
    LegeAlleAn();
    for (KleinFeld* einKleinfeld : dieKleinfelder) einKleinfeld->DrawBorder();
    SetzeAusschnitt(vorher, 0);
    TRACE_LEV(kKlasse);
    return 0;
}
