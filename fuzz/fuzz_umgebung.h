// What every file target needs before the parsers run: a scratch folder of its
// own as the working directory, and a trace log in it. Included once by each
// target, which it gives its LLVMFuzzerInitialize.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "trace.h"

namespace fuzzing {

constexpr char kOrdnerAnfang[] = "wk-fuzz-";

inline std::string& arbeitsOrdner() {
    static std::string ordner;
    return ordner;
}

inline void entferneArbeitsordner() {
    std::error_code fehler;
    if (!arbeitsOrdner().empty()) std::filesystem::remove_all(arbeitsOrdner(), fehler);
}

// A target that crashed or was interrupted ends without running exit
// handlers; its folder goes at the next start, once its process is gone.
inline void entferneVerwaiste() {
    std::error_code fehler;
    for (const auto& eintrag : std::filesystem::directory_iterator("/tmp", fehler)) {
        const std::string name = eintrag.path().filename().string();
        if (name.rfind(kOrdnerAnfang, 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + sizeof kOrdnerAnfang - 1, nullptr, 10);
        if (pid <= 0 || pid == getpid()) continue;
        // EPERM: the process lives, under another user.
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::filesystem::remove_all(eintrag.path(), fehler);
    }
}

// The parsers read and write their files in the working directory, so the
// target changes into a fresh folder under /tmp. The paths of the command
// line (corpus folders, inputs, -artifact_prefix and the like) are made
// absolute first, so that they still mean what they meant where the fuzzer
// was started; crash files land there too.
inline void arbeitsverzeichnis(int* argc, char*** argv) {
    static std::vector<std::string> argumente;
    static std::vector<char*> zeiger;
    char* start = getcwd(nullptr, 0);
    if (start == nullptr) std::abort();
    const std::string hier = start;
    std::free(start);
    auto absolut = [&hier](const std::string& pfad) {
        return pfad.empty() || pfad[0] == '/' ? pfad : hier + "/" + pfad;
    };

    static const char* const kPfadOptionen[] = {"-artifact_prefix=", "-exact_artifact_path=",
                                                "-dict=", "-merge_control_file=", "-features_dir="};
    bool mitPrefix = false;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        if (i > 0 && arg[0] != '-') arg = absolut(arg);
        for (const char* option : kPfadOptionen) {
            const size_t n = std::strlen(option);
            if (arg.compare(0, n, option) != 0) continue;
            arg = option + absolut(arg.substr(n));
            if (std::strcmp(option, "-artifact_prefix=") == 0) mitPrefix = true;
        }
        argumente.push_back(arg);
    }
    if (!mitPrefix) argumente.push_back("-artifact_prefix=" + hier + "/");
    for (std::string& arg : argumente) zeiger.push_back(arg.data());
    zeiger.push_back(nullptr);
    *argc = static_cast<int>(argumente.size());
    *argv = zeiger.data();

    entferneVerwaiste();
    char vorlage[64];
    std::snprintf(vorlage, sizeof vorlage, "/tmp/%s%d-XXXXXX", kOrdnerAnfang,
                  static_cast<int>(getpid()));
    if (mkdtemp(vorlage) == nullptr || chdir(vorlage) != 0) std::abort();
    arbeitsOrdner() = vorlage;
    std::atexit(entferneArbeitsordner);
}

// A new trace log now and then keeps OSKE.TRC small over millions of runs;
// the records themselves are still formatted and written.
inline void frischerTrace() {
    static unsigned laeufe = 0;
    if (derTrace == nullptr || ++laeufe % 256 == 0) {
        delete derTrace;
        derTrace = new Trace;
        derTrace->setLevel(Trace::WARN);
    }
}

inline void schreibeDatei(const char* name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(name, "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();
}

}  // namespace fuzzing

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::arbeitsverzeichnis(argc, argv);
    return 0;
}
