/*
 * Defines AktGelaende, initially undef, and a Belegung_aendern that changes nothing.
 */
#include "dialog_gelaende.h"

Gelaendeart AktGelaende = undef;

void Belegung_aendern(GrossFeld*, short) {}
