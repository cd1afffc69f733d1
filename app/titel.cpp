/*
 * Builds the window title from the current directory's last path component and the map's unsaved
 * state, asking for both anew on each call.
 */
#include "titel.h"

#include <unistd.h>

#include <climits>

#include "GFeldlst.h"
#include "backend.h"

std::string FensterTitel(const std::string& ordner, bool ungesichert) {
    return "Wabenkarte \xE2\x80\x94 " + ordner + (ungesichert ? " *" : "");
}

std::string WeltOrdner() {
    char pfad[PATH_MAX];
    if (getcwd(pfad, sizeof pfad) == nullptr) return "?";
    std::string name = pfad;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    const size_t schnitt = name.rfind('/');
    // The root directory keeps its "/", since cutting would leave an empty name.
    if (schnitt != std::string::npos && name.size() > 1) name.erase(0, schnitt + 1);
    return name;
}

void ZeigeTitel() {
    platform::backend().setTitle(FensterTitel(WeltOrdner(), dieListe.ungesichert()));
}
