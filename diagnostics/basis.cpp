#include "basis.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "console.h"
#include "graph.h"
#include "trace.h"

int16_t toShort(double langzahl) {
    if (std::isnan(langzahl)) return 0;
    double ganz = 0.0;
    double bruch = std::modf(langzahl, &ganz);
    if (ganz > 32767.0) std::cerr << "Fehler Modul toShort " << langzahl << std::endl;
    // Out of the 16-bit range the result is clamped rather than wrapped, so
    // a far-off coordinate stays far off instead of jumping across the screen.
    if (ganz >= 32767.0) return 32767;
    if (ganz < -32768.0) return -32768;
    long ergebnis = static_cast<long>(ganz);
    if (bruch > 0.5555555555555556) ++ergebnis;
    return static_cast<int16_t>(ergebnis);
}

void Abbrechen(short line, const char* Class, const char* Method, const char* Message) {
    char text[200];
    std::snprintf(text, sizeof text, "Line: %d  Class: \"%s\" Methode \"%s\" Message: %s", line,
                  Class ? Class : "", Method ? Method : "", Message ? Message : "");
    if (trace) {
        *trace << (Message ? Message : "");
        // The dump stream lives on the heap and is never destroyed on this path.
        trace->flush();
    }
    gfx::_setvideomode(gfx::kModeRestore);
    // The texts are ISO 8859-1; the terminal may speak UTF-8.
    char ausgabe[sizeof text + 32];
    std::snprintf(ausgabe, sizeof ausgabe, "%s\nBreche Programm ab!", text);
    platform::consoleWrite(stdout, ausgabe);
    std::fflush(stdout);
    std::exit(3);
}

bool liesZeile(FILE* datei, ZeilenPuffer zeile) {
    size_t laenge = 0;
    int c;
    while ((c = getc_unlocked(datei)) != EOF) {
        if (laenge + 1 < sizeof(ZeilenPuffer)) zeile[laenge++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    zeile[laenge] = '\0';
    return c != EOF || laenge > 0;
}
