#include "frame/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>

#include "commands/CommandIds.h"
#include "confirm/DlgConfirmation.h"
#include "engine/EndReason.h"
#include "engine/MessageBoxTypes.h"
#include "frame/CommandTable.h"
#include "frame/ToolbarIcons.h"
#include "frame/TrayIcon.h"
#include "qt/LocalText.h"
#include "qt/MessageBox.h"
#include "settings/AppSettings.h"
#include "settings/AppTitle.h"
#include "settings/SettingsKeys.h"
#include "system/IClock.h"
#include "system/IDesktopServices.h"
#include "system/IKeyboardLocks.h"
#include "system/ITrayHost.h"

namespace quillmere {
namespace {

QString Text(const char* text) { return QString::fromLatin1(text); }

// The menu shows the table's text as it stands, the key column after its TAB. A key that
// no menu text shows (Ctrl+W) gets an empty column: without the TAB the menu would show
// the shortcut there itself.
QString MenuText(const CommandInfo& info) {
    QString text = Text(info.text);
    if (*info.key && !text.contains(QLatin1Char('\t')))
        text += QLatin1Char('\t');
    return text;
}

}  // namespace

CMainFrame::CMainFrame(const EngineServices& services, const IKeyboardLocks* keyboardLocks, ITrayHost* trayHost,
                       QWidget* parent)
    : QMainWindow(parent),
      CAppEngine(services),
      CResizableState(services.settings),
      keyboardLocks_(keyboardLocks),
      trayHost_(trayHost) {
    setWindowTitle(Text(kAppTitle));
    setObjectName(QStringLiteral("MainFrame"));
    resize(640, 400);

    BuildCommands();
    RegisterOwnCommands();

    if (Services().settings.GetRememberLocation())
        LoadPlacement(keys::kWindowState);

    // Asked before the icon is made: Qt picks the tray it uses with the first icon.
    const bool activatesOnce = trayHost_ && trayHost_->ActivatesOnce();
    // Without a tray the program runs on; the icon appears once a tray host starts.
    tray_ = new CTrayIcon(this);
    tray_->SetShowOnActivation(activatesOnce);
    connect(tray_, &CTrayIcon::showRequested, this, [this] { ShowMainWindow(); });
    connect(tray_, &CTrayIcon::exitRequested, this, [this] { ExitAtUsersRequest(end_reason::TrayExit()); });
    tray_->Add();
    if (trayHost_)
        trayHost_->Watch([this] { OnTrayChanged(); });

    WriteLog(std::string(kAppTitle) + " Starting...");

    clock_ = new QTimer(this);
    clock_->setObjectName(QStringLiteral("clock"));
    clock_->setSingleShot(true);
    clock_->setTimerType(Qt::PreciseTimer);
    connect(clock_, &QTimer::timeout, this, &CMainFrame::OnClockTick);
    ArmClock();
}

CMainFrame::~CMainFrame() { Close(); }

void CMainFrame::BuildCommands() {
    for (const CommandInfo& info : CCommandTable::MainMenu()) {
        if (info.id == 0)
            continue;
        auto* action = new QAction(MenuText(info), this);
        action->setObjectName(QStringLiteral("command%1").arg(info.id));
        action->setData(info.id);
        action->setStatusTip(Text(PlatformText(info.prompt)));
        action->setToolTip(Text(PlatformText(CCommandTable::Tooltip(info.id).c_str())));
        if (*info.key) {
            // "Enter" is the main keyboard's Return key, and the keypad's Enter as well.
            if (std::string(info.key) == "Enter")
                action->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
            else
                action->setShortcut(QKeySequence(Text(info.key)));
            // Keys reach it while the main window is active, not while a modal dialog stands
            // over it.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        // The pictures are the toolbar's; the menus keep to their texts.
        action->setIconVisibleInMenu(false);
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, id = info.id] { RunCommand(id); });
        actions_[info.id] = action;
    }
}

