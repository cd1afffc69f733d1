/*
 * Holds the fixed tables of terrain and building kinds and finds rows in them by kind or by text.
 * The searches run from the top and the first match wins. A search that finds nothing ends at the
 * last row, undef or unbebaut, so the pointer lookups never return null and those two rows must
 * stay last. The returned pointers refer to the constant tables and must not be freed.
 */
#include "feldinfo.h"

#include <cstring>

// clang-format off
const GelaendeInfo GelaendeInfoList[kGelaendeAnzahl] = {
    {Wasser,            "Wasser",            "W",    "WAS",  0,  9,  9},
    {Tiefsee,           "Tiefsee",           "TW",   "TSE",  0,  1,  1},
    {Eiswueste,         "Eiswueste",         "EW",   "EWUE", 0, 15, 15},
    {Dschungel,         "Dschungel",         "DS",   "DSU",  1,  2,  2},
    {Steppe,            "Steppe",            "STE",  "STP",  1, 14, 10},
    {Sumpf,             "Sumpf",             "TS",   "SUM",  1,  5,  5},
    {Tiefland,          "Tiefland",          "T",    "TLA",  1, 10, 10},
    {Wald,              "Wald",              "TWA",  "TWA",  1,  2,  2},
    {Wueste,            "Wueste",            "TWUE", "TWUE", 1, 14, 14},
    {Tieflandeiswueste, "Tieflandeiswueste", "TEW",  "TEW",  1,  7, 10},
    {Tieflandsee,       "Tieflandsee",       "TSE",  "TLS",  1,  9, 10},
    {Hochland,          "Hochland",          "H ",   "HCH",  2,  6,  6},
    {Hochlanddschungel, "Hochlanddschungel", "HDS",  "HDS",  2, 10,  6},
    {Hochlandsumpf,     "Hochlandsumpf",     "HS",   "HSU",  2,  5,  6},
    {Hochlandwald,      "Hochlandwald",      "HWA",  "HWA",  2,  2,  6},
    {Hochlandwueste,    "Hochlandwueste",    "HWUE", "HWUE", 2, 14,  6},
    {Hochlandeiswueste, "Hochlandeiswueste", "HEW",  "HEW",  2,  7,  6},
    {Hochlandsee,       "Hochlandsee",       "HSE",  "HSE",  2,  9,  6},
    {Bergland,          "Bergland",          "B",    "BER",  3,  4,  4},
    {Berglanddschungel, "Berglanddschungel", "BDS",  "BDS",  3, 10,  4},
    {Berglandsumpf,     "Berglandsumpf",     "BS",   "BSU",  3,  5,  4},
    {Berglandwald,      "Berglandwald",      "BWA",  "BWA",  3,  2,  4},
    {Berglandwueste,    "Berglandwueste",    "BWUE", "BWUE", 3, 14,  4},
    {Berglandeiswueste, "Berglandeiswueste", "BEW",  "BEW",  3, 15,  4},
    {Berglandsee,       "Berglandsee",       "BSE",  "BSE",  3,  9,  4},
    {Gebirge,           "Gebirge",           "G",    "GEB",  4,  8,  8},
    {Gletscher,         "Gletscher",         "GEW",  "GEW",  4, 15,  8},
    {Vulkan,            "Vulkan",            "VUL",  "VUL",  4, 12, 12},
    {undef,             "nicht definiert!",  "XXX",  "XXX",  5,  0,  0},
};

// "Garnision" is the form in every file ever written; it stays.
const BauwerksInfo BauwerksInfoList[kBauwerkAnzahl] = {
    {Hauptstadt,  "Hauptstadt"},  {Festung,     "Festung"},     {Stadt,       "Stadt"},
    {Burg,        "Burg"},        {Garnison,    "Garnision"},   {Tempel,      "Tempel"},
    {kTempel,     "kTempel"},     {Miene1,      "Miene1"},      {Miene2,      "Miene2"},
    {Miene3,      "Miene3"},      {Miene4,      "Miene4"},      {Miene5,      "Miene5"},
    {Miene6,      "Miene6"},      {Miene7,      "Miene7"},      {Miene8,      "Miene8"},
    {Steinbruch1, "Steinbruch1"}, {Steinbruch2, "Steinbruch2"}, {Steinbruch3, "Steinbruch3"},
    {Steinbruch4, "Steinbruch4"}, {verseucht,   "verseucht"},   {unbebaut,    "unbebaut"},
};
// clang-format on

int16_t gibGelaendeIndex(Gelaendeart Suchgelaende) {
    // Searches by the kind stored in the row, not by position. Sumpf stops at index 5; a value
    // that is in no row runs i up to 29 and gives 28, the undef row.
    int16_t i = 0;
    while (i < kGelaendeAnzahl && GelaendeInfoList[i].dieGelaendeart != Suchgelaende) ++i;
    return i < kGelaendeAnzahl ? i : static_cast<int16_t>(kGelaendeAnzahl - 1);
}

int16_t gibBauwerksIndex(Bauwerksart SuchBauwerk) {
    // The bound is tested before the row is read, so a miss stops at 21 without touching memory
    // past the table, and index 20, unbebaut, is returned.
    int16_t i = 0;
    while (i < kBauwerkAnzahl && BauwerksInfoList[i].dieBauwerksart != SuchBauwerk) ++i;
    return i < kBauwerkAnzahl ? i : static_cast<int16_t>(kBauwerkAnzahl - 1);
}

const GelaendeInfo* gibGelaende(Gelaendeart Suchgelaende) {
    // Needs no check of its own, because the index is already held within the table.
    return &GelaendeInfoList[gibGelaendeIndex(Suchgelaende)];
}

const BauwerksInfo* gibBauwerk(Bauwerksart SuchBauwerk) {
    return &BauwerksInfoList[gibBauwerksIndex(SuchBauwerk)];
}

// Accepts the full name or either abbreviation, compared exactly, with case and blanks counting.
// Row order matters where rows share a text: "TSE" belongs to both Tiefsee and Tieflandsee, and
// Tiefsee, the earlier row, is returned.
const GelaendeInfo* gibGelaende(const char* Gelaendename) {
    if (Gelaendename == nullptr) return &GelaendeInfoList[kGelaendeAnzahl - 1];
    for (const GelaendeInfo& zeile : GelaendeInfoList) {
        if (std::strcmp(Gelaendename, zeile.Gelaendeverbal) == 0 ||
            std::strcmp(Gelaendename, zeile.dieAbk) == 0 ||
            std::strcmp(Gelaendename, zeile.dieAbkQuend) == 0)
            return &zeile;
    }
    // The same row answers null, an unknown text and its own "XXX", so a caller cannot tell these
    // apart by the result.
    return &GelaendeInfoList[kGelaendeAnzahl - 1];
}

// Buildings have a single spelling, the one in the table: "Garnision" finds Garnison, while
// "Garnison" ends at unbebaut.
const BauwerksInfo* gibBauwerk(const char* Bauwerksname) {
    if (Bauwerksname == nullptr) return &BauwerksInfoList[kBauwerkAnzahl - 1];
    for (const BauwerksInfo& zeile : BauwerksInfoList) {
        if (std::strcmp(Bauwerksname, zeile.dasBauwerkverbal) == 0) return &zeile;
    }
    return &BauwerksInfoList[kBauwerkAnzahl - 1];
}
