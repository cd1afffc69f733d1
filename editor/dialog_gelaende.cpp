/*
 * Lets the user step through the terrain or building list for the marked small field and previews
 * each choice in the info panel. The loop works on a copy of the field; the map changes only when
 * Enter passes the chosen kind to AenderMarkiertes. Escape or a closed window ends the dialog
 * without that call. An accepted terrain is kept in AktGelaende and is the starting choice for the
 * next field without one.
 */
#include "dialog_gelaende.h"

#include "GFeld.h"
#include "KFeld.h"
#include "dialog_tasten.h"
#include "graph.h"
#include "infoausgabe.h"
#include "screen.h"

Gelaendeart AktGelaende = undef;

namespace {

using namespace dialog;

// Steps through the rows 0 .. Anzahl - 1 and wraps at both ends.
short Schritt(short i, unsigned scan, short Anzahl) {
    // With five rows, up from 0 gives 4 and down from 4 gives 0; other keys keep the row.
    if (scan == kUp) return static_cast<short>(i == 0 ? Anzahl - 1 : i - 1);
    if (scan == kDown) return static_cast<short>(i + 1 >= Anzahl ? 0 : i + 1);
    return i;
}

}  // namespace

void Belegung_aendern(GrossFeld* einGrossfeld, short Flag) {
    const KleinFeld* dasMarkierte =
        einGrossfeld != nullptr ? einGrossfeld->GibMarkiertesKleinfeld() : nullptr;
    // Nothing marked: there is no field to edit.
    if (dasMarkierte == nullptr) return;
    const bool Gelaende = Flag == 0;

    SetzeTextAusschnitt(TextFeldausgabeBildschirm);
    gfx::_settextposition(1, 1);
    gfx::_settextcolor(12);
    gfx::_outtext(Gelaende ? "Gelaende aendern!" : "Bebauung aendern!");
    SchreibMessage("<ENTER> = akzeptieren\n<ESC>   = abbrechen", 15);

    KleinFeld aenderFeld(*dasMarkierte);
    short i = 0;
    if (Gelaende) {
        // A field without terrain starts at the terrain accepted last.
        if (aenderFeld.getGelaendeart() == undef) aenderFeld.setGelaendeart(AktGelaende);
        // Starting at the row of the present value makes the first arrow key step to its neighbour
        // in the list.
        i = gibGelaendeIndex(aenderFeld.getGelaendeart());
    } else {
        i = gibBauwerksIndex(aenderFeld.getBauwerksart());
    }
    InfoAusgabe(&aenderFeld, einGrossfeld->GibGFPos(), einGrossfeld->GibGFName());

    unsigned scan = 0;
    unsigned ascii = 0;
    while (NaechsteTaste(scan, ascii)) {
        const bool Enter = istEnter(scan);
        if (Gelaende) {
            // Enter is no arrow key, so the row stays put and the kind accepted below is the one
            // last shown.
            i = Schritt(i, scan, kGelaendeAnzahl);
            const Gelaendeart dieArt = GelaendeInfoList[i].dieGelaendeart;
            if (Enter) {
                SchreibMessage("Geaendeart geaendert!", 15);
                // The type of dieArt selects the overload: here the terrain, in the other branch
                // the building.
                einGrossfeld->AenderMarkiertes(dieArt);
                AktGelaende = dieArt;
            }
            aenderFeld.setGelaendeart(dieArt);
        } else {
            i = Schritt(i, scan, kBauwerkAnzahl);
            const Bauwerksart dieArt = BauwerksInfoList[i].dieBauwerksart;
            if (Enter) {
                SchreibMessage("Bebauung geaendert!", 15);
                einGrossfeld->AenderMarkiertes(dieArt);
            }
            aenderFeld.setBauwerksart(dieArt);
        }
        InfoAusgabe(&aenderFeld, einGrossfeld->GibGFPos(), einGrossfeld->GibGFName());
        // Tested after the redraw, so the panel shows the accepted kind. Escape is known by its
        // character, Enter by its scan code.
        if (ascii == kEscapeChar || Enter) break;
    }

    // The title goes; the panel's text window stays current.
    SetzeTextAusschnitt(TextFeldausgabeBildschirm);
    gfx::_settextposition(1, 1);
    // Both titles are 17 characters long, so one run of blanks covers either.
    gfx::_outtext("                  ");
}
