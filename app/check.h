// "wabenkarte check": the world's big-field files and its table read with
// the editor's own rules, every problem listed as FILE:LINE: reason. Reads
// only; no file is created or changed.
#pragma once

// The exit code when a problem was found (0 when none was).
constexpr int kExitProblems = 1;

// Checks the world in the current directory; returns the exit code.
int runCheck();
