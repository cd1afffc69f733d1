/*
 * Hands out paint colours by name from a singly linked list. Suchen walks the list from derAnker;
 * on a miss Eintragen appends the name with the next colour of a cycle held in aktuelleFarbe, so
 * the same name gets the same colour on later calls. The constructor puts "unbekannt" with colour
 * 0 at the head, outside that cycle. The list owns its elements and the destructor frees them.
 */
#include "Farblst.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "basis.h"
#include "trace.h"

namespace {

// The cycle runs 1 to 14: the fourteenth automatic entry takes 14, and the fifteenth shares 1 with
// the first.
constexpr int16_t kLetzteFarbe = 14;

}  // namespace

FarbListe::FarbListe() {
    TRACE_ENT("FarbListe", "Farbliste");
    derAnker = nullptr;
    aktuelleFarbe = 1;
    FarbListElem* erstes = new (std::nothrow) FarbListElem;
    if (erstes == nullptr)
        Abbrechen(__LINE__, "FarbListe", "Konstruktor",
                  "Fehler bei Erzeugung des ersten Elementes!");
    // Unnamed fields carry "unbekannt" and are painted black without using up a colour.
    std::snprintf(erstes->dasReich, sizeof erstes->dasReich, "%s", "unbekannt");
    // Written directly because Eintragen reads a colour of 0 as a request for the next free one.
    erstes->dieFarbe = 0;
    erstes->derNachfolger = nullptr;
    derAnker = erstes;
    TRACE_LEV("FarbListe");
}

FarbListe::~FarbListe() {
    TRACE_ENT("FarbListe", "~Farbliste");
    while (derAnker) {
        // The successor must be read before delete takes the element that holds it.
        FarbListElem* naechstes = derAnker->derNachfolger;
        delete derAnker;
        derAnker = naechstes;
    }
    TRACE_LEV("FarbListe");
}

int16_t FarbListe::Suchen(const char* dasReich) {
    TRACE_ENT("FarbListe", "Suchen");
    // strcmp must not be given null; Eintragen makes the same replacement when it stores a name.
    if (dasReich == nullptr) dasReich = "";
    // -1 marks a miss, since 0 is a real answer here, the colour of "unbekannt".
    int16_t ret = -1;
    for (FarbListElem* e = derAnker; e; e = e->derNachfolger) {
        if (std::strcmp(e->dasReich, dasReich) == 0) {
            ret = e->dieFarbe;
            break;
        }
    }
    if (ret == -1) ret = static_cast<int16_t>(Eintragen(dasReich, 0));
    TRACE_LEV("FarbListe");
    return ret;
}

// Does not look for duplicates: a second entry of a name lands behind the first, and Suchen stops
// at the first. A colour other than 0 is stored as given and leaves the cycle where it was.
int FarbListe::Eintragen(const char* dasReich, const int& dieFarbe) {
    TRACE_ENT("FarbListe", "Eintragen");
    int16_t dieNeueFarbe;
    if (dieFarbe == 0) {
        dieNeueFarbe = aktuelleFarbe;
        if (++aktuelleFarbe > kLetzteFarbe) aktuelleFarbe = 1;
    } else {
        dieNeueFarbe = static_cast<int16_t>(dieFarbe);
    }
    FarbListElem* neu = new (std::nothrow) FarbListElem;
    if (neu == nullptr)
        Abbrechen(__LINE__, "FarbListe", "Eintragen", "Fehler bei Erzeugung des FarbListElem!");
    std::snprintf(neu->dasReich, sizeof neu->dasReich, "%s", dasReich ? dasReich : "");
    neu->dieFarbe = dieNeueFarbe;
    neu->derNachfolger = nullptr;
    if (derAnker == nullptr) {
        derAnker = neu;
    } else {
        // Appending at the tail keeps "unbekannt" at the head and putstream's numbering in order
        // of entry.
        FarbListElem* letztes = derAnker;
        while (letztes->derNachfolger) letztes = letztes->derNachfolger;
        letztes->derNachfolger = neu;
    }
    TRACE_LEV("FarbListe");
    return dieNeueFarbe;
}

std::ostream& FarbListe::putstream(std::ostream& ausgabe) const {
    TRACE_ENT("FarbListe", "putstream");
    int i = 0;
    for (const FarbListElem* e = derAnker; e; e = e->derNachfolger) {
        ausgabe << "\tEintrag Nr. " << i << "\tdieFarbe: " << e->dieFarbe
                << "\tdasReich: " << e->dasReich << std::endl;
        ++i;
    }
    TRACE_LEV("FarbListe");
    return ausgabe;
}

std::ostream& operator<<(std::ostream& ausgabe, const FarbListe& outlist) {
    TRACE_ENT("FarbListe", "operator<<");
    ausgabe << "Ausgabe Klasse FarbList: " << std::endl;
    outlist.putstream(ausgabe);
    TRACE_LEV("FarbListe");
    return ausgabe;
}