void CMainFrame::BuildBars() {
    if (barsBuilt_)
        return;
    barsBuilt_ = true;
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
}

QMenuBar* CMainFrame::menuBar() const {
    const_cast<CMainFrame*>(this)->BuildBars();
    return QMainWindow::menuBar();
}

QStatusBar* CMainFrame::statusBar() const {
    const_cast<CMainFrame*>(this)->BuildBars();
    return QMainWindow::statusBar();
}

QToolBar* CMainFrame::ToolBar() const {
    const_cast<CMainFrame*>(this)->BuildBars();
    return toolBar_;
}

void CMainFrame::BuildMenus() {
    for (const char* popup : CCommandTable::Popups()) {
        QMenu* menu = QMainWindow::menuBar()->addMenu(Text(popup));
        menu->setObjectName(QString::fromLatin1(popup).remove(QLatin1Char('&')).remove(QLatin1Char(' ')));
        for (const CommandInfo& info : CCommandTable::MainMenu()) {
            if (std::string(info.menu) != popup)
                continue;
            if (info.id == 0)
                menu->addSeparator();
            else
                menu->addAction(actions_.at(info.id));
        }
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { RunUpdateRules(*menu); });
    }
}

void CMainFrame::BuildToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Standard"));
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setIconSize(QSize(16, 15));
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int id : CCommandTable::ToolbarButtons()) {
        if (id == 0)
            toolBar_->addSeparator();
        else {
            QAction* action = actions_.at(id);
            // Theme icons and the picture strip load image readers and the icon theme:
            // only the toolbar shows them.
            action->setIcon(CToolbarIcons::For(id));
            toolBar_->addAction(action);
        }
    }
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* bar = QMainWindow::statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    // The message pane: temporary prompts cover the normal "Ready" text while shown.
    ready_ = new QLabel(Text(CCommandTable::ReadyText()), bar);
    ready_->setObjectName(QStringLiteral("messagePane"));
    bar->addWidget(ready_, 1);
    caps_ = new QLabel(QStringLiteral("CAP"), bar);
    num_ = new QLabel(QStringLiteral("NUM"), bar);
    scroll_ = new QLabel(QStringLiteral("SCRL"), bar);
    caps_->setObjectName(QStringLiteral("indicatorCAP"));
    num_->setObjectName(QStringLiteral("indicatorNUM"));
    scroll_->setObjectName(QStringLiteral("indicatorSCRL"));
    for (QLabel* indicator : {caps_, num_, scroll_}) {
        indicator->setMinimumWidth(indicator->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);
        indicator->setAlignment(Qt::AlignCenter);
        bar->addPermanentWidget(indicator);
    }
    UpdateIndicators();
}

void CMainFrame::UpdateIndicators() {
    if (!caps_)
        return;
    const IKeyboardLocks::State state = keyboardLocks_ ? keyboardLocks_->Read() : IKeyboardLocks::State{};
    // An indicator whose key is off shows its pane empty, as a status bar does.
    caps_->setText(state.caps ? QStringLiteral("CAP") : QString());
    num_->setText(state.num ? QStringLiteral("NUM") : QString());
    scroll_->setText(state.scroll ? QStringLiteral("SCRL") : QString());
}

