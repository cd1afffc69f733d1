// The hexagon base class: corners in the system's rounding, zoom, hit test, outline.
#include "Feld.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

#include "basis.h"
#include "trace.h"

namespace {

const char* const kKlasse = "Feld";

// The offsets must fit a 16-bit coordinate; nothing sensible can be drawn otherwise.
[[noreturn]] void Ueberlauf(const char* text, short wert, const Feld& dasFeld)
{
    std::cout << text << wert << std::endl;
    std::cout << dasFeld;
    // _Exit runs no destructors or exit handlers and need not flush streams, so both outputs are
    // flushed by hand or the report could be lost.
    std::cout.flush();
    std::fflush(stdout);
    std::_Exit(2);
}

}  // namespace

// Computes nothing: all six corners stay at 0,0 until a call such as newPos or Verschieben places
// the field.
Feld::Feld() : Xpos(0), Ypos(0), Size(0.0), dieKoordinaten{}
{
    TRACE_ENT(kKlasse, "DefaultKonstruktor");
    TRACE_LEV(kKlasse);
}

// Calls Feld's own corner computation because a derived part, such as GrossFeld's small fields,
// does not exist yet while the base is being built.
Feld::Feld(double aSize, short aXpos, short aYpos)
    : Xpos(aXpos), Ypos(aYpos), Size(aSize), dieKoordinaten{}
{
    TRACE_ENT(kKlasse, "Konstruktor1");
    Feld::berechneKoordinaten();
    TRACE_LEV(kKlasse);
}

// The corners are computed from the copied position and size, not taken over. A class with another
// outline must set it afterwards, as GrossFeld's copy constructor does.
Feld::Feld(const Feld& aFeld) : Xpos(aFeld.Xpos), Ypos(aFeld.Ypos), Size(aFeld.Size), dieKoordinaten{}
{
    TRACE_ENT(kKlasse, "Feld");
    Feld::berechneKoordinaten();
    TRACE_LEV(kKlasse);
}

Feld::~Feld()
{
    TRACE_ENT(kKlasse, "~Feld");
    TRACE_LEV(kKlasse);
}

const Feld& Feld::operator=(const Feld& aFeld)
{
    TRACE_ENT(kKlasse, "operator=");
    if (this != &aFeld) {
        Xpos = aFeld.Xpos;
        Ypos = aFeld.Ypos;
        Size = aFeld.Size;
    }
    berechneKoordinaten();
    TRACE_LEV(kKlasse);
    return *this;
}

// Answers 0 for equal and 1 for different, like strcmp and unlike a bool; GrossFeld keeps the same
// convention.
int Feld::operator==(const Feld& aFeld)
{
    TRACE_ENT(kKlasse, "operator==");
    int ergebnis = (Xpos == aFeld.Xpos && Ypos == aFeld.Ypos && Size == aFeld.Size) ? 0 : 1;
    TRACE_LEV(kKlasse);
    return ergebnis;
}

// Position and size are set together before the corners are computed once; GrossFeld lays out its
// small fields through this call.
void Feld::newPos(double aSize, short aXpos, short aYpos)
{
    TRACE_ENT(kKlasse, "newPos");
    Size = aSize;
    Xpos = aXpos;
    Ypos = aYpos;
    berechneKoordinaten();
    TRACE_LEV(kKlasse);
}

// Gives the offsets from centre to corners: X is half the side, Y is the side times the sine of
// the base angle. The side equals Size, so Size 10 gives an X offset of 5.
void Feld::BerechneAbweichungen(short& XAbweichung, short& YAbweichung, double& Seitenlaenge) const
{
    // GrossFeld copies this exact label into Methodenname when it skips the call, so both
    // spellings must change together.
    TRACE_ENT(kKlasse, "BerechneAbweichung");
    Seitenlaenge = Size;
    double p = std::sin(BasiswinkelRad) * Size;
    // Tested as a double, before toShort narrows the value to 16 bits; a size too large ends the
    // program in Ueberlauf.
    if (p >= 32767.0)
        Ueberlauf("berechne Koordinaten: YAbweichung = ", YAbweichung, *this);
    YAbweichung = static_cast<short>(std::abs(toShort(p)));
    double q = Seitenlaenge * 0.5;
    if (q >= 32767.0)
        Ueberlauf("berechne Koordinaten: XAbweichung = ", XAbweichung, *this);
    XAbweichung = static_cast<short>(std::abs(toShort(q)));
    TRACE_LEV(kKlasse);
}

// Same arithmetic as BerechneAbweichungen, but untraced, and a size too large returns false with
// the three outputs untouched instead of ending the program. A size of 65534, for example, makes q
// 32767 and is refused.
bool Feld::AbweichungenOhneUeberlauf(double aSize, short& XAbweichung, short& YAbweichung,
                                     double& Seitenlaenge)
{
    // The walks ask this for one size again and again: the last answer is kept.
    struct Antwort {
        // NaN compares unequal to everything, so the first call computes whatever size it is
        // given.
        double Size = std::nan("");
        bool ok = false;
        short X = 0, Y = 0;
    };
    // One answer per thread, so threads cannot overwrite each other's; a refusal is kept as well.
    static thread_local Antwort a;
    if (!(a.Size == aSize)) {
        const double p = std::sin(BasiswinkelRad) * aSize;
        const double q = aSize * 0.5;
        a = {aSize, !(p >= 32767.0 || q >= 32767.0), 0, 0};
        if (a.ok) {
            a.Y = static_cast<short>(std::abs(toShort(p)));
            a.X = static_cast<short>(std::abs(toShort(q)));
        }
    }
    if (!a.ok)
        return false;
    Seitenlaenge = aSize;
    YAbweichung = a.Y;
    XAbweichung = a.X;
    return true;
}

