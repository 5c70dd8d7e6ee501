#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "daily/DailyActionsHost.h"
#include "daily/DailyCheck.h"
#include "daily/DlgDailyActions.h"
#include "daily/DlgHibernateAndResume.h"
#include "fakes/FakePowerStatus.h"
#include "fakes/FakeServices.h"
#include "fakes/ScriptedMessageBoxes.h"
#include "frame/CommandIds.h"
#include "frame/MainFrame.h"
#include "schedule/ScheduleModel.h"
#include "schedule/SchedulerView.h"
#include "settings/AppSettings.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

const char kTestMessage[] =
    "Test For the Action Says this function might not work.Please Make sure MotherBoard Supports ACPI S4 State.";

// Once a modal dialog of that kind is open, runs the step on it (as the user would act).
template <typename Dialog>
void WhenOpen(std::function<void(Dialog&)> step) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, step] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            step(*dialog);
        }
    });
    poll->start(10);
}

// The program's daily part as the application wires it: the host made first (it loads
// the file), then the real frame and view, attached.
struct HostFixture : ::testing::Test, FakeServices {
    HostFixture() { settings.SetDisplayConfirmation(0); }
    ~HostFixture() override {
        view.reset();
        frame.reset();
    }

    void Start() {
        host = std::make_unique<CDailyActionsHost>(
            CDailyActionsHost::Services{clock, dateTime, settings, nullptr, &powerStatus});
        frame = std::make_unique<CMainFrame>(services, nullptr);
        // No countdowns: the actions go straight to the fakes.
        frame->SetConfirmationSwitch(0);
        CMainFrame* target = frame.get();
        view = std::make_unique<CSchedulerView>(
            nullptr, CSchedulerView::Services{clock, dateTime, settings, sound},
            [target](ActionCode code) { target->RunAction(code); }, CSchedulerView::Dialogs{});
        view->RegisterCommands(*frame);
        host->Attach(*frame, *view);
    }
    void WriteDailyFile(const std::string& bytes) const {
        TempFolder::Write(settings.GetDailyActionsFilePath(), bytes);
    }
    std::string Log() const { return TempFolder::Read(settings.GetLogFilePath()); }

    FakePowerStatus powerStatus;
    FakeSound sound;
    ScriptedMessageBoxes boxes;
    std::unique_ptr<CDailyActionsHost> host;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CSchedulerView> view;
};

}  // namespace

TEST_F(HostFixture, ADueDailyActionFiresThroughTheFramesClock) {
    WriteDailyFile("10:01:03 PM\r\nStandby Computer\tnightly\r\n");
    Start();
    frame->OnClockTick();  // 10:01:02 PM
    EXPECT_TRUE(power.calls.empty());
    clock.Advance(1);
    frame->OnClockTick();
    ASSERT_EQ(power.calls.size(), 1u);
    EXPECT_EQ(power.calls[0].kind, PowerKind::StandBy);
    EXPECT_NE(Log().find("Looking to execute daily action Standby Computer\n"), std::string::npos);
    // The Refresh command runs the check as well; the entry has fired for today.
    frame->RunCommand(cmd::kRefresh);
    EXPECT_EQ(power.calls.size(), 1u);
}

TEST_F(HostFixture, TheChecksWarningIsTheApplicationsBoxOverTheMainWindow) {
    WriteDailyFile("6:00:00 AM\r\nResume Computer\t\r\n");
    wakeTimers.wakesFromSleep = false;
    Start();
    frame->OnClockTick();
    ASSERT_EQ(boxes.Asked().size(), 1u);
    const MessageBoxRequest box = boxes.Asked()[0];
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Will not be able to Resume Computer.\n")));
    EXPECT_EQ(box.title, "Quillmere");
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(box.owner, frame.get());
    EXPECT_EQ(Log().find("Message Displayed"), std::string::npos);
    EXPECT_FALSE(host->Check()->ResumeArming());
}

