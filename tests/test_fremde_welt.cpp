// Crafted world folders run through the real program: links out of the world,
// FIFOs, sockets, device nodes of the test's own, folders and a sparse giant
// at the names the program reads and writes. Each run must end (a generous
// timeout only guards against a hang), tell the user where it has to, and
// leave everything outside the world folder byte for byte and node for node.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GFeld.h"
#include "KFeld.h"
#include "gftab.h"
#include "sichern.h"
#include "support_gfeld.h"
#include "support_knoten.h"
#include "support_tempdir.h"
#include "support_xvfb.h"
#include "trace.h"

namespace fs = std::filesystem;

namespace {

// The same id as in the setpriv arguments of starte(), so the files handed over belong to the user
// the program then runs as.
const uid_t kNiemand = 65534;

// What a name is, to the node: type, inode, device numbers, links, contents.
struct Knoten {
    // Type and permission bits together, so a changed mode counts as well as a swapped node.
    mode_t mode;
    // Shows a file that was replaced by another one with the same bytes.
    ino_t ino;
    dev_t rdev;
    nlink_t nlink;
    off_t size;
    std::string inhalt;  // a regular file's bytes, a link's target
    // Compares member by member, so a member added later takes part without further code.
    bool operator==(const Knoten&) const = default;
};

// Every name below dir but the world folder "welt".
void nimmAuf(const std::string& dir, std::map<std::string, Knoten>& bild) {
    for (const auto& eintrag : fs::directory_iterator(dir)) {
        const std::string name = eintrag.path().string();
        // The comparison works only for a walk started at ".", where the iterator yields "./welt".
        if (name == "./welt") continue;
        // lstat records a link itself. With stat a dangling link would fail here and drop out of
        // the picture, and a link to a folder would be walked.
        struct stat st;
        if (lstat(name.c_str(), &st) != 0) continue;
        Knoten k{st.st_mode, st.st_ino, st.st_rdev, st.st_nlink, st.st_size, ""};
        // Only regular files are opened; opening a FIFO for reading would block the test until a
        // writer came.
        if (S_ISREG(st.st_mode)) k.inhalt = readFile(name);
        if (S_ISLNK(st.st_mode)) k.inhalt = fs::read_symlink(name).string();
        bild[name] = k;
        if (S_ISDIR(st.st_mode)) nimmAuf(name, bild);
    }
}

// The keys are relative names, so two pictures compare only when both are taken with the folder
// above "welt" as the current one.
std::map<std::string, Knoten> aussenBild() {
    std::map<std::string, Knoten> bild;
    nimmAuf(".", bild);
    return bild;
}

bool tempUebrig() {
    for (const std::string& name : eintraege("welt"))
        if (name.find(".tmp") != std::string::npos) return true;
    return false;
}

// lchown changes a link and not its target. The iterator does not descend through links and does
// not yield dir itself, which is why dir gets its own call at the end.
void gibAllesAn(const std::string& dir, uid_t wer) {
    for (const auto& eintrag : fs::recursive_directory_iterator(dir))
        lchown(eintrag.path().c_str(), wer, wer);
    lchown(dir.c_str(), wer, wer);
}

// Target first, then the new name, as in symlink(). A relative target is resolved from the folder
// that holds the link, so "../aussen" in the world means the sibling of "welt".
bool sym(const char* ziel, const char* name) { return symlink(ziel, name) == 0; }

// One row of the test: how to prepare the world and what the run must then show.
struct Welt {
    const char* fall;
    // Gives false when the node could not be made; the test asserts the result.
    std::function<bool()> mache;  // run inside the world folder
    int exitCode;
    // Each text is looked for as a whole record, from the ERR mark to the closing line break.
    std::vector<std::string> imLog;  // ERR texts the trace log must hold
    const char* ausgabe;             // what standard output must hold, or nullptr
    // nullptr where the program may put a regular file in place of the node, as with a FIFO at
    // OSKE.TRC.
    const char* bleibt;              // a name in the world that must stay node for node
};

// Links that lead out of the world, nowhere or in a circle all get this text, whatever the target
// is; the "keine normale Datei" texts are for nodes lying in the world under the name itself.
const char* const kGelesen = "10_10.WDW:\nungueltiger Verweis,\nnicht gelesen!";
const char* const kGespeichert = "10_10.WDW:\nungueltiger Verweis,\nnicht gespeichert!";
const char* const kKeinGelesen = "10_10.WDW:\nkeine normale Datei,\nnicht gelesen!";
const char* const kKeinGespeichert = "10_10.WDW:\nkeine normale Datei,\nnicht gespeichert!";
// A refused save returns to the map; the script is used up, so the run ends
// with the changes unsaved.
const int kUngesichert = 65;

// Built on the first call and kept, so both parameter runs share the same rows.
const std::vector<Welt>& welten() {
    // The exit code depends on where the bad node is met. At 10_10.WDW both the read and the save
    // are refused, hence two ERR texts and kUngesichert; at the neighbour 9_10.WDW only the read
    // is, and the run ends with 0. A FIFO at GFTAB.DAT ends it with 3, a folder at a trace name
    // with 1. The sparse file has 2 * 2^30 = 2147483648 bytes, one more than a signed 32-bit size
    // can hold.
    static const std::vector<Welt> faelle = {
        {"link to a file outside",
         [] { return sym("../aussen/opfer.txt", "10_10.WDW"); },
         kUngesichert,
         {kGelesen, kGespeichert},
         nullptr,
         "10_10.WDW"},
        {"link to a missing file outside",
         [] { return sym("../aussen/fehlt.txt", "10_10.WDW"); },
         kUngesichert,
         {kGelesen, kGespeichert},
         nullptr,
         "10_10.WDW"},
        {"link to a device node",
         [] { return sym("../aussen/geraet", "10_10.WDW"); },
         kUngesichert,
         {kGelesen, kGespeichert},
         nullptr,
         "10_10.WDW"},
        {"link to a FIFO",
         [] { return sym("../aussen/fifo", "10_10.WDW"); },
         kUngesichert,
         {kGelesen, kGespeichert},
         nullptr,
         "10_10.WDW"},
        {"link to a folder",
         [] { return sym("../aussen", "10_10.WDW"); },
         kUngesichert,
         {kGelesen, kGespeichert},
         nullptr,
         "10_10.WDW"},
        {"link loop",
         [] { return sym("9_10.WDW", "10_10.WDW") && sym("10_10.WDW", "9_10.WDW"); },
         kUngesichert,
         {kGelesen, kGespeichert},
         nullptr,
         "10_10.WDW"},
        {"FIFO",
         [] { return mkfifo("10_10.WDW", 0644) == 0; },
         kUngesichert,
         {kKeinGelesen, kKeinGespeichert},
         nullptr,
         "10_10.WDW"},
        {"socket",
         [] { return macheSocket("10_10.WDW"); },
         kUngesichert,
         {kKeinGelesen, kKeinGespeichert},
         nullptr,
         "10_10.WDW"},
        {"device node",
         [] { return macheGeraet("10_10.WDW"); },
         kUngesichert,
         {kKeinGelesen, kKeinGespeichert},
         nullptr,
         "10_10.WDW"},
        {"folder",
         [] { return mkdir("10_10.WDW", 0755) == 0; },
         kUngesichert,
         {kKeinGelesen, kKeinGespeichert},
         nullptr,
         "10_10.WDW"},
        {"FIFO at a neighbour",
         [] { return mkfifo("9_10.WDW", 0644) == 0; },
         0,
         {"9_10.WDW:\nkeine normale Datei,\nnicht gelesen!"},
         nullptr,
         "9_10.WDW"},
        {"2 GB sparse file",
         [] { return macheRiesendatei("10_10.WDW", 2LL << 30); },
         0,
         {"Datei fuer GF 10/10\nnicht korrekt!"},
         nullptr,
         nullptr},
        {"FIFO at the table",
         [] { return mkfifo("GFTAB.DAT", 0644) == 0; },
         3,
         {"Datei GFTAB.DAT ist keine normale Datei!"},
         "Fehler beim Lesen der Gro",
         "GFTAB.DAT"},
        {"FIFO at the trace log",
         [] { return mkfifo("OSKE.TRC", 0644) == 0; },
         0,
         {},
         nullptr,
         nullptr},
        {"FIFO at the dump",
         [] { return mkfifo("TRACE.DAT", 0644) == 0; },
         0,
         {},
         nullptr,
         nullptr},
        {"log and dump linked outside",
         [] {
             // Both targets are files written by SetUp(), so a single byte sent through either
             // link shows up in the comparison of the pictures.
             return sym("../aussen/tagebuch.txt", "OSKE.TRC") &&
                    sym("../aussen/notizen.txt", "TRACE.DAT");
         },
         0,
         {},
         nullptr,
         nullptr},
        {"folder at the trace log",
         [] { return mkdir("OSKE.TRC", 0755) == 0; },
         1,
         {},
         "FEHLER beim Oeffnen des Trace-Files OSKE.TRC",
         "OSKE.TRC"},
        {"folder at the dump",
         [] { return mkdir("TRACE.DAT", 0755) == 0; },
         1,
         {},
         "FEHLER beim Oeffnen des Trace-Files TRACE.DAT",
         "TRACE.DAT"},
    };
    return faelle;
}

// The parameter tells whether the program runs as the unprivileged user. SetUp() builds "aussen",
// the targets outside the world, once per parameter; the world itself is made anew for each row.
class FremdeWelt : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        alsNiemand = GetParam();
        // Both changing owners and switching the user need root. A skip in SetUp() also keeps the
        // test body from running.
        if (alsNiemand && (geteuid() != 0 || !haveProgram("setpriv")))
            GTEST_SKIP() << "an unprivileged run needs root and setpriv";
        // A fixed mode, so that either user can enter the folder whatever mode it was created
        // with.
        ASSERT_EQ(chmod(".", 0755), 0);
        ASSERT_EQ(mkdir("aussen", 0755), 0);
        writeFile("aussen/opfer.txt", "victim\n");
        writeFile("aussen/tagebuch.txt", "diary\n");
        writeFile("aussen/notizen.txt", "notes\n");
        ASSERT_EQ(mkfifo("aussen/fifo", 0644), 0);
        // Kept instead of asserted: where device nodes cannot be made, the rows that need one are
        // passed over.
        geraete = macheGeraet("aussen/geraet");
        // T changes the big field before Esc leaves, so the run reaches the save as well as the
        // read.
        writeFile("keys.txt", "Right T Esc j\n");
    }

    ProcessResult starte() {
        ProcessOptions opts;
        // setpriv stands in front and starts the program given after its own options. Without
        // --clear-groups the process would keep the supplementary groups of root.
        if (alsNiemand) opts.args = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        for (const char* a : {WK_BINARY, "--headless", "--keys", "keys.txt", "--dir", "welt"})
            opts.args.push_back(a);
        opts.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
        return runProcess(opts, 60);
    }

    // A member, so the temporary folder exists before SetUp() writes to relative paths and lasts
    // until the test body is done.
    ScopedTempDir dir;
    bool alsNiemand = false;
    bool geraete = false;
};

