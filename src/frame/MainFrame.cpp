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
      CResizableState(services.settings, Setting::WindowPlacement),
      trayHost_(trayHost),
      controller_(*this, Services(), keyboardLocks, *this) {
    setWindowTitle(Text(kAppTitle));
    setObjectName(QStringLiteral("MainFrame"));
    resize(640, 400);

    BuildCommands();
    // Only the enabled state here: update rules run when their menu opens, and one of them
    // (the confirmation toggle) sets the engine's switch as a side effect.
    commands_.SetListener([this](int id) {
        if (QAction* action = CommandAction(id))
            action->setEnabled(commands_.HasHandler(id));
    });
    controller_.RegisterCommands(commands_);

    if (Services().settings.GetRememberLocation())
        LoadPlacement();

    // Asked before the icon is made: Qt picks the tray it uses with the first icon.
    const bool activatesOnce = trayHost_ && trayHost_->ActivatesOnce();
    // Without a tray the program runs on; the icon appears once a tray host starts.
    tray_ = new CTrayIcon(this);
    tray_->SetShowOnActivation(activatesOnce);
    connect(tray_, &CTrayIcon::showRequested, this, [this] { ShowMainWindow(); });
    connect(tray_, &CTrayIcon::exitRequested, this, [this] { ExitAtUsersRequest(end_reason::TrayExit()); });
    tray_->Add();
    if (trayHost_)
        trayHost_->Watch([this] { controller_.OnTrayChanged(); });

    controller_.Started();

    clock_ = new QTimer(this);
    clock_->setObjectName(QStringLiteral("clock"));
    clock_->setSingleShot(true);
    clock_->setTimerType(Qt::PreciseTimer);
    connect(clock_, &QTimer::timeout, this, &CMainFrame::OnClockTick);
    controller_.StartClock();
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
    controller_.UpdateIdleState();
}

void CMainFrame::UpdateCommand(int id) {
    const auto it = actions_.find(id);
    if (it == actions_.end())
        return;
    QAction& action = *it->second;
    const CommandState state = commands_.State(id);
    action.setEnabled(state.enabled);
    // A disabled command keeps the mark it showed last, as its menu item would.
    if (!state.enabled)
        return;
    action.setCheckable(state.checkable || state.radio || state.checked);
    action.setChecked(state.checked);
}

QAction* CMainFrame::CommandAction(int id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

bool CMainFrame::RunCommand(int id) {
    UpdateCommand(id);
    return commands_.Run(id);
}

void CMainFrame::RunUpdateRules(const QMenu& menu) {
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator())
            UpdateCommand(action->data().toInt());
    }
}

void CMainFrame::ArmClockTimer(const CClockPlan::Arming& arming) {
    if (clockTimer_ && clockTimer_->ArmAt(arming.nowMs + arming.delayMs, [this] { OnClockTick(); })) {
        clock_->stop();
        return;
    }
    clock_->start(static_cast<int>(arming.delayMs));
}

void CMainFrame::SetClockTimer(std::unique_ptr<IClockTimer> timer) {
    clockTimer_ = std::move(timer);
    controller_.ArmClock();
}

void CMainFrame::RefreshForTick() {
    if (refresh_)
        refresh_();
    controller_.ArmClock();
}

void CMainFrame::RefreshSoon() {
    QTimer::singleShot(0, this, [this] {
        if (!IsClosing() && refresh_)
            refresh_();
    });
}

void CMainFrame::ShowIdleState(const char* caps, const char* num, const char* scroll) {
    if (caps_) {
        caps_->setText(Text(caps));
        num_->setText(Text(num));
        scroll_->setText(Text(scroll));
    }
    for (int id : CCommandTable::ToolbarButtons())
        UpdateCommand(id);
}

bool CMainFrame::BarShown(Bar bar) const {
    return bar == Bar::Tool ? !ToolBar()->isHidden() : !statusBar()->isHidden();
}

void CMainFrame::ToggleBar(Bar bar) {
    QWidget* widget = bar == Bar::Tool ? static_cast<QWidget*>(ToolBar()) : statusBar();
    widget->setVisible(!widget->isVisible());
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
        controller_.Restored();
    controller_.UpdateIdleState();
    controller_.OnWatchedChanged();
}

void CMainFrame::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    controller_.OnWatchedChanged();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        if (isVisible() && !isMinimized())
            controller_.Restored();
        controller_.OnWatchedChanged();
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

void CMainFrame::StopTimers() {
    if (trayHost_)
        trayHost_->Watch(nullptr);
    if (clock_)
        clock_->stop();
    if (clockTimer_)
        clockTimer_->Stop();
}

void CMainFrame::RemoveTrayIcon() {
    if (tray_)
        tray_->Remove();
}

void CMainFrame::SaveWindowPlacement() { SavePlacement(); }

bool CMainFrame::RunConfirmationDialog(const std::string& name) {
    if (IsClosing())
        return false;
    CDlgConfirmation dialog(Services().settings);
    dialog.SetActionName(name);
    return dialog.exec() == QDialog::Accepted && !IsClosing();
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
    if (IsClosing())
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
    controller_.Restored();
    show();
    raise();
    activateWindow();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The close box only takes the window off the screen; the program goes on.
    event->ignore();
    controller_.LeaveScreen();
}

bool CMainFrame::TrayAvailable() const { return !trayHost_ || trayHost_->IsAvailable(); }

void CMainFrame::SetWaitCursor(bool on) {
    // Override cursors stack, so nested routines restore in turn.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace quillmere
