// Big field: its file "%d_%d.WDW" of 48 record lines; test, reading and crash-safe writing.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "GFeld.h"
#include "KFeld.h"
#include "basis.h"
#include "sichern.h"
#include "trace.h"
#include "weltdatei.h"

namespace {

const char* const kKlasse = "Grossfeld";

// The width of the message area.
const size_t kMeldungsBreite = 22;

// The system's messages carry the label of the operation that reports them,
// whatever traced callee ran last. Schirm, when given, is what the message
// area shows in place of the traced text.
void melde(const char* Methode, bool aufSchirm, Trace::Trace_kind Art = Trace::ERR,
           const char* Schirm = nullptr) {
    std::snprintf(Methodenname, sizeof Methodenname, "%s", Methode);
    TraceRecord(__LINE__, __FILE__, kKlasse, Art, Message);
    if (aufSchirm) SchreibMessage(Schirm ? Schirm : Message, 15);
}

// The end of a name too long for a row of the message area: the file's own
// name and as much of its folder as fits.
const char* Namensende(const char* Name) {
    const size_t Laenge = std::strlen(Name);
    return Laenge > kMeldungsBreite ? Name + Laenge - kMeldungsBreite : Name;
}

// A name the world must not use: a link out of it, or no regular file.
bool abgelehnt(WorldEntry art, const char* Dateiname, const char* Folge) {
    if (art != WorldEntry::badLink && art != WorldEntry::special) return false;
    std::snprintf(Message, sizeof Message, "%s:\n%s\n%s", Dateiname,
                  art == WorldEntry::badLink ? "ungueltiger Verweis," : "keine normale Datei,",
                  Folge);
    return true;
}

}  // namespace

void GrossFeld::BildeDateiname(const GFPos& einePos, char (&Dateiname)[kDateinameLaenge]) {
    std::snprintf(Dateiname, sizeof Dateiname, "%d_%d.WDW", einePos.X, einePos.Y);
}

GrossFeld::Zeilenbefund GrossFeld::TesteZeilen(FILE* aFile,
                                               const std::function<void(int)>& beiFehler) {
    KleinFeld einTestfeld;
    ZeilenPuffer einPuffer;
    Zeilenbefund befund;
    while (befund.Zeilen < kAnzahlKleinfelder && liesZeile(aFile, einPuffer)) {
        ++befund.Zeilen;
        if (einTestfeld.TestFile(einPuffer, befund.Zeilen) == 0) {
            ++befund.fehlerhaft;
            if (beiFehler) beiFehler(befund.Zeilen);
        }
    }
    befund.Lesefehler = std::ferror(aFile) != 0;
    return befund;
}

int GrossFeld::TestFile(FILE*& aFile) {
    TRACE_ENT(kKlasse, "TestFile");
    char Dateiname[kDateinameLaenge];
    BildeDateiname(dieGFPos, Dateiname);

    WorldEntry art;
    aFile = openWorldFile(Dateiname, kGroessteDatei, &art);
    if (aFile == nullptr && abgelehnt(art, Dateiname, "nicht gelesen!")) {
        dateiAbgelehnt = true;
        melde("TestFile", true);
        TRACE_LEV(kKlasse);
        return 0;
    }
    if (aFile == nullptr) {
        // Only a file that is really absent may be replaced without a backup.
        if (errno != ENOENT) dateiAbgelehnt = true;
        std::snprintf(Message, sizeof Message, "Datei %s nicht vorhanden!", Dateiname);
        melde("TestFile", false);
        TRACE_LEV(kKlasse);
        return 0;
    }

    if (!TesteZeilen(aFile).korrekt()) {
        dateiAbgelehnt = true;
        std::snprintf(Message, sizeof Message, "Datei fuer GF %d/%d\nnicht korrekt!", dieGFPos.X,
                      dieGFPos.Y);
        melde("TestFile", true);
        std::fclose(aFile);
        aFile = nullptr;
        TRACE_LEV(kKlasse);
        return 0;
    }
    TRACE_LEV(kKlasse);
    return 1;
}

void GrossFeld::LeseKleinfelder(FILE* aFile) {
    TRACE_ENT(kKlasse, "LeseKleinfelder");
    short i = 0;
    if (std::fseek(aFile, 0L, SEEK_SET) == 0) {
        ZeilenPuffer einPuffer;
        while (i < kAnzahlKleinfelder && liesZeile(aFile, einPuffer)) {
            dieKleinfelder[i] = new (std::nothrow) KleinFeld(einPuffer);
            if (dieKleinfelder[i] == nullptr)
                Abbrechen(__LINE__, "GrossFeld", "GrossFeld (double...)",
                          "Fehler bei Erzeugung des Kleinfeldes!");
            dieKleinfelder[i]->gehoertZuGrossfeld();
            ++i;
        }
    }
    std::fclose(aFile);
    // The file was tested a moment ago; should it have shrunk since, the
    // rest start fresh rather than stay unset.
    ErzeugeKleinfelder(i, "Fehler bei Erzeugung des Kleinfeldes!");
    TRACE_LEV(kKlasse);
}

