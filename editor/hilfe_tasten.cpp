// The key table of the help screen. Every key and mouse action of the editor
// has its row here, grouped as in the README's key table; a new key gets its
// row in its group. Each text must fit its column (see hilfe.h).
#include "hilfe.h"

namespace {

// clang-format off
const HilfeZeile kTabelle[] = {
    {"Bewegen",  "Links/4 Rechts/6", "zum Nachbarn links/rechts"},
    {"",         "Hoch/8 Runter/2",  "zwei Reihen hoch/runter"},
    {"",         "Pos1/7 N, Ende/1", "schraeg links hoch/runter"},
    {"",         "Bild auf/9, ab/3", "schraeg rechts hoch/runter"},
    {"Ansicht",  "Zb 5, Leertaste",  "aktuelles GF zentrieren"},
    {"",         "Zb + / Zb -",      "zoomen; mit Umschalt fein"},
    {"",         "+ / - Haupttast.", "fein zoomen"},
    {"",         "F4 / F5",          "Grenzen / neu ausrichten"},
    {"",         "F6 / F7",          "Kartenart / groesste Ansicht"},
    {"",         "G",                "gehe zu GF (X/Y)"},
    {"",         "F11",              "Vollbild an/aus"},
    {"Aendern",  "Einfg, Zb 0",      "Gelaende waehlen"},
    {"",         "Entf, Zb .",       "Bauwerk waehlen"},
    {"",         "F, K, W",          "Fluss, Kanal, Mauer"},
    {"",         "O, P, R",          "Ortsname, Provinz, Reich"},
    {"",         "T, S, B",          "Ende: Tunnel/Strasse/Bruecke"},
    {"",         "Strg+Z",           "rueckgaengig"},
    {"",         "Strg+Y",           "wiederherstellen"},
    {"",         "Strg+Umschalt+Z",  "wiederherstellen"},
    {"Maus",     "Klick",            "Feld markieren"},
    {"",         "Doppelklick",      "markieren, Gelaende waehlen"},
    {"",         "Rad",              "fein zoomen"},
    {"",         "Ziehen re./mitte", "Karte verschieben"},
    {"Weiteres", "F1",               "diese Hilfe"},
    {"",         "F2",               "alles Geaenderte speichern"},
    {"",         "Esc",              "beenden, ggf. speichern"},
};
// clang-format on

}  // namespace

std::span<const HilfeZeile> HilfeTabelle() { return kTabelle; }
