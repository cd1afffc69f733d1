/*
 * Gives a test its own working directory and reads and writes whole files there. Relative names
 * follow the process-wide current directory, so nested objects must be destroyed in reverse order.
 */
#include "support_tempdir.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

ScopedTempDir::ScopedTempDir() {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) previous_ = cwd;
    char templ[] = "/tmp/wk_test_XXXXXX";
    if (mkdtemp(templ) == nullptr) std::abort();
    path_ = templ;
    if (chdir(path_.c_str()) != 0) std::abort();
}

ScopedTempDir::~ScopedTempDir() {
    // Leaves the directory before removing it; errors of the removal are dropped through ec.
    if (!previous_.empty() && chdir(previous_.c_str()) != 0) std::abort();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
}
