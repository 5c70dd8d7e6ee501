#pragma once

// Every setting of the table read from one store and written to another, through the
// settings object's own accessors: what a stored file holds under the table's names, and
// nothing else, reaches the copy.

#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"

namespace quillmere::test {

// False when a write fails.
inline bool CopyEverySetting(const CAppSettings& from, CAppSettings& to) {
    bool written = true;
    for (const SettingInfo& row : kSettingTable)
        written &= row.isText ? to.SetString(row.id, from.GetString(row.id)) : to.SetInt(row.id, from.GetInt(row.id));
    return written;
}

}  // namespace quillmere::test