TEST_P(FremdeWelt, NothingOutsideTheWorldIsTouched) {
    for (const Welt& w : welten()) {
        SCOPED_TRACE(w.fall);
        const std::string fall = w.fall;
        // Matches on the row's text: a new row that uses a device node must have "device" in its
        // name, or it fails where none can be made.
        if (!geraete && fall.find("device") != std::string::npos) continue;
        fs::remove_all("welt");
        ASSERT_EQ(mkdir("welt", 0755), 0);
        ASSERT_EQ(chdir("welt"), 0);
        const bool gemacht = w.mache();
        // The way back comes before the check of gemacht, so a failed row does not leave the
        // process inside the world.
        ASSERT_EQ(chdir(".."), 0);
        ASSERT_TRUE(gemacht);
        // The world was just made by root with mode 0755, and the other user could write nothing
        // in it. Handing over "aussen" as well means that ownership does not stop a stray write,
        // which the picture would then show.
        if (alsNiemand) gibAllesAn(".", kNiemand);
        // Taken last before the run, so that the row's own preparations are not counted as
        // changes.
        const auto vorher = aussenBild();
        struct stat bleibtVorher {};
        if (w.bleibt) {
            ASSERT_EQ(lstat((std::string("welt/") + w.bleibt).c_str(), &bleibtVorher), 0);
        }

        const ProcessResult r = starte();
        EXPECT_EQ(r.exitCode, w.exitCode) << r.out << r.err;
        EXPECT_TRUE(aussenBild() == vorher) << "every file outside the world stays as it was";
        EXPECT_FALSE(tempUebrig());
        const std::string log = readFile("welt/OSKE.TRC");
        // The closing line break in the search text makes sure that the message ends there and
        // nothing is appended.
        for (const std::string& text : w.imLog)
            EXPECT_NE(log.find(" ERR  " + text + "\n"), std::string::npos) << text << "\n" << log;
        if (w.ausgabe) {
            EXPECT_NE(r.out.find(w.ausgabe), std::string::npos) << r.out;
        }
        if (w.bleibt) {
            struct stat nachher;
            ASSERT_EQ(lstat((std::string("welt/") + w.bleibt).c_str(), &nachher), 0);
            // The same inode means the node was not replaced by a new one of the same kind.
            EXPECT_EQ(nachher.st_ino, bleibtVorher.st_ino);
            EXPECT_EQ(nachher.st_mode, bleibtVorher.st_mode);
        }
        for (const char* name : {"welt/OSKE.TRC", "welt/TRACE.DAT"}) {
            struct stat st;
            // Exit code 1 belongs to the rows with a folder at one of these names, where no
            // regular file can be expected. lstat makes a link that was left in place fail the
            // check.
            if (w.exitCode != 1 && lstat(name, &st) == 0) {
                EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
            }
        }
    }
}

