/*
 * Decides whether a name in a world folder may be used, and opens it for reading.
 * inspectWorldEntry examines the name itself with lstat and hands links to folgeVerweis, which
 * accepts only a regular file in the same folder. openWorldFile then opens the resolved name and
 * checks the descriptor once more, since the name may change between the two steps. alsStrom wraps
 * the descriptor in a stream, with a Begrenzt cookie when a byte limit applies.
 */
#include "weltdatei.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Length of the folder part of name including its last '/', 0 for none.
size_t ordnerLaenge(const char* name) {
    const char* slash = std::strrchr(name, '/');
    // The slash is counted, so a base name can be appended directly: "a/b" gives 2.
    return slash ? static_cast<size_t>(slash - name) + 1 : 0;
}

bool kopiere(char* ziel, size_t size, const char* text, size_t laenge) {
    // A length equal to size is refused too, because the terminator needs a byte: size 4 holds at
    // most 3 characters.
    if (laenge >= size) return false;
    std::memcpy(ziel, text, laenge);
    ziel[laenge] = '\0';
    return true;
}

// For a link: the name, in name's folder, of the regular file it finally leads
// to, when that file lies in the folder itself.
WorldEntry folgeVerweis(const char* name, char* target, size_t size) {
    char ziel[PATH_MAX];
    // realpath follows the whole chain of links and fails when it dangles or loops.
    if (realpath(name, ziel) == nullptr) return WorldEntry::badLink;
    char ordner[PATH_MAX];
    const size_t ordnerTeil = ordnerLaenge(name);
    char ordnerName[PATH_MAX];
    // A name without a folder part lies in the current directory, hence "." with length 1.
    if (!kopiere(ordnerName, sizeof ordnerName, ordnerTeil ? name : ".",
                 ordnerTeil ? ordnerTeil : 1))
        return WorldEntry::badLink;
    if (realpath(ordnerName, ordner) == nullptr) return WorldEntry::unreadable;

    const size_t zielOrdner = ordnerLaenge(ziel);
    const size_t laenge = std::strlen(ordner);
    // "/x" lies in "/"; "/a/x" in "/a".
    const size_t erwartet = laenge == 1 ? 1 : laenge + 1;
    // Both tests are needed. With ordner "/a" the expected length is 3: "/a/b/x" (5) and "/ab/x"
    // (4) fail on length, "/b/x" (3) fails on the text.
    if (zielOrdner != erwartet || std::strncmp(ziel, ordner, laenge) != 0)
        return WorldEntry::badLink;

    struct stat st;
    if (lstat(ziel, &st) != 0 || !S_ISREG(st.st_mode)) return WorldEntry::badLink;
    const char* basis = ziel + zielOrdner;
    const size_t basisLaenge = std::strlen(basis);
    if (ordnerTeil + basisLaenge >= size) {
        errno = ENAMETOOLONG;
        return WorldEntry::unreadable;
    }
    // The result keeps the caller's spelling of the folder instead of the absolute path: a link
    // "w/l" to x in the same folder yields "w/x".
    std::memmove(target, name, ordnerTeil);
    std::memcpy(target + ordnerTeil, basis, basisLaenge + 1);
    return WorldEntry::regular;
}

// A stream that reads at most a given number of bytes from a descriptor.
struct Begrenzt {
    int fd;
    off_t grenze;
    off_t pos;
};

ssize_t begrenztLesen(void* cookie, char* puffer, size_t size) {
    auto* b = static_cast<Begrenzt*>(cookie);
    // The request is cut to what the limit leaves, and 0 means end of file to the stream. With
    // grenze 10 and pos 8, a request for 4096 bytes reads at most 2.
    const off_t rest = b->grenze - b->pos;
    if (rest <= 0) return 0;
    if (static_cast<off_t>(size) > rest) size = static_cast<size_t>(rest);
    const ssize_t n = read(b->fd, puffer, size);
    if (n > 0) b->pos += n;
    return n;
}

// SEEK_END is refused, so the real file size does not show through the stream. pos is the offset
// from the start of the file, so the limit bounds a region of it, and seeking back allows those
// bytes to be read again.
int begrenztSuchen(void* cookie, off64_t* ziel, int woher) {
    auto* b = static_cast<Begrenzt*>(cookie);
    off_t neu = *ziel;
    if (woher == SEEK_CUR)
        neu += b->pos;
    else if (woher != SEEK_SET)
        return -1;
    if (neu < 0 || lseek(b->fd, neu, SEEK_SET) < 0) return -1;
    b->pos = neu;
    *ziel = neu;
    return 0;
}

// Closing the stream ends the life of both the descriptor and the cookie.
int begrenztSchliessen(void* cookie) {
    auto* b = static_cast<Begrenzt*>(cookie);
    const int rc = close(b->fd);
    delete b;
    return rc;
}

FILE* alsStrom(int fd, size_t limit) {
    if (limit == 0) return fdopen(fd, "r");
    auto* b = new (std::nothrow) Begrenzt{fd, static_cast<off_t>(limit), 0};
    if (b == nullptr) return nullptr;
    const cookie_io_functions_t funktionen = {begrenztLesen, nullptr, begrenztSuchen,
                                              begrenztSchliessen};
    FILE* f = fopencookie(b, "r", funktionen);
    // Only the cookie is freed on failure; the descriptor still belongs to openWorldFile, which
    // closes it.
    if (f == nullptr) delete b;
    return f;
}

}  // namespace

WorldEntry inspectWorldEntry(const char* name, char* target, size_t size) {
    struct stat st;
    WorldEntry art = WorldEntry::regular;
    if (lstat(name, &st) != 0) {
        if (errno != ENOENT) return WorldEntry::unreadable;
        // A missing name is no error here: it goes on to the copy below, so that target names the
        // file to be created.
        art = WorldEntry::missing;
    } else if (S_ISLNK(st.st_mode)) {
        return folgeVerweis(name, target, size);
    } else if (!S_ISREG(st.st_mode)) {
        return WorldEntry::special;
    }
    if (!kopiere(target, size, name, std::strlen(name))) {
        errno = ENAMETOOLONG;
        return WorldEntry::unreadable;
    }
    return art;
}

FILE* openWorldFile(const char* name, size_t limit, WorldEntry* entry) {
    WorldEntry dummy;
    WorldEntry& art = entry ? *entry : dummy;
    char ziel[PATH_MAX];
    art = inspectWorldEntry(name, ziel, sizeof ziel);
    if (art != WorldEntry::regular) {
        if (art == WorldEntry::missing)
            errno = ENOENT;
        else if (art != WorldEntry::unreadable)
            errno = EPERM;
        return nullptr;
    }
    // Without blocking and without following: should the name have changed
    // since it was looked at, a FIFO or a link is refused here.
    const int fd = open(ziel, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP)
            art = WorldEntry::badLink;
        else if (errno == ENOENT)
            art = WorldEntry::missing;
        else
            art = WorldEntry::unreadable;
        return nullptr;
    }
    struct stat st;
    // fstat looks at the file actually opened, whatever the name stands for by now. O_NONBLOCK
    // mattered only for the open and is cleared before the stream is used.
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        art = WorldEntry::special;
        errno = EPERM;
        return nullptr;
    }
    FILE* f = alsStrom(fd, limit);
    if (f == nullptr) {
        // close may overwrite errno, so the cause of the failure is kept across it.
        const int fehler = errno;
        close(fd);
        art = WorldEntry::unreadable;
        errno = fehler;
    }
    return f;
}
