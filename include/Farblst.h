// The colours of realms and provinces in the political map modes.
#pragma once

#include <cstdint>
#include <ostream>

struct FarbListElem {
    FarbListElem* derNachfolger;
    char dasReich[30];
    int16_t dieFarbe;
};

class FarbListe {
public:
    FarbListe();
    virtual ~FarbListe();
    // The name's colour; a new name is entered with the next colour of the cycle.
    virtual int16_t Suchen(const char* dasReich);
    // dieFarbe 0 takes the next colour of the cycle 1 ... 14.
    virtual int Eintragen(const char* dasReich, const int& dieFarbe);
    std::ostream& putstream(std::ostream& ausgabe) const;

    // The list owns its entries.
    FarbListe(const FarbListe&) = delete;
    FarbListe& operator=(const FarbListe&) = delete;

protected:
    FarbListElem* derAnker;
    int16_t aktuelleFarbe;
};

std::ostream& operator<<(std::ostream& ausgabe, const FarbListe& outlist);

extern FarbListe dieFarbListe;
