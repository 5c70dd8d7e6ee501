#include "app/HotKeysHost.h"

#include <QApplication>

#include "commands/CommandIds.h"
#include "frame/MainFrame.h"
#include "hotkeys/DlgSelectFunction.h"
#include "hotkeys/DlgSystemWideKeys.h"
#include "hotkeys/SystemWideKeys.h"
#include "system/IHotKeys.h"

namespace quillmere {
CHotKeysHost::CHotKeysHost(CAppSettings& settings, IHotKeys& hotKeys) : settings_(settings), hotKeys_(hotKeys) {}

CHotKeysHost::~CHotKeysHost() { hotKeys_.SetHandler(nullptr); }

void CHotKeysHost::Attach(CMainFrame& frame) {
    frame_ = &frame;
    QPointer<CMainFrame> target = &frame;
    hotKeys_.SetHandler([target](int id) {
        if (target && !target->IsClosing())
            target->OnHotKey(id);
    });
    frame.Commands().SetCommandHandler(cmd::kHotKeys, [this] { OpenHotKeys(); });
    // Over the window in front: the hot keys dialog when its button asked for it.
    frame.SetSelectFunctionDialog([this] {
        QWidget* owner = QApplication::activeModalWidget();
        return CDlgSelectFunction::Run(owner ? owner : frame_.data());
    });
}

void CHotKeysHost::RegisterStoredHotKeys() { CSystemWideKeys(settings_, hotKeys_).LoadHotKeys(); }

void CHotKeysHost::OpenHotKeys() {
    if (dialog_) {
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    CDlgSystemWideKeys dialog({settings_, hotKeys_, frame_.data()}, frame_.data());
    dialog_ = &dialog;
    dialog.exec();
}

CDlgSystemWideKeys* CHotKeysHost::OpenDialog() const { return dialog_.data(); }

}  // namespace quillmere