void CMainFrame::RegisterOwnCommands() {
    CAppSettings& settings = Services().settings;
    SetCommandHandler(cmd::kExit, [this] { ExitAtUsersRequest(end_reason::ExitCommand()); });

    for (const auto& [id, code] : CCommandTable::ActionCommands())
        SetCommandHandler(id, [this, code = code] { RunAction(code); });
    SetCommandHandler(cmd::kLaunchIE, [this] { LaunchInternetExplorer(); });
    SetCommandHandler(cmd::kDesktopShortcut, [this] { CreateDesktopShortcut(); });
    // Its dialog comes from SetHibernateDialog; without one the command does nothing past
    // the wake-up test.
    SetCommandHandler(cmd::kHibernateAndResume, [this] { HibernateAndResume(); });
    SetCommandHandler(cmd::kDisplayTestReminder, [this] { DisplayTestReminder(); });
    SetCommandHandler(cmd::kViewLog, [this] { ViewLog(); });
    SetCommandHandler(cmd::kClearLog, [this] { ClearLog(); });

    SetCommandHandler(
        cmd::kDisplayConfirmation,
        [&settings] { settings.SetDisplayConfirmation(settings.GetDisplayConfirmation() ? 0 : 1); },
        [this, &settings](QAction& action) {
            const int on = settings.GetDisplayConfirmation();
            action.setCheckable(true);
            action.setChecked(on != 0);
            // Opening the Action menu is one of the moments that set the switch.
            SetConfirmationSwitch(on);
        });
    SetCommandHandler(
        cmd::kRememberLocation, [&settings] { settings.SetRememberLocation(settings.GetRememberLocation() ? 0 : 1); },
        [&settings](QAction& action) {
            action.setCheckable(true);
            action.setChecked(settings.GetRememberLocation() != 0);
        });
    SetCommandHandler(cmd::kStoredActions,
                      [this, &settings] { Services().desktop.OpenFile(settings.GetScheduleFilePath()); });
    SetCommandHandler(cmd::kHomePage,
                      [this, &settings] { Services().desktop.OpenUrl(settings.GetString(Setting::HomePage)); });
    SetCommandHandler(cmd::kSendFeedback, [this, &settings] {
        Services().desktop.OpenUrl("mailto:" + settings.GetString(Setting::FeedbackAddress));
    });
    SetCommandHandler(
        cmd::kToggleToolbar, [this] { ToolBar()->setVisible(!ToolBar()->isVisible()); },
        [this](QAction& action) {
            action.setCheckable(true);
            action.setChecked(!ToolBar()->isHidden());
        });
    SetCommandHandler(
        cmd::kToggleStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); },
        [this](QAction& action) {
            action.setCheckable(true);
            action.setChecked(!statusBar()->isHidden());
        });
}

void CMainFrame::SetCommandHandler(int id, Handler handler, UpdateRule update) {
    handlers_[id] = std::move(handler);
    if (update)
        updateRules_[id] = std::move(update);
    else
        updateRules_.erase(id);
    // Only the enabled state here: update rules run when their menu opens, and one of
    // them (the confirmation toggle) sets the engine's switch as a side effect.
    if (QAction* action = CommandAction(id))
        action->setEnabled(static_cast<bool>(handlers_[id]));
}

void CMainFrame::UpdateCommand(int id) {
    const auto it = actions_.find(id);
    if (it == actions_.end())
        return;
    QAction& action = *it->second;
    const auto handler = handlers_.find(id);
    action.setEnabled(handler != handlers_.end() && handler->second);
    const auto rule = updateRules_.find(id);
    if (rule != updateRules_.end() && action.isEnabled())
        rule->second(action);
}

bool CMainFrame::HasCommandHandler(int id) const {
    const auto it = handlers_.find(id);
    return it != handlers_.end() && it->second;
}

QAction* CMainFrame::CommandAction(int id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

bool CMainFrame::RunCommand(int id) {
    UpdateCommand(id);
    const auto handler = handlers_.find(id);
    QAction* action = CommandAction(id);
    if (handler == handlers_.end() || !handler->second || (action && !action->isEnabled()))
        return false;
    // A copy: the handler may replace itself while it runs.
    Handler run = handler->second;
    run();
    return true;
}

void CMainFrame::RunUpdateRules(const QMenu& menu) {
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator())
            UpdateCommand(action->data().toInt());
    }
}

bool CMainFrame::IsWatched() const { return isVisible() && !isMinimized(); }

