#pragma once

#include <windows.h>

#include <optional>

#include "engine/ShortcutRules.h"
#include "win32/Dialog.h"

namespace quillmere::win32 {

// The modal dialog in which the user picks the action of a new desktop shortcut and
// whether it runs with its confirmation. The lines and texts are core's.
class CDlgSelectFunction : public CDialog {
public:
    CDlgSelectFunction();

    // After IDOK: the chosen line and the confirmation box.
    const std::optional<SelectedFunction>& Selected() const { return selected_; }

protected:
    bool OnInitDialog() override;
    void OnCommand(int id, int notifyCode) override;

private:
    void OnOk();

    std::optional<SelectedFunction> selected_;
};

}  // namespace quillmere::win32
