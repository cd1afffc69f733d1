// Alignment of neighbouring big fields corner to corner.
#include "GFeld.h"
#include "GFeldlst.h"

void GFeldListe::Ausrichten(GrossFeld*) {}
int GFeldListe::AusrichtenBearbeiten(GrossFeld*, const short&, const short&, const short&,
                                     const short&, const short&, const short&)
{
    return 0;
}
