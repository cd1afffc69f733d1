// Entries of a crafted world folder that are no regular files: FIFOs, sockets,
// device nodes of the test's own, sparse giants.
#pragma once

#include <string>

// A socket bound at name (the socket itself is closed again). True on success.
bool macheSocket(const std::string& name);
// A character device node at name with the numbers of the zero device, made
// with mknod in the test's own folder (needs root). True on success.
bool macheGeraet(const std::string& name);
// A sparse regular file of the given size.
bool macheRiesendatei(const std::string& name, long long groesse);
