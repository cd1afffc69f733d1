/*
 * Converts text between the program's ISO 8859-1 and UTF-8 and writes it to the terminal in the
 * form its locale expects. consoleWrite asks consoleIsUtf8 and, on yes, sends the text through
 * latin1ToUtf8 first. That answer sits in one variable shared by the whole process, filled at the
 * first question or set by setConsoleUtf8. The way back has a strict form that stops at the first
 * misfit and a lossy one built on it.
 */
#include "console.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstring>

namespace platform {
namespace {

enum class Charset { unknown, utf8, other };
Charset charset = Charset::unknown;

// Asks the environment's LC_CTYPE for its character set and puts the
// program's own locale back, so that nothing else changes behaviour.
bool localeSpeaksUtf8() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    // Copied, because the next setlocale call may overwrite the string it returned.
    std::string saved = current ? current : "C";
    bool utf8 = false;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        const char* codeset = nl_langinfo(CODESET);
        utf8 = codeset != nullptr &&
               (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    }
    std::setlocale(LC_CTYPE, saved.c_str());
    return utf8;
}

}  // namespace

bool consoleIsUtf8() {
    // The locale is asked only while the answer is unknown, so an earlier setConsoleUtf8 keeps it
    // from being asked.
    if (charset == Charset::unknown) charset = localeSpeaksUtf8() ? Charset::utf8 : Charset::other;
    return charset == Charset::utf8;
}

void setConsoleUtf8(bool utf8) { charset = utf8 ? Charset::utf8 : Charset::other; }

std::string latin1ToUtf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size() + 8);
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // 0xE4 becomes 0xC3 0xA4: the top two bits go into the lead byte, the low six into the
            // second.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool utf8ToLatin1(std::string_view utf8, std::string& out) {
    out.clear();
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        // Only the two-byte forms of U+0080..U+00FF fit; anything longer is
        // a character beyond ISO 8859-1 (or malformed).
        if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            const unsigned char d = static_cast<unsigned char>(utf8[i + 1]);
            if ((d & 0xC0) == 0x80) {
                out += static_cast<char>(((c & 0x1F) << 6) | (d & 0x3F));
                ++i;
                continue;
            }
        }
        return false;
    }
    return true;
}

std::string utf8ToLatin1Lossy(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // Stray continuation bytes and values from 0xF8 up count as one byte, so the walk always
        // advances.
        size_t len = c >= 0xF8 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        bool whole = i + len <= utf8.size();
        for (size_t k = 1; whole && k < len; ++k)
            whole = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        // A broken sequence costs one '?' for its first byte and the walk resumes at the next:
        // 0xC3 'A' gives "?A", while the whole sequence 0xE2 0x82 0xAC gives a single '?'.
        if (!whole) len = 1;
        std::string one;
        out += utf8ToLatin1(utf8.substr(i, len), one) ? one : std::string("?");
        i += len;
    }
    return out;
}

void consoleWrite(FILE* stream, const char* latin1) {
    if (stream == nullptr || latin1 == nullptr) return;
    if (consoleIsUtf8()) {
        const std::string text = latin1ToUtf8(latin1);
        std::fwrite(text.data(), 1, text.size(), stream);
    } else {
        std::fputs(latin1, stream);
    }
    std::fflush(stream);
}

void consoleBell() {
    std::fputc(7, stdout);
    std::fflush(stdout);
}

}  // namespace platform
