// The terminal the program was started from: standard output and standard
// error. Texts inside the program are ISO 8859-1; a terminal whose locale
// speaks UTF-8 gets them converted.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

// Writes ISO 8859-1 text to stream, as UTF-8 when the locale's character set
// is UTF-8 (decided once, from LC_CTYPE of the environment), else unchanged.
void consoleWrite(FILE* stream, const char* latin1);
// The console bell: character 7 on standard output.
void consoleBell();

bool consoleIsUtf8();
// Overrides the locale's answer. For tests.
void setConsoleUtf8(bool utf8);

std::string latin1ToUtf8(std::string_view latin1);
// Converts UTF-8 to ISO 8859-1. False when the text is not valid UTF-8 or
// holds a character beyond U+00FF; out then holds what came before it.
bool utf8ToLatin1(std::string_view utf8, std::string& out);
// The same for messages that quote outside text: what does not convert
// becomes '?'.
std::string utf8ToLatin1Lossy(std::string_view utf8);

}  // namespace platform
