#include "keyhand.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "ausrichten.h"
#include "backend.h"
#include "basis.h"
#include "dialog_gelaende.h"
#include "dialog_rand.h"
#include "eingabe.h"
#include "gehezu.h"
#include "hilfe.h"
#include "infoausgabe.h"
#include "screen.h"
#include "trace.h"
#include "undo.h"

_xycoord aktPos = {200, 200};
_xycoord altPos = {200, 200};
double Zoomfaktor = 10.0;

namespace {

// The centre of the drawing area.
const short kZentrumX = 225;
const short kZentrumY = 240;
const short kMeldungsFarbe = 15;

// The largest view: the biggest big field that still fits wholly into the
// drawing area. A bigger one would leave the map black.
const double kMaxSize = 219.727;
// Room for the rounding of a zoom step that lands on the largest view.
const double kMaxSizeToleranz = 1e-9;

const int Eingabelaenge = 100;
// What a name holds, without its terminator.
const size_t kNamenLaenge = sizeof(MString) - 1;

// A shift state that selects the fine zoom step.
const unsigned kFeinerSchritt = 0x0002;  // left Shift

// PC scan codes of the key table.
namespace scan {
const unsigned Home = 0x47, N = 0x31, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D, End = 0x4F,
               Down = 0x50, PgDn = 0x51, Keypad5 = 0x4C, KeypadPlus = 0x4E, KeypadMinus = 0x4A,
               F2 = 0x3C, F4 = 0x3E, F5 = 0x3F, F6 = 0x40, F7 = 0x41, Ins = 0x52, Del = 0x53,
               F = 0x21, K = 0x25, W = 0x11, O = 0x18, P = 0x19, R = 0x13, T = 0x14, S = 0x1F,
               B = 0x30, Space = 0x39, Z = 0x2C, Y = 0x15, F1 = 0x3B, G = 0x22, F11 = 0x85;
}  // namespace scan

// Shift-state bits of the keyboard services.
const unsigned kCtrlBit = 0x0004;
const unsigned kShiftBits = 0x0003;

// The keys that change the marked small field; each change is one step.
bool istBearbeitung(unsigned keycode) {
    switch (keycode) {
        case scan::Ins:
        case scan::Del:
        case scan::F:
        case scan::K:
        case scan::W:
        case scan::O:
        case scan::P:
        case scan::R:
        case scan::T:
        case scan::S:
        case scan::B:
            return true;
        default:
            return false;
    }
}

// Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo. Without Ctrl the letters do nothing.
void RueckgaengigTaste(unsigned keycode, unsigned shiftstate, GrossFeld*& einGrossfeld) {
    if ((shiftstate & kCtrlBit) == 0) return;
    if (keycode == scan::Z && (shiftstate & kShiftBits) == 0)
        undo::undo(einGrossfeld);
    else
        undo::redo(einGrossfeld);
}

// Every small field of the big field lies inside the drawing area.
bool ganzSichtbar(const GrossFeld& einGrossfeld) {
    if (dieListe.istFern(&einGrossfeld)) return false;
    const Ausschnitt& a = AusgabeBildschirm;
    for (short i = 0; i < GrossFeld::kAnzahlKleinfelder; ++i) {
        const KleinFeld& dasFeld = *einGrossfeld.GibKleinfeld(i);
        for (int k = 0; k < 6; ++k) {
            const _xycoord& p = dasFeld.GetXYCoord(k);
            if (p.xcoord <= a.LinksOben.xcoord || p.xcoord >= a.RechtsUnten.xcoord ||
                p.ycoord <= a.LinksOben.ycoord || p.ycoord >= a.RechtsUnten.ycoord)
                return false;
        }
    }
    return true;
}

// Hexagon steps of the cursor, from the current big field's small fields.
struct Schritte {
    short h;  // horizontal distance to a neighbour in the row above or below
    short d;  // vertical distance to a neighbour in the row above or below
    short u;  // vertical distance to the small field two rows away
};

Schritte BerechneSchritte(const GrossFeld& einGrossfeld) {
    short v = 0;
    short h = 0;
    double s = 0.0;
    einGrossfeld.GibKleinfeld(0)->BerechneAbweichungen(v, h, s);
    Schritte dieSchritte;
    dieSchritte.h = h;
    dieSchritte.d = static_cast<short>(static_cast<short>(std::trunc(s * 0.5)) + toShort(s));
    dieSchritte.u = static_cast<short>(3 * toShort(s));
    return dieSchritte;
}

void Bewege(int dx, int dy) {
    aktPos.xcoord = static_cast<short>(aktPos.xcoord + dx);
    aktPos.ycoord = static_cast<short>(aktPos.ycoord + dy);
}

// The map moved under the cursor point: the point follows the marked small
// field, so that the next key acts on the same field.
void FolgeDemMarkierten(const GrossFeld* einGrossfeld) {
    const KleinFeld* dasMarkierte = einGrossfeld->GibMarkiertesKleinfeld();
    if (dasMarkierte != nullptr) aktPos = {dasMarkierte->GibXpos(), dasMarkierte->GibYpos()};
}

void Zentrieren(GrossFeld* einGrossfeld) {
    const double Faktor = 1.0;
    einGrossfeld->Verschieben(kZentrumX, kZentrumY, Faktor);
    dieListe.SetAllFlags(0);
    einGrossfeld->SetdasFlag(1);
    dieListe.berechneNeu(einGrossfeld, Faktor);
    dieListe.PlatziereUnverbundene(einGrossfeld);
    RichteGrossFelderAus();
    FolgeDemMarkierten(einGrossfeld);
}

void ZoomTaste(unsigned shiftstate, int groesser, GrossFeld* einGrossfeld) {
    // Any modifier or lock selects the fine step.
    const bool grob = shiftstate == 0;
    const double Zoomer = grob ? (groesser ? 1.5626 : 1.5625) : 1.25;
    const int gezoomt = Zoomen(grob ? 2.0 : 1.0, Zoomer, groesser, einGrossfeld);
    if (gezoomt) RichteGrossFelderAus();
    FolgeDemMarkierten(einGrossfeld);
}

void NaechsterModus() {
    switch (KleinfeldMode) {
        case normal:
            KleinfeldMode = geographisch;
            SchreibMessage("Hoehenstufenkarte!", kMeldungsFarbe);
            break;
        case geographisch:
            KleinfeldMode = politisch;
            SchreibMessage("Politische Karte!", kMeldungsFarbe);
            break;
        case politisch:
            KleinfeldMode = polprovinz;
            SchreibMessage("Pol. Provinz-Karte!", kMeldungsFarbe);
            break;
        default:
            KleinfeldMode = normal;
            SchreibMessage("OSKE-Karte", kMeldungsFarbe);
            break;
    }
    clearAusschnitt(AusgabeBildschirm);
    dieListe.draw();
}

enum class Name { Ort, Provinz, Reich };

// A name must read back unchanged from its record line, which cannot carry
// an empty field, a semicolon or a line break. Returns false when the entry
// is to be dropped; a long entry is cut to what a name holds.
bool PruefeName(char* Eingabe) {
    const size_t Laenge = std::strlen(Eingabe);
    if (Laenge == 0) return false;
    for (size_t i = 0; i < Laenge; ++i) {
        const unsigned char c = static_cast<unsigned char>(Eingabe[i]);
        // Control characters of ISO 8859-1: C0, DEL and C1.
        if (c == ';' || c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            SchreibMessage("Unerlaubtes Zeichen!\nName nicht geaendert", kMeldungsFarbe);
            return false;
        }
    }
    if (Laenge > kNamenLaenge) {
        Eingabe[kNamenLaenge] = '\0';
        SchreibMessage("Name auf 29 Zeichen\ngekuerzt!", kMeldungsFarbe);
    }
    return true;
}

void NameEingeben(GrossFeld* einGrossfeld, Name welcher) {
    KleinFeld* dasMarkierte = einGrossfeld->GibMarkiertesKleinfeld();
    if (dasMarkierte == nullptr) return;
    const char* Prompt = welcher == Name::Ort       ? "Ortsname:"
                         : welcher == Name::Provinz ? "Provinz:"
                                                    : "Reich:";
    char Eingabe[Eingabelaenge];
    Eingabe[0] = '\0';
    TextEingabe(Prompt, Eingabe, Eingabelaenge, kMeldungsFarbe);
    if (!PruefeName(Eingabe)) return;
    switch (welcher) {
        case Name::Ort:
            dasMarkierte->setFeldname(Eingabe);
            break;
        case Name::Provinz:
            dasMarkierte->setProvinz(Eingabe);
            break;
        case Name::Reich:
            dasMarkierte->setReich(Eingabe);
            break;
    }
}

enum class Ende { Tunnel, Strasse, Bruecke };

void EndeUmschalten(GrossFeld* einGrossfeld, Ende welches) {
    KleinFeld* dasMarkierte = einGrossfeld->GibMarkiertesKleinfeld();
    if (dasMarkierte == nullptr) return;
    bool aktiv = false;
    const char* an = "";
    const char* aus = "";
    switch (welches) {
        case Ende::Tunnel:
            dasMarkierte->changeTunnel();
            aktiv = dasMarkierte->getTunnel() != 0;
            an = "Tunnelende aktiviert";
            aus = "Tunnelende deaktiviert";
            break;
        case Ende::Strasse:
            dasMarkierte->changeStrasse();
            aktiv = dasMarkierte->getStrasse() != 0;
            an = "Stra\xDF"
                 "enende aktiviert";
            aus =
                "Stra\xDF"
                "enende deaktiviert";
            break;
        case Ende::Bruecke:
            dasMarkierte->changeBruecke();
            aktiv = dasMarkierte->getBruecke() != 0;
            an = "Brueckenende aktiviert";
            aus = "Brueckenende deaktiviert";
            break;
    }
    SchreibMessage(aktiv ? an : aus, kMeldungsFarbe);
}

void ZeigeZoomfaktor() {
    char Meldung[32];
    std::snprintf(Meldung, sizeof Meldung, "Zoomfaktor: %3.2f", Zoomfaktor);
    SchreibMessage(Meldung, kMeldungsFarbe);
}

}  // namespace

