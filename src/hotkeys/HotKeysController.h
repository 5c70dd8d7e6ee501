#pragma once

#include "hotkeys/IHotKeysWindow.h"

namespace quillmere {

class CAppSettings;
class IHotKeys;

// What the hot keys dialog does, for both programs. Opening it shows the stored
// combinations and registers them once more (one that another program held at start-up may
// be free now); a "Clr" button empties its hot key's control; OK registers and stores what
// the controls hold, each key that cannot be had told in a box of its own; Cancel changes
// nothing; "Create Desktop Shortcut" hands the main window that command and the dialog
// stays open.
class CHotKeysController {
public:
    // The references outlive the controller.
    CHotKeysController(IHotKeysWindow& window, CAppSettings& settings, IHotKeys& hotKeys);

    void Open();
    // False for an id that is no "Clr" button's.
    bool OnClear(int clearButtonId);
    void OnOk();
    void OnCancel();
    void OnCreateShortcut();

private:
    IHotKeysWindow& window_;
    CAppSettings& settings_;
    IHotKeys& hotKeys_;
};

}  // namespace quillmere
