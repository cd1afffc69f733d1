#include "infoausgabe.h"

#include <cstdio>

#include "GFeld.h"
#include "KFeld.h"
#include "feldinfo.h"
#include "graph.h"
#include "screen.h"

namespace {

// Where the enlarged copy sits, relative to the panel's upper-left corner.
const short kKopieX = 50;
const short kKopieY = 70;
const short kKopieSize = 30;

// Wide enough for a prefix and a name of 29 characters; the window cuts
// the line at column 22 anyway.
const size_t kZeilenLaenge = 48;

void SchreibZeile(short row, short col, const char* Zeile) {
    gfx::_settextposition(row, col);
    gfx::_outtext(Zeile);
}

void SchreibZeile(short row, short col, const char* Format, const char* Wert) {
    char Zeile[kZeilenLaenge];
    std::snprintf(Zeile, sizeof Zeile, Format, Wert);
    SchreibZeile(row, col, Zeile);
}

void SchreibZeile(short row, short col, const char* Format, int Wert) {
    char Zeile[kZeilenLaenge];
    std::snprintf(Zeile, sizeof Zeile, Format, Wert);
    SchreibZeile(row, col, Zeile);
}

}  // namespace

void InfoAusgabe(const KleinFeld* einKleinfeld, const GFPos& eineGFPos, const char* einGFName,
                 const unsigned short& eineSeite) {
    if (einKleinfeld == nullptr) return;

    // Moving and resizing a copy leaves the map untouched.
    KleinFeld Ausgabefeld;
    Ausgabefeld = *einKleinfeld;

    const Ausschnitt alterAusschnitt = derAktuelleAusschnitt;
    SetzeAusschnitt(FeldausgabeBildschirm, 0);
    const TextAusschnitt alterTextAusschnitt = derAktuelleTextAusschnitt;
    SetzeTextAusschnitt(TextFeldausgabeBildschirm);

    // The panel always shows the terrain colours.
    const KleinFeldausgabe alterMode = KleinfeldMode;
    KleinfeldMode = normal;

    clearFeldausgabeBildschirm();
    Ausgabefeld.Verschieben(kKopieX, kKopieY, kKopieSize);
    Ausgabefeld.draw(AusgabeBildschirm, 1);
    if (eineSeite != 0) Ausgabefeld.DrawBauwerksrand(eineSeite);

    KleinfeldMode = alterMode;

    // The lines take the text colour left by the last message or prompt.
    if (einGFName == nullptr || einGFName[0] == '\0') {
        char Zeile[kZeilenLaenge];
        std::snprintf(Zeile, sizeof Zeile, "GF: %d/%d", eineGFPos.X, eineGFPos.Y);
        SchreibZeile(3, 12, Zeile);
    } else {
        SchreibZeile(3, 12, "GF: %s", einGFName);
    }
    const GelaendeInfo* dasGelaende = gibGelaende(Ausgabefeld.getGelaendeart());
    SchreibZeile(4, 12, "KF: %d", Ausgabefeld.getSegmentNr());
    SchreibZeile(5, 12, "H : %d", dasGelaende->Hoehenstufe);
    SchreibZeile(7, 1, "T: %s", dasGelaende->Gelaendeverbal);
    SchreibZeile(8, 1, "B: %s", gibBauwerk(Ausgabefeld.getBauwerksart())->dasBauwerkverbal);
    SchreibZeile(9, 1, "R: %s", Ausgabefeld.getReich());
    SchreibZeile(10, 1, "P: %s", Ausgabefeld.getProvinz());
    SchreibZeile(11, 1, "O: %s", Ausgabefeld.getFeldname());

    SetzeAusschnitt(alterAusschnitt, 0);
    SetzeTextAusschnitt(alterTextAusschnitt);
}

void InfoAusgabe(const KleinFeld* einKleinfeld, const GFPos& eineGFPos, const char* einGFName) {
    InfoAusgabe(einKleinfeld, eineGFPos, einGFName, 0);
}

void InfoAusgabe(GrossFeld* einGrossfeld) {
    if (einGrossfeld == nullptr) return;
    // Before the first key nothing is marked: the panel stays as it is.
    const KleinFeld* dasMarkierte = einGrossfeld->GibMarkiertesKleinfeld();
    if (dasMarkierte == nullptr) return;
    InfoAusgabe(dasMarkierte, einGrossfeld->GibGFPos(), einGrossfeld->GibGFName());
}
