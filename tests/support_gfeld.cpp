/*
 * Sets up and takes down the world a big-field test runs in, and builds the text such tests feed
 * in and look at. The directory member is constructed before the constructor body, so the table,
 * trace and screen are all started inside it; teardown runs the other way round. The line builders
 * nest, and their text can be passed straight to the constructor as table content.
 */
#include "support_gfeld.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "gftab.h"
#include "graph.h"
#include "screen.h"
#include "trace.h"

GFeldUmgebung::GFeldUmgebung(const std::string& tabelle) {
    // Must come before init_GFTab, so that the table module finds the file in place when it
    // starts.
    if (!tabelle.empty()) writeFile("GFTAB.DAT", tabelle);
    derTrace = new Trace;
    init_GFTab();
    gfx::resetSurface();
    resetScreenState();
}

GFeldUmgebung::~GFeldUmgebung() {
    // The directory goes only after this body, once table and trace are closed.
    close_GFTab();
    delete derTrace;
    derTrace = nullptr;
}

std::string guteZeile(int k, const char* gelaende) {
    char zeile[200];
    std::snprintf(zeile, sizeof zeile,
                  "%d;%s;unbebaut;Ort%d;Provinz;Reich;000001;000000;100000;0;1;0;\n", k, gelaende,
                  k);
    return zeile;
}

std::string guteDatei(int n, const char* gelaende) {
    std::string text;
    for (int k = 1; k <= n; ++k) text += guteZeile(k, gelaende);
    return text;
}

std::vector<std::string> zeilenVon(const std::string& text) {
    std::vector<std::string> zeilen;
    std::istringstream in(text);
    for (std::string zeile; std::getline(in, zeile);) zeilen.push_back(zeile);
    return zeilen;
}

std::vector<std::string> eintraege(const std::string& dir) {
    std::vector<std::string> namen;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                namen.push_back(e->d_name);
        closedir(d);
    }
    std::sort(namen.begin(), namen.end());
    return namen;
}

bool meldungSichtbar() {
    // Text rows 14-18, columns 58-79, inside the frame of the message area.
    for (int y = 13 * 16; y < 18 * 16; ++y)
        for (int x = 57 * 8; x < 79 * 8; ++x)
            if (gfx::screenPixel(x, y) == 15) return true;
    return false;
}
