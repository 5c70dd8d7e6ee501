// Every window of the program as the application object assembles it (app/AssembledProgram.h),
// on an offscreen screen of 1920x1080 pixels at the scale factor given on the command line
// (--scale-factor=2; 1 without it), in the text size of today's desktops: each window fits
// the screen and shows its texts whole, follows the application's palette, and names every
// control a user can reach.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <map>
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "app/AssembledProgram.h"
#include "commands/CommandIds.h"
#include "engine/MessageBoxTypes.h"
#include "frame/MainFrame.h"
#include "schedule/ScheduleViewTexts.h"
#include "shared/DarkPalette.h"
#include "shared/PrivateEnvironment.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

// What a desktop keeps of the screen for itself, in logical pixels: across, a dock at the
// side (64); down, a panel (48) and the window's title bar (32).
constexpr int kDesktopWidth = 64;
constexpr int kDesktopHeight = 80;

// A widget by its object name (its class without one), inside its window.
std::string NameOf(const QWidget& widget) {
    const std::string name =
        widget.objectName().isEmpty() ? widget.metaObject()->className() : widget.objectName().toStdString();
    const QWidget* window = widget.window();
    return window == &widget ? name : NameOf(*window) + "/" + name;
}

// Shows each window of the program in turn, hands it to check while it is shown, and
// closes it: the main window, the dialog of every command that opens one, the countdown,
// and a message box with a long path in it; message boxes met on the way are checked too.
// The windows' names, in the order seen.
std::vector<std::string> ForEveryWindow(CMainFrame& frame, const std::function<void(QWidget&)>& check) {
    std::vector<std::string> seen;
    frame.show();
    seen.push_back(NameOf(frame));
    check(frame);

    QPointer<QWidget> checked;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal != checked) {
            checked = modal;
            seen.push_back(NameOf(*modal));
            check(*modal);
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            box->done(QMessageBox::Ok);
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    poll.start(10);
    for (const int command :
         {cmd::kAbout, cmd::kTipOfTheDay, cmd::kInstalledSoftware, cmd::kHotKeys, cmd::kDesktopShortcut,
          cmd::kDailyActions, cmd::kNewScheduledAction, cmd::kHibernateAndResume})
        EXPECT_TRUE(frame.RunCommand(command)) << command;
    const int confirmation = frame.ConfirmationSwitch();
    frame.SetConfirmationSwitch(1);
    EXPECT_FALSE(frame.ConfirmAction("ShutDown Computer (Brute)"));
    frame.SetConfirmationSwitch(confirmation);
    const std::string deep =
        "/home/a-user-with-a-long-name/.local/share/an-uncommonly-long-folder-name/"
        "and-one-more-folder-inside-it/Quillmere/Actions.txt";
    frame.ShowAppMessageBox(
        schedule_view::SaveFailureMessage(deep, std::make_error_code(std::errc::no_space_on_device)),
        mb::kOk | mb::kIconWarning);
    frame.hide();
    return seen;
}

// The windows the test means to see, whichever way each was reached.
void ExpectEveryWindowSeen(const std::vector<std::string>& seen) {
    for (const char* window : {"MainFrame", "quillmere::CAboutDlg", "TipDlg", "DlgInstalledSoftwares",
                               "DlgSystemWideKeys", "DlgSelectFunction", "DlgDailyActions", "DlgScheduleAction",
                               "DlgHibernateAndResume", "DlgConfirmation", "QMessageBox"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), window), seen.end()) << window;
}

}  // namespace

// Each window, its frame included, fits the screen beside what the desktop keeps of it,
// and nothing in it is smaller than it needs: the window than its layout, a label or a
// button than its text.
TEST(EveryWindow, FitsTheScreenAndShowsItsTextsWhole) {
    CMainFrame* frame = StartedFrame();
    ASSERT_NE(frame, nullptr);
    const std::vector<std::string> seen = ForEveryWindow(*frame, [](QWidget& window) {
        const std::string name = NameOf(window);
        const QRect screen = window.screen()->availableGeometry();
        const QRect outer = window.frameGeometry();
        EXPECT_LE(outer.width(), screen.width() - kDesktopWidth) << name << " on " << screen.width();
        EXPECT_LE(outer.height(), screen.height() - kDesktopHeight) << name << " on " << screen.height();
        EXPECT_TRUE(screen.contains(outer)) << name;
        const QSize least = window.minimumSizeHint();
        EXPECT_GE(window.width(), least.width()) << name;
        EXPECT_GE(window.height(), least.height()) << name;
        for (QWidget* child : window.findChildren<QWidget*>()) {
            if (!child->isVisibleTo(&window))
                continue;
            QSize needed;
            if (const auto* label = qobject_cast<QLabel*>(child); label && !label->wordWrap())
                needed = label->sizeHint();
            else if (const auto* button = qobject_cast<QAbstractButton*>(child); button && !button->text().isEmpty())
                needed = button->minimumSizeHint();
            else
                continue;
            EXPECT_GE(child->width(), needed.width()) << NameOf(*child);
            EXPECT_GE(child->height(), needed.height()) << NameOf(*child);
        }
    });
    ExpectEveryWindowSeen(seen);
}

