#include "gftab.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "basis.h"
#include "trace.h"
#include "weltdatei.h"

MString Dateiname = "GFTAB.DAT";
FILE* GFTabFile = nullptr;

namespace {

constexpr size_t kFeldLaenge = sizeof(MString);

const char* const kSegmentZuLang = "Zeile %d: Feld mit Segmentsbezeichnung zu lang!";
const char* const kInternZuLang =
    "Zeile %d: Feld mit Interne Gro\xDF"
    "feldbezeichnung zu lang!";

// The record of a field of 30 characters or more, with its line number. A
// lookup answered from the table read at start writes the same records as
// one that reads the file.
void meldeZuLang(const char* zuLang, int zeilenNr) {
    std::snprintf(Message, sizeof Message, zuLang, zeilenNr);
    TRACE_ERR("noclass", Message);
}

// Takes a field of fewer than 30 characters into ziel; a longer one is
// reported (when melden) and taken by no one.
bool nimmFeld(const char* feld, MString ziel, const char* zuLang, int zeilenNr,
              const std::function<void()>& beiFehler, bool melden, bool& zuLangGefunden) {
    zuLangGefunden = false;
    if (feld == nullptr) return false;
    if (std::strlen(feld) >= kFeldLaenge) {
        zuLangGefunden = true;
        if (melden) {
            meldeZuLang(zuLang, zeilenNr);
            if (beiFehler) beiFehler();
        }
        return false;
    }
    std::strcpy(ziel, feld);
    return true;
}

// The split of zerlegeGFTabZeile; which fields were too long goes to the
// two flags, and with melden false nothing is reported.
GFTabZeile zerlege(char* zeile, int zeilenNr, const std::function<void()>& beiFehler, bool melden,
                   bool& SegmentZuLang, bool& InternZuLang) {
    // A line whose segment name is too long gives no name at all: taking
    // the name of an earlier line would file the big field under a segment
    // it does not belong to.
    GFTabZeile eintrag;
    char* feld = std::strtok(zeile, ";");
    eintrag.segmentGueltig =
        nimmFeld(feld, eintrag.segment, kSegmentZuLang, zeilenNr, beiFehler, melden, SegmentZuLang);
    if (feld != nullptr) feld = std::strtok(nullptr, ";");
    eintrag.hatIntern = feld != nullptr;
    eintrag.internGueltig =
        nimmFeld(feld, eintrag.intern, kInternZuLang, zeilenNr, beiFehler, melden, InternZuLang);
    return eintrag;
}

// The table as read at init_GFTab: the first valid line of each internal
// name, in a hash table of one array over one text of all names, and the
// lines with fields too long, in their order.
struct Tabelle {
    struct Eintrag {
        uint32_t Intern, InternLaenge, Segment, SegmentLaenge;
        int Zeile;  // 0 for an empty slot
    };
    struct Meldung {
        int Zeile;
        bool SegmentZuLang;
        bool InternZuLang;
    };
    std::string Text;
    std::vector<Eintrag> Faecher;
    std::vector<Meldung> Meldungen;

    std::string_view intern(const Eintrag& e) const {
        return {Text.data() + e.Intern, e.InternLaenge};
    }
    size_t fach(std::string_view name) const {
        return std::hash<std::string_view>{}(name) & (Faecher.size() - 1);
    }
    // The slot of name, or the empty slot where it would go.
    Eintrag& finde(std::string_view name) {
        for (size_t i = fach(name);; i = (i + 1) & (Faecher.size() - 1))
            if (Faecher[i].Zeile == 0 || intern(Faecher[i]) == name) return Faecher[i];
    }
};
Tabelle dieTabelle;
bool gScan = false;

uint32_t merke(std::string& Text, const char* name) {
    const auto anfang = static_cast<uint32_t>(Text.size());
    Text += name;
    return anfang;
}

void liesTabelle() {
    dieTabelle = Tabelle{};
    if (GFTabFile == nullptr) return;
    std::rewind(GFTabFile);
    std::vector<Tabelle::Eintrag> Zeilen;
    int zeilenNr = 1;
    ZeilenPuffer zeile;
    while (liesZeile(GFTabFile, zeile)) {
        bool SegmentZuLang, InternZuLang;
        const GFTabZeile z = zerlege(zeile, zeilenNr, {}, false, SegmentZuLang, InternZuLang);
        if (SegmentZuLang || InternZuLang)
            dieTabelle.Meldungen.push_back({zeilenNr, SegmentZuLang, InternZuLang});
        if (z.segmentGueltig && z.internGueltig) {
            const uint32_t i = merke(dieTabelle.Text, z.intern);
            const uint32_t s = merke(dieTabelle.Text, z.segment);
            Zeilen.push_back({i, static_cast<uint32_t>(std::strlen(z.intern)), s,
                              static_cast<uint32_t>(std::strlen(z.segment)), zeilenNr});
        }
        ++zeilenNr;
    }
    size_t Groesse = 16;
    while (Groesse < 2 * Zeilen.size()) Groesse *= 2;
    dieTabelle.Faecher.assign(Groesse, Tabelle::Eintrag{0, 0, 0, 0, 0});
    // In line order: the first line of a name keeps its slot.
    for (const Tabelle::Eintrag& e : Zeilen) {
        Tabelle::Eintrag& f = dieTabelle.finde(dieTabelle.intern(e));
        if (f.Zeile == 0) f = e;
    }
}

// The lookup in the table read at start, with the records of every line
// before the match, as reading the file writes them.
int suchInTabelle(char* GFNummer) {
    const Tabelle::Eintrag* e = dieTabelle.Faecher.empty() ? nullptr : &dieTabelle.finde(GFNummer);
    const int Treffer = e == nullptr || e->Zeile == 0 ? INT_MAX : e->Zeile;
    for (const Tabelle::Meldung& m : dieTabelle.Meldungen) {
        if (m.Zeile >= Treffer) break;
        if (m.SegmentZuLang) meldeZuLang(kSegmentZuLang, m.Zeile);
        if (m.InternZuLang) meldeZuLang(kInternZuLang, m.Zeile);
    }
    if (Treffer == INT_MAX) {
        GFNummer[0] = '\0';
        return 0;
    }
    std::memcpy(GFNummer, dieTabelle.Text.data() + e->Segment, e->SegmentLaenge);
    GFNummer[e->SegmentLaenge] = '\0';
    return 1;
}

}  // namespace

