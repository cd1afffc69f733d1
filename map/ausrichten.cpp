// Aligning all big fields around the one under the centre, and redrawing.
#include "ausrichten.h"

#include <sstream>

#include "GFeld.h"
#include "GFeldlst.h"
#include "screen.h"
#include "trace.h"

namespace {

void AusrichtenUndZeichnen(GrossFeld* dasFeld, const Ausschnitt& leeren) {
    dieListe.SetAllFlags(0);
    dasFeld->SetdasFlag(1);
    dieListe.Ausrichten(dasFeld);
    dieListe.SetAllFlags(0);
    clearAusschnitt(leeren);
    dieListe.draw();
}

}  // namespace

void RichteGrossFelderAus() {
    // Left of and above the centre (225, 240) of the drawing area.
    const _xycoord Punkt{221, 233};
    GrossFeld* dasFeld = dieListe.GibZustaendig(Punkt);
    if (dasFeld == nullptr) {
        DumpLine("RichteGrossFelderAus: Zentrum nicht aktiv!");
        return;
    }
    std::ostringstream Zeile;
    Zeile << "RichteGrossFelderAus, Size: " << dasFeld->GibSize();
    DumpLine(Zeile.str().c_str());
    AusrichtenUndZeichnen(dasFeld, AusgabeBildschirm);
}

void RichteGrossFelderAus(GrossFeld* dasFeld) {
    // The whole inside of the frame: the usual clearing leaves a strip of
    // three pixels along it, which would keep bits of the map's last place.
    AusrichtenUndZeichnen(dasFeld, ZeichenBildschirm);
}
