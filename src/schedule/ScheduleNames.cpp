/*
 * Ties action codes to their schedule names through a string table; both functions turn the code
 * into its key with std::to_string, so lookups match what was stored.
 */
#include "schedule/ScheduleNames.h"

namespace quillmere {

CStringTable MakeScheduleNameTable() {
    // A name's position sets its code: "Hang Up Modem", twelfth here, gets 12, so inserting or
    // reordering names shifts the codes after it.
    static constexpr const char* kNames[] = {
        "Shut Down Computer",   "Shut Down Computer (Brute)", "Log Off Current User", "Log Off Current User (Brute)",
        "Restart Computer",     "Restart Computer (Brute)",   "Close All IE Windows", "Toggle Use Proxy",
        "Power Monitor Off",    "Stand By Computer",          "Hibernate Computer",   "Hang Up Modem",
        "Hibernate and Resume", "Power Monitor On",           "Close Browsers",
    };
    CStringTable table;
    int code = 1;
    for (const char* name : kNames)
        table.Set(std::to_string(code++), name);
    return table;
}

std::optional<std::string> ScheduleName(const CStringTable& names, ActionCode code) {
    return names.Lookup(std::to_string(code));
}

}  // namespace quillmere
