/*
 * Paints the key table over the drawing area, blocks until the next input and then restores the
 * saved screen. The rows come from HilfeTabelle; the column widths in the header fix where each
 * text starts.
 */
#include "hilfe.h"

#include <string>

#include "graph.h"
#include "keyboard.h"
#include "screen.h"

namespace {

// Text cells over the inside of the drawing area's frame.
constexpr short kErsteZeile = 2, kLetzteZeile = 29, kErsteSpalte = 2, kLetzteSpalte = 55;

const char kTitel[] = "Tasten und Maus (Zb = Ziffernblock)";
const char kSchliessen[] = "Taste oder Klick schliesst";

void Schreibe(short Zeile, short Spalte, short Farbe, const std::string& Text) {
    gfx::_settextposition(Zeile, Spalte);
    gfx::_settextcolor(Farbe);
    gfx::_outtext(Text.c_str());
}

void ZeichneHilfe() {
    const Ausschnitt& a = ZeichenBildschirm;
    // The full viewport makes the area's corner values count from the screen's origin; the inset
    // of 4 below spares the frame.
    gfx::_setviewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1);
    gfx::_setfillmask(nullptr);
    gfx::_setcolor(0);
    gfx::_rectangle(gfx::kFill, a.LinksOben.xcoord + 4, a.LinksOben.ycoord + 4,
                    a.RechtsUnten.xcoord - 4, a.RechtsUnten.ycoord - 4);
    gfx::_setbkcolor(0);
    gfx::_settextwindow(kErsteZeile, kErsteSpalte, kLetzteZeile, kLetzteSpalte);
    const short Breite = kLetzteSpalte - kErsteSpalte + 1;
    Schreibe(1, 1, 12, kTitel);
    // Row 28, flush right: sizeof counts the terminator, so 54 - 27 + 2 = 29, and 26 characters
    // from column 29 end at column 54.
    Schreibe(kLetzteZeile - kErsteZeile + 1, Breite - short(sizeof kSchliessen) + 2, 8,
             kSchliessen);
    short Zeile = 2;
    for (const HilfeZeile& z : HilfeTabelle()) {
        Schreibe(Zeile, 1, 14, z.gruppe);
        Schreibe(Zeile, kHilfeGruppeBreite + 2, 15, z.taste);
        // Columns start at 1, 10 and 27, with one blank between them; 28 characters from 27 end
        // exactly at 54.
        Schreibe(Zeile, kHilfeGruppeBreite + kHilfeTasteBreite + 3, 7, z.wirkung);
        ++Zeile;
    }
}

}  // namespace

void ZeigeHilfe() {
    // The copy has to be taken before anything is drawn.
    const gfx::SurfaceCopy vorher;
    ZeichneHilfe();
    unsigned shift = 0, scan = 0, ascii = 0;
    platform::Mouse maus;
    while (naechsteEingabe(shift, scan, ascii, maus) == 0) {
    }
    vorher.restore();
}