void CMainFrame::ArmClock() {
    // The milliseconds first: see DelayToSecond.
    const std::int64_t nowMs = Services().clock.NowMilliseconds();
    const std::int64_t nowSecond = Services().clock.Now().WholeSeconds();
    const std::int64_t next = wakePlanner_ ? wakePlanner_(nowSecond, IsWatched()) : nowSecond + 1;
    StartClock(nowMs, CSecondTicker::DelayToSecond(nowMs, nowSecond, next));
}

void CMainFrame::StartClock(std::int64_t nowMs, std::int64_t delayMs) {
    if (clockTimer_ && clockTimer_->ArmAt(nowMs + delayMs, [this] { OnClockTick(); })) {
        clock_->stop();
        return;
    }
    clock_->start(static_cast<int>(delayMs));
}

void CMainFrame::SetClockTimer(std::unique_ptr<IClockTimer> timer) {
    clockTimer_ = std::move(timer);
    if (!closing_)
        ArmClock();
}

void CMainFrame::OnClockTick() {
    if (closing_)
        return;
    const std::int64_t nowMs = Services().clock.NowMilliseconds();
    if (!ticker_.TakeTick(nowMs)) {
        ArmClock();
        return;
    }
    // Every second while the refresh runs: a refresh that opens a dialog keeps the clock
    // going. The plan waits for what the refresh leaves, and the daily check measures this
    // tick against the plan it was armed for.
    StartClock(nowMs, CSecondTicker::DelayToNextTick(nowMs));
    // The refresh first: an entry due in this second waits for nothing else.
    if (refresh_)
        refresh_();
    // Hidden in the tray nobody sees the status bar or the toolbar: the tick leaves them
    // alone (no round trip to the X server every second) and showEvent catches up.
    if (isVisible() && !closing_)
        UpdateIdleState();
    // Planned again with what the refresh changed: an entry gone, a daily action fired.
    if (!closing_)
        ArmClock();
}

void CMainFrame::OnWallClockChanged() {
    if (closing_)
        return;
    // Whatever the clock was set to, entries and daily times are measured against it now.
    OnClockTick();
}

void CMainFrame::OnWatchedChanged() {
    if (closing_)
        return;
    ArmClock();
    // Someone looks again: the times remaining of now, not of the last tick in the tray.
    if (IsWatched())
        QTimer::singleShot(0, this, [this] {
            if (!closing_ && refresh_)
                refresh_();
        });
}

void CMainFrame::UpdateIdleState() {
    UpdateIndicators();
    for (int id : CCommandTable::ToolbarButtons())
        UpdateCommand(id);
}

void CMainFrame::setVisible(bool visible) {
    // Before the first show, so that the window lays out and maps with its bars in place.
    if (visible)
        BuildBars();
    QMainWindow::setVisible(visible);
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!isMinimized())
        trayFallback_.Restored();
    UpdateIdleState();
    OnWatchedChanged();
}

void CMainFrame::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    OnWatchedChanged();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        if (isVisible() && !isMinimized())
            trayFallback_.Restored();
        OnWatchedChanged();
    }
}

bool CMainFrame::event(QEvent* event) {
    // A highlighted command without a prompt leaves the message pane empty rather than
    // letting "Ready" show through.
    if (event->type() == QEvent::StatusTip && static_cast<QStatusTipEvent*>(event)->tip().isEmpty()) {
        if (const int id = HighlightedCommand()) {
            const CommandInfo* info = CCommandTable::Find(id);
            if (info && !*info->prompt) {
                statusBar()->showMessage(QStringLiteral(" "));
                return true;
            }
        }
    }
    return QMainWindow::event(event);
}

int CMainFrame::HighlightedCommand() const {
    if (!barsBuilt_)
        return 0;
    for (const QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        const QAction* active = menu->isVisible() ? menu->activeAction() : nullptr;
        if (active && !active->isSeparator() && !active->menu())
            return active->data().toInt();
    }
    return 0;
}

