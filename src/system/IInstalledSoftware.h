#pragma once

#include <string>
#include <vector>

namespace quillmere {

// The programs installed on the computer, as the system lists them.
class IInstalledSoftware {
public:
    virtual ~IInstalledSoftware() = default;
    // One name per installed program that has one, in the order the system gives them;
    // duplicates are kept. Empty when the system's list cannot be read.
    virtual std::vector<std::string> ReadNames() const = 0;
};

}  // namespace quillmere
