// The hexagon base class of every field on the map.
#pragma once

#include <cmath>
#include <cstdio>
#include <ostream>

#include "Typen.h"
#include "screen.h"

class Feld {
public:
    Feld();
    Feld(double aSize, short aXpos, short aYpos);
    Feld(const Feld& aFeld);

    // The slot order of the virtual operations is part of the design: keep it.
    virtual ~Feld();
    virtual const Feld& operator=(const Feld& aFeld);
    virtual int operator==(const Feld& aFeld);
    virtual const short& GibXpos() const { return Xpos; }
    virtual const short& GibYpos() const { return Ypos; }
    virtual const double& GibSize() const { return Size; }
    // Pos is 0..5 and not range-tested.
    virtual const _xycoord& GetXYCoord(int Pos) const { return dieKoordinaten[Pos]; }
    virtual void SetXpos(short aXpos) { Xpos = aXpos; }
    virtual void SetYpos(short aYpos) { Ypos = aYpos; }
    virtual void SetSize(double aSize) { Size = aSize; }
    virtual void newPos(double aSize, short aXpos, short aYpos);
    // XAbweichung receives half the side, YAbweichung half the width.
    virtual void BerechneAbweichungen(short& XAbweichung, short& YAbweichung,
                                      double& Seitenlaenge) const;
    // What BerechneAbweichungen gives a field of this size, without its
    // records; false (and nothing set) where it would report an overflow.
    static bool AbweichungenOhneUeberlauf(double aSize, short& XAbweichung, short& YAbweichung,
                                          double& Seitenlaenge);
    virtual int draw(const Ausschnitt& einAusschnitt, const short& Dicke);
    virtual void berechneKoordinaten();
    virtual void Zoom(double derFaktor);
    virtual int isVisible(Ausschnitt derAusschnitt);
    virtual void ZoomKoordinaten(Koordinaten& dieKoordinaten, const double& Prozent);
    virtual void ZoomWabe(const short& Stufe, Koordinaten& einAusschnitt);
    virtual double BerechneAbstand(const _xycoord& Punkt);
    virtual short istEnthalten(const _xycoord& Punkt);
    // The distance and the hit test of Feld, without trace records: for
    // callers that test many fields, so that they trace only the hit.
    double Abstand(const _xycoord& Punkt) const;
    bool imTrefferkreis(const _xycoord& Punkt) const {
        short dx = static_cast<short>(Xpos - Punkt.xcoord);
        short dy = static_cast<short>(Ypos - Punkt.ycoord);
        double quadrat = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
        // Most tested fields are far from the point; a margin of a whole
        // pixel keeps the answer that of the square root.
        if (quadrat > (Size + 1.0) * (Size + 1.0)) return false;
        return std::sqrt(quadrat) <= Size;
    }
    // Size, centre and corners taken as given, nothing computed: for a big
    // field that lays out its small fields from a pattern computed before.
    void SetzeLage(double aSize, short aXpos, short aYpos, const Koordinaten& dieEcken) {
        Size = aSize;
        Xpos = aXpos;
        Ypos = aYpos;
        for (int i = 0; i < 6; ++i) dieKoordinaten[i] = dieEcken[i];
    }
    virtual short Markieren();
    virtual void Entmarkieren();
    virtual void Verschieben(const short& xcoord, const short& ycoord, const short& neuSize);
    virtual void Move(const short& MoveX, const short& MoveY);
    virtual int WriteFile(FILE* aFile);
    virtual int ReadFile(FILE* aFile);
    virtual int TestFile(FILE* aFile);

    friend std::ostream& operator<<(std::ostream& ausgabe, const Feld& outfeld);

protected:
    short Xpos;
    short Ypos;
    double Size;
    Koordinaten dieKoordinaten;
};

std::ostream& operator<<(std::ostream& ausgabe, const Feld& outfeld);
