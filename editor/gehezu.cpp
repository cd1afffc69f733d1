#include "gehezu.h"

#include <cstdint>
#include <new>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "ausrichten.h"
#include "basis.h"
#include "eingabe.h"
#include "keyhand.h"
#include "screen.h"

namespace {

const short kZentrumX = 225, kZentrumY = 240;
const short kMeldungsFarbe = 15;
const int Eingabelaenge = 100;
// The small field marked in the big field gone to: the middle row's fifth.
const short kZielKleinfeld = 26;

bool istBlank(char c) { return c == ' ' || c == '\t'; }

// A whole number with an optional sign; false when there are no digits.
// zuGross is set when it leaves 16 bits.
bool LiesZahl(const char*& p, short& Zahl, bool& zuGross) {
    while (istBlank(*p)) ++p;
    const bool negativ = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (*p < '0' || *p > '9') return false;
    int32_t Wert = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (Wert <= INT16_MAX + 1) Wert = Wert * 10 + (*p - '0');
    if (negativ) Wert = -Wert;
    zuGross = zuGross || Wert < INT16_MIN || Wert > INT16_MAX;
    Zahl = static_cast<short>(zuGross ? 0 : Wert);
    while (istBlank(*p)) ++p;
    return true;
}

}  // namespace

GFAntwort LiesGFPos(const char* Text, GFPos& diePos) {
    const char* p = Text;
    while (istBlank(*p)) ++p;
    if (*p == '\0') return GFAntwort::leer;
    bool zuGross = false;
    short X = 0, Y = 0;
    if (!LiesZahl(p, X, zuGross) || *p++ != '/' || !LiesZahl(p, Y, zuGross) || *p != '\0')
        return GFAntwort::keinePosition;
    if (zuGross) return GFAntwort::ausserhalb;
    diePos = {X, Y};
    return GFAntwort::Position;
}

void GeheZu(GrossFeld*& einGrossfeld) {
    char Eingabe[Eingabelaenge];
    Eingabe[0] = '\0';
    TextEingabe("Gehe zu GF (X/Y):", Eingabe, Eingabelaenge, kMeldungsFarbe);
    GFPos Ziel{0, 0};
    switch (LiesGFPos(Eingabe, Ziel)) {
        case GFAntwort::leer:
            return;
        case GFAntwort::keinePosition:
            SchreibMessage("Keine GF-Position!", kMeldungsFarbe);
            return;
        case GFAntwort::ausserhalb:
            SchreibMessage("GF-Position ausserhalb\ndes Bereichs!", kMeldungsFarbe);
            return;
        case GFAntwort::Position:
            break;
    }

    const double dieSize = einGrossfeld->GibSize();
    GrossFeld* dasZiel = dieListe.Suchen(Ziel);
    if (dasZiel == nullptr) {
        dasZiel = new (std::nothrow) GrossFeld(dieSize, kZentrumX, kZentrumY, Ziel);
        if (dasZiel == nullptr)
            Abbrechen(__LINE__, "noclass", "GeheZu", "Fehler bei Erzeugung des Grossfeldes!");
        dieListe.Eintragen(dasZiel);
    }
    einGrossfeld->Entmarkieren();
    einGrossfeld = dasZiel;
    // A big field loaded long ago may still have the size of then.
    dasZiel->SetSize(dieSize);
    dasZiel->Verschieben(kZentrumX, kZentrumY, 1.0);
    dieListe.SetAllFlags(0);
    dasZiel->SetdasFlag(1);
    dieListe.berechneNeu(dasZiel, 1.0);
    dieListe.PlatziereUnverbundene(dasZiel);
    dieListe.TesteNachbarn(dasZiel);
    RichteGrossFelderAus();
    // The key handler marks the field under the cursor point after every key.
    const KleinFeld* dasFeld = dasZiel->GibKleinfeld(kZielKleinfeld);
    altPos = aktPos;
    aktPos = {dasFeld->GibXpos(), dasFeld->GibYpos()};
}
