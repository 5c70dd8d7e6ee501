#include "accessories/OsVersionCode.h"

namespace quillmere {

int OsVersionCode(const OsVersion& version) {
    const unsigned build = version.build & 0xFFFFu;
    switch (version.platformId) {
    case 1:
        if (version.major != 4)
            return 0;
        if (version.minor < 10) {
            if (build == 950)
                return 1;
            if (build >= 951 && build <= 1080)
                return 2;
            return build > 1080 ? 3 : 0;
        }
        if (version.minor == 10) {
            if (build == 1998)
                return 4;
            if (build >= 1999 && build <= 2182)
                return 5;
            return build >= 2183 ? 6 : 0;
        }
        return version.minor == 90 ? 7 : 0;
    case 2:
        if (version.major == 3)
            return version.minor == 51 ? 101 : 0;
        if (version.major == 4)
            return version.minor == 0 ? 102 : 0;
        if (version.major == 5) {
            switch (version.minor) {
            case 0: return 103;
            case 1: return 104;
            case 2: return 105;
            default: return 0;
            }
        }
        // Windows 7 and every later system (8 reports 6.2, 10 and 11 report 10.0) take the
        // same settings pages.
        return version.major >= 6 ? 106 : 0;
    case 3: return 201;
    default: return 0;
    }
}

}  // namespace quillmere
