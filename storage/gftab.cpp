#include "gftab.h"

#include <cstring>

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

// Takes a field of fewer than 30 characters into ziel; reports a longer one.
bool nimmFeld(const char* feld, MString ziel, const char* zuLang, int zeilenNr,
              const std::function<void()>& beiFehler) {
    if (feld == nullptr) return false;
    if (std::strlen(feld) >= kFeldLaenge) {
        std::snprintf(Message, sizeof Message, zuLang, zeilenNr);
        TRACE_ERR("noclass", Message);
        if (beiFehler) beiFehler();
        return false;
    }
    std::strcpy(ziel, feld);
    return true;
}

}  // namespace

GFTabZeile zerlegeGFTabZeile(char* zeile, int zeilenNr, const std::function<void()>& beiFehler) {
    // A line whose segment name is too long gives no name at all: taking
    // the name of an earlier line would file the big field under a segment
    // it does not belong to.
    GFTabZeile eintrag;
    char* feld = std::strtok(zeile, ";");
    eintrag.segmentGueltig = nimmFeld(feld, eintrag.segment, kSegmentZuLang, zeilenNr, beiFehler);
    if (feld != nullptr) feld = std::strtok(nullptr, ";");
    eintrag.hatIntern = feld != nullptr;
    eintrag.internGueltig = nimmFeld(feld, eintrag.intern, kInternZuLang, zeilenNr, beiFehler);
    return eintrag;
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
