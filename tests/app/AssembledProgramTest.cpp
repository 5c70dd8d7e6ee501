// The program as the application object assembles it (app/AssembledProgram.h), on the
// offscreen platform.

#include <gtest/gtest.h>

#include "app/AssembledProgram.h"
#include "commands/CommandIds.h"
#include "frame/MainFrame.h"
#include "shared/CommandVocabulary.h"
#include "shared/PrivateEnvironment.h"
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

using namespace quillmere;
using namespace quillmere::test;

TEST(AssembledProgram, NoCommandOfTheVocabularyIsGreyedForWantOfAHandler) {
    const CMainFrame* frame = StartedFrame();
    ASSERT_NE(frame, nullptr);
    for (const VocabularyEntry& entry : kVocabulary) {
        if (entry.id == 0)
            continue;
        EXPECT_NE(frame->CommandAction(entry.id), nullptr) << entry.id << " " << entry.text;
        EXPECT_TRUE(frame->Commands().HasHandler(entry.id)) << entry.id << " " << entry.text;
    }
}

// Every dialog a command opens is the main window's own, so that a desktop neither gives it
// a task bar entry of its own nor lays it out as a main window; and it has a close button
// only. The engine's message boxes on the way are answered.
TEST(AssembledProgram, EveryDialogIsTheMainWindowsWithOnlyACloseButton) {
    CMainFrame* frame = StartedFrame();
    ASSERT_NE(frame, nullptr);
    const int commands[] = {
        cmd::kAbout,           cmd::kTipOfTheDay,  cmd::kInstalledSoftware,  cmd::kHotKeys,
        cmd::kDesktopShortcut, cmd::kDailyActions, cmd::kNewScheduledAction, cmd::kHibernateAndResume};
    for (const int command : commands) {
        SCOPED_TRACE(command);
        QStringList seen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                box->done(QMessageBox::Ok);
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                seen << dialog->objectName();
                const QWidget* owner = dialog->parentWidget();
                EXPECT_TRUE(owner && owner->window() == frame) << dialog->objectName().toStdString();
                const Qt::WindowFlags flags = dialog->windowFlags();
                EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
                EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
                    << dialog->objectName().toStdString();
                dialog->reject();
            }
        });
        poll.start(10);
        EXPECT_TRUE(frame->RunCommand(command));
        EXPECT_EQ(seen.size(), 1) << seen.join(' ').toStdString();
    }
}

int main(int argc, char** argv) {
    const PrivateEnvironment environment;
    if (!environment.IsValid())
        return 2;
    PrivateEnvironment::Set("QT_QPA_PLATFORM", "offscreen");
    PrivateEnvironment::Unset("DISPLAY");
    PrivateEnvironment::Unset("WAYLAND_DISPLAY");
    return RunTestsInAssembledProgram(environment, argc, argv);
}
