/*
 * Edits one kind of edge, river, canal or wall, on the six sides of the marked small field. Up and
 * Down choose the side, Left and Right pass it to changeBit, and Enter hands the whole bit field
 * to the map. Until then the edits live in a local bit field and a copy of the small field that
 * serves as the preview, so Escape or a closed window drops them.
 */
#include "dialog_rand.h"

#include "GFeld.h"
#include "KFeld.h"
#include "dialog_tasten.h"
#include "infoausgabe.h"
#include "screen.h"

namespace {

using namespace dialog;

// The same numbers arrive as Feldflag and go on to AenderMarkiertes as the edge kind, so they must
// agree with both sides.
const unsigned kFluss = 1;
const unsigned kKanal = 2;
const unsigned kWall = 3;

void SetzeBitfeld(KleinFeld& einKleinfeld, unsigned Feldflag, const unsigned short& einBitfeld) {
    switch (Feldflag) {
        case kFluss:
            einKleinfeld.setFluss(einBitfeld);
            break;
        case kKanal:
            einKleinfeld.setKanal(einBitfeld);
            break;
        // Stands for the wall alone, since Umrandung_aendern has already turned away values
        // outside 1 to 3.
        default:
            einKleinfeld.setWall(einBitfeld);
            break;
    }
}

}  // namespace

void Umrandung_aendern(GrossFeld* einGrossfeld, unsigned Feldflag) {
    const KleinFeld* dasMarkierte =
        einGrossfeld != nullptr ? einGrossfeld->GibMarkiertesKleinfeld() : nullptr;
    // Nothing marked, or no edge kind: there is nothing to edit.
    if (dasMarkierte == nullptr || Feldflag < kFluss || Feldflag > kWall) return;

    // Sides count from 1 to 6; InfoAusgabe takes 0 as no side to highlight.
    unsigned short dieSeite = 1;
    KleinFeld einKleinfeld(*dasMarkierte);
    unsigned short einBitfeld = 0;
    switch (Feldflag) {
        case kFluss:
            SchreibMessage("Flusslauf aendern!", 15);
            einBitfeld = einKleinfeld.getFluss();
            break;
        case kKanal:
            SchreibMessage("Kanal aendern!", 15);
            einBitfeld = einKleinfeld.getKanal();
            break;
        default:
            SchreibMessage("Waelle aendern!", 15);
            einBitfeld = einKleinfeld.getWall();
            break;
    }
    InfoAusgabe(&einKleinfeld, einGrossfeld->GibGFPos(), einGrossfeld->GibGFName(), dieSeite);

    const unsigned short dieArt = static_cast<unsigned short>(Feldflag);
    unsigned scan = 0;
    unsigned ascii = 0;
    while (NaechsteTaste(scan, ascii)) {
        const bool Enter = istEnter(scan);
        if (scan == kUp) {
            // Wraps by hand to stay within 1 to 6: after 6 comes 1, and Down goes from 1 to 6.
            dieSeite = static_cast<unsigned short>(dieSeite == 6 ? 1 : dieSeite + 1);
        } else if (scan == kDown) {
            dieSeite = static_cast<unsigned short>(dieSeite == 1 ? 6 : dieSeite - 1);
        } else if (scan == kLeft || scan == kRight) {
            einKleinfeld.changeBit(static_cast<short>(dieSeite), einBitfeld);
        } else if (Enter) {
            einGrossfeld->AenderMarkiertes(einBitfeld, dieArt);
        }
        // The copy must receive the bit field before the panel is drawn, or the preview would lag
        // one key behind.
        SetzeBitfeld(einKleinfeld, Feldflag, einBitfeld);
        InfoAusgabe(&einKleinfeld, einGrossfeld->GibGFPos(), einGrossfeld->GibGFName(), dieSeite);
        if (ascii == kEscapeChar || Enter) break;
    }
}
