// The process-wide lists. Their order matters: objects of one file are
// constructed top to bottom and destroyed bottom to top.
#include "Farblst.h"
#include "GFeldlst.h"

// The map is constructed first and destroyed last.
GFeldListe dieListe;
FarbListe dieFarbListe;
