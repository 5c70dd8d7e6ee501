#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hotkeys/HotKeyTable.h"

namespace quillmere {

class CAppSettings;
class IHotKeys;

// The texts of the hot keys dialog, shown alike by both programs.
namespace hotkey::texts {
inline constexpr char kIntro[] = "&Define System Wide Shortcut Key(s) Here...";
inline constexpr char kComputerGroup[] = "Computer Management";
inline constexpr char kOthersGroup[] = "Others";
inline constexpr char kBrowserGroup[] = "For Internet Explorer";
inline constexpr char kClear[] = "Clr";
inline constexpr char kCreateShortcut[] = "&Create Desktop Shortcut";
inline constexpr char kNote[] =
    "Notes : \n\n1) Existing Hot Keys Will be Overwritten.\n2) Click on the Button(Clr) to Clear Hot Key.\n3) "
    "Brute Action may cause Loss of any UnSaved Data.";
// Above the hot keys where the desktop lets no program set system-wide keys; beside each
// hot key stands the command line to bind instead.
// Where the desktop lets no program hold a key: the command line to bind instead, with the
// program as the user types it and N for the code shown beside each action, in short lines.
std::string NoWayNote(const std::string& program);
// "%s - System Wide Hot Key" with the application title.
std::string Title();
// The combination is held by another program.
std::string RegisterFailure(const std::string& entryName);
// The desktop's service did not take the combination for another reason.
std::string ServiceFailure(const std::string& entryName);
}  // namespace hotkey::texts

// Loading, registering and storing the twelve hot keys; the dialogs of both programs and
// the start-up use it.
class CSystemWideKeys {
public:
    // The references outlive the object.
    CSystemWideKeys(CAppSettings& settings, IHotKeys& hotKeys);

    // Reads every stored combination (in table order) and registers those with a key where
    // the desktop allows it; the results of the registrations are not reported. Returns
    // what was read, for the dialog's controls.
    std::vector<HotKeyCombination> LoadHotKeys();
    void UnregisterHotKeys();
    // Registers and stores the dialog's combinations (in table order). One that another
    // program holds is reported through the callback with its message and stored as no hot
    // key; a combination given twice goes to the earlier entry. One the desktop's service
    // failed to take is reported with its own message and stays stored, to be tried again
    // at the next start. Where the desktop allows no hot keys, the combinations are only
    // stored, for a desktop that does.
    void SaveHotKeys(const std::vector<HotKeyCombination>& combinations,
                     const std::function<void(const std::string& message)>& report);

private:
    CAppSettings& settings_;
    IHotKeys& hotKeys_;
};

}  // namespace quillmere
