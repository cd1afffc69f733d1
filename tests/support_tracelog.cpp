/*
 * Reads the trace log back by cutting its lines at fixed column positions. Each query reads the
 * whole file again, so it sees what has reached the file by then, and a missing log gives an empty
 * result.
 */
#include "support_tracelog.h"

#include "support_tempdir.h"

namespace {

std::string trimmed(const std::string& s)
{
    size_t ende = s.find_last_not_of(' ');
    return ende == std::string::npos ? std::string() : s.substr(0, ende + 1);
}

std::vector<std::string> logLines()
{
    std::vector<std::string> zeilen;
    std::string all = readFile("OSKE.TRC");
    size_t start = 0;
    size_t ende;
    // Only text closed by a newline counts as a line; an unfinished last line is left out.
    while ((ende = all.find('\n', start)) != std::string::npos) {
        zeilen.push_back(all.substr(start, ende - start));
        start = ende + 1;
    }
    return zeilen;
}

// Columns: file (20) line (6) class (15) method (20) tag, each followed by a
// blank, then the indentation and a blank before the message.
constexpr size_t kMethode = 44;
// Each column adds its width and one blank: 20+1+6+1+15+1 = 44 for the method, and 44+20+1 = 65
// here.
constexpr size_t kTag = 65;

}  // namespace

std::vector<TraceEintrag> errRecords()
{
    std::vector<TraceEintrag> records;
    for (const std::string& zeile : logLines()) {
        // At depth 0 the tag fills 65 to 67 and two blanks follow, so the message starts at 70.
        if (zeile.size() >= 70 && zeile.compare(kTag, 4, "ERR ") == 0)
            records.push_back({trimmed(zeile.substr(kMethode, 20)), zeile.substr(70)});
    }
    return records;
}

std::vector<std::string> traceMethods(const char* tag)
{
    std::vector<std::string> methods;
    for (const std::string& zeile : logLines()) {
        if (zeile.size() >= kTag + 3 && zeile.compare(kTag, 3, tag) == 0)
            methods.push_back(trimmed(zeile.substr(kMethode, 20)));
    }
    return methods;
}

std::vector<std::string> errTexts()
{
    std::vector<std::string> texts;
    for (const TraceEintrag& e : errRecords())
        texts.push_back(e.text);
    return texts;
}