void resetKeyhandState() {
    aktPos = {200, 200};
    altPos = {200, 200};
    Zoomfaktor = 10.0;
}

void Tastatur_Bearbeiter(unsigned keycode, unsigned shiftstate, GrossFeld*& einGrossfeld) {
    Tastatur_Bearbeiter(keycode, shiftstate, 0, einGrossfeld);
}

void Tastatur_Bearbeiter(unsigned keycode, unsigned shiftstate, unsigned ascii,
                         GrossFeld*& einGrossfeld) {
    if (einGrossfeld == nullptr) return;
    const Schritte st = BerechneSchritte(*einGrossfeld);
    altPos = aktPos;

    // The + and - of the main keyboard sit on different keys from layout to
    // layout, some behind Shift: known by their character, they act as the
    // keypad's with a modifier, the fine step.
    const bool Haupttastatur = keycode != scan::KeypadPlus && keycode != scan::KeypadMinus;
    if (Haupttastatur && (ascii == '+' || ascii == '-')) {
        keycode = ascii == '+' ? scan::KeypadPlus : scan::KeypadMinus;
        shiftstate = kFeinerSchritt;
    }
    const bool Bearbeitung = istBearbeitung(keycode);
    undo::Capture vorher;
    if (Bearbeitung) vorher = undo::capture(einGrossfeld);

    switch (keycode) {
        case scan::Home:
        case scan::N:
            Bewege(-st.h, -st.d);
            break;
        case scan::Up:
            Bewege(0, -st.u);
            break;
        case scan::PgUp:
            Bewege(st.h, -st.d);
            break;
        case scan::Left:
            Bewege(-2 * st.h, 0);
            break;
        case scan::Right:
            Bewege(2 * st.h, 0);
            break;
        case scan::End:
            Bewege(-st.h, st.d);
            break;
        case scan::Down:
            Bewege(0, st.u);
            break;
        case scan::PgDn:
            Bewege(st.h, st.d);
            break;
        case scan::Keypad5:
        case scan::Space:
            Zentrieren(einGrossfeld);
            break;
        case scan::KeypadPlus:
            ZoomTaste(shiftstate, 1, einGrossfeld);
            break;
        case scan::KeypadMinus:
            ZoomTaste(shiftstate, 0, einGrossfeld);
            break;
        case scan::F1:
            ZeigeHilfe();
            break;
        case scan::G:
            GeheZu(einGrossfeld);
            break;
        case scan::F11:
            platform::backend().toggleFullscreen();
            break;
        case scan::F2:
            undo::saved(dieListe.Speichern() == 1);
            break;
        case scan::F4:
            RichteGrossFelderAus();
            dieListe.drawBorder();
            SchreibMessage("FERTIG!", kMeldungsFarbe);
            break;
        case scan::F5:
            RichteGrossFelderAus();
            break;
        case scan::F6:
            NaechsterModus();
            break;
        case scan::F7:
            MaxDarstellung(einGrossfeld);
            FolgeDemMarkierten(einGrossfeld);
            break;
        case scan::Ins:
            Belegung_aendern(einGrossfeld, 0);
            break;
        case scan::Del:
            Belegung_aendern(einGrossfeld, 1);
            break;
        case scan::F:
            Umrandung_aendern(einGrossfeld, 1);
            break;
        case scan::K:
            Umrandung_aendern(einGrossfeld, 2);
            break;
        case scan::W:
            Umrandung_aendern(einGrossfeld, 3);
            break;
        case scan::O:
            NameEingeben(einGrossfeld, Name::Ort);
            break;
        case scan::P:
            NameEingeben(einGrossfeld, Name::Provinz);
            break;
        case scan::R:
            NameEingeben(einGrossfeld, Name::Reich);
            break;
        case scan::T:
            EndeUmschalten(einGrossfeld, Ende::Tunnel);
            break;
        case scan::S:
            EndeUmschalten(einGrossfeld, Ende::Strasse);
            break;
        case scan::B:
            EndeUmschalten(einGrossfeld, Ende::Bruecke);
            break;
        case scan::Z:
        case scan::Y:
            RueckgaengigTaste(keycode, shiftstate, einGrossfeld);
            break;
        default:
            break;
    }
    if (Bearbeitung) undo::commit(vorher, einGrossfeld);

    neuePositionBearbeiten(einGrossfeld);
}

