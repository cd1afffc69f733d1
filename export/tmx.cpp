#include "tmx.h"

namespace worldexport {

std::string tilesetName(const std::string& out) {
    return out.substr(0, out.size() - 4) + ".tiles.png";
}

bool writeTmx(const World&, const std::string&, std::vector<GFPos>&, const volatile int&) {
    return false;
}

}  // namespace worldexport