int Feld::draw(const Ausschnitt& einAusschnitt, const short& Dicke)
{
    TRACE_ENT(kKlasse, "draw");
    // A field partly outside the section is not drawn at all, and 0 tells the caller so.
    if (isVisible(einAusschnitt) == 0) {
        TRACE_LEV(kKlasse);
        return 0;
    }
    if (Dicke == 1) {
        gfx::_polygon(gfx::kOutline, dieKoordinaten, 6);
    } else {
        // Thick lines are nested outlines, each one pixel further in, drawn from a copy so that
        // the field's own corners stay put. With Dicke 3 the outlines lie 0, 1 and 2 pixels inside
        // the edge.
        Koordinaten kopie;
        for (int i = 0; i < 6; ++i)
            kopie[i] = dieKoordinaten[i];
        const short eins = 1;
        for (short i = 0; i < Dicke; ++i) {
            gfx::_polygon(gfx::kOutline, kopie, 6);
            ZoomWabe(eins, kopie);
        }
    }
    TRACE_LEV(kKlasse);
    return 1;
}

// Corner 0 is the top, and the others follow clockwise on a screen whose y grows downward. Centre
// 100,100 with Size 10 puts corner 0 at 100,90, corner 3 at 100,110, and the side corners at y 95
// and 105. ZoomWabe and GrossFeld's outline table rely on this numbering.
void Feld::berechneKoordinaten()
{
    TRACE_ENT(kKlasse, "berechneKoordinaten");
    short v = 0;  // half the side
    short w = 0;  // half the width
    double seite = 0.0;
    BerechneAbweichungen(v, w, seite);
    short r = toShort(Size);
    dieKoordinaten[0] = {Xpos, static_cast<short>(Ypos - r)};
    dieKoordinaten[1] = {static_cast<short>(Xpos + w), static_cast<short>(Ypos - v)};
    dieKoordinaten[2] = {static_cast<short>(Xpos + w), static_cast<short>(Ypos + v)};
    dieKoordinaten[3] = {Xpos, static_cast<short>(Ypos + r)};
    dieKoordinaten[4] = {static_cast<short>(Xpos - w), static_cast<short>(Ypos + v)};
    dieKoordinaten[5] = {static_cast<short>(Xpos - w), static_cast<short>(Ypos - v)};
    TRACE_LEV(kKlasse);
}

void Feld::Zoom(double derFaktor)
{
    TRACE_ENT(kKlasse, "Zoom");
    double neu = Size * derFaktor;
    // A negative factor counts by its amount: Size 10 and factor -0.5 give 5.
    if (neu < 0.0)
        neu = -neu;
    Size = neu;
    berechneKoordinaten();
    TRACE_LEV(kKlasse);
}

// Returns 1 when all six corners lie strictly inside the section; a corner exactly on its edge
// already makes the answer 0.
int Feld::isVisible(Ausschnitt derAusschnitt)
{
    TRACE_ENT(kKlasse, "isVisible");
    int ergebnis = 1;
    for (int i = 0; i < 6; ++i) {
        const _xycoord& p = dieKoordinaten[i];
        if (!(p.xcoord > derAusschnitt.LinksOben.xcoord && p.xcoord < derAusschnitt.RechtsUnten.xcoord &&
              p.ycoord > derAusschnitt.LinksOben.ycoord && p.ycoord < derAusschnitt.RechtsUnten.ycoord)) {
            ergebnis = 0;
            break;
        }
    }
    TRACE_LEV(kKlasse);
    return ergebnis;
}

// Fills the caller's array, which hides the member of the same name, and leaves this field
// unchanged. Prozent is a plain factor: 0.5 halves the size.
void Feld::ZoomKoordinaten(Koordinaten& dieKoordinaten, const double& Prozent)
{
    TRACE_ENT(kKlasse, "ZoomKoordinaten");
    Feld hilf(*this);
    hilf.Size = Size * Prozent;
    // The copy constructor computed the corners for the old size, so they must be computed again.
    hilf.Feld::berechneKoordinaten();
    for (int i = 0; i < 6; ++i)
        dieKoordinaten[i] = hilf.dieKoordinaten[i];
    TRACE_LEV(kKlasse);
}

