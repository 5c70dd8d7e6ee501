#pragma once

// A schedule view inside a real main frame on the offscreen platform, with the system
// faked: a fixed clock (the frame's own, so that its one-second timer refreshes only
// when a test moves it), an en_US-like date-time text, settings in memory, the data folder
// in a temporary folder, a recording sound player and action runner, and the add/edit
// dialog (or, when a test asks, the program's own) and the message boxes answered from a
// script.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AppEngine.h"
#include "fakes/FakeServices.h"
#include "fakes/ScriptedMessageBoxes.h"
#include "frame/MainFrame.h"
#include "schedule/ScheduleDialogs.h"
#include "schedule/ScheduleModel.h"
#include "schedule/SchedulerView.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"
#include "shared/ScheduleCases.h"
#include "system/ISoundPlayer.h"

namespace quillmere::test {

struct ViewWorld : ::testing::Test, FakeServices {
    ViewWorld() {
        frame = std::make_unique<CMainFrame>(frameServices, nullptr);
        // The frame's clock stays on one second: refreshes come only from the tests. The
        // tick taken here is that second's one.
        frame->OnClockTick();
    }
    ~ViewWorld() override {
        view.reset();
        frame.reset();
    }

    // Creates the view as the program does: it loads the file and installs its commands.
    void MakeView() {
        CSchedulerView::Dialogs dialogs;
        dialogs.add = [this](QWidget* parent, const CStringTable& names) {
            ++addCalls;
            dialogParent = parent;
            dialogNames = names.Size();
            std::optional<std::vector<ScheduleEntryRequest>> answer;
            if (!addAnswers.empty()) {
                answer = addAnswers.front();
                addAnswers.pop_front();
            }
            return answer;
        };
        dialogs.edit = [this](QWidget* parent, const CStringTable& names, const ScheduledAction& entry) {
            editRequests.push_back(entry);
            dialogParent = parent;
            dialogNames = names.Size();
            if (onEditDialog)
                onEditDialog();
            std::optional<ScheduleEntryRequest> answer;
            if (!editAnswers.empty()) {
                answer = editAnswers.front();
                editAnswers.pop_front();
            }
            return answer;
        };
        if (realDialogs)
            dialogs = MakeScheduleDialogs(settings, clock, dateTime, sound);
        view = std::make_unique<CSchedulerView>(
            nullptr, CSchedulerView::Services{clock, viewDateTime ? *viewDateTime : dateTime, settings, sound, files},
            [this](ActionCode code) {
                fired.push_back(code);
                if (onRun)
                    onRun(code);
            },
            dialogs);
        view->RegisterCommands(*frame);
    }

    // The view inside the shown frame, for the pointer and the keyboard.
    void ShowInFrame() {
        frame->setCentralWidget(view.get());
        frame->resize(900, 500);
        frame->show();
        frame->activateWindow();
    }

    // The file problems the view has shown since the last call; their boxes are closed.
    std::vector<QString> TakeWarnings() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        std::vector<QString> texts;
        if (!view)
            return texts;
        for (QMessageBox* box : view->findChildren<QMessageBox*>(QStringLiteral("scheduleWarning"))) {
            if (!box->isVisible())
                continue;
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Quillmere"));
            texts.push_back(box->text());
            box->close();
        }
        return texts;
    }
    std::string LogBytes() const { return TempFolder::Read(settings.GetLogFilePath()); }

    std::string FilePath() const { return settings.GetScheduleFilePath(); }
    std::string FileBytes() const { return TempFolder::Read(FilePath()); }
    void WriteFile(const std::string& bytes) const { TempFolder::Write(FilePath(), bytes); }
    // One line of the file as the program writes it.
    static std::string Line(ActionCode code, const std::string& time) { return schedule_cases::FileLine(code, time); }
    std::string TimeIn(long long seconds) const { return dateTime.FormatDateTime(clock.Now().AddSeconds(seconds)); }

    std::string Cell(int row, int column) const { return view->Model().Text(row, column); }
    std::vector<ActionCode> Codes() const {
        std::vector<ActionCode> codes;
        for (int row = 0; row < view->Model().Count(); ++row)
            codes.push_back(view->Model().Code(row));
        return codes;
    }
    // A "Settings" integer as stored; none when it was never written.
    std::optional<int> StoredInt(const char* key) const {
        const auto it = store.ints.find({keys::kSettings, key});
        return it == store.ints.end() ? std::nullopt : std::optional<int>(it->second);
    }
    int Selected() const { return view->Model().SelectedRow(); }

    bool Enabled(int id) const {
        frame->UpdateCommand(id);
        return frame->CommandAction(id)->isEnabled();
    }
    bool Checked(int id) const {
        frame->UpdateCommand(id);
        return frame->CommandAction(id)->isChecked();
    }

    FakeSound sound;
    // The questions' answers; the file warnings are shown for real, and left open.
    ScriptedMessageBoxes boxes;
    FakeClock frameClock;
    EngineServices frameServices{
        frameClock,          dateTime,      power,          desktop,  errors, settings, wakeTimers, actions.windows,
        actions.screenSaver, actions.proxy, actions.dialUp, launchers};
    // What the view is made with; none gives the standard file operations and the fake
    // en_US text.
    const IFileSystem* files = nullptr;
    const IDateTimeText* viewDateTime = nullptr;
    // The program's own add/edit dialog instead of the scripted answers.
    bool realDialogs = false;

    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CSchedulerView> view;

    std::vector<ActionCode> fired;
    std::function<void(ActionCode)> onRun;

    std::deque<std::optional<std::vector<ScheduleEntryRequest>>> addAnswers;
    std::deque<std::optional<ScheduleEntryRequest>> editAnswers;
    std::vector<ScheduledAction> editRequests;
    std::function<void()> onEditDialog;
    int addCalls = 0;
    QWidget* dialogParent = nullptr;
    std::size_t dialogNames = 0;
};

}  // namespace quillmere::test
