// A small field on the map, in the colours of the current map mode.
#include "Farblst.h"
#include "KFeld.h"
#include "graph.h"
#include "trace.h"

KleinFeldausgabe KleinfeldMode = normal;

// The inner hexagon of a two-coloured field; the side trapezoids end on it.
extern const double Prozentsatz = 0.7;

namespace {

const char* const kKlasse = "KleinFeld";

const short kWeiss = 15;
const short kHilfsrand = 13;

short HoehenFarbe(uint16_t Hoehenstufe)
{
    static const short kFarben[5] = {1, 2, 4, 6, 8};
    return Hoehenstufe < 5 ? kFarben[Hoehenstufe] : 0;
}

// Whether a point on the field's vertical or horizontal centre line lies inside
// the innermost of its Dicke outlines. On these two lines the hexagon reaches
// exactly from corner 0 to corner 3 and from the left to the right edge, and
// each further outline lies one pixel further in.
bool aufAchseInnen(const Feld& dasFeld, const short& Dicke, short x, short y)
{
    const int d = Dicke > 1 ? Dicke - 1 : 0;
    return x > dasFeld.GetXYCoord(5).xcoord + d && x < dasFeld.GetXYCoord(1).xcoord - d &&
           y > dasFeld.GetXYCoord(0).ycoord + d && y < dasFeld.GetXYCoord(3).ycoord - d;
}

// At some sizes the rounded inner outline touches the outer one and cuts the
// ring into pieces that the fill from above the inner hexagon cannot reach: the
// pieces below and beside it get seeds of their own, in the pen colour in force.
void fuelleRingreste(const Feld& dasFeld, const Koordinaten& Innen, short rahmen, const short& Dicke)
{
    const short X = dasFeld.GibXpos();
    const short Y = dasFeld.GibYpos();
    const _xycoord Saaten[3] = {{X, static_cast<short>(Innen[3].ycoord + 2)},
                                {static_cast<short>(Innen[1].xcoord + 1), Y},
                                {static_cast<short>(Innen[5].xcoord - 1), Y}};
    for (const _xycoord& Saat : Saaten) {
        if (!aufAchseInnen(dasFeld, Dicke, Saat.xcoord, Saat.ycoord))
            continue;
        const short Farbe = gfx::_getpixel(Saat.xcoord, Saat.ycoord);
        if (Farbe != kWeiss && Farbe != rahmen)
            gfx::_floodfill(Saat.xcoord, Saat.ycoord, kWeiss);
    }
}

}  // namespace

int KleinFeld::draw(const Ausschnitt& einAusschnitt, const short& Dicke)
{
    TRACE_ENT(kKlasse, "draw");
    int ergebnis = 0;
    const GelaendeInfo* dasGelaende = gibGelaende(dieGelaendeart);

    gfx::_setcolor(kWeiss);
    if (Feld::draw(einAusschnitt, Dicke) == 0) {
        TRACE_LEV(kKlasse);
        return ergebnis;
    }

    switch (KleinfeldMode) {
    case geographisch:
        gfx::_setcolor(HoehenFarbe(dasGelaende->Hoehenstufe));
        gfx::_floodfill(Xpos, Ypos, kWeiss);
        break;
    case politisch:
        gfx::_setcolor(dieFarbListe.Suchen(dasReich));
        gfx::_floodfill(Xpos, Ypos, kWeiss);
        DrawBauwerk(dieBauwerksart);
        break;
    case polprovinz:
        gfx::_setcolor(dieFarbListe.Suchen(dieProvinz));
        gfx::_floodfill(Xpos, Ypos, kWeiss);
        DrawBauwerk(dieBauwerksart);
        break;
    default: {
        const short eins = 1;
        // White left inside by an ice field would stop a fill bounded by
        // white. A symbol can cover the centre of such a field, so any
        // earlier picture there (a centre that is not black) is cleared
        // first; on a cleared screen the fields are drawn as before.
        if (gfx::_getpixel(Xpos, Ypos) != 0) {
            gfx::_setcolor(kHilfsrand);
            Feld::draw(einAusschnitt, eins);
            gfx::_setcolor(0);
            gfx::_floodfill(Xpos, Ypos, kHilfsrand);
            // The clearing took the inner lines of a thicker outline too.
            gfx::_setcolor(kWeiss);
            Feld::draw(einAusschnitt, Dicke);
        }
        const short innen = static_cast<short>(dasGelaende->dieFarbeInnen);
        const short rahmen = static_cast<short>(dasGelaende->dieFarbeRahmen);
        // A one-coloured field needs no inner hexagon; computing it anyway
        // would add its records to the trace log.
        Koordinaten HilfKoord;
        short ringY = 0;
        if (innen != rahmen) {
            ZoomKoordinaten(HilfKoord, Prozentsatz);
            ringY = static_cast<short>(HilfKoord[0].ycoord - 2);
        }
        if (innen == rahmen || !aufAchseInnen(*this, Dicke, Xpos, ringY)) {
            // On small hexagons the ring seed lies on the outline or beyond it,
            // where a fill would run into the neighbours: one colour instead.
            gfx::_setcolor(innen);
            gfx::_floodfill(Xpos, Ypos, kWeiss);
        } else {
            gfx::_setcolor(kWeiss);
            gfx::_polygon(gfx::kOutline, HilfKoord, 6);
            gfx::_setcolor(rahmen);
            gfx::_floodfill(Xpos, ringY, kWeiss);
            fuelleRingreste(*this, HilfKoord, rahmen, Dicke);
            gfx::_setcolor(innen);
            gfx::_floodfill(Xpos, Ypos, kWeiss);
            gfx::_setcolor(innen);
            gfx::_polygon(gfx::kOutline, HilfKoord, 6);
        }
        DrawBauwerk(dieBauwerksart);
        break;
    }
    }
    ergebnis = 1;
    TRACE_LEV(kKlasse);
    return ergebnis;
}
