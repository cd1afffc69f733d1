#include "sichern.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "weltdatei.h"

namespace {

int gFailAt = 0;
int gKillAt = 0;
int gPassed = 0;

const char kTempMarke[] = ".WDW.tmp";
constexpr size_t kTempSuffix = 6;  // the XXXXXX of mkstemp

bool kopiere(char* ziel, size_t size, const char* text) {
    const int n = std::snprintf(ziel, size, "%s", text);
    return n >= 0 && static_cast<size_t>(n) < size;
}

// Length of the directory part of path including its last '/', 0 for none.
size_t verzeichnisLaenge(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? static_cast<size_t>(slash - path) + 1 : 0;
}

// The files renamed while a batch is open, one for each directory.
struct Sammlung {
    bool offen = false;
    std::vector<std::string> Dateien;
    void merke(const char* datei) {
        const size_t len = verzeichnisLaenge(datei);
        for (const std::string& d : Dateien)
            if (verzeichnisLaenge(d.c_str()) == len && d.compare(0, len, datei, len) == 0) return;
        Dateien.emplace_back(datei);
    }
};
Sammlung gSammlung;

// Syncs the directory that holds path, so that a rename or a new link in it survives a crash.
int synchronisiereVerzeichnis(const char* path) {
    char dir[kSafePathLen];
    const size_t len = verzeichnisLaenge(path);
    if (len == 0) {
        kopiere(dir, sizeof dir, ".");
    } else {
        std::memcpy(dir, path, len);
        dir[len] = '\0';
    }
    const int fd = open(dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return -1;
    const int rc = fsync(fd);
    const int fehler = errno;
    close(fd);
    errno = fehler;
    return rc;
}

mode_t vorgabeRechte() {
    const mode_t maske = umask(0);
    umask(maske);
    return static_cast<mode_t>(0666 & ~maske);
}

bool istTempName(const char* name) {
    const size_t len = std::strlen(name);
    const size_t marke = sizeof kTempMarke - 1;
    if (name[0] != '.' || len < 1 + 1 + marke + kTempSuffix) return false;
    return std::memcmp(name + len - kTempSuffix - marke, kTempMarke, marke) == 0;
}

// Copies quelle into a new file ziel (created exclusively), for file systems without hard links.
int kopiereDatei(const char* quelle, const char* ziel) {
    const int in = open(quelle, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return -1;
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        errno = EPERM;
        return -1;
    }
    const int out = open(ziel, O_WRONLY | O_CREAT | O_EXCL, st.st_mode & 07777);
    if (out < 0) {
        const int fehler = errno;
        close(in);
        errno = fehler;
        return -1;
    }
    char puffer[8192];
    bool ok = true;
    for (;;) {
        const ssize_t n = read(in, puffer, sizeof puffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        for (ssize_t geschrieben = 0; ok && geschrieben < n;) {
            const ssize_t w =
                write(out, puffer + geschrieben, static_cast<size_t>(n - geschrieben));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0)
                ok = false;
            else
                geschrieben += w;
        }
        if (!ok) break;
    }
    if (ok && fsync(out) != 0) ok = false;
    if (close(out) != 0) ok = false;
    close(in);
    if (!ok) {
        const int fehler = errno;
        unlink(ziel);
        errno = fehler;
        return -1;
    }
    return 0;
}

// The file that receives name's contents: name itself or the regular file a
// link leads to, in name's folder either way. Anything else is refused.
int zielVon(const char* name, char* target, size_t size) {
    switch (inspectWorldEntry(name, target, size)) {
        case WorldEntry::missing:
        case WorldEntry::regular:
            return 0;
        case WorldEntry::unreadable:
            return -1;
        case WorldEntry::badLink:
        case WorldEntry::special:
            break;
    }
    errno = EPERM;
    return -1;
}

}  // namespace

void setWriteFailAt(int n) {
    gFailAt = n;
    gPassed = 0;
}

void setWriteKillAt(int n) {
    gKillAt = n;
    gPassed = 0;
}

int faultPointsPassed() { return gPassed; }

bool faultPoint() {
    if (gFailAt == 0 && gKillAt == 0) return false;
    ++gPassed;
    if (gPassed == gKillAt) std::raise(SIGKILL);
    if (gPassed == gFailAt) {
        errno = EIO;
        return true;
    }
    return false;
}

int safeBegin(SafeWrite& w, const char* name) {
    w.file = nullptr;
    w.temp[0] = '\0';
    if (zielVon(name, w.target, sizeof w.target) != 0) return -1;

    // ".10_10.WDW.tmpXXXXXX": hidden, never taken for a map file, and named
    // after name, so that the sweep of a later start finds it also when a
    // link's target has a name of its own. Target and name share the folder.
    const size_t dir = verzeichnisLaenge(name);
    const int n = std::snprintf(w.temp, sizeof w.temp, "%.*s.%s.tmpXXXXXX", static_cast<int>(dir),
                                name, name + dir);
    if (n < 0 || static_cast<size_t>(n) >= sizeof w.temp) {
        w.temp[0] = '\0';
        errno = ENAMETOOLONG;
        return -1;
    }

    mode_t rechte = vorgabeRechte();
    struct stat st;
    const bool vorhanden = lstat(w.target, &st) == 0;
    if (vorhanden) rechte = st.st_mode & 07777;
    // Renaming would replace a file its owner protected against writing;
    // writing it in place would have been refused.
    if (vorhanden && access(w.target, W_OK) != 0) {
        w.temp[0] = '\0';
        return -1;
    }

    if (faultPoint()) {
        w.temp[0] = '\0';
        return -1;
    }
    const int fd = mkstemp(w.temp);  // O_CREAT | O_EXCL, mode 0600
    if (fd < 0) {
        w.temp[0] = '\0';
        return -1;
    }
    bool ok = fchmod(fd, rechte) == 0;
    if (ok && vorhanden && (st.st_uid != geteuid() || st.st_gid != getegid())) {
        // Only root can give the file back to its owner; for others it stays theirs.
        if (fchown(fd, st.st_uid, st.st_gid) != 0 && geteuid() == 0) ok = false;
    }
    if (ok) w.file = fdopen(fd, "w");
    if (w.file == nullptr) {
        const int fehler = errno;
        close(fd);
        unlink(w.temp);
        w.temp[0] = '\0';
        errno = fehler;
        return -1;
    }
    return 0;
}

int safeCommit(SafeWrite& w, bool* dirSyncFailed) {
    if (dirSyncFailed) *dirSyncFailed = false;
    if (w.file == nullptr) {
        safeAbandon(w);
        errno = EBADF;
        return -1;
    }
    int fehler = 0;
    auto gelungen = [&fehler](bool ok) {
        if (!ok && fehler == 0) fehler = errno != 0 ? errno : EIO;
        return ok;
    };
    bool ok = gelungen(!faultPoint() && std::fflush(w.file) == 0 && std::ferror(w.file) == 0);
    ok = ok && gelungen(!faultPoint() && fsync(fileno(w.file)) == 0);
    ok = ok && gelungen(!faultPoint());
    // fclose reports write errors that only show when the data leave the buffer.
    const bool geschlossen = std::fclose(w.file) == 0;
    w.file = nullptr;
    ok = ok && gelungen(geschlossen);
    ok = ok && gelungen(!faultPoint() && rename(w.temp, w.target) == 0);
    if (!ok) {
        safeAbandon(w);
        errno = fehler;
        return -1;
    }
    w.temp[0] = '\0';
    if (gSammlung.offen) {
        gSammlung.merke(w.target);
        return 0;
    }
    if (faultPoint() || synchronisiereVerzeichnis(w.target) != 0) {
        if (dirSyncFailed) *dirSyncFailed = true;
    }
    return 0;
}

void safeBatchBegin() {
    gSammlung.offen = true;
    gSammlung.Dateien.clear();
}

int safeBatchEnd(char* failedFile, size_t size) {
    gSammlung.offen = false;
    int ergebnis = 0;
    for (const std::string& datei : gSammlung.Dateien) {
        if (faultPoint() || synchronisiereVerzeichnis(datei.c_str()) != 0) {
            if (ergebnis == 0 && !kopiere(failedFile, size, datei.c_str())) failedFile[0] = '\0';
            ergebnis = -1;
        }
    }
    gSammlung.Dateien.clear();
    return ergebnis;
}

int writeWhole(FILE* file, const char* data, size_t size) {
    if (std::fflush(file) != 0) return -1;
    const int fd = fileno(file);
    if (fd < 0) return std::fwrite(data, 1, size, file) == size && std::fflush(file) == 0 ? 0 : -1;
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

void safeAbandon(SafeWrite& w) {
    const int fehler = errno;
    if (w.file) std::fclose(w.file);
    w.file = nullptr;
    if (w.temp[0] != '\0') unlink(w.temp);
    w.temp[0] = '\0';
    errno = fehler;
}

int removeStaleTempFiles(const char* dir) {
    DIR* d = opendir(dir);
    if (d == nullptr) return 0;
    int entfernt = 0;
    while (const dirent* eintrag = readdir(d)) {
        if (!istTempName(eintrag->d_name)) continue;
        struct stat st;
        if (fstatat(dirfd(d), eintrag->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode)) continue;
        if (unlinkat(dirfd(d), eintrag->d_name, 0) == 0) ++entfernt;
    }
    closedir(d);
    return entfernt;
}

int keepBackup(const char* name, char* backupName, size_t size) {
    char ziel[kSafePathLen];
    switch (inspectWorldEntry(name, ziel, sizeof ziel)) {
        case WorldEntry::regular:
            break;
        case WorldEntry::missing:
            errno = ENOENT;
            return -1;
        case WorldEntry::unreadable:
            return -1;
        default:
            // Only a regular file is kept: a hard link to a socket or a
            // device node would be no backup of anything.
            errno = EPERM;
            return -1;
    }
    char kandidat[kSafePathLen];
    for (int nummer = 0; nummer < 10000; ++nummer) {
        const int n = nummer == 0
                          ? std::snprintf(kandidat, sizeof kandidat, "%s.bak", ziel)
                          : std::snprintf(kandidat, sizeof kandidat, "%s.bak%d", ziel, nummer);
        if (n < 0 || static_cast<size_t>(n) >= sizeof kandidat) {
            errno = ENAMETOOLONG;
            return -1;
        }
        // link() and O_EXCL never replace an earlier backup.
        int rc = link(ziel, kandidat);
        if (rc != 0 && errno != EEXIST) rc = kopiereDatei(ziel, kandidat);
        if (rc != 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        synchronisiereVerzeichnis(kandidat);
        if (!kopiere(backupName, size, kandidat)) backupName[0] = '\0';
        return 0;
    }
    errno = EEXIST;
    return -1;
}
