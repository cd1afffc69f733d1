// The symbols on a small field: buildings, mines, quarries and side features.
#include "KFeld.h"
#include "basis.h"
#include "graph.h"
#include "trace.h"

// Puts the building symbol of a small field over its filled ground, then the features along its
// six sides. DrawBauwerk picks the shape and passes mines, quarries and side bitfields on to
// helper methods. The side strips lie between the outline and a hexagon shrunk by the factor that
// also bounds the inner colour of a two-coloured field. Pen colour and fill mask are shared gfx
// state, so the order of the calls matters.
extern const double Prozentsatz;

namespace {

const char* const kKlasse = "KleinFeld";

const short kSymbolFarbe = 12;

// Black dots over the field's colour: set bits are painted, clear bits stay.
const unsigned char kVerseuchtMaske[8] = {0x43, 0x23, 0x7C, 0xF7, 0x8A, 0x4D, 0x78, 0x39};

}  // namespace

void KleinFeld::DrawBauwerk(Bauwerksart eineBauwerksart)
{
    TRACE_ENT(kKlasse, "DrawBauwerk");
    const double X = Xpos;
    const double Y = Ypos;
    const double S = Size;
    // Offsets from the centre, rounded as coordinates: plus (p) and minus (m) side.
    auto px = [&](double a) { return toShort(X + a); };
    auto mx = [&](double a) { return toShort(X - a); };
    auto py = [&](double a) { return toShort(Y + a); };
    auto my = [&](double a) { return toShort(Y - a); };

    gfx::_setcolor(kSymbolFarbe);
    switch (eineBauwerksart) {
    case Hauptstadt:
    case Garnison: {
        const double a = 0.4 * S;
        const _xycoord Quadrat[4] = {{px(a), py(a)}, {mx(a), py(a)}, {mx(a), my(a)}, {px(a), my(a)}};
        gfx::_polygon(eineBauwerksart == Hauptstadt ? gfx::kFill : gfx::kOutline, Quadrat, 4);
        break;
    }
    case Festung:
        gfx::_rectangle(gfx::kFill, px(0.25 * S), py(0.25 * S), mx(0.25 * S), my(0.25 * S));
        gfx::_rectangle(gfx::kOutline, px(0.4 * S), py(0.4 * S), mx(0.4 * S), my(0.4 * S));
        break;
    case Stadt:
    case Burg: {
        const double a = 0.5 * S;
        gfx::_rectangle(eineBauwerksart == Stadt ? gfx::kFill : gfx::kOutline, px(a), py(a), mx(a),
                        my(a));
        break;
    }
    case Tempel:
    case kTempel: {
        const double a = 0.4 * S;
        // Y grows downwards, so the first corner is the tip: with S = 20 around (100, 100) the
        // corners are (100, 92), (92, 108) and (108, 108).
        const _xycoord Dreieck[3] = {{toShort(X), my(a)}, {mx(a), py(a)}, {px(a), py(a)}};
        gfx::_polygon(eineBauwerksart == Tempel ? gfx::kFill : gfx::kOutline, Dreieck, 3);
        break;
    }
    case verseucht: {
        gfx::_setcolor(0);
        _xycoord Ecken[6];
        for (int i = 0; i < 6; ++i)
            Ecken[i] = GetXYCoord(i);
        unsigned char gespeichert[8];
        // The mask in force must be fetched before the new one replaces it, or it could not be
        // restored below.
        const unsigned char* vorher = gfx::_getfillmask(gespeichert);
        gfx::_setfillmask(kVerseuchtMaske);
        gfx::_polygon(gfx::kFill, Ecken, 6);
        // The map's next fill must be solid again, or keep the caller's mask.
        gfx::_setfillmask(vorher);
        break;
    }
    // A kind outside both ranges gets no symbol, but its side features are still drawn.
    default:
        // The mines and quarries carry their size in their number.
        if (eineBauwerksart >= Miene1 && eineBauwerksart <= Miene8)
            DrawMiene(static_cast<short>(eineBauwerksart - Miene1 + 1));
        else if (eineBauwerksart >= Steinbruch1 && eineBauwerksart <= Steinbruch4)
            DrawSteinbruch(static_cast<short>(eineBauwerksart - Steinbruch1 + 1));
        break;
    }

    // The filled river comes before the canal's outline on the same strip; in reverse order the
    // fill would cover the outline.
    if (derFluss != 0)
        DrawRandBauwerk(derFluss, 1, 1);
    if (derKanal != 0)
        DrawRandBauwerk(derKanal, 9, 0);
    if (derWall != 0)
        DrawRandBauwerk(derWall, 0, 0);
    if (dieStrasse != 0 || dieBruecke != 0 || derTunnel != 0)
        CheckVerbindung();
    TRACE_LEV(kKlasse);
}