// Pulls each corner inward along one axis, top and bottom in y and the sides in x. Stufe 1 moves a
// top corner at 100,90 to 100,91; a negative Stufe widens the outline.
void Feld::ZoomWabe(const short& Stufe, Koordinaten& einAusschnitt)
{
    TRACE_ENT(kKlasse, "ZoomWabe");
    einAusschnitt[0].ycoord = static_cast<short>(einAusschnitt[0].ycoord + Stufe);
    einAusschnitt[1].xcoord = static_cast<short>(einAusschnitt[1].xcoord - Stufe);
    einAusschnitt[2].xcoord = static_cast<short>(einAusschnitt[2].xcoord - Stufe);
    einAusschnitt[3].ycoord = static_cast<short>(einAusschnitt[3].ycoord - Stufe);
    einAusschnitt[4].xcoord = static_cast<short>(einAusschnitt[4].xcoord + Stufe);
    einAusschnitt[5].xcoord = static_cast<short>(einAusschnitt[5].xcoord + Stufe);
    TRACE_LEV(kKlasse);
}

double Feld::Abstand(const _xycoord& Punkt) const
{
    short dx = static_cast<short>(Xpos - Punkt.xcoord);
    short dy = static_cast<short>(Ypos - Punkt.ycoord);
    // Squared as doubles because the sum of two 16-bit squares can exceed an int.
    return std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
}

double Feld::BerechneAbstand(const _xycoord& Punkt)
{
    TRACE_ENT(kKlasse, "BerechneAbstand");
    double abstand = Abstand(Punkt);
    TRACE_LEV(kKlasse);
    return abstand;
}

// Tests the circle of radius Size around the centre, rim included, not the outline itself. A miss
// is -1, not 0; GrossFeld's version answers with a small field's index, where 0 is a hit.
short Feld::istEnthalten(const _xycoord& Punkt)
{
    TRACE_ENT(kKlasse, "istEnthalten");
    short ergebnis = (BerechneAbstand(Punkt) <= Size) ? 1 : -1;
    TRACE_LEV(kKlasse);
    return ergebnis;
}

// Leaves colour 0 set for whatever is drawn next. Naming Feld::draw keeps a derived class's draw
// out of the marking.
short Feld::Markieren()
{
    TRACE_ENT(kKlasse, "Markieren");
    gfx::_setcolor(0);
    const short dicke = 5;
    Feld::draw(ZeichenBildschirm, dicke);
    TRACE_LEV(kKlasse);
    return 0;
}

// Unlike Markieren it sets no colour itself before drawing.
void Feld::Entmarkieren()
{
    TRACE_ENT(kKlasse, "Entmarkieren");
    const short dicke = 1;
    draw(ZeichenBildschirm, dicke);
    TRACE_LEV(kKlasse);
}

void Feld::Verschieben(const short& xcoord, const short& ycoord, const short& neuSize)
{
    TRACE_ENT(kKlasse, "Verschieben");
    Xpos = xcoord;
    Ypos = ycoord;
    // A neuSize of 0 or less keeps the present size. GrossFeld's Verschieben takes a zoom factor
    // in this place.
    if (neuSize > 0)
        Size = neuSize;
    berechneKoordinaten();
    TRACE_LEV(kKlasse);
}

void Feld::Move(const short& MoveX, const short& MoveY)
{
    TRACE_ENT(kKlasse, "Move");
    Xpos = static_cast<short>(Xpos + MoveX);
    Ypos = static_cast<short>(Ypos + MoveY);
    // The corners are shifted, not computed anew, so an outline that does not follow from Size
    // survives; GrossFeld::Move depends on that.
    for (int i = 0; i < 6; ++i) {
        dieKoordinaten[i].xcoord = static_cast<short>(dieKoordinaten[i].xcoord + MoveX);
        dieKoordinaten[i].ycoord = static_cast<short>(dieKoordinaten[i].ycoord + MoveY);
    }
    TRACE_LEV(kKlasse);
}

// The base has no file format: this and the next two report the call and return -1, which also
// differs from the 1 that GrossFeld's constructor expects of a usable file.
int Feld::WriteFile(FILE*)
{
    DumpLine("FEHLER: called Feld::WriteFile (FILE*)");
    return -1;
}

int Feld::ReadFile(FILE*)
{
    DumpLine("FEHLER: called Feld::ReadFile (FILE*)");
    return -1;
}

int Feld::TestFile(FILE*)
{
    DumpLine("FEHLER: called Feld::TestFile (FILE*)");
    return -1;
}

// Prints the corners as stored, without computing them, so Ueberlauf can dump a field whose size
// has just failed.
std::ostream& operator<<(std::ostream& ausgabe, const Feld& outfeld)
{
    ausgabe << "Ausgabe Klasse Feld: " << std::endl;
    ausgabe << "xpos:\t" << outfeld.Xpos << std::endl;
    ausgabe << "ypos:\t" << outfeld.Ypos << std::endl;
    ausgabe << "Size:\t" << outfeld.Size << std::endl;
    ausgabe << "Adresse Koordinaten: \t" << static_cast<const void*>(outfeld.dieKoordinaten) << std::endl;
    for (int i = 0; i < 6; ++i)
        ausgabe << "dieKoordinaten[" << i << "]:\t" << outfeld.dieKoordinaten[i].xcoord << "\t"
                << outfeld.dieKoordinaten[i].ycoord << std::endl;
    return ausgabe;
}
