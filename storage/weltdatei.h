// Files of the world folder, handled so that no name in it reaches outside.
//
// A world folder may come from someone else. Its names are read and written
// only when they are regular files of the folder itself, or symbolic links to
// a regular file in the same folder; a link that leads out of the folder,
// dangles or loops, and a folder, FIFO, socket or device node at the name are
// refused. Reading never blocks on a name.
#pragma once

#include <cstddef>
#include <cstdio>

enum class WorldEntry {
    missing,     // nothing stands at the name
    regular,     // a regular file, or a link to one in the same folder
    badLink,     // a link out of the folder, dangling, looping, or to no regular file
    special,     // a folder, FIFO, socket or device node
    unreadable,  // the name cannot be looked at (errno tells why)
};

// What stands at name. For missing and regular, target receives the name of
// the file that holds (or would hold) the contents, in name's folder: name
// itself, or the file a link leads to.
WorldEntry inspectWorldEntry(const char* name, char* target, size_t size);

// Opens a regular file of the world for reading. At most limit bytes are ever
// read through the stream (0: no limit). nullptr when the name is refused or
// missing; *entry (when given) tells which, errno is ENOENT for a missing name.
FILE* openWorldFile(const char* name, size_t limit, WorldEntry* entry = nullptr);
