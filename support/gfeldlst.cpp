// The list of loaded big fields.
#include "GFeldlst.h"

#include "GFeld.h"

GFeldListe::GFeldListe() : derAnker(nullptr) {}
GFeldListe::~GFeldListe() {}
// Nothing is kept, so both Suchen overloads answer nullptr even for a field entered just before.
void GFeldListe::Eintragen(GrossFeld*) {}
GrossFeld* GFeldListe::Suchen(const GFPos&) { return nullptr; }
GrossFeld* GFeldListe::Suchen(const short&, const short&) { return nullptr; }
int GFeldListe::geaendert() { return 0; }
void GFeldListe::draw() {}
void GFeldListe::drawBorder() {}
void GFeldListe::drawFlag(short) {}
void GFeldListe::SetAllFlags(short) {}
int GFeldListe::Speichern() { return 0; }
// The stream comes back untouched, so chained output continues as usual.
std::ostream& GFeldListe::putstream(std::ostream& ausgabe) const { return ausgabe; }
int GFeldListe::istFern(const GrossFeld*) const { return 0; }
// Both coordinates are written whichever field is asked for; callers never read them
// uninitialised.
void GFeldListe::GibEchtePos(const GrossFeld*, int32_t& X, int32_t& Y) const { X = Y = 0; }
GFeldListElem* GFeldListe::GibElem(const GrossFeld*) const { return nullptr; }
std::ostream& operator<<(std::ostream& ausgabe, const GFeldListe&) { return ausgabe; }