void ZeigeKleinfeld(GrossFeld*& einGrossfeld, GrossFeld* dasZiel, short Index) {
    if (!ganzSichtbar(*dasZiel)) Zentrieren(dasZiel);
    const KleinFeld& dasFeld = *dasZiel->GibKleinfeld(Index);
    aktPos = {dasFeld.GibXpos(), dasFeld.GibYpos()};
    if (dasZiel == einGrossfeld) return;
    einGrossfeld->Entmarkieren();
    einGrossfeld = dasZiel;
    einGrossfeld->Markieren(aktPos);
    dieListe.TesteNachbarn(einGrossfeld);
}

void neuePositionBearbeiten(GrossFeld*& einGrossfeld) {
    if (einGrossfeld->istEnthalten(aktPos) != -1) {
        einGrossfeld->Markieren(aktPos);
    } else {
        GrossFeld* dasZustaendige = dieListe.GibZustaendig(aktPos);
        if (dasZustaendige == nullptr) {
            DumpLine("Keyhand: neuePositionBearbeiten: *FEHLER*: Keine Zustaendigkeit erkannt!");
        } else if (dasZustaendige->isVisible(AusgabeBildschirm) == 0) {
            aktPos = altPos;
            SchreibMessage("angrenzendes GF nicht\nauf dem Bildschirm!", kMeldungsFarbe);
        } else {
            einGrossfeld->Entmarkieren();
            einGrossfeld = dasZustaendige;
            einGrossfeld->Markieren(aktPos);
            dieListe.TesteNachbarn(einGrossfeld);
        }
    }

    InfoAusgabe(einGrossfeld);

    // The cursor point follows the centre of the marked small field.
    const KleinFeld* dasMarkierte = einGrossfeld->GibMarkiertesKleinfeld();
    if (dasMarkierte != nullptr &&
        (dasMarkierte->GibXpos() != aktPos.xcoord || dasMarkierte->GibYpos() != aktPos.ycoord)) {
        aktPos = {dasMarkierte->GibXpos(), dasMarkierte->GibYpos()};
    }
}