void CMainFrame::Exit(const std::string& why) {
    if (closing_)
        return;
    if (!why.empty())
        WriteLog(why);
    // Nothing new fires while the event loops unwind; the clock itself stops in Close.
    closing_ = true;
    emit exitRequested();
}

void CMainFrame::ExitAtUsersRequest(const std::string& why) {
    if (closing_)
        return;
    // The handler may wait for the user; the program may be told to end meanwhile.
    if (userExitHandler_)
        userExitHandler_();
    Exit(why);
}

void CMainFrame::Close() {
    if (closed_)
        return;
    closed_ = true;
    closing_ = true;
    if (trayHost_)
        trayHost_->Watch(nullptr);
    if (clock_)
        clock_->stop();
    if (clockTimer_)
        clockTimer_->Stop();
    WriteLog(std::string(kAppTitle) + " Closing...");
    if (tray_)
        tray_->Remove();
    // Saved at every close, whether "Remember Location" is on or not.
    SavePlacement(keys::kWindowState);
    if (closingHandler_)
        closingHandler_();
}

bool CMainFrame::RunConfirmationDialog(const std::string& name) {
    if (closing_)
        return false;
    CDlgConfirmation dialog(Services().settings);
    dialog.SetActionName(name);
    return dialog.exec() == QDialog::Accepted && !closing_;
}

int CMainFrame::ShowMessageBox(const std::string& body, const std::string& caption, unsigned type) {
    MessageBoxRequest box;
    box.title = FromLocal(caption);
    box.text = FromLocal(body);
    switch (type & mb::kIconMask) {
    case mb::kIconHand: box.icon = QMessageBox::Critical; break;
    case mb::kIconQuestion: box.icon = QMessageBox::Question; break;
    case mb::kIconWarning: box.icon = QMessageBox::Warning; break;
    case mb::kIconInformation: box.icon = QMessageBox::Information; break;
    default: break;
    }
    // With no owner the box must still be seen while the main window hides in the tray.
    box.stayOnTop = true;
    if ((type & mb::kButtonMask) == mb::kYesNo) {
        box.buttons = QMessageBox::Yes | QMessageBox::No;
        return CMessageBox::Ask(box) == QMessageBox::Yes ? mb::kIdYes : mb::kIdNo;
    }
    box.buttons = QMessageBox::Ok;
    CMessageBox::Ask(box);
    return mb::kIdOk;
}

void CMainFrame::ShowNotice(const std::string& text) {
    if (closing_)
        return;
    MessageBoxRequest box;
    box.title = Text(kAppTitle);
    box.text = FromLocal(text);
    box.icon = QMessageBox::Warning;
    box.stayOnTop = true;
    CMessageBox::Tell(box);
}

void CMainFrame::ShowMainWindow() {
    // A minimized window counts as shown: show() alone would leave it minimized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    trayFallback_.Restored();
    show();
    raise();
    activateWindow();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The close box only takes the window off the screen; the program goes on.
    event->ignore();
    HideToTray();
}

bool CMainFrame::TrayAvailable() const { return !trayHost_ || trayHost_->IsAvailable(); }

void CMainFrame::HideToTray() { ApplyMove(trayFallback_.Leave(TrayAvailable())); }

void CMainFrame::OnTrayChanged() {
    if (!closing_)
        ApplyMove(trayFallback_.TrayChanged(TrayAvailable(), !isVisible()));
}

void CMainFrame::ApplyMove(CTrayFallback::Move move) {
    switch (move) {
    case CTrayFallback::Move::Hide: hide(); break;
    // Kept within reach: a task bar, a dock or the window list can bring it back.
    case CTrayFallback::Move::Minimize: showMinimized(); break;
    case CTrayFallback::Move::Stay: break;
    }
}

void CMainFrame::SetWaitCursor(bool on) {
    // Override cursors stack, so nested routines restore in turn.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace quillmere
