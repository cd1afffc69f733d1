/*
 * Creates unusual file system entries with plain system calls and reports failure through the
 * return value, leaving the caller to skip or fail.
 */
#include "support_knoten.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

bool macheSocket(const std::string& name) {
    sockaddr_un adresse{};
    // The terminating zero must fit too, so a name exactly as long as sun_path is refused.
    if (name.size() >= sizeof adresse.sun_path) return false;
    adresse.sun_family = AF_UNIX;
    std::memcpy(adresse.sun_path, name.c_str(), name.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0;
    close(fd);
    return ok;
}

bool macheGeraet(const std::string& name) {
    return mknod(name.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
}

bool macheRiesendatei(const std::string& name, long long groesse) {
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool ok = ftruncate(fd, static_cast<off_t>(groesse)) == 0;
    // close comes first in the condition so that the descriptor is released even when ftruncate
    // failed.
    return close(fd) == 0 && ok;
}