int Zoomen(double Zoomfaktoraenderung, double Zoomer, int groesser, GrossFeld* einGrossfeld) {
    if (groesser == 0) {
        Zoomer = 1 / Zoomer;
        Zoomfaktoraenderung = -Zoomfaktoraenderung;
    }
    if (groesser != 0 && einGrossfeld->GibSize() * Zoomer > kMaxSize * (1.0 + kMaxSizeToleranz)) {
        SchreibMessage("Zoom abgelehnt:\nGF waere zu gross!", kMeldungsFarbe);
        return 0;
    }
    Zoomfaktor += Zoomfaktoraenderung;
    ZeigeZoomfaktor();

    const double Faktor = 1.0;
    einGrossfeld->Verschieben(kZentrumX, kZentrumY, Faktor);
    einGrossfeld->Zoom(Zoomer);
    dieListe.SetAllFlags(0);
    einGrossfeld->SetdasFlag(1);
    dieListe.berechneNeu(einGrossfeld, Zoomer);
    dieListe.PlatziereUnverbundene(einGrossfeld);
    return 1;
}

void MaxDarstellung(GrossFeld* einGrossfeld) {
    Zoomfaktor = 15.0;
    ZeigeZoomfaktor();
    einGrossfeld->newPos(kMaxSize, kZentrumX, kZentrumY);
    einGrossfeld->Zoom(1.0);
    dieListe.SetSize(kMaxSize, einGrossfeld);
    dieListe.PlatziereUnverbundene(einGrossfeld);
    RichteGrossFelderAus();
}
