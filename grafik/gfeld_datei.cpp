// Big field: its file "%d_%d.WDW". Placeholder bodies.
#include "GFeld.h"

#include <cstdio>

void GrossFeld::BildeDateiname(const GFPos& einePos, char (&Dateiname)[kDateinameLaenge]) {
    // The array reference keeps sizeof at 20; the longest 16-bit name, -32768_-32768.WDW, takes 18
    // characters with its terminator.
    std::snprintf(Dateiname, sizeof Dateiname, "%d_%d.WDW", einePos.X, einePos.Y);
}
int GrossFeld::TestFile(FILE*& aFile) {
    aFile = nullptr;
    return 0;
}
// Takes over aFile and closes it, so it must be open and not null.
void GrossFeld::LeseKleinfelder(FILE* aFile) { std::fclose(aFile); }
int GrossFeld::WriteFile() { return 0; }
int GrossFeld::WriteFile(FILE*) { return 0; }
int GrossFeld::ReadFile(FILE*) { return 0; }
