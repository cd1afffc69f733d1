// The man page keeps up with the program: every option of --help, every file
// and exit code of the README and every letter or function key of its key
// table is in docs/wabenkarte.1.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli.h"
#include "support_tempdir.h"

namespace {

const std::string kManPage = WK_SOURCE_DIR "/docs/wabenkarte.1";
const std::string kReadme = WK_SOURCE_DIR "/README.md";

// The page as text: roff's escaped minus as '-', font changes and zero-width
// marks gone.
std::string manText() {
    std::string text = readFile(kManPage);
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    text = std::regex_replace(text, std::regex(R"(\\f[BIRP]|\\&)"), "");
    return text;
}

// The lines of the README section that starts with the heading.
std::vector<std::string> section(const std::string& heading) {
    std::istringstream in(readFile(kReadme));
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0)
            inside = line == "## " + heading;
        else if (inside)
            lines.push_back(line);
    }
    return lines;
}

// First cells of the table rows in a README section, headers left out.
std::vector<std::string> firstCells(const std::string& heading) {
    std::vector<std::string> cells;
    for (const std::string& line : section(heading)) {
        if (line.rfind("|---", 0) == 0 && !cells.empty()) cells.pop_back();
        if (line.rfind("| ", 0) == 0) cells.push_back(line.substr(2, line.find(" |", 2) - 2));
    }
    return cells;
}

// Every word a bold or bold-roman line of the page names (".B F7",
// ".BR Home \", keypad 7, \" N").
std::set<std::string> boldWords(const std::string& text) {
    std::set<std::string> words;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".B ", 0) != 0 && line.rfind(".BR ", 0) != 0) continue;
        std::istringstream parts(line.substr(line.find(' ') + 1));
        for (std::string word; parts >> word;) {
            word = std::regex_replace(word, std::regex(R"(^"|[",]+$)"), "");
            words.insert(word);
        }
    }
    return words;
}

// Group 1 (or the whole match) of every match of pattern in text.
std::vector<std::string> matches(const std::string& text, const char* pattern) {
    const std::regex re(pattern);
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it)
        found.push_back(it->size() > 1 ? (*it)[1].str() : it->str());
    return found;
}

}  // namespace

TEST(ManPage, NamesEveryOptionOfTheHelp) {
    const std::string man = manText();
    const std::string help = usageText();
    const std::vector<std::string> found = matches(help, R"(--[a-z]+)");
    const std::set<std::string> options(found.begin(), found.end());
    ASSERT_GT(options.size(), 3u);
    for (const std::string& option : options)
        EXPECT_NE(man.find(option), std::string::npos) << option;
    for (const char* command : {"check", "export"}) {
        if (help.find(std::string("wabenkarte ") + command) == std::string::npos) continue;
        EXPECT_NE(man.find(std::string(".B ") + command), std::string::npos) << command;
    }
}

TEST(ManPage, NamesEveryFileAndExitCodeOfTheReadme) {
    const std::string man = manText();
    const std::vector<std::string> files = firstCells("Files");
    ASSERT_FALSE(files.empty());
    for (const std::string& cell : files)
        for (const std::string& name : matches(cell, "`([^`]+)`"))
            EXPECT_NE(man.find(name), std::string::npos) << name;
    const std::string status = man.substr(man.find(".SH EXIT STATUS"));
    std::vector<std::string> codes = firstCells("Exit codes");
    ASSERT_FALSE(codes.empty());
    // The export's own codes, from --help ("Ende 0: ...; 130: abgebrochen").
    for (const std::string& code : matches(usageText(), R"((\d+): )")) codes.push_back(code);
    for (const std::string& code : codes)
        EXPECT_NE(status.find(".B " + code + "\n"), std::string::npos) << "exit code " << code;
}

TEST(ManPage, NamesEveryLetterAndFunctionKeyOfTheReadme) {
    const std::set<std::string> keys = boldWords(manText());
    const std::regex key(R"(^(F\d{1,2}|[A-Z]|Ctrl\+[A-Za-z+]+|Esc|Space)$)");
    int checked = 0;
    for (const std::string& cell : firstCells("Keys")) {
        std::istringstream items(std::regex_replace(cell, std::regex("[/,]"), " "));
        for (std::string item; items >> item;) {
            if (!std::regex_match(item, key)) continue;
            ++checked;
            EXPECT_TRUE(keys.count(item)) << item;
        }
    }
    EXPECT_GT(checked, 10);
}
