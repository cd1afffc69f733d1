// Working with big fields in tests: a fresh directory with trace log and
// big-field table, record lines, and a look at the message area.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support_tempdir.h"

// Changes into a fresh directory, opens the trace log and an empty big-field
// table there and starts the screen from its power-on state.
class GFeldUmgebung {
public:
    explicit GFeldUmgebung(const std::string& tabelle = "");
    ~GFeldUmgebung();
    GFeldUmgebung(const GFeldUmgebung&) = delete;
    GFeldUmgebung& operator=(const GFeldUmgebung&) = delete;
    const std::string& path() const { return dir_.path(); }

private:
    ScopedTempDir dir_;
};

// A good record line for position k (from 1), ending in a newline.
std::string guteZeile(int k, const char* gelaende = "Wald");
// n good lines 1 ... n.
std::string guteDatei(int n = 48, const char* gelaende = "Wald");
// The lines of a text, without their newlines.
std::vector<std::string> zeilenVon(const std::string& text);
// Names in a directory, without "." and "..", sorted.
std::vector<std::string> eintraege(const std::string& dir = ".");
// True when the text window of the message area shows white text.
bool meldungSichtbar();
