#pragma once

#include <QString>

#include "system/ISettingsStore.h"

namespace quillmere {

// The settings store on QSettings in the native format:
// $XDG_CONFIG_HOME/<organisation>/<application>.conf (~/.config/... when XDG_CONFIG_HOME is
// unset or relative), one group per section. Each operation opens the file afresh, as a
// registry key would be: a read sees what is on disk now (a hand edit, another running
// copy), and one failed write does not make every later write report failure. Only a
// regular file that can be read is ever opened: a FIFO would hold the program in its
// first read for ever, and a folder, a device or an unreadable file in its place is left
// as it is.
class CQtSettingsStore : public ISettingsStore {
public:
    CQtSettingsStore(const std::string& organisation, const std::string& application);

    int ReadInt(const std::string& section, const std::string& entry, int defaultValue) override;
    bool WriteInt(const std::string& section, const std::string& entry, int value) override;
    std::string ReadString(const std::string& section, const std::string& entry,
                           const std::string& defaultValue) override;
    bool WriteString(const std::string& section, const std::string& entry, const std::string& value) override;
    // Looked at before every read and write, as each opens the file afresh.
    std::error_code Check() override;
    std::string Location() const override;

    // The file the store reads and writes, fixed at construction; empty with neither an
    // absolute XDG_CONFIG_HOME nor an absolute HOME, when reads give their defaults and
    // writes fail.
    QString FileName() const { return fileName_; }

private:
    QString fileName_;
};

}  // namespace quillmere
