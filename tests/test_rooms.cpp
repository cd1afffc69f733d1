// The layers of the source tree: each room includes only headers of its own
// room, of the rooms listed before it, or of the standard library and system.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The position in this list is the rank of a room, so moving or inserting an entry changes which
// includes are allowed.
const std::vector<std::string> kRooms = {"platform", "diagnostics", "screen", "storage", "fields",
                                         "map",      "editor",      "export", "app"};

// The shared headers in include/ and the room each belongs to.
const std::map<std::string, std::string> kSharedHeaders = {
    {"Typen.h", "platform"}, {"Feld.h", "fields"},    {"KFeld.h", "fields"},
    {"GFeld.h", "fields"},   {"Farblst.h", "fields"}, {"GFeldlst.h", "map"},
};

// A name not in kRooms, the empty one included, gets the position past the end, here 9, which is
// too late for every listed room.
int rank(const std::string& room) {
    return static_cast<int>(std::find(kRooms.begin(), kRooms.end(), room) - kRooms.begin());
}

struct Source {
    fs::path path;
    std::string room;
};

std::vector<Source> allSources(const fs::path& root) {
    std::vector<Source> sources;
    for (const std::string& room : kRooms) {
        if (!fs::is_directory(root / room)) continue;
        // The iterator does not descend, so a source in a subdirectory of a room is not checked.
        for (const auto& entry : fs::directory_iterator(root / room)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".cpp" || ext == ".h") sources.push_back({entry.path(), room});
        }
    }
    for (const auto& entry : fs::directory_iterator(root / "include"))
        if (entry.path().extension() == ".h") {
            const auto it = kSharedHeaders.find(entry.path().filename().string());
            // An unregistered shared header is kept with an empty room, so that the include test
            // can report it by name.
            sources.push_back({entry.path(), it == kSharedHeaders.end() ? "" : it->second});
        }
    return sources;
}

std::vector<std::string> quotedIncludes(const fs::path& file) {
    // Angle brackets do not match, which leaves library and system headers out of the check.
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> names;
    std::ifstream in(file);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, kInclude)) names.push_back(m[1]);
    return names;
}

}  // namespace

// The map of headers must be complete before the second loop, because an include may name a header
// listed later. Headers are known by bare file name, hence the demand that a name exists once.
TEST(Rooms, EveryIncludeGoesToTheSameOrAnEarlierRoom) {
    const fs::path root = WK_SOURCE_DIR;
    const std::vector<Source> sources = allSources(root);
    std::map<std::string, std::string> roomOfHeader;
    for (const Source& s : sources)
        if (s.path.extension() == ".h") {
            const std::string name = s.path.filename().string();
            EXPECT_EQ(roomOfHeader.count(name), 0u) << name << " exists in two rooms";
            roomOfHeader[name] = s.room;
            EXPECT_FALSE(s.room.empty())
                << s.path << ": a shared header needs its room in kSharedHeaders";
        }

    for (const Source& s : sources) {
        for (const std::string& name : quotedIncludes(s.path)) {
            const auto it = roomOfHeader.find(name);
            if (it == roomOfHeader.end()) {
                ADD_FAILURE() << s.path << " includes \"" << name << "\", which no room holds";
                continue;
            }
            // A header of map (5) included from fields (4) fails, while GFeld.h of fields included
            // from map passes.
            EXPECT_LE(rank(it->second), rank(s.room))
                << s.path << " (" << s.room << ") includes " << name << " of the later room "
                << it->second;
        }
    }
}

TEST(Rooms, NoSourceLivesOutsideTheRooms) {
    const fs::path root = WK_SOURCE_DIR;
    for (const char* gone : {"support", "grafik"}) EXPECT_FALSE(fs::exists(root / gone)) << gone;
}

TEST(Rooms, NothingAbovePlatformKnowsSdl) {
    const fs::path root = WK_SOURCE_DIR;
    for (const Source& s : allSources(root)) {
        if (s.room == "platform") continue;
        std::ifstream in(s.path);
        // The extra parentheses keep this from being parsed as a function declaration. The search
        // covers the whole text, so the word in a comment fails as well.
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("SDL"), std::string::npos) << s.path;
    }
}