void setGFTabScan(bool an) { gScan = an; }

GFTabZeile zerlegeGFTabZeile(char* zeile, int zeilenNr, const std::function<void()>& beiFehler) {
    bool SegmentZuLang, InternZuLang;
    return zerlege(zeile, zeilenNr, beiFehler, true, SegmentZuLang, InternZuLang);
}

int init_GFTab() {
    TRACE_ENT("noclass", "init_GFTab");
    // Opened without blocking, and only as a regular file of the world: a
    // FIFO, a folder or a link out of the world is no table.
    WorldEntry art;
    GFTabFile = openWorldFile(Dateiname, 0, &art);
    if (art == WorldEntry::badLink || art == WorldEntry::special) {
        std::snprintf(Message, sizeof Message, "Datei %s ist keine normale Datei!", Dateiname);
        TRACE_ERR("noclass", Message);
        dieTabelle = Tabelle{};
        TRACE_LEV("noclass");
        return 0;
    }
    if (GFTabFile == nullptr) {
        // Exclusive creation: a table that exists but cannot be read is
        // never emptied.
        GFTabFile = std::fopen(Dateiname, "w+x");
        if (GFTabFile != nullptr) {
            std::snprintf(Message, sizeof Message, "Datei %s wurde angelegt!", Dateiname);
            TRACE_WARN("noclass", Message);
        } else {
            std::snprintf(Message, sizeof Message, "Datei %s konnte nicht angelegt werden!",
                          Dateiname);
            TRACE_ERR("noclass", Message);
        }
    }
    liesTabelle();
    TRACE_LEV("noclass");
    return 0;
}

int close_GFTab() {
    TRACE_ENT("noclass", "close_GFTab");
    int ret = 0;
    if (GFTabFile != nullptr) {
        ret = std::fclose(GFTabFile);
        GFTabFile = nullptr;
    }
    dieTabelle = Tabelle{};
    TRACE_LEV("noclass");
    return ret;
}

const char* seek_GFTab(GFPos eineGFPos) {
    TRACE_ENT("noclass", "seek_GFTab(GFPos)");
    static MString text;
    std::snprintf(text, sizeof text, "%d_%d", eineGFPos.X, eineGFPos.Y);
    seek_GFTab(text);
    TRACE_LEV("noclass");
    return text;
}

int seek_GFTab(char* GFNummer) {
    TRACE_ENT("noclass", "seek_GFTab");
    if (GFTabFile == nullptr)
        Abbrechen(__LINE__, "GFTAB", "seek_GFTab",
                  "Fehler beim Lesen der Gro\xDF"
                  "feldzuordnungsdatei!");
    if (!gScan) {
        const int gefunden = suchInTabelle(GFNummer);
        TRACE_LEV("noclass");
        return gefunden;
    }
    std::rewind(GFTabFile);
    int zeilenNr = 1;
    ZeilenPuffer zeile;
    while (liesZeile(GFTabFile, zeile)) {
        const GFTabZeile eintrag = zerlegeGFTabZeile(zeile, zeilenNr);
        if (eintrag.segmentGueltig && eintrag.internGueltig &&
            std::strcmp(eintrag.intern, GFNummer) == 0) {
            std::strcpy(GFNummer, eintrag.segment);
            TRACE_LEV("noclass");
            return 1;
        }
        ++zeilenNr;
    }
    GFNummer[0] = '\0';
    TRACE_LEV("noclass");
    return 0;
}
