// Neighbour big fields and their placement on the screen.
#include "GFeld.h"
#include "GFeldlst.h"

void GFeldListe::SetSize(const double&, GrossFeld*) {}
void GFeldListe::TesteNachbarn(GrossFeld*) {}
// The answer is nullptr for every coordinate, so a caller must cope with a point that belongs to
// no big field.
GrossFeld* GFeldListe::GibZustaendig(_xycoord) { return nullptr; }
void GFeldListe::anlegen(GrossFeld*, short, short) {}
void GFeldListe::berechnePos(GrossFeld*, const short&, const short&, short& XPosNeu, short& YPosNeu)
{
    // The outputs are set although nothing is computed, which gives the caller defined values;
    // berechnePosLang does the same.
    XPosNeu = YPosNeu = 0;
}
void GFeldListe::berechneNeu(GrossFeld*, const double&) {}
GrossFeld* GFeldListe::HilfFeldBearbeiten(GrossFeld*, const double&, short, short) { return nullptr; }
void GFeldListe::Platzieren(GFeldListElem*, int32_t, int32_t, const double&) {}
void GFeldListe::berechnePosLang(GrossFeld*, short, short, int32_t& XNeu, int32_t& YNeu) const
{
    XNeu = YNeu = 0;
}
