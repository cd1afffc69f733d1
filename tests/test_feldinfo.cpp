/*
 * Checks the terrain and building tables and the lookups over them by index, name and kind. The
 * first test proves that row i of each table holds kind i, and the later ones compare lookup
 * results with enum values and row addresses. A name that matches nothing must end in undef or
 * unbebaut, and a kind out of range in row 28 or 20, so the results are dereferenced here without
 * a null check.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "feldinfo.h"

namespace {

TEST(Feldinfo, TablesHoldKindIAtRowI) {
    for (int i = 0; i < kGelaendeAnzahl; ++i) {
        EXPECT_EQ(GelaendeInfoList[i].dieGelaendeart, i);
        EXPECT_EQ(gibGelaendeIndex(static_cast<Gelaendeart>(i)), i);
    }
    for (int i = 0; i < kBauwerkAnzahl; ++i) {
        EXPECT_EQ(BauwerksInfoList[i].dieBauwerksart, i);
        EXPECT_EQ(gibBauwerksIndex(static_cast<Bauwerksart>(i)), i);
    }
}

TEST(Feldinfo, TerrainByName) {
    // Full names and abbreviations both match, with exact case: "WAS" finds Wasser, "was" finds
    // undef. The blank in "H " counts, since "H" alone finds undef.
    struct Case {
        const char* name;
        Gelaendeart kind;
    } cases[] = {
        {"TSE", Tiefsee},
        {"TLS", Tieflandsee},
        {"Tieflandsee", Tieflandsee},
        {"Hochland", Hochland},
        {"H ", Hochland},
        {"HCH", Hochland},
        {"H", undef},
        {"Wasser", Wasser},
        {"W", Wasser},
        {"WAS", Wasser},
        {"wasser", undef},
        {"was", undef},
        {"nicht definiert!", undef},
        {"XXX", undef},
        {"", undef},
        {"Gletscher", Gletscher},
        {"Vulkan", Vulkan},
        {"TWA", Wald},
    };
    for (const Case& c : cases) EXPECT_EQ(gibGelaende(c.name)->dieGelaendeart, c.kind) << c.name;
}

TEST(Feldinfo, BuildingByName) {
    // The table spells it "Garnision", so that text finds the building and "Garnison" falls back
    // to unbebaut.
    struct Case {
        const char* name;
        Bauwerksart kind;
    } cases[] = {
        {"Garnision", Garnison},  {"Garnison", unbebaut},       {"Hauptstadt", Hauptstadt},
        {"hauptstadt", unbebaut}, {"Steinbruch4", Steinbruch4}, {"unbebaut", unbebaut},
        {"", unbebaut},
    };
    for (const Case& c : cases) EXPECT_EQ(gibBauwerk(c.name)->dieBauwerksart, c.kind) << c.name;
}

TEST(Feldinfo, RowsAndFallbacks) {
    EXPECT_EQ(gibGelaendeIndex(Gletscher), 26);
    EXPECT_EQ(gibBauwerksIndex(Steinbruch1), 15);
    // Both ends are tried: 28 lies past the last kind, -1 before the first, and both land in row
    // 20.
    EXPECT_EQ(gibBauwerksIndex(static_cast<Bauwerksart>(28)), 20);
    EXPECT_EQ(gibBauwerk(static_cast<Bauwerksart>(28)), &BauwerksInfoList[20]);
    EXPECT_EQ(gibBauwerk(static_cast<Bauwerksart>(-1)), &BauwerksInfoList[20]);
    EXPECT_EQ(gibGelaendeIndex(static_cast<Gelaendeart>(29)), 28);
    EXPECT_EQ(gibGelaende(static_cast<Gelaendeart>(-5)), &GelaendeInfoList[28]);

    const GelaendeInfo* h = gibGelaende(Hochland);
    EXPECT_EQ(std::strlen(h->dieAbk), 2u);
    EXPECT_STREQ(h->dieAbk, "H ");
    const GelaendeInfo* u = gibGelaende(undef);
    EXPECT_STREQ(u->Gelaendeverbal, "nicht definiert!");
    EXPECT_EQ(u->Hoehenstufe, 5);
    EXPECT_STREQ(gibBauwerk(Garnison)->dasBauwerkverbal, "Garnision");
    // Two-colour rows: interior and frame ring.
    EXPECT_EQ(gibGelaende(Steppe)->dieFarbeInnen, 14);
    EXPECT_EQ(gibGelaende(Steppe)->dieFarbeRahmen, 10);
    EXPECT_EQ(gibGelaende(Berglandeiswueste)->dieFarbeInnen, 15);
    EXPECT_EQ(gibGelaende(Berglandeiswueste)->dieFarbeRahmen, 4);
}

}  // namespace