TEST_F(HostFixture, DailyActionsOpenOneDialogAndBringItForward) {
    WriteDailyFile("6:00:00 AM\r\nLogOff\tmorning\r\n");
    Start();
    EXPECT_TRUE(frame->CommandAction(cmd::kDailyActions)->isEnabled());
    int opened = 0;
    WhenOpen<CDlgDailyActions>([&](CDlgDailyActions& dialog) {
        ++opened;
        EXPECT_EQ(host->OpenDialog(), &dialog);
        EXPECT_EQ(dialog.parentWidget(), frame.get());
        // A second start's request while it is open: no second dialog.
        host->OpenDailyActions();
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        int dialogs = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            dialogs += qobject_cast<CDlgDailyActions*>(window) && window->isVisible() ? 1 : 0;
        EXPECT_EQ(dialogs, 1);
        dialog.reject();
    });
    EXPECT_TRUE(frame->RunCommand(cmd::kDailyActions));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(host->OpenDialog(), nullptr);

    // The start with ":dailyaction" and a second start's request open it the same way.
    WhenOpen<CDlgDailyActions>([&](CDlgDailyActions& dialog) {
        ++opened;
        dialog.reject();
    });
    host->OpenDailyActions();
    EXPECT_EQ(opened, 2);
}

TEST_F(HostFixture, HibernateAndResumeTestsThenAsksThenArmsBeforeHibernating) {
    struct Case {
        const char* what;
        bool wakesFromHibernation;
        bool ok;
    };
    const Case cases[] = {
        {"ok", true, true},
        {"cancel", true, false},
        {"no wake from hibernation", false, true},
    };
    Start();
    QAction* command = frame->CommandAction(cmd::kHibernateAndResume);
    EXPECT_EQ(command->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wakeTimers = FakeWakeTimers();
        wakeTimers.wakesFromHibernation = c.wakesFromHibernation;
        power.calls.clear();
        boxes.seen.clear();
        std::vector<Moment> liveAtRequest;
        power.duringRequest = [&](PowerKind) { liveAtRequest = wakeTimers.Live(); };

        std::size_t boxesBeforeDialog = 99;
        WhenOpen<CDlgHibernateAndResume>([&](CDlgHibernateAndResume& dialog) {
            boxesBeforeDialog = boxes.seen.size();
            EXPECT_EQ(dialog.parentWidget(), frame.get());
            dialog.findChild<QRadioButton*>(QStringLiteral("after"))->click();
            dialog.findChild<QLineEdit*>(QStringLiteral("hours"))->setText(QStringLiteral("1"));
            dialog.findChild<QLineEdit*>(QStringLiteral("minutes"))->setText(QStringLiteral("30"));
            dialog.findChild<QPushButton*>(QLatin1String(c.ok ? "ok" : "cancel"))->click();
        });
        EXPECT_TRUE(frame->RunCommand(cmd::kHibernateAndResume));

        const Moment wake = clock.Now().AddSeconds(90 * 60);
        if (!c.wakesFromHibernation) {
            EXPECT_EQ(boxesBeforeDialog, 1u);
            ASSERT_EQ(boxes.AskedTexts(), (std::vector<QString>{kTestMessage}));
            EXPECT_EQ(boxes.Asked()[0].icon, QMessageBox::Information);
            EXPECT_TRUE(wakeTimers.armed.empty());
            EXPECT_TRUE(power.calls.empty());
            continue;
        }
        EXPECT_EQ(boxesBeforeDialog, 0u);
        if (!c.ok) {
            // Only the test timer, cancelled at once.
            EXPECT_EQ(wakeTimers.armed.size(), 1u);
            EXPECT_TRUE(wakeTimers.Live().empty());
            EXPECT_TRUE(power.calls.empty());
            continue;
        }
        ASSERT_EQ(power.calls.size(), 1u);
        EXPECT_EQ(power.calls[0].kind, PowerKind::Hibernate);
        EXPECT_EQ(liveAtRequest, std::vector<Moment>{wake});
    }
}
