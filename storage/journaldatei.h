// Files that the editor appends to in the world folder (the recovery
// journal): the names of weltdatei.h (a regular file of the folder or a link
// to one in it), never waiting on a FIFO or a device, and kept under
// numbered names instead of being replaced.
#pragma once

#include <cstddef>
#include <string>

// Opens name for appending, creating it when missing. The descriptor, or -1
// with errno set: ELOOP for a link out of the folder, EINVAL for anything
// but a regular file.
int openAppendRegular(const char* name);
// Reads the whole regular file name into contents. 0 when read, 1 when
// there is no such file, -1 (errno set) when it cannot be read or is no
// regular file.
int readRegular(const char* name, std::string& contents);
// Gives the file name the first free name of name.1, name.2, ... (an
// existing file is never replaced) and syncs the folder. 0 with the new
// name in newName, or -1 with errno set (the file keeps its name).
int keepNumbered(const char* name, char* newName, size_t size);
// Removes name and syncs the folder; a missing file is no error. 0 or -1.
int removeFile(const char* name);
// Syncs the folder that holds name. 0 or -1.
int syncFolderOf(const char* name);
