// Crash-safe replacement of a file's contents.
//
// The new contents go to a temporary file beside the target (".NAME.tmpXXXXXX",
// created exclusively with the target's permission bits), which is flushed,
// synced and renamed over the target; then the directory is synced. Until the
// rename the target is untouched, so a failure or a killed process leaves the
// old contents byte for byte. A symbolic link to a regular file in the same
// folder stays a link, and its target receives the new contents; any other
// link, and anything but a regular file, is refused (weltdatei.h).
#pragma once

#include <cstddef>
#include <cstdio>

constexpr size_t kSafePathLen = 4096;

struct SafeWrite {
    FILE* file = nullptr;       // the temporary file; write the contents here
    char target[kSafePathLen];  // the file that receives them, links resolved
    char temp[kSafePathLen];
};

// Opens the temporary file for name. 0, or -1 with errno set (nothing is left
// behind); EPERM when name is refused.
int safeBegin(SafeWrite& w, const char* name);
// Flushes, syncs and closes the temporary file and renames it over the target.
// 0 once the target holds the new contents, else -1 (the target is unchanged and
// the temporary file removed). A failing sync of the directory after the rename
// is reported through *dirSyncFailed and does not undo the save.
int safeCommit(SafeWrite& w, bool* dirSyncFailed = nullptr);
// Closes and removes the temporary file; the target stays as it was.
void safeAbandon(SafeWrite& w);

// Saving many files: between safeBatchBegin and safeBatchEnd, safeCommit
// leaves the directory sync to safeBatchEnd, which syncs each directory of
// the files renamed meanwhile once, after all the renames. safeBatchEnd
// returns 0, or -1 when a directory could not be synced (failedFile then
// names a file renamed in it); the renamed files keep their new contents.
void safeBatchBegin();
int safeBatchEnd(char* failedFile, size_t size);

// Writes the bytes to the file in one write call (more only if the system
// takes part of them), after what the stream had buffered. 0, or -1.
int writeWhole(FILE* file, const char* data, size_t size);

// Removes the temporary files of big-field files ("*.WDW.tmpXXXXXX" starting
// with a dot) that a killed process left in dir. Returns how many were removed.
int removeStaleTempFiles(const char* dir = ".");

// Keeps the file name (a link resolved as for saving) under a new name beside
// it: NAME.bak, else NAME.bak1, NAME.bak2, ...; an existing backup is never
// replaced. The chosen name goes to backupName. 0, or -1 when no backup could
// be made: errno ENOENT when there is nothing to keep, EPERM when name is
// refused (only a regular file is ever kept).
int keepBackup(const char* name, char* backupName, size_t size);

// Fault seam for tests, off unless set. The writer passes a fault point before
// creating the temporary file, before each line, and before flush, sync, close,
// rename and the directory sync. setWriteFailAt(n) makes the n-th point fail
// (with errno EIO); setWriteKillAt(n) raises SIGKILL at the n-th point. 0 turns
// either off; setting either restarts the count.
void setWriteFailAt(int n);
void setWriteKillAt(int n);
// The fault points passed since the seam was last set.
int faultPointsPassed();
// True when the seam makes this call fail. For the writers.
bool faultPoint();
