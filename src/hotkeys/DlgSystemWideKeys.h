#pragma once

#include <QDialog>
#include <QPointer>
#include <vector>

#include "hotkeys/HotKeyTable.h"

namespace quillmere {

class CAppSettings;
class CHotKeyEdit;
class ICommandHost;
class IHotKeys;

// The modal dialog in which the user sets the twelve system-wide hot keys. Opening it
// shows the stored combinations and registers them once more (one that another program
// held at start-up may be free now); OK registers and stores what the controls hold,
// Cancel changes nothing. Its "Create Desktop Shortcut" button hands the main window that
// command and stays open.
class CDlgSystemWideKeys : public QDialog {
    Q_OBJECT
public:
    // Everything outlives the dialog; the frame may be null (the button then does nothing).
    struct Services {
        CAppSettings& settings;
        IHotKeys& hotKeys;
        ICommandHost* frame = nullptr;
    };

    explicit CDlgSystemWideKeys(const Services& services, QWidget* parent = nullptr);
    ~CDlgSystemWideKeys() override;

    // The control of a hot key id; null for an id outside the table.
    CHotKeyEdit* Control(int hotKeyId) const;

private:
    void BuildControls();
    void OnOk();
    void OnCreateShortcut();
    void ShowWarning(const std::string& body);

    CAppSettings& settings_;
    IHotKeys& hotKeys_;
    // The frame, while its window is there.
    QPointer<QWidget> frameWindow_;
    ICommandHost* frame_ = nullptr;
    // In the order of the table.
    std::vector<CHotKeyEdit*> controls_;
};

}  // namespace quillmere
