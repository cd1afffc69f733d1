// Names in a world folder from someone else: which are the world's own files,
// which reach outside or are no files at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

#include "support_knoten.h"
#include "support_tempdir.h"
#include "weltdatei.h"

namespace {

// Gives each kind as a word, so that a failed EXPECT_STREQ on two kinds prints readable names.
const char* artName(WorldEntry art) {
    switch (art) {
        case WorldEntry::missing:
            return "missing";
        case WorldEntry::regular:
            return "regular";
        case WorldEntry::badLink:
            return "badLink";
        case WorldEntry::special:
            return "special";
        case WorldEntry::unreadable:
            return "unreadable";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

// Reads from the stream's current position until fread returns 0, in pieces of up to 64 bytes. It
// neither rewinds nor closes: the position is the caller's choice, and so is the fclose.
std::string lies(FILE* f) {
    std::string text;
    char puffer[64];
    for (size_t n; (n = std::fread(puffer, 1, sizeof puffer, f)) > 0;) text.append(puffer, n);
    return text;
}

// A world folder "welt" beside a folder "aussen" that stands for the rest of
// the system; the test works inside the world.
class WeltOrdner : public ::testing::Test {
protected:
    // Both folders are made before the chdir; after it names count from inside "welt", so the
    // outside is reached as "../aussen".
    void SetUp() override {
        ASSERT_EQ(mkdir("aussen", 0755), 0);
        ASSERT_EQ(mkdir("welt", 0755), 0);
        writeFile("aussen/opfer.txt", "outside\n");
        ASSERT_EQ(chdir("welt"), 0);
        writeFile("datei", "inside\n");
        ASSERT_EQ(mkdir("sub", 0755), 0);
        writeFile("sub/datei", "below\n");
        // A link's target counts from the link's own folder: this one leads to welt/datei, a
        // regular file, but one outside "sub".
        ASSERT_EQ(symlink("../datei", "sub/y"), 0);
        ASSERT_EQ(mkfifo("fifo", 0644), 0);
        ASSERT_TRUE(macheSocket("sock"));
        // True only if both device nodes could be made; otherwise the rows that name one are
        // skipped.
        geraet = macheGeraet("geraet") && macheGeraet("../aussen/geraet");
    }
    ScopedTempDir dir;
    bool geraet = false;
};

// Puts each row to inspectWorldEntry and openWorldFile, which must agree on the kind; only a
// regular entry may yield a stream.
TEST_F(WeltOrdner, OnlyTheFolderOwnRegularFilesAreTaken) {
    struct Fall {
        const char* name;
        const char* verweis;  // nullptr: the entry is made in SetUp, or nothing
        WorldEntry art;
        const char* ziel;  // for missing and regular
    } const faelle[] = {
        {"datei", nullptr, WorldEntry::regular, "datei"},
        {"fehlt", nullptr, WorldEntry::missing, "fehlt"},
        {"nah", "datei", WorldEntry::regular, "datei"},
        {"ueber", "nah", WorldEntry::regular, "datei"},
        {"umweg", "../welt/./datei", WorldEntry::regular, "datei"},
        {"raus", "../aussen/opfer.txt", WorldEntry::badLink, nullptr},
        {"raus_fehlt", "../aussen/fehlt.txt", WorldEntry::badLink, nullptr},
        {"lose", "gibt_es_nicht", WorldEntry::badLink, nullptr},
        {"schleife", "schleife", WorldEntry::badLink, nullptr},
        {"unten", "sub/datei", WorldEntry::badLink, nullptr},
        {"zum_ordner", "sub", WorldEntry::badLink, nullptr},
        {"zur_fifo", "fifo", WorldEntry::badLink, nullptr},
        {"zum_socket", "sock", WorldEntry::badLink, nullptr},
        {"zum_geraet", "../aussen/geraet", WorldEntry::badLink, nullptr},
        {"fifo", nullptr, WorldEntry::special, nullptr},
        {"sock", nullptr, WorldEntry::special, nullptr},
        {"geraet", nullptr, WorldEntry::special, nullptr},
        {"sub", nullptr, WorldEntry::special, nullptr},
        // A name in another folder is judged by that folder.
        {"sub/y", nullptr, WorldEntry::badLink, nullptr},
        {"sub/datei", nullptr, WorldEntry::regular, "sub/datei"},
    };
    // The order of the rows matters: links are made as their row comes up and stay, so "ueber" can
    // point to "nah" from the row before.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The search also finds "zum_geraet", whose target is the device outside.
        if (!geraet && std::string(f.name).find("geraet") != std::string::npos) continue;
        if (f.verweis) {
            ASSERT_EQ(symlink(f.verweis, f.name), 0);
        }
        char ziel[PATH_MAX] = "";
        EXPECT_STREQ(artName(inspectWorldEntry(f.name, ziel, sizeof ziel)), artName(f.art));
        // For a link the expected name is the file at the end of the chain: "ueber" leads over
        // "nah" to "datei".
        if (f.ziel) {
            EXPECT_STREQ(ziel, f.ziel);
        }

        // No row expects unreadable, so a call that leaves art unset fails the comparison below.
        WorldEntry art = WorldEntry::unreadable;
        // Cleared so that an ENOENT found below cannot be left over from an earlier call.
        errno = 0;
        FILE* datei = openWorldFile(f.name, 0, &art);
        EXPECT_STREQ(artName(art), artName(f.art));
        EXPECT_EQ(datei != nullptr, f.art == WorldEntry::regular);
        if (datei) {
            const std::string erwartet = readFile(f.ziel);
            EXPECT_EQ(lies(datei), erwartet);
            std::fclose(datei);
        } else if (f.art == WorldEntry::missing) {
            EXPECT_EQ(errno, ENOENT);
        }
    }
    // Opening the links that lead outside must leave their target as it was.
    EXPECT_EQ(readFile("../aussen/opfer.txt"), "outside\n");
}

TEST_F(WeltOrdner, ALimitedStreamReadsNoFurtherAndStartsAgain) {
    std::string inhalt;
    for (int i = 0; i < 100; ++i) inhalt += "0123456789";
    writeFile("gross", inhalt);
    FILE* f = openWorldFile("gross", 25);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(lies(f), inhalt.substr(0, 25));
    // The limit counts from the start of the file, not from the bytes read so far: from position
    // 3, 25 - 3 = 22 bytes remain.
    ASSERT_EQ(std::fseek(f, 3, SEEK_SET), 0);
    EXPECT_EQ(lies(f), inhalt.substr(3, 22));
    std::rewind(f);
    EXPECT_EQ(lies(f), inhalt.substr(0, 25));
    EXPECT_EQ(std::fclose(f), 0);
}

}  // namespace
