// The window's title: the program, the world folder and whether something
// is unsaved.
#pragma once

#include <string>

// "Wabenkarte — ordner", with " *" while something is unsaved (UTF-8).
std::string FensterTitel(const std::string& ordner, bool ungesichert);
// The name of the current directory, the world folder.
std::string WeltOrdner();
// Gives the window the title of the map as it is now.
void ZeigeTitel();
