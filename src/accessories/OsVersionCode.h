#pragma once

namespace quillmere {

// The running system's version as Windows reports it.
struct OsVersion {
    unsigned platformId = 0;  // 1: the 9x family, 2: NT, 3: CE
    unsigned major = 0;
    unsigned minor = 0;
    unsigned build = 0;  // only its low 16 bits count
};

// The small number that classifies a system: 1 to 7 for the 9x family, 101 to 106 for
// NT, 201 for CE, 0 for anything else. The settings pages open from 106 up.
int OsVersionCode(const OsVersion& version);

inline constexpr int kFirstCodeWithSettingsPages = 106;

}  // namespace quillmere
