/*
 * Supplies Umrandung_aendern with an empty body; calling it changes nothing.
 */
#include "dialog_rand.h"

void Umrandung_aendern(GrossFeld*, unsigned) {}
