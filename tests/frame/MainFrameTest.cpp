#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStatusBar>
#include <QStyleOptionMenuItem>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/SecondTicker.h"
#include "commands/CommandIds.h"
#include "commands/CommandRouter.h"
#include "engine/MessageBoxTypes.h"
#include "fakes/FakeServices.h"
#include "fakes/FakeTrayHost.h"
#include "fakes/ScriptedEngine.h"
#include "fakes/ScriptedMessageBoxes.h"
#include "fakes/TempFolder.h"
#include "frame/MainFrame.h"
#include "frame/ToolbarIcons.h"
#include "frame/TrayIcon.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"
#include "shared/CommandVocabulary.h"
#include "shared/PrintQString.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

// The main frame with its dialogs answered from the engine's script; unscripted
// confirmations are cancelled. Its window is the real one.
class ScriptedFrame : public CMainFrame, public ScreenScript {
public:
    using CMainFrame::CMainFrame;

protected:
    bool RunConfirmationDialog(const std::string& name) override { return AnswerConfirmation(name); }
    int ShowMessageBox(const std::string& body, const std::string& caption, unsigned type) override {
        return AnswerMessageBox(body, caption, type);
    }
};

struct MainFrameFixture : ::testing::Test, FakeServices {
    MainFrameFixture() {
        frame = std::make_unique<ScriptedFrame>(services, nullptr);
        frame->confirmWhenUnscripted = false;
    }

    QMenu* Menu(const QString& objectName) const { return frame->menuBar()->findChild<QMenu*>(objectName); }
    void OpenMenu(QMenu* menu) { emit menu->aboutToShow(); }

    std::unique_ptr<ScriptedFrame> frame;
};

// Records the menu items a menu paints: each one's text with its key column after the
// TAB, as the user reads it, or a separator.
class MenuItemRecorder : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option); item && element == CE_MenuItem)
            items.push_back(item->menuItemType == QStyleOptionMenuItem::Separator ? QStringLiteral("<separator>")
                                                                                  : item->text);
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QStringList Paint(QMenu& menu) {
        items.clear();
        menu.setStyle(this);
        menu.adjustSize();
        menu.grab();
        menu.setStyle(nullptr);
        return items;
    }

    mutable QStringList items;
};

// The shortcuts a vocabulary key binds: Enter is the main keyboard's and the keypad's.
QList<QKeySequence> KeysOf(const char* key) {
    if (!*key)
        return {};
    if (std::string(key) == "Enter")
        return {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
    return {QKeySequence(QString::fromLatin1(key))};
}

}  // namespace

TEST_F(MainFrameFixture, TheMenusShowTheCommandVocabularyRowByRow) {
    const QList<QAction*> popups = frame->menuBar()->actions();
    ASSERT_EQ(static_cast<std::size_t>(popups.size()), std::size(kVocabularyPopups));
    MenuItemRecorder recorder;
    std::size_t row = 0;
    for (int p = 0; p < popups.size(); ++p) {
        EXPECT_EQ(popups[p]->text(), kVocabularyPopups[p]);
        QMenu* menu = popups[p]->menu();
        ASSERT_NE(menu, nullptr);
        const QStringList painted = recorder.Paint(*menu);
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(painted.size(), items.size()) << kVocabularyPopups[p];
        for (int i = 0; i < items.size(); ++i, ++row) {
            ASSERT_LT(row, std::size(kVocabulary));
            const VocabularyEntry& entry = kVocabulary[row];
            SCOPED_TRACE(std::string(entry.menu) + " row " + std::to_string(i) + ": " + entry.text);
            EXPECT_STREQ(entry.menu, kVocabularyPopups[p]);
            QAction* action = items[i];
            if (entry.id == 0) {
                EXPECT_TRUE(action->isSeparator());
                EXPECT_EQ(painted[i], "<separator>");
                continue;
            }
            EXPECT_EQ(action->data().toInt(), entry.id);
            // An empty key column reads as none.
            QString shown = painted[i];
            if (shown.endsWith(QLatin1Char('\t')))
                shown.chop(1);
            EXPECT_EQ(shown, QString::fromLatin1(entry.text));
            EXPECT_EQ(action->shortcuts(), KeysOf(entry.key));
            EXPECT_EQ(action->statusTip(), QString::fromLatin1(entry.prompt));
            // With neither a tooltip nor a prompt Qt makes one of the label; nothing shows it.
            if (*entry.tooltip || *entry.prompt) {
                EXPECT_EQ(action->toolTip(), QString::fromLatin1(*entry.tooltip ? entry.tooltip : entry.prompt));
            }
        }
    }
    EXPECT_EQ(row, std::size(kVocabulary));
}

