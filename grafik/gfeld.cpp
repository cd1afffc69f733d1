// Big field: construction, layout of the small fields, outline, zoom, move, drawing.
// Placeholder bodies until the small field class is in place.
#include "GFeld.h"

#include <cstring>

// Sets up a big field as a Feld with a map position, a name and a table of small fields, and hands
// scaling and moving on to Feld. Each constructor starts with a zeroed table and with -1, which is
// no small field's index, as the mark.
GrossFeld::GrossFeld() : Feld(), istMarkiert(-1), dieGFPos{0, 0}, dasFlag(0) {
    std::memset(dieKleinfelder, 0, sizeof dieKleinfelder);
    derGFName[0] = '\0';
}

GrossFeld::GrossFeld(double aSize, short aXpos, short aYpos, GFPos eineGFPos)
    : Feld(aSize, aXpos, aYpos), istMarkiert(-1), dieGFPos(eineGFPos), dasFlag(0) {
    std::memset(dieKleinfelder, 0, sizeof dieKleinfelder);
    derGFName[0] = '\0';
}

// Takes over position, mark, flag and name but not the small fields: the copy's table starts
// zeroed, so it shares no entry with the source.
GrossFeld::GrossFeld(const GrossFeld& aGrossFeld)
    : Feld(aGrossFeld), istMarkiert(aGrossFeld.istMarkiert), dieGFPos(aGrossFeld.dieGFPos),
      dasFlag(aGrossFeld.dasFlag) {
    std::memset(dieKleinfelder, 0, sizeof dieKleinfelder);
    std::memcpy(derGFName, aGrossFeld.derGFName, sizeof derGFName);
}

GrossFeld::~GrossFeld() {}

int GrossFeld::draw(const Ausschnitt&, const short&) { return 0; }
void GrossFeld::berechneKoordinaten() {}
void GrossFeld::Zoom(double derFaktor) { Feld::Zoom(derFaktor); }
void GrossFeld::ZoomWabe(const short&, Koordinaten&) {}
short GrossFeld::istEnthalten(const _xycoord&) { return -1; }
void GrossFeld::Move(const short& MoveX, const short& MoveY) { Feld::Move(MoveX, MoveY); }

const GrossFeld& GrossFeld::operator=(const GrossFeld&) { return *this; }
// Compares the map position alone and gives 0 when both coordinates match, 1 otherwise.
int GrossFeld::operator==(const GrossFeld& aGrossFeld) {
    return (dieGFPos.X == aGrossFeld.dieGFPos.X && dieGFPos.Y == aGrossFeld.dieGFPos.Y) ? 0 : 1;
}
const double& GrossFeld::GibKleinfeldSize() const { return Size; }
int GrossFeld::drawGrossFeldRand(const Ausschnitt&, const short&) { return 0; }
int GrossFeld::drawBorder(const Ausschnitt&) { return 0; }
// The new position is absolute, not an offset: NeuPosX 100 makes Xpos 100 wherever the field was.
// It is in place before Zoom runs.
void GrossFeld::Verschieben(const short& NeuPosX, const short& NeuPosY, const double& Zoomfaktor) {
    Xpos = NeuPosX;
    Ypos = NeuPosY;
    Zoom(Zoomfaktor);
}
void GrossFeld::Ausrichten() {}
void GrossFeld::InitdieKleinfelder() {}
void GrossFeld::BelegeReihe(short, short, short, short, double, short) {}
void GrossFeld::ErzeugeKleinfelder() {}
void GrossFeld::KopiereKleinfelder(const GrossFeld&, const char*) {}
void GrossFeld::LoescheKleinfelder() {}