// Whether the widget is a list or a part of one (its scroll bars, its viewport).
bool InList(const QWidget& widget) {
    for (const QWidget* w = &widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(w))
            return true;
    }
    return false;
}

// A desktop switched to a dark theme while the program runs: every widget of every window
// takes the application's palette, none keeps a colour of its own (the tip's area kept
// white, a list the light theme's selection). A list may show its selection as plainly
// without the focus as with it.
TEST(EveryWindow, TakesTheApplicationsPalette) {
    CMainFrame* frame = StartedFrame();
    ASSERT_NE(frame, nullptr);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    // The windows that exist take the change from the event loop.
    QApplication::processEvents();
    const QPalette dark = QApplication::palette();
    ASSERT_EQ(dark.color(QPalette::Window), DarkPalette().color(QPalette::Window));
    const std::vector<std::string> seen = ForEveryWindow(*frame, [&](QWidget& window) {
        QList<QWidget*> widgets = window.findChildren<QWidget*>();
        widgets << &window;
        for (const QWidget* widget : widgets) {
            const QPalette palette = widget->palette();
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                for (const QPalette::ColorRole role :
                     {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text, QPalette::Button,
                      QPalette::ButtonText, QPalette::Highlight, QPalette::HighlightedText}) {
                    const QString shown = palette.color(group, role).name();
                    const bool selection = role == QPalette::Highlight || role == QPalette::HighlightedText;
                    if (group == QPalette::Inactive && selection && InList(*widget) &&
                        shown == dark.color(QPalette::Active, role).name())
                        continue;
                    EXPECT_EQ(shown.toStdString(), dark.color(group, role).name().toStdString())
                        << NameOf(*widget) << " colour group " << group << " role " << role;
                }
            }
        }
    });
    QApplication::setPalette(before);
    QApplication::processEvents();
    ExpectEveryWindowSeen(seen);
}

// Every control that takes the focus has a name for assistive technology, hidden ones too
// (the list's other style, a button shown for some tips), and no two shown together share a
// name and a role, so a screen reader tells them apart. The edit inside a date picker is
// reached as the picker itself.
TEST(EveryWindow, NamesEveryControlAUserCanReach) {
    CMainFrame* frame = StartedFrame();
    ASSERT_NE(frame, nullptr);
    const std::vector<std::string> seen = ForEveryWindow(*frame, [](QWidget& window) {
        // name and role -> the first shown control that has them
        std::map<std::pair<QString, int>, std::string> named;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            if (widget->focusPolicy() == Qt::NoFocus)
                continue;
            // The focus of one passes to the other: the user reaches them as one.
            if (widget->focusProxy() || (widget->parentWidget() && widget->parentWidget()->focusProxy() == widget))
                continue;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(accessible, nullptr) << NameOf(*widget);
            const QString name = accessible->text(QAccessible::Name).trimmed();
            EXPECT_FALSE(name.isEmpty()) << NameOf(*widget);
            if (name.isEmpty() || !widget->isVisibleTo(&window))
                continue;
            const auto [first, isNew] =
                named.emplace(std::pair{name, static_cast<int>(accessible->role())}, NameOf(*widget));
            EXPECT_TRUE(isNew) << NameOf(*widget) << " and " << first->second << " are both \"" << name.toStdString()
                               << "\"";
        }
    });
    ExpectEveryWindowSeen(seen);
}

int main(int argc, char** argv) {
    const PrivateEnvironment environment;
    if (!environment.IsValid())
        return 2;
    std::string scale = "1";
    for (int i = 1; i < argc; ++i) {
        constexpr char kScale[] = "--scale-factor=";
        if (std::strncmp(argv[i], kScale, sizeof kScale - 1) == 0)
            scale = argv[i] + sizeof kScale - 1;
    }
    // One screen of 1920x1080 pixels, with window frames; the scale factor alone decides
    // the logical size.
    const std::string config = (std::filesystem::path(environment.Root()) / "offscreen.json").string();
    std::ofstream(config) << R"({"windowFrameMargins": true, "screens": [
        {"name": "full-hd", "x": 0, "y": 0, "width": 1920, "height": 1080}]})";
    PrivateEnvironment::Set("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    PrivateEnvironment::Set("QT_SCALE_FACTOR", scale);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                             "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE"})
        PrivateEnvironment::Unset(name);
    return RunTestsInAssembledProgram(environment, argc, argv, [] {
        // The text size of Xfce's and KDE Plasma's defaults, 10 points (GNOME's 11-point
        // Cantarell is about as wide); the offscreen platform's own is 9.
        QFont font = QApplication::font();
        font.setPointSize(10);
        QApplication::setFont(font);
    });
}
