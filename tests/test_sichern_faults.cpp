// Saving a big field under faults: a full disk, a read-only directory, a
// failure at every single call of the writer, and a process killed at every
// point of the save. Whatever happens, the old file stays byte for byte or is
// replaced whole, no temporary file is left, and a failed save keeps the
// changes marked and tells the user.
//
// The full-disk and read-only cases mount a small tmpfs and a read-only bind
// mount, which needs root; they are skipped where mounting is not allowed.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "sichern.h"
#include "support_gfeld.h"
#include "support_tracelog.h"

namespace {

const char kDatei[] = "10_10.WDW";
const std::string kAlt = guteDatei(48);

// The save of one change: terrain of small field 0 and province of 30.
std::unique_ptr<GrossFeld> geaendertesFeld() {
    auto gf = std::make_unique<GrossFeld>(72, 225, 240, GFPos{10, 10});
    gf->GibKleinfeld(0)->setGelaendeart(Steppe);
    gf->GibKleinfeld(30)->setProvinz("Suedmark");
    return gf;
}

// Failed saves recorded in the trace log (the messages span two lines of it).
int fehlerMeldungen() {
    const std::string log = readFile("OSKE.TRC");
    int n = 0;
    for (const char* text : {" ERR  Fehler beim Schreiben:\n10_10.WDW\n",
                             " ERR  Datei 10_10.WDW konnte \nnicht geoeffnet werden!\n"})
        for (size_t p = log.find(text); p != std::string::npos; p = log.find(text, p + 1)) ++n;
    return n;
}

bool tempUebrig(const std::string& dir = ".") {
    for (const std::string& name : eintraege(dir))
        if (name.find(".tmp") != std::string::npos) return true;
    return false;
}

// A failed save: old bytes, nothing left behind, changes still marked, user told.
void erwarteErhalten(int ergebnis, GrossFeld& gf, const std::string& dir, int meldungenVorher) {
    EXPECT_EQ(ergebnis, -1);
    EXPECT_EQ(readFile(dir + "/" + kDatei), kAlt) << "the old file is byte for byte as it was";
    EXPECT_FALSE(tempUebrig(dir));
    EXPECT_EQ(gf.geaendert(), 1);
    EXPECT_EQ(gf.GibKleinfeld(0)->getGeaendert(), 1);
    EXPECT_EQ(gf.GibKleinfeld(30)->getGeaendert(), 1);
    EXPECT_EQ(gf.GibKleinfeld(0)->getGelaendeart(), Steppe);
    EXPECT_TRUE(meldungSichtbar());
    EXPECT_EQ(fehlerMeldungen(), meldungenVorher + 1);
}

void erwarteNeu(const std::string& inhalt) {
    const auto zeilen = zeilenVon(inhalt);
    ASSERT_EQ(zeilen.size(), 48u);
    EXPECT_EQ(zeilen[0].substr(0, 9), "1;Steppe;");
    EXPECT_NE(zeilen[30].find(";Suedmark;"), std::string::npos);
}

// The contents a save without faults gives, made once in a directory of its own.
std::string neuerInhalt() {
    mkdir("ref", 0755);
    if (chdir("ref") != 0) return "";
    writeFile(kDatei, kAlt);
    geaendertesFeld()->WriteFile();
    std::string inhalt = readFile(kDatei);
    if (chdir("..") != 0) return "";
    return inhalt;
}

void vollePlatte() {
    mkdir("voll", 0755);
    if (mount("tmpfs", "voll", "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    ASSERT_EQ(chdir("voll"), 0);
    writeFile(kDatei, kAlt);
    if (FILE* f = std::fopen("fuellung", "w")) {
        const std::string block(1024, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() &&
               std::fflush(f) == 0) {
        }
        std::fclose(f);
    }
    auto gf = geaendertesFeld();
    const int r = gf->WriteFile();
    ASSERT_EQ(chdir(".."), 0);
    erwarteErhalten(r, *gf, "voll", 0);
    umount("voll");
}

void nurLesen() {
    mkdir("nurlesen", 0755);
    writeFile(std::string("nurlesen/") + kDatei, kAlt);
    bool gemountet = mount("nurlesen", "nurlesen", nullptr, MS_BIND, nullptr) == 0;
    if (gemountet &&
        mount(nullptr, "nurlesen", nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        umount("nurlesen");
        gemountet = false;
    }
    if (!gemountet && (geteuid() == 0 || chmod("nurlesen", 0555) != 0))
        GTEST_SKIP() << "cannot make a read-only directory";
    ASSERT_EQ(chdir("nurlesen"), 0);
    auto gf = geaendertesFeld();
    const int r = gf->WriteFile();
    ASSERT_EQ(chdir(".."), 0);
    erwarteErhalten(r, *gf, "nurlesen", 0);
    if (gemountet) {
        umount("nurlesen");
    } else {
        chmod("nurlesen", 0755);
    }
}

void fehlerBeiJedemAufruf() {
    const std::string neu = neuerInhalt();
    int fehlgeschlagen = 0;
    for (int n = 1; n < 500; ++n) {
        SCOPED_TRACE("fault at call " + std::to_string(n));
        writeFile(kDatei, kAlt);
        auto gf = geaendertesFeld();
        gfx::resetSurface();
        const int vorher = fehlerMeldungen();
        setWriteFailAt(n);
        const int r = gf->WriteFile();
        const bool erreicht = faultPointsPassed() >= n;
        setWriteFailAt(0);
        if (r == -1) {
            ASSERT_TRUE(erreicht);
            erwarteErhalten(r, *gf, ".", vorher);
            ++fehlgeschlagen;
            continue;
        }
        // Saved: the directory sync may have failed after the rename, which
        // leaves the new file in place.
        EXPECT_GT(r, 0);
        EXPECT_EQ(readFile(kDatei), neu);
        erwarteNeu(neu);
        EXPECT_FALSE(tempUebrig());
        EXPECT_EQ(gf->geaendert(), 0);
        if (!erreicht) break;
    }
    EXPECT_GE(fehlgeschlagen, 48 + 4) << "every line, flush, sync, close and rename";
}

void getoetetBeiJedemAufruf() {
    const std::string neu = neuerInhalt();
    bool fertig = false;
    int getoetet = 0;
    for (int n = 1; n < 500 && !fertig; ++n) {
        SCOPED_TRACE("killed at call " + std::to_string(n));
        writeFile(kDatei, kAlt);
        std::fflush(nullptr);
        const pid_t kind = fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            auto gf = geaendertesFeld();
            setWriteKillAt(n);
            _exit(gf->WriteFile() > 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(kind, &status, 0), kind);
        if (WIFSIGNALED(status)) {
            ASSERT_EQ(WTERMSIG(status), SIGKILL);
            ++getoetet;
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
            fertig = true;
        }
        const std::string inhalt = readFile(kDatei);
        EXPECT_TRUE(inhalt == kAlt || inhalt == neu) << "a killed save leaves old or new, whole";
        if (fertig) {
            EXPECT_EQ(inhalt, neu);
        }
        removeStaleTempFiles(".");
        EXPECT_FALSE(tempUebrig());
    }
    EXPECT_TRUE(fertig);
    EXPECT_GE(getoetet, 48 + 6);
}

struct Fehlerfall {
    const char* name;
    void (*lauf)();
};

const Fehlerfall kFehlerfaelle[] = {
    {"FullDisk", vollePlatte},
    {"ReadOnlyDirectory", nurLesen},
    {"FailureAtEveryCall", fehlerBeiJedemAufruf},
    {"KilledAtEveryPoint", getoetetBeiJedemAufruf},
};

class SichernFehler : public ::testing::TestWithParam<Fehlerfall> {
protected:
    GFeldUmgebung umgebung;
};

TEST_P(SichernFehler, OldFileSurvivesAndChangesStayMarked) { GetParam().lauf(); }

INSTANTIATE_TEST_SUITE_P(Faults, SichernFehler, ::testing::ValuesIn(kFehlerfaelle),
                         [](const auto& info) { return std::string(info.param.name); });

// F2 with three changed big fields and a failure at every call of the
// writer: the big fields before the failing one are saved, it and those
// behind it keep their old files and their marks, and the folder is synced
// once, after the last rename (its failure undoes no save).
TEST(SichernListe, AFailureAtEveryCallOfASaveOfThreeKeepsWhatWasNotWritten) {
    GFeldUmgebung umgebung;
    const char* const kDateien[3] = {"10_10.WDW", "11_10.WDW", "12_10.WDW"};
    const int kProFeld = 1 + 48 + 4;  // open, the lines, flush, sync, close, rename
    for (int n = 1;; ++n) {
        SCOPED_TRACE("fault at call " + std::to_string(n));
        for (const char* d : kDateien) writeFile(d, kAlt);
        GFeldListe liste;
        GrossFeld* felder[3];
        for (short i = 0; i < 3; ++i) {
            felder[i] = new GrossFeld(72, 225, 240, GFPos{static_cast<short>(10 + i), 10});
            felder[i]->GibKleinfeld(0)->setGelaendeart(Steppe);
            liste.Eintragen(felder[i]);
        }
        setWriteFailAt(n);
        const int gespeichert = liste.Speichern();
        const int passiert = faultPointsPassed();
        setWriteFailAt(0);
        const int fehlerFeld = n > 3 * kProFeld ? 3 : (n - 1) / kProFeld;
        EXPECT_EQ(gespeichert, fehlerFeld == 3 ? 1 : 0);
        for (int i = 0; i < 3; ++i) {
            const bool neu = i < fehlerFeld;
            EXPECT_EQ(readFile(kDateien[i]) == kAlt, !neu) << kDateien[i];
            EXPECT_EQ(felder[i]->geaendert(), neu ? 0 : 1) << kDateien[i];
        }
        EXPECT_FALSE(tempUebrig());
        if (n > passiert) {
            EXPECT_EQ(passiert, 3 * kProFeld + 1) << "one sync of the folder";
            break;
        }
    }
}

// A file protected against writing is not replaced behind its owner's back:
// the save is refused like an open for writing. Root may write anything, so a
// child drops to an unprivileged user first.
TEST(SichernRechte, AWriteProtectedFileIsNotReplaced) {
    ScopedTempDir dir;
    writeFile(kDatei, kAlt);
    ASSERT_EQ(chmod(kDatei, 0444), 0);
    const uid_t niemand = 65534;
    if (geteuid() == 0) {
        ASSERT_EQ(chown(".", niemand, niemand), 0);
        ASSERT_EQ(chown(kDatei, niemand, niemand), 0);
    }
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        if (geteuid() == 0 && (setgid(niemand) != 0 || setuid(niemand) != 0)) _exit(2);
        SafeWrite w;
        if (safeBegin(w, kDatei) == 0) {
            std::fputs("neu\n", w.file);
            safeCommit(w);
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(kDatei), kAlt);
    EXPECT_FALSE(tempUebrig());
}

}  // namespace
