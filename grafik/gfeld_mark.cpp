// Big field: marking and changing its small fields. Placeholder bodies.
#include "GFeld.h"

KleinFeld* GrossFeld::GibMarkiertesKleinfeld() const {
    return istMarkiert == -1 ? nullptr : dieKleinfelder[istMarkiert];
}
short GrossFeld::Markieren(const _xycoord&) { return -1; }
void GrossFeld::Entmarkieren() { istMarkiert = -1; }
void GrossFeld::AenderMarkiertes(const unsigned short&, const unsigned short&) {}
void GrossFeld::AenderMarkiertes(const Bauwerksart&) {}
void GrossFeld::AenderMarkiertes(const Gelaendeart&) {}
int GrossFeld::geaendert() { return 0; }
