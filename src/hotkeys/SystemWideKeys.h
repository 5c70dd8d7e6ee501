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
// "%s - System Wide Hot Key" with the application title.
std::string Title();
std::string RegisterFailure(const std::string& entryName);
}  // namespace hotkey::texts

// Loading, registering and storing the twelve hot keys; the dialogs of both programs and
// the start-up use it.
class CSystemWideKeys {
public:
    // The references outlive the object.
    CSystemWideKeys(CAppSettings& settings, IHotKeys& hotKeys);

    // Reads every stored combination (in table order) and registers those with a key;
    // the results of the registrations are not reported. Returns what was read, for the
    // dialog's controls.
    std::vector<HotKeyCombination> LoadHotKeys();
    void UnregisterHotKeys();
    // Registers and stores the dialog's combinations (in table order). One that cannot be
    // registered is reported through the callback with its message and stored as no hot
    // key; a combination given twice goes to the earlier entry.
    void SaveHotKeys(const std::vector<HotKeyCombination>& combinations,
                     const std::function<void(const std::string& message)>& report);

private:
    CAppSettings& settings_;
    IHotKeys& hotKeys_;
};

}  // namespace quillmere