TEST_F(MainFrameFixture, ToolbarButtonsShowPicturesWithTheirTooltips) {
    QToolBar* toolBar = frame->ToolBar();
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(frame->findChild<QToolBar*>("toolBar"), toolBar);
    EXPECT_EQ(toolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    int buttons = 0;
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator())
            continue;
        ++buttons;
        const int id = action->data().toInt();
        SCOPED_TRACE(id);
        auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->toolTip(), action->toolTip());
        EXPECT_FALSE(action->toolTip().isEmpty());
        // Our own picture, for a desktop without an icon theme: the strip's slice with its
        // button face see-through, and a picture on it.
        const QImage picture = CToolbarIcons::Picture(id);
        ASSERT_EQ(picture.size(), QSize(16, 15));
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                drawn += qAlpha(picture.pixel(x, y)) == 255 ? 1 : 0;
        }
        EXPECT_GT(drawn, 10);
    }
    EXPECT_EQ(buttons, 7);
    EXPECT_NE(CToolbarIcons::Picture(cmd::kEditAction), CToolbarIcons::Picture(cmd::kDeleteAction));
    EXPECT_TRUE(CToolbarIcons::Picture(cmd::kStandBy).isNull());
}

// A desktop icon theme's icon wins, the first of a button's names that the theme has; with
// hicolor alone, the fallback of every theme, the buttons show our own pictures.
TEST_F(MainFrameFixture, ToolbarPicturesComeFromTheDesktopThemeWhenItHasOne) {
    // Two themes with the same icon: our own, and hicolor.
    TempFolder icons;
    for (const char* theme : {"Plain", "hicolor"}) {
        const std::string folder = icons.Path() + "/" + theme;
        std::filesystem::create_directories(folder + "/16x16/actions");
        TempFolder::Write(folder + "/index.theme",
                          std::string("[Icon Theme]\nName=") + theme +
                              "\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(QString::fromStdString(folder + "/16x16/actions/x-office-calendar.png"), "PNG"));
    }
    const QStringList paths = QIcon::themeSearchPaths();
    const QString name = QIcon::themeName();
    QIcon::setThemeSearchPaths({QString::fromStdString(icons.Path())});

    QIcon::setThemeName(QStringLiteral("Plain"));
    EXPECT_EQ(CToolbarIcons::For(cmd::kDailyActions).name(), QStringLiteral("x-office-calendar"));
    EXPECT_TRUE(CToolbarIcons::For(cmd::kAbout).name().isEmpty());
    EXPECT_FALSE(CToolbarIcons::For(cmd::kAbout).isNull());
    QIcon::setThemeName(QStringLiteral("hicolor"));
    EXPECT_TRUE(CToolbarIcons::For(cmd::kDailyActions).name().isEmpty());
    EXPECT_FALSE(CToolbarIcons::For(cmd::kDailyActions).isNull());

    QIcon::setThemeName(name);
    QIcon::setThemeSearchPaths(paths);
}

TEST_F(MainFrameFixture, AcceleratorsWorkOnlyWhileTheMainWindowIsActiveAndNoModalDialogIsOpen) {
    int runs = 0;
    frame->Commands().SetCommandHandler(cmd::kNewScheduledAction, [&runs] { ++runs; });
    const auto press = [this] { QTest::keyClick(frame->windowHandle(), Qt::Key_N, Qt::ControlModifier); };
    const auto activate = [](QWidget& window) {
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    };
    frame->show();
    ASSERT_TRUE(activate(*frame));
    press();
    EXPECT_EQ(runs, 1);

    QDialog modal(frame.get());
    modal.setModal(true);
    modal.show();
    ASSERT_TRUE(activate(modal));
    press();
    EXPECT_EQ(runs, 1);
    // Not even when the window system hands the blocked main window the focus.
    QApplication::setActiveWindow(frame.get());
    press();
    EXPECT_EQ(runs, 1);

    modal.hide();
    ASSERT_TRUE(activate(*frame));
    press();
    EXPECT_EQ(runs, 2);
    // Another window of the program that is active, not modal: the keys are not the frame's.
    QDialog other;
    other.show();
    ASSERT_TRUE(activate(other));
    QTest::keyClick(other.windowHandle(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(runs, 2);
}

TEST_F(MainFrameFixture, MenusAndToolbarComeFromTheCommandTable) {
    QStringList popups;
    for (QAction* popup : frame->menuBar()->actions())
        popups << popup->text();
    EXPECT_EQ(popups, (QStringList{"&File", "&Edit", "&View", "&Action", "System Settings", "&Help"}));

    QAction* standBy = frame->CommandAction(cmd::kStandBy);
    ASSERT_NE(standBy, nullptr);
    EXPECT_EQ(standBy->text(), "Stand By Computer");
    EXPECT_EQ(standBy->statusTip(), "Stand By Computer Now");
    EXPECT_TRUE(standBy->isEnabled());
    QAction* closeIE = frame->CommandAction(cmd::kCloseIEWindows);
    EXPECT_EQ(closeIE->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    EXPECT_TRUE(closeIE->isEnabled());
    // A menu command is greyed until its handler comes, and again once it goes.
    QAction* tip = frame->CommandAction(cmd::kTipOfTheDay);
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->isEnabled());
    int tips = 0;
    frame->Commands().SetCommandHandler(cmd::kTipOfTheDay, [&tips] { ++tips; });
    EXPECT_TRUE(tip->isEnabled());
    EXPECT_TRUE(frame->RunCommand(cmd::kTipOfTheDay));
    frame->Commands().SetCommandHandler(cmd::kTipOfTheDay, nullptr);
    EXPECT_FALSE(tip->isEnabled());
    EXPECT_FALSE(frame->RunCommand(cmd::kTipOfTheDay));
    EXPECT_EQ(tips, 1);
    EXPECT_EQ(frame->CommandAction(cmd::kRefresh)->text(), "&Refresh\tF5");
    EXPECT_TRUE(frame->CommandAction(cmd::kRefresh)->shortcut().isEmpty());
    EXPECT_EQ(frame->CommandAction(cmd::kDailyActions)->toolTip(), "Create Action to be executed Daily");

    QStringList buttons;
    for (QAction* button : frame->findChild<QToolBar*>("toolBar")->actions())
        buttons << (button->isSeparator() ? QStringLiteral("|") : QString::number(button->data().toInt()));
    EXPECT_EQ(buttons.join(' '), "32801 32827 | 32799 | 32823 | 32811 32810 | 57664");
    EXPECT_TRUE(frame->findChild<QLabel*>("messagePane")->text() == "Ready");
}

TEST_F(MainFrameFixture, OpeningTheActionMenuSetsTheConfirmationSwitch) {
    settings.SetDisplayConfirmation(0);
    EXPECT_EQ(frame->ConfirmationSwitch(), 1);  // the menu has not been opened yet
    OpenMenu(Menu("Action"));
    EXPECT_EQ(frame->ConfirmationSwitch(), 0);
    EXPECT_FALSE(frame->CommandAction(cmd::kDisplayConfirmation)->isChecked());
    // A scheduled or menu action now runs without the dialog; a hot key brings it back.
    frame->RunAction(10);
    EXPECT_TRUE(frame->events.empty());
    frame->OnHotKey(1015);
    EXPECT_EQ(frame->events, std::vector<std::string>{"confirm ShutDown Computer"});
    EXPECT_EQ(frame->ConfirmationSwitch(), 1);
    frame->events.clear();
    frame->OnHotKey(999);
    EXPECT_TRUE(frame->events.empty());
}

// Without a notification service the refusal's box only tells: the routine returns with it
// open, so neither the clock nor a second start waiting for the answer is held up.
TEST_F(MainFrameFixture, ARefusalWithNowhereToNotifyShowsABoxThatDoesNotWait) {
    ScriptedMessageBoxes boxes;
    notifier.available = false;
    power.error = 5;
    power.refusalMessage = "Denied.";
    const ActionResult result = frame->HandleRunActionRequest(1010);
    EXPECT_EQ(result.outcome, ActionResult::Outcome::Refused);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_FALSE(boxes.seen[0].modal);
    EXPECT_EQ(boxes.seen[0].request.text, "Stand By Computer could not be initiated: Denied.");
    EXPECT_EQ(boxes.seen[0].request.icon, QMessageBox::Warning);
}

TEST_F(MainFrameFixture, TogglesFlipTheirSettingAndShowIt) {
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(frame->RunCommand(cmd::kDisplayConfirmation));
        EXPECT_TRUE(frame->RunCommand(cmd::kRememberLocation));
        OpenMenu(Menu("Action"));
        OpenMenu(Menu("Edit"));
        EXPECT_EQ(frame->CommandAction(cmd::kDisplayConfirmation)->isChecked(), round == 1);
        EXPECT_EQ(frame->CommandAction(cmd::kRememberLocation)->isChecked(), round == 0);
    }
    EXPECT_EQ(settings.GetDisplayConfirmation(), 1);
    EXPECT_EQ(settings.GetRememberLocation(), 0);
    constexpr int kNoSuchCommand = 40000;
    EXPECT_FALSE(frame->RunCommand(kNoSuchCommand));  // no handler: nothing runs
    EXPECT_TRUE(frame->RunCommand(cmd::kDisplayTestReminder));
    EXPECT_TRUE(frame->events.empty());
}

// The router's state reaches the command's action as its menu opens: enabled, a tick or
// a radio mark, and the place for a mark only where the command is a toggle or one of a
// group. A disabled command keeps the mark it showed.
TEST_F(MainFrameFixture, TheMenuShowsEachCommandsStateFromTheRouter) {
    CommandState state;
    frame->Commands().SetCommandHandler(
        cmd::kIcons, [] {}, [&state](CommandState& s) { s = state; });
    QAction* icons = frame->CommandAction(cmd::kIcons);
    const struct {
        const char* what;
        CommandState state;
        bool enabled, checkable, checked;
    } cases[] = {
        {"a plain command", {true, false, false, false}, true, false, false},
        {"one of a group, chosen", {true, true, true, false}, true, true, true},
        {"one of a group, not chosen", {true, false, true, false}, true, true, false},
        {"a toggle that is off", {true, false, false, true}, true, true, false},
        {"a toggle that is on", {true, true, false, true}, true, true, true},
        {"disabled", {false, false, false, false}, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state = c.state;
        OpenMenu(Menu("View"));
        EXPECT_EQ(icons->isEnabled(), c.enabled);
        EXPECT_EQ(icons->isCheckable(), c.checkable);
        EXPECT_EQ(icons->isChecked(), c.checked);
    }
}

TEST_F(MainFrameFixture, ShellCommandsOpenTheirTargets) {
    frame->RunCommand(cmd::kViewLog);
    frame->RunCommand(cmd::kStoredActions);
    frame->RunCommand(cmd::kHomePage);
    frame->RunCommand(cmd::kSendFeedback);
    EXPECT_EQ(desktop.opened,
              (std::vector<std::string>{settings.GetLogFilePath(), settings.GetScheduleFilePath(),
                                        InfoOf(Setting::HomePage).text,
                                        std::string("mailto:") + InfoOf(Setting::FeedbackAddress).text}));
}

TEST_F(MainFrameFixture, TheClockRefreshesOncePerWallClockSecond) {
    // The fake clock starts on a second's boundary.
    std::int64_t last = 0;
    int refreshes = 0;
    frame->SetRefreshHandler([&refreshes] { ++refreshes; });
    for (std::int64_t at : {2, 700, 999, 1001, 1003, 3500, 3501, 4002}) {
        clock.AdvanceMs(at - last);
        last = at;
        frame->OnClockTick();
    }
    EXPECT_EQ(refreshes, 4);  // seconds 0, 1, 3 and 4
}

TEST_F(MainFrameFixture, ClosingLogsSavesThePlacementAndStopsTheClock) {
    int refreshes = 0;
    frame->SetRefreshHandler([&refreshes] { ++refreshes; });
    bool saved = false;
    frame->SetClosingHandler([&saved] { saved = true; });
    frame->resize(500, 300);
    frame->Close();
    frame->Close();
    EXPECT_TRUE(saved);
    EXPECT_FALSE(settings.GetString(Setting::WindowPlacement).empty());
    frame->OnClockTick();
    EXPECT_EQ(refreshes, 0);
    const std::string log = TempFolder::Read(settings.GetLogFilePath());
    EXPECT_NE(log.find(" Quillmere Starting...\r\n"), std::string::npos);
    EXPECT_EQ(log.rfind(" Quillmere Closing...\r\n"), log.size() - std::string(" Quillmere Closing...\r\n").size());
    EXPECT_EQ(log.find("Closing"), log.rfind("Closing"));  // logged once
}

// The user's Exit, from the File menu or the tray, gives the user's exit handler its turn
// while nothing has closed yet, once; an end the user did not ask for here (the session,
// a signal) goes straight to the closing steps.
TEST_F(MainFrameFixture, OnlyTheUsersExitRunsTheUserExitHandlerFirst) {
    const struct {
        const char* how;
        std::function<void(ScriptedFrame&)> exit;
        std::vector<std::string> steps;
    } cases[] = {
        {"File > Exit", [](ScriptedFrame& f) { f.RunCommand(cmd::kExit); }, {"asked, open", "exit requested"}},
        {"the tray's Exit",
         [](ScriptedFrame& f) { emit f.TrayIcon()->exitRequested(); },
         {"asked, open", "exit requested"}},
        {"an end from elsewhere", [](ScriptedFrame& f) { f.Exit(); }, {"exit requested"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        frame = std::make_unique<ScriptedFrame>(services, nullptr);
        std::vector<std::string> steps;
        ScriptedFrame* f = frame.get();
        frame->SetUserExitHandler([&steps, f] { steps.push_back(f->IsClosing() ? "asked, closing" : "asked, open"); });
        QObject::connect(f, &CMainFrame::exitRequested, f, [&steps] { steps.push_back("exit requested"); });
        c.exit(*frame);
        c.exit(*frame);
        EXPECT_EQ(steps, c.steps);
        EXPECT_TRUE(frame->IsClosing());
    }
}

TEST_F(MainFrameFixture, TheCloseBoxHides) {
    frame->show();
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(frame->IsClosing());
}

// Where no tray can hold the icon the window never leaves the user's reach: the close box
// and a start in the tray minimize it, a tray that comes later takes it, and a tray that
// goes while it hides there gives it back minimized.
TEST(MainFrameTray, WithoutATrayTheWindowIsMinimizedUntilOneComes) {
    FakeServices world;
    FakeTrayHost host;
    host.available = false;
    CMainFrame frame(world.services, nullptr, &host);
    const auto shown = [&frame] { return frame.isVisible() && !frame.isMinimized(); };
    const auto minimized = [&frame] { return frame.isVisible() && frame.isMinimized(); };

    frame.HideToTray();  // a start with :silent
    EXPECT_TRUE(minimized());
    host.Set(true);
    EXPECT_FALSE(frame.isVisible());
    host.Set(true);  // announced again: nothing moves
    EXPECT_FALSE(frame.isVisible());

    host.Set(false);  // hidden in a tray that goes away
    EXPECT_TRUE(minimized());
    frame.ShowMainWindow();
    EXPECT_TRUE(shown());
    host.Set(true);  // brought back by the user: the new tray leaves it where it is
    EXPECT_TRUE(shown());

    host.Set(false);
    EXPECT_TRUE(shown());
    frame.close();
    EXPECT_TRUE(minimized());
    EXPECT_FALSE(frame.IsClosing());
    host.Set(true);
    EXPECT_FALSE(frame.isVisible());
    frame.ShowMainWindow();
    frame.close();
    EXPECT_FALSE(frame.isVisible());

    frame.Close();
    host.Set(false);  // no longer watched
    EXPECT_FALSE(host.changed);
    EXPECT_FALSE(frame.isVisible());
}

// A StatusNotifierItem tray activates the icon once per click and never double-clicks:
// there the activation shows the window; the XEmbed tray keeps its double click.
TEST(MainFrameTray, TheTraysActivationShowsTheWindowWhereItIsTheClick) {
    for (const bool once : {true, false}) {
        SCOPED_TRACE(once ? "StatusNotifierItem" : "XEmbed");
        FakeServices world;
        FakeTrayHost host;
        host.activatesOnce = once;
        CMainFrame frame(world.services, nullptr, &host);
        auto* icon = frame.TrayIcon()->findChild<QSystemTrayIcon*>();
        ASSERT_NE(icon, nullptr);
        emit icon->activated(QSystemTrayIcon::Trigger);
        EXPECT_EQ(frame.isVisible(), once);
        frame.hide();
        emit icon->activated(QSystemTrayIcon::DoubleClick);
        EXPECT_TRUE(frame.isVisible());
    }
}

TEST_F(MainFrameFixture, ShowingTheWindowBringsItBackFromMinimized) {
    struct Case {
        const char* what;
        Qt::WindowStates state;
        bool hiddenFirst;
    };
    const Case cases[] = {
        {"minimized", Qt::WindowMinimized, false},
        {"minimized from maximized", Qt::WindowMinimized | Qt::WindowMaximized, false},
        {"minimized, then the close box", Qt::WindowMinimized, true},
        {"hidden", Qt::WindowNoState, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->showNormal();
        frame->setWindowState(c.state);
        if (c.hiddenFirst)
            frame->close();
        frame->ShowMainWindow();
        EXPECT_TRUE(frame->isVisible());
        EXPECT_FALSE(frame->isMinimized());
        EXPECT_EQ(frame->isMaximized(), c.state.testFlag(Qt::WindowMaximized));
    }
}

// The engine's boxes have no owner and stay on top, seen while the window hides in the
// tray; the type's icon and buttons become the box's, its answer the button's id.
TEST_F(MainFrameFixture, EngineMessagesBecomeTopMostBoxesOfTheirType) {
    struct Case {
        unsigned type;
        QMessageBox::StandardButton reply;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        int result;
    };
    const Case cases[] = {
        {mb::kOk | mb::kIconHand, QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok, mb::kIdOk},
        {mb::kYesNo | mb::kIconQuestion, QMessageBox::Yes, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
         mb::kIdYes},
        {mb::kYesNo | mb::kIconWarning, QMessageBox::No, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
         mb::kIdNo},
        {mb::kOk | mb::kIconInformation, QMessageBox::Ok, QMessageBox::Information, QMessageBox::Ok, mb::kIdOk},
        {mb::kOk, QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::Ok, mb::kIdOk},
    };
    CMainFrame plain(services, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ScriptedMessageBoxes boxes;
        boxes.Reply(c.reply);
        EXPECT_EQ(plain.ShowMessage("Shortcut failed", c.type, false), c.result);
        const std::vector<MessageBoxRequest> asked = boxes.Asked();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].owner, nullptr);
        EXPECT_TRUE(asked[0].stayOnTop);
        EXPECT_EQ(asked[0].title, QStringLiteral("Quillmere"));
        EXPECT_EQ(asked[0].text, QStringLiteral("Shortcut failed"));
        EXPECT_EQ(asked[0].icon, c.icon);
        EXPECT_EQ(asked[0].buttons, c.buttons);
        EXPECT_EQ(asked[0].defaultButton, QMessageBox::NoButton);
    }
}

// The message pane shows a highlighted item's prompt, stays empty for an item that has
// none, and says "Ready" once nothing is highlighted.
TEST_F(MainFrameFixture, TheMessagePaneShowsTheHighlightedItemsPrompt) {
    frame->show();
    QMenu* view = Menu(QStringLiteral("View"));
    ASSERT_NE(view, nullptr);
    view->popup(frame->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }));
    const struct {
        int id;
        QString message;
    } cases[] = {
        {cmd::kViewLog, QStringLiteral("View Log Of Actions Taken")},
        {cmd::kStoredActions, QStringLiteral(" ")},  // no prompt: an empty pane
        {cmd::kClearLog, QStringLiteral("Clear Log")},
    };
    for (const auto& c : cases) {
        view->setActiveAction(frame->CommandAction(c.id));
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->statusBar()->currentMessage() == c.message; }, 1000))
            << c.id << " shows '" << frame->statusBar()->currentMessage().toStdString() << "'";
    }
    view->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->statusBar()->currentMessage(), QString());  // "Ready" shows again

    QMenu* action = Menu(QStringLiteral("Action"));
    action->popup(frame->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitFor([action] { return action->isVisible(); }));
    action->setActiveAction(frame->CommandAction(cmd::kCloseBrowsers));
    EXPECT_TRUE(QTest::qWaitFor([this] { return frame->statusBar()->currentMessage() == QStringLiteral(" "); }, 1000));
    action->hide();
}

