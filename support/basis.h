// The fatal abort and the system's rounding of doubles to 16-bit values.
#pragma once

#include <cstdint>

// Rounds up only when the fraction exceeds 5/9; negative values truncate.
int16_t toShort(double langzahl);

[[noreturn]] void Abbrechen(short line, const char* Class, const char* Method, const char* Message);
