#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "app/AccessoriesHost.h"
#include "commands/CommandIds.h"
#include "fakes/FakeInstalledSoftware.h"
#include "fakes/FakeServices.h"
#include "fakes/FakeSystemSettings.h"
#include "fakes/ScriptedMessageBoxes.h"
#include "frame/MainFrame.h"
#include "settings/AppSettings.h"
#include "settings/PlatformTexts.h"
#include "shared/PrintQString.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

// Closes every modal dialog that opens while it lives, as a user would with Esc, and
// notes which ones they were.
class ModalCloser {
public:
    struct Seen {
        QString name;
        QString title;
        QObject* parent;
    };

    ModalCloser() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen.push_back({dialog->objectName(), dialog->windowTitle(), dialog->parent()});
                dialog->reject();
            }
        });
        poll_.start(10);
    }

    std::vector<Seen> seen;

private:
    QTimer poll_;
};

const int kPages[] = {cmd::kPowerOptions,        cmd::kSystemInformationSettings, cmd::kAdminTools,
                      cmd::kScreenSaverSettings, cmd::kPersonalization,           cmd::kDisplaySettings,
                      cmd::kDesktopBackground};

struct AccessoriesFixture : ::testing::Test, FakeServices {
    AccessoriesFixture() {
        TempFolder::Write(folder.File("Tips.txt"), "First tip\nSecond tip\n");
        paths.executable = folder.File("quillmere");
        paths.temp = folder.Path();
    }
    ~AccessoriesFixture() override { frame.reset(); }

    void Start(ISystemSettings* system) {
        host = std::make_unique<CAccessoriesHost>(
            CAccessoriesHost::Services{settings, desktop, nullptr, &software, system});
        frame = std::make_unique<CMainFrame>(services, nullptr);
        host->Attach(*frame);
    }
    void OpenMenu(const char* name) const {
        emit frame->menuBar()->findChild<QMenu*>(QLatin1String(name))->aboutToShow();
    }
    bool Enabled(int id) const { return frame->CommandAction(id)->isEnabled(); }

    FakeInstalledSoftware software;
    FakeSystemSettings system;
    std::unique_ptr<CAccessoriesHost> host;
    std::unique_ptr<CMainFrame> frame;
};

}  // namespace

TEST_F(AccessoriesFixture, TheStartUpTipRunsOnlyWhenItIsToAppear) {
    Start(&system);
    for (const int startUp : {0, 1}) {
        SCOPED_TRACE(startUp);
        settings.SetInt(Setting::TipStartUp, startUp);
        ModalCloser closer;
        host->OfferTipAtStartUp();
        if (startUp == 1) {
            EXPECT_TRUE(closer.seen.empty());
            continue;
        }
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].name, "TipDlg");
        EXPECT_EQ(closer.seen[0].parent, frame.get());
        EXPECT_EQ(host->OpenTip(), nullptr);
    }
    // Each one read a tip, shown or not: the position lies after the second.
    EXPECT_EQ(settings.GetInt(Setting::TipFilePos), 21);
}

TEST_F(AccessoriesFixture, TheCommandsOpenTheirDialogsModally) {
    Start(&system);
    software.names = {"b", "a"};
    ModalCloser closer;
    EXPECT_TRUE(frame->RunCommand(cmd::kTipOfTheDay));
    EXPECT_TRUE(frame->RunCommand(cmd::kInstalledSoftware));
    ASSERT_EQ(closer.seen.size(), 2u);
    EXPECT_EQ(closer.seen[0].title, "Tip of the Day");
    EXPECT_EQ(closer.seen[0].parent, frame.get());
    EXPECT_EQ(closer.seen[1].title, "Quillmere - Installed Softwares");
    EXPECT_EQ(closer.seen[1].parent, frame.get());
    EXPECT_EQ(software.reads, 1);
}

TEST_F(AccessoriesFixture, TheSettingsPagesFollowWhatTheSystemCanOpen) {
    system.openable = {SettingsPage::PowerOptions, SettingsPage::DesktopBackground};
    Start(&system);
    OpenMenu("SystemSettings");
    std::vector<int> enabled;
    for (int id : kPages) {
        if (Enabled(id))
            enabled.push_back(id);
    }
    EXPECT_EQ(enabled, (std::vector<int>{cmd::kPowerOptions, cmd::kDesktopBackground}));
    EXPECT_TRUE(Enabled(cmd::kGetMore));
    EXPECT_TRUE(frame->RunCommand(cmd::kDesktopBackground));
    EXPECT_FALSE(frame->RunCommand(cmd::kAdminTools));
    EXPECT_TRUE(frame->RunCommand(cmd::kSystemInformation));
    EXPECT_EQ(system.opened, std::vector<SettingsPage>{SettingsPage::DesktopBackground});
    EXPECT_EQ(system.systemInformationStarts, 1);

    // Asked afresh each time the menu opens.
    system.openable.clear();
    OpenMenu("SystemSettings");
    EXPECT_FALSE(Enabled(cmd::kPowerOptions));
}

TEST_F(AccessoriesFixture, WithoutASettingsProgramThePagesAreGreyedAndTheRestStillAnswers) {
    Start(nullptr);
    OpenMenu("SystemSettings");
    OpenMenu("View");
    for (int id : kPages) {
        EXPECT_FALSE(Enabled(id)) << id;
        EXPECT_FALSE(frame->RunCommand(id)) << id;
    }
    EXPECT_TRUE(Enabled(cmd::kGetMore));
    EXPECT_TRUE(Enabled(cmd::kSystemInformation));
    ScriptedMessageBoxes boxes;
    EXPECT_TRUE(frame->RunCommand(cmd::kSystemInformation));
    EXPECT_EQ(boxes.AskedTexts(), std::vector<QString>{"\"MsInfo32.exe\" cannot be found !"});
}

// The Linux program's own words where a text names what only Windows has: the program, and
// the settings the proxy toggle's prompt points to.
TEST_F(AccessoriesFixture, OnLinuxTheTextsNameWhatLinuxHas) {
    services.texts = &CPlatformTexts::Linux();
    Start(nullptr);
    ScriptedMessageBoxes boxes;
    EXPECT_TRUE(frame->RunCommand(cmd::kSystemInformation));
    EXPECT_EQ(boxes.AskedTexts(), std::vector<QString>{"No system information program can be found !"});
    EXPECT_EQ(frame->CommandAction(cmd::kToggleProxy)->statusTip(), "Toggle Use Proxy in the Desktop's Settings Now");
}
