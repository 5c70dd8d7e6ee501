#include "accessories/InstalledSoftwareOrder.h"

#include <algorithm>

namespace quillmere::software {
namespace {

// Folding by hand keeps the order the same in every locale and leaves the bytes of a
// multi-byte character alone.
unsigned char Folded(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Folded(x) < Folded(y); });
}

}  // namespace

std::vector<std::string> SortedForDisplay(std::vector<std::string> names) {
    std::stable_sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

}  // namespace quillmere::software