// Given a timer on the wall clock, the frame's ticks are armed on it, at the millisecond
// its own timer would wait for, and it stops with the frame; a timer that cannot be armed
// leaves the ticks to the frame's own.
TEST_F(MainFrameFixture, TheClockTicksOnAWallClockTimerWhenItHasOne) {
    struct RecordingTimer : IClockTimer {
        std::vector<std::int64_t>* armed;
        bool* stopped;
        bool works = true;
        std::function<void()> fired;
        bool ArmAt(std::int64_t wallMs, std::function<void()> callback) override {
            if (!works)
                return false;
            armed->push_back(wallMs);
            fired = std::move(callback);
            return true;
        }
        void Stop() override { *stopped = true; }
    };
    std::vector<std::int64_t> armed;
    bool stopped = false;
    int refreshes = 0;
    frame->SetRefreshHandler([&refreshes] { ++refreshes; });
    auto timer = std::make_unique<RecordingTimer>();
    timer->armed = &armed;
    timer->stopped = &stopped;
    RecordingTimer* recording = timer.get();
    frame->SetClockTimer(std::move(timer));
    const std::int64_t next = (clock.NowMilliseconds() / 1000 + 1) * 1000 + CSecondTicker::kOffsetMs;
    ASSERT_EQ(armed, std::vector<std::int64_t>{next});
    const auto* own = frame->findChild<QTimer*>(QStringLiteral("clock"));
    EXPECT_FALSE(own->isActive());

    clock.AdvanceMs(next - clock.NowMilliseconds());
    recording->fired();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(armed.back(), next + 1000);

    recording->works = false;
    clock.AdvanceMs(1000);
    recording->fired();
    EXPECT_EQ(refreshes, 2);
    EXPECT_TRUE(own->isActive());

    frame->Close();
    EXPECT_TRUE(stopped);
}

