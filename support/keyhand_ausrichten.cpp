/*
 * Supplies RichteGrossFelderAus with an empty body; calling it aligns nothing.
 */
#include "ausrichten.h"

void RichteGrossFelderAus() {}
