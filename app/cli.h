// The command line: a window on the current directory by default, or a
// headless run driven by a key script.
#pragma once

#include <string>

struct CommandLine {
    enum class Action { run, check, help, version, usage };
    Action action = Action::run;
    bool headless = false;
    std::string keys;      // key script (headless only)
    std::string snapshot;  // PNG of the screen at the end of graphics mode
    std::string dir;       // working directory to change into first
    std::string error;     // for usage: what was wrong (ISO 8859-1)
};

constexpr int kExitUsage = 64;

CommandLine parseCommandLine(int argc, const char* const* argv);
const char* usageText();

// Everything before the program proper: parses the command line and the key
// script, changes into the working directory and chooses the backend.
// Returns -1 when the program is to run, else the exit code to end with
// (after printing help, the version or what was wrong).
int startPlatform(int argc, const char* const* argv);
