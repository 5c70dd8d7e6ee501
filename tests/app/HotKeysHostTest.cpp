#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "app/HotKeysHost.h"
#include "commands/CommandIds.h"
#include "confirm/DlgConfirmation.h"
#include "fakes/FakeServices.h"
#include "fakes/ScriptedMessageBoxes.h"
#include "frame/MainFrame.h"
#include "hotkeys/DlgSelectFunction.h"
#include "hotkeys/DlgSystemWideKeys.h"
#include "hotkeys/HotKeyEdit.h"
#include "settings/SettingsKeys.h"
#include "shared/WhenOpen.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

// The hot keys as the application wires them: the real frame, hidden in the tray, then
// the host attached and the stored keys registered.
struct KeysHostFixture : ::testing::Test, FakeServices {
    KeysHostFixture() {
        settings.SetDisplayConfirmation(0);
        store.ints[{keys::kSettings, "ShutDown Computer Key"}] = 83;
        store.ints[{keys::kSettings, "ShutDown Computer Mod"}] = 3;
        frame->SetConfirmationSwitch(0);
        host->Attach(*frame);
        host->RegisterStoredHotKeys();
    }
    ~KeysHostFixture() override {
        host.reset();
        frame.reset();
    }

    ScriptedMessageBoxes boxes;
    std::unique_ptr<CMainFrame> frame = std::make_unique<CMainFrame>(services, nullptr);
    std::unique_ptr<CHotKeysHost> host = std::make_unique<CHotKeysHost>(settings, hotKeys);
};

}  // namespace

TEST_F(KeysHostFixture, AStoredHotKeyRunsItsActionAfterTheCountdownWhateverTheSetting) {
    EXPECT_EQ(hotKeys.events, std::vector<std::string>{"register 1015 83/3"});
    ASSERT_FALSE(frame->isVisible());
    bool confirmed = false;
    WhenOpen<CDlgConfirmation>([&](CDlgConfirmation& dialog) {
        confirmed = power.calls.empty();
        dialog.findChild<QPushButton*>(QStringLiteral("doItNow"))->click();
    });
    hotKeys.Press(1015);
    EXPECT_TRUE(confirmed);
    ASSERT_EQ(power.calls.size(), 1u);
    EXPECT_EQ(power.calls[0].kind, PowerKind::ShutDown);
    EXPECT_FALSE(power.calls[0].force);
}

TEST_F(KeysHostFixture, AltF7OpensTheDialogOverTheMainWindowWhoseShortcutButtonRunsTheCommand) {
    QAction* command = frame->CommandAction(cmd::kHotKeys);
    EXPECT_EQ(command->shortcut(), QKeySequence(QStringLiteral("Alt+F7")));
    bool stayedOpen = false;
    WhenOpen<CDlgSystemWideKeys>([&](CDlgSystemWideKeys& keysDialog) {
        EXPECT_EQ(keysDialog.parentWidget(), frame.get());
        EXPECT_EQ(keysDialog.Control(1015)->Combination(), (HotKeyCombination{83, 3}));
        keysDialog.findChild<QPushButton*>(QStringLiteral("createShortcut"))->click();
        // Should the command never come, the test fails instead of waiting for ever.
        QTimer::singleShot(10000, &keysDialog, [&keysDialog] { keysDialog.reject(); });
        WhenOpen<CDlgSelectFunction>([&](CDlgSelectFunction& select) {
            stayedOpen = keysDialog.isVisible();
            // Above the dialog whose button asked for it.
            EXPECT_EQ(select.parentWidget(), &keysDialog);
            select.findChild<QListWidget*>(QStringLiteral("functions"))->setCurrentRow(10);
            select.findChild<QPushButton*>(QStringLiteral("ok"))->click();
            WhenOpen<CDlgSystemWideKeys>([](CDlgSystemWideKeys& again) { again.reject(); });
        });
    });
    EXPECT_TRUE(frame->RunCommand(cmd::kHotKeys));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(host->OpenDialog(), nullptr);
    ASSERT_EQ(launchers.made.size(), 1u);
    EXPECT_EQ(launchers.made[0].name, "Hibernate Computer (With Confirmation)");
    EXPECT_EQ(launchers.made[0].argument, 11);
    EXPECT_EQ(boxes.AskedTexts(), std::vector<QString>{QStringLiteral("Shortcut created on Desktop Successfully")});
    // Cancel: the hot keys stay as they were.
    EXPECT_EQ(hotKeys.registered.at(1015), (HotKeyCombination{83, 3}));
}
