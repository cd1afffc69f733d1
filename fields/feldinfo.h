// The fixed vocabulary of the map: terrain and building kinds.
#pragma once

#include <cstdint>

// The values 0 to 28 follow the row order of GelaendeInfoList. A new kind needs a row and a higher
// kGelaendeAnzahl, with undef kept last.
enum Gelaendeart : int16_t {
    Wasser, Tiefsee, Eiswueste, Dschungel, Steppe, Sumpf, Tiefland, Wald, Wueste,
    Tieflandeiswueste, Tieflandsee, Hochland, Hochlanddschungel, Hochlandsumpf, Hochlandwald,
    Hochlandwueste, Hochlandeiswueste, Hochlandsee, Bergland, Berglanddschungel, Berglandsumpf,
    Berglandwald, Berglandwueste, Berglandeiswueste, Berglandsee, Gebirge, Gletscher, Vulkan,
    undef
};

// Runs 0 to 20 in the row order of BauwerksInfoList; unbebaut is the fallback and stays last.
enum Bauwerksart : int16_t {
    Hauptstadt, Festung, Stadt, Burg, Garnison, Tempel, kTempel,
    Miene1, Miene2, Miene3, Miene4, Miene5, Miene6, Miene7, Miene8,
    Steinbruch1, Steinbruch2, Steinbruch3, Steinbruch4, verseucht, unbebaut
};

struct GelaendeInfo {
    Gelaendeart dieGelaendeart;
    const char* Gelaendeverbal;
    const char* dieAbk;
    const char* dieAbkQuend;
    // 0 to 4 for real terrain, 5 for undef.
    uint16_t Hoehenstufe;
    int32_t dieFarbeInnen;
    // Rows of Hoehenstufe 2 share frame colour 6 and those of 3 share 4; dieFarbeInnen tells their
    // kinds apart.
    int32_t dieFarbeRahmen;
};

struct BauwerksInfo {
    Bauwerksart dieBauwerksart;
    const char* dasBauwerkverbal;
};

// Must match the number of rows: a larger count would zero-fill the tail, and failed lookups would
// return such an empty row.
constexpr int kGelaendeAnzahl = 29;
constexpr int kBauwerkAnzahl = 21;

extern const GelaendeInfo GelaendeInfoList[kGelaendeAnzahl];
extern const BauwerksInfo BauwerksInfoList[kBauwerkAnzahl];

const GelaendeInfo* gibGelaende(Gelaendeart Suchgelaende);
const GelaendeInfo* gibGelaende(const char* Gelaendename);
const BauwerksInfo* gibBauwerk(Bauwerksart SuchBauwerk);
const BauwerksInfo* gibBauwerk(const char* Bauwerksname);
int16_t gibGelaendeIndex(Gelaendeart Suchgelaende);
int16_t gibBauwerksIndex(Bauwerksart SuchBauwerk);