// Bit i stands for the side that starts at corner i: 0x21 draws the sides 0-1 and 5-0. Bits above
// 5 are ignored.
void KleinFeld::DrawRandBauwerk(const unsigned short& einBitfeld, unsigned short eineFarbe,
                                const unsigned short& Fill)
{
    TRACE_ENT(kKlasse, "DrawRandBauwerk");
    for (unsigned short i = 0; i < 6; ++i) {
        const unsigned short Maske = static_cast<unsigned short>(1u << i);
        if ((einBitfeld & Maske) == 0)
            continue;
        Koordinaten ParaKoordinaten;
        berechneParallelogramm(ParaKoordinaten, i);
        gfx::_setcolor(static_cast<short>(eineFarbe));
        gfx::_polygon(Fill != 0 ? gfx::kFill : gfx::kOutline, ParaKoordinaten, 4);
    }
    TRACE_LEV(kKlasse);
}

// Sides count from 1 but start corners from 0: side 3 is the one from corner 2 to corner 3.
void KleinFeld::DrawBauwerksrand(const unsigned short& eineSeite)
{
    TRACE_ENT(kKlasse, "DrawBauwerksrand");
    Koordinaten ParaKoordinaten;
    // Side 0 wraps to the start corner 65535, which draws side 6.
    const unsigned short einStart = static_cast<unsigned short>(eineSeite - 1);
    berechneParallelogramm(ParaKoordinaten, einStart);
    gfx::_setcolor(kSymbolFarbe);
    gfx::_polygon(gfx::kOutline, ParaKoordinaten, 4);
    TRACE_LEV(kKlasse);
}

// Draws the three diagonals of a helper hexagon up and left of the centre, at 0.05 of the field's
// size per step, in the pen colour the caller has set.
void KleinFeld::DrawMiene(const short& Mienengroesse)
{
    TRACE_ENT(kKlasse, "DrawMiene");
    Feld Stern(Size, toShort(Xpos - 0.3 * Size), toShort(Ypos - 0.3 * Size));
    Stern.Zoom(Mienengroesse * 0.05);
    for (int i = 0; i < 3; ++i) {
        const _xycoord& von = Stern.GetXYCoord(i);
        const _xycoord& bis = Stern.GetXYCoord(i + 3);
        gfx::_moveto(von.xcoord, von.ycoord);
        gfx::_lineto(bis.xcoord, bis.ycoord);
    }
    TRACE_LEV(kKlasse);
}

// The size sets the half length of both strokes: with Size 20 and size 4 they reach 8 pixels
// either way from a point 6 left of and 6 above the centre.
void KleinFeld::DrawSteinbruch(const short& Steinbruchgroesse)
{
    TRACE_ENT(kKlasse, "DrawSteinbruch");
    const short centerx = toShort(Xpos - 0.3 * Size);
    const short centery = toShort(Ypos - 0.3 * Size);
    const short Laenge = toShort(Size * 0.1 * Steinbruchgroesse);
    gfx::_moveto(static_cast<short>(centerx - Laenge), centery);
    gfx::_lineto(static_cast<short>(centerx + Laenge), centery);
    gfx::_moveto(centerx, static_cast<short>(centery - Laenge));
    gfx::_lineto(centerx, static_cast<short>(centery + Laenge));
    TRACE_LEV(kKlasse);
}

void KleinFeld::berechneParallelogramm(Koordinaten& ParaKoordinaten, const unsigned short& einStart)
{
    TRACE_ENT(kKlasse, "berechneParallelogramm");
    // Only the Feld part is copied, and zooming the copy leaves this field's own corners
    // unchanged.
    Feld Innen(*this);
    Innen.Zoom(Prozentsatz);
    // Start corners 0 to 4 pair with the next corner; 5 and anything above give the closing side
    // 5-0, so no index leaves 0 to 5.
    const int i = einStart < 5 ? einStart : 5;
    const int j = einStart < 5 ? einStart + 1 : 0;
    // The order outer, inner, inner, outer keeps the edges of the strip from crossing.
    ParaKoordinaten[0] = GetXYCoord(i);
    ParaKoordinaten[1] = Innen.GetXYCoord(i);
    ParaKoordinaten[2] = Innen.GetXYCoord(j);
    ParaKoordinaten[3] = GetXYCoord(j);
    TRACE_LEV(kKlasse);
}