// A window shown before anything asked for its bars has them all, pictures included, and
// the bars' toggles work on a window that has not made them yet.
TEST_F(MainFrameFixture, TheFirstShowBringsTheBarsAndTheirTogglesWorkBefore) {
    CMainFrame hidden(services, nullptr);
    EXPECT_TRUE(hidden.RunCommand(cmd::kToggleToolbar));
    EXPECT_TRUE(hidden.RunCommand(cmd::kToggleStatusBar));
    hidden.UpdateCommand(cmd::kToggleToolbar);
    EXPECT_TRUE(hidden.CommandAction(cmd::kToggleToolbar)->isChecked());

    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    const auto* menuBar = frame->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    EXPECT_TRUE(menuBar->isVisible());
    EXPECT_EQ(menuBar->actions().size(), 6);
    const auto* toolBar = frame->findChild<QToolBar*>("toolBar");
    ASSERT_NE(toolBar, nullptr);
    EXPECT_TRUE(toolBar->isVisible());
    for (QAction* action : toolBar->actions())
        EXPECT_TRUE(action->isSeparator() || !action->icon().isNull()) << action->data().toInt();
    const auto* pane = frame->findChild<QLabel*>("messagePane");
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->text(), "Ready");
    EXPECT_EQ(frame->ToolBar(), toolBar);
    EXPECT_EQ(frame->menuBar(), menuBar);
}