int GrossFeld::WriteFile() {
    TRACE_ENT(kKlasse, "WriteFile");
    if (geaendert() == 0) {
        TRACE_LEV(kKlasse);
        return 0;
    }
    char Dateiname[kDateinameLaenge];
    BildeDateiname(dieGFPos, Dateiname);

    // Refused before anything is kept or created; the changes stay marked.
    char Ziel[kSafePathLen];
    if (abgelehnt(inspectWorldEntry(Dateiname, Ziel, sizeof Ziel), Dateiname,
                  "nicht gespeichert!")) {
        melde("WriteFile", true);
        TRACE_LEV(kKlasse);
        return -1;
    }

    // A file that failed its test holds the user's data all the same: it is
    // kept under a name of its own before the first save replaces it.
    if (dateiAbgelehnt) {
        char Sicherung[kSafePathLen];
        if (keepBackup(Dateiname, Sicherung, sizeof Sicherung) != 0) {
            if (errno != ENOENT) {
                std::snprintf(Message, sizeof Message, "Sicherung misslungen:\n%s", Dateiname);
                melde("WriteFile", true);
                TRACE_LEV(kKlasse);
                return -1;
            }
        } else {
            const char* Kopf = "Alte Datei gesichert:\n";
            std::snprintf(Message, sizeof Message, "%s%.70s", Kopf, Sicherung);
            char Schirm[2 * kMeldungsBreite + 2];
            std::snprintf(Schirm, sizeof Schirm, "%s%.*s", Kopf, static_cast<int>(kMeldungsBreite),
                          Namensende(Sicherung));
            melde("WriteFile", true, Trace::MESS, Schirm);
        }
        dateiAbgelehnt = false;
    }

    SafeWrite dieSicherung;
    if (safeBegin(dieSicherung, Dateiname) != 0) {
        std::snprintf(Message, sizeof Message, "Datei %s konnte \nnicht geoeffnet werden!",
                      Dateiname);
        melde("WriteFile", true);
        TRACE_LEV(kKlasse);
        return -1;
    }

    // The small fields clear their marks as their lines are written; until
    // the new file has replaced the old one those marks must come back on failure.
    short Marken[kAnzahlKleinfelder];
    for (short i = 0; i < kAnzahlKleinfelder; ++i) Marken[i] = dieKleinfelder[i]->getGeaendert();

    int ergebnis = WriteFile(dieSicherung.file);
    bool VerzeichnisFehler = false;
    if (ergebnis == -1 || safeCommit(dieSicherung, &VerzeichnisFehler) != 0) {
        safeAbandon(dieSicherung);
        for (short i = 0; i < kAnzahlKleinfelder; ++i)
            dieKleinfelder[i]->setGeaendert(static_cast<unsigned short>(Marken[i]));
        std::snprintf(Message, sizeof Message, "Fehler beim Schreiben:\n%s", Dateiname);
        melde("WriteFile", true);
        TRACE_LEV(kKlasse);
        return -1;
    }
    if (VerzeichnisFehler) {
        // The file holds the new lines; only their survival of a power cut is in doubt.
        std::snprintf(Message, sizeof Message, "Verzeichnis von %s nicht synchronisiert",
                      Dateiname);
        melde("WriteFile", false, Trace::WARN);
    }
    TRACE_LEV(kKlasse);
    return ergebnis;
}

int GrossFeld::WriteFile(FILE* aFile) {
    TRACE_ENT(kKlasse, "WriteFile");
    // The lines are gathered in memory and reach the file in one write.
    char* Puffer = nullptr;
    size_t Laenge = 0;
    FILE* Zeilen = open_memstream(&Puffer, &Laenge);
    int ergebnis = 0;
    for (KleinFeld* einKleinfeld : dieKleinfelder) {
        ergebnis = faultPoint() ? -1 : einKleinfeld->WriteFile(Zeilen ? Zeilen : aFile);
        if (ergebnis == -1) break;
    }
    if (Zeilen != nullptr) {
        if (std::fclose(Zeilen) != 0) ergebnis = -1;
        if (ergebnis != -1 && writeWhole(aFile, Puffer, Laenge) != 0) ergebnis = -1;
        std::free(Puffer);
    }
    TRACE_LEV(kKlasse);
    return ergebnis;
}

int GrossFeld::ReadFile(FILE*) {
    TRACE_ENT(kKlasse, "ReadFile");
    TRACE_LEV(kKlasse);
    return 0;
}