// false runs the program as the user who runs the tests, true as the unprivileged one.
INSTANTIATE_TEST_SUITE_P(Runs, FremdeWelt, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Unprivileged" : "Root"; });

// A link to a regular file in the world itself is the world's own: it is read,
// the save goes into its target and the link stays.
TEST(FremdeWeltEigen, ALinkInsideTheWorldIsFollowed) {
    ScopedTempDir dir;
    ASSERT_EQ(mkdir("welt", 0755), 0);
    writeFile("welt/karte.txt", guteDatei(48));
    ASSERT_EQ(symlink("karte.txt", "welt/10_10.WDW"), 0);
    writeFile("keys.txt", "Right T Esc j\n");
    ProcessOptions opts;
    opts.args = {WK_BINARY, "--headless", "--keys", "keys.txt", "--dir", "welt"};
    opts.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    const ProcessResult r = runProcess(opts, 60);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    struct stat st;
    // stat would follow the link and report karte.txt, hiding a save that had put a regular file
    // in the link's place.
    ASSERT_EQ(lstat("welt/10_10.WDW", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    const auto zeilen = zeilenVon(readFile("welt/karte.txt"));
    ASSERT_EQ(zeilen.size(), 48u);
    EXPECT_NE(zeilen[6], zeilenVon(guteDatei(48))[6]) << "the tunnel end went into the target";
    const std::string log = readFile("welt/OSKE.TRC");
    // Both kinds of refusal begin with the file name and a colon, so this rules out either one,
    // for the read and for the save.
    EXPECT_EQ(log.find("10_10.WDW:"), std::string::npos) << log;
    EXPECT_EQ(log.find("nicht korrekt"), std::string::npos) << log;
}

// A save through such a link that is killed half-way leaves its temporary
// file in the world, named after the link, where the next start sweeps it.
TEST(FremdeWeltEigen, AKilledSaveThroughALinkLeavesNoTemporaryFile) {
    ScopedTempDir dir;
    ASSERT_EQ(mkdir("welt", 0755), 0);
    writeFile("welt/karte.txt", guteDatei(48));
    ASSERT_EQ(symlink("karte.txt", "welt/10_10.WDW"), 0);
    // Output still buffered would be copied into the child and could appear twice.
    std::fflush(nullptr);
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    // The child leaves through a signal or _exit(), so the parent's destructors, the one of the
    // temporary folder among them, do not run in it.
    if (kind == 0) {
        if (chdir("welt") != 0) _exit(2);
        derTrace = new Trace;
        init_GFTab();
        GrossFeld gf(72, 225, 240, {10, 10});
        // Makes the data being saved differ from karte.txt, so the comparison at the end would
        // show if any of it had got through.
        gf.GibKleinfeld(0)->setGelaendeart(Steppe);
        setWriteKillAt(10);
        gf.WriteFile();
        // Reached only if the kill did not come; the parent then sees a normal exit and fails at
        // WIFSIGNALED.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(tempUebrig()) << "the kill came in the middle of the lines";

    // This run changes nothing and so has nothing to save: the temporary file must go by the start
    // alone.
    writeFile("keys.txt", "Esc\n");
    ProcessOptions opts;
    opts.args = {WK_BINARY, "--headless", "--keys", "keys.txt", "--dir", "welt"};
    opts.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    EXPECT_EQ(runProcess(opts, 60).exitCode, 0);
    EXPECT_FALSE(tempUebrig());
    EXPECT_EQ(readFile("welt/karte.txt"), guteDatei(48));
}

}  // namespace
