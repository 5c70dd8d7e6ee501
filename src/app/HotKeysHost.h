#pragma once

#include <QPointer>

namespace quillmere {

class CAppSettings;
class CDlgSystemWideKeys;
class CMainFrame;
class IDesktopLaunchers;
class IHotKeys;

// The hot keys and desktop shortcuts in the running program: pressed hot keys reach the
// main window, the stored ones are registered at start-up, and the main window gets its
// hot keys dialog and its desktop shortcut dialog.
class CHotKeysHost {
public:
    // The references outlive the host.
    CHotKeysHost(CAppSettings& settings, IHotKeys& hotKeys);
    ~CHotKeysHost();
    CHotKeysHost(const CHotKeysHost&) = delete;
    CHotKeysHost& operator=(const CHotKeysHost&) = delete;

    // The frame outlives the host's use of it.
    void Attach(CMainFrame& frame);
    // Registers the stored hot keys for the program's run; one another program holds stays
    // stored and unregistered, silently.
    void RegisterStoredHotKeys();
    // Runs the hot keys dialog modally over the main window.
    void OpenHotKeys();
    // The dialog while it is open, else null.
    CDlgSystemWideKeys* OpenDialog() const;

private:
    CAppSettings& settings_;
    IHotKeys& hotKeys_;
    QPointer<CMainFrame> frame_;
    QPointer<CDlgSystemWideKeys> dialog_;
};

}  // namespace quillmere
