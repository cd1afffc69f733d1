#include "journaldatei.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "weltdatei.h"

namespace {

// The folder part of name: "." for a bare name.
std::string folderOf(const char* name) {
    const char* slash = std::strrchr(name, '/');
    if (slash == nullptr) return ".";
    if (slash == name) return "/";
    return std::string(name, static_cast<size_t>(slash - name));
}

// Opens without following a link and without blocking, and accepts only a
// regular file.
int openRegular(const char* name, int flags, mode_t mode = 0) {
    const int fd = open(name, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    struct stat st;
    int error = 0;
    if (fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    if (error != 0) {
        close(fd);
        errno = error;
        return -1;
    }
    // Reads and writes of a regular file never block; clear the flag all the same.
    const int fl = fcntl(fd, F_GETFL);
    if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

}  // namespace

int openAppendRegular(const char* name) {
    // The same names as for the big-field files: a regular file of the
    // folder, or a link to one in it.
    char target[4096];
    switch (inspectWorldEntry(name, target, sizeof target)) {
        case WorldEntry::missing:
        case WorldEntry::regular:
            return openRegular(target, O_WRONLY | O_APPEND | O_CREAT, 0644);
        case WorldEntry::badLink:
            errno = ELOOP;
            return -1;
        case WorldEntry::special:
            errno = EINVAL;
            return -1;
        case WorldEntry::unreadable:
            break;
    }
    return -1;
}

int readRegular(const char* name, std::string& contents) {
    contents.clear();
    WorldEntry entry = WorldEntry::missing;
    FILE* file = openWorldFile(name, 0, &entry);
    if (file == nullptr) return entry == WorldEntry::missing ? 1 : -1;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        errno = EIO;
        return -1;
    }
    return 0;
}

int syncFolderOf(const char* name) {
    const int fd = open(folderOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const int rc = fsync(fd);
    close(fd);
    return rc;
}

int keepNumbered(const char* name, char* newName, size_t size) {
    char candidate[4096];
    for (int number = 1; number < 100000; ++number) {
        const int n = std::snprintf(candidate, sizeof candidate, "%s.%d", name, number);
        if (n < 0 || static_cast<size_t>(n) >= sizeof candidate) {
            errno = ENAMETOOLONG;
            return -1;
        }
        // Neither a hard link nor a rename without replacing can take a name
        // that is in use; the link works where the rename flag is unknown.
        int rc = link(name, candidate);
        if (rc == 0) {
            rc = unlink(name);
            if (rc != 0) {
                const int error = errno;
                unlink(candidate);
                errno = error;
                return -1;
            }
        } else if (errno != EEXIST) {
            rc = renameat2(AT_FDCWD, name, AT_FDCWD, candidate, RENAME_NOREPLACE);
        }
        if (rc != 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        syncFolderOf(name);
        std::snprintf(newName, size, "%s", candidate);
        return 0;
    }
    errno = EEXIST;
    return -1;
}

int removeFile(const char* name) {
    if (unlink(name) != 0) return errno == ENOENT ? 0 : -1;
    syncFolderOf(name);
    return 0;
}
