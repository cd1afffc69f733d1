// A fresh temporary directory that a test works in, and small file helpers.
#pragma once

#include <string>

// Creates a directory under /tmp, changes into it, and on destruction
// changes back and removes it with everything in it.
class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// The whole file as bytes; empty when it cannot be read.
std::string readFile(const std::string& name);
void writeFile(const std::string& name, const std::string& bytes);
