#include "frame/TrayIcon.h"

#include <QAction>
#include <QFont>
#include <QIcon>
#include <QMenu>

#include "qt/ProgramIcon.h"
#include "settings/AppTitle.h"

namespace quillmere {
namespace {

constexpr int kMaxTipLength = 127;

}  // namespace

CTrayIcon::CTrayIcon(QObject* parent) : CTrayIcon(QString::fromLatin1(kAppTitle), parent) {}

CTrayIcon::CTrayIcon(const QString& title, QObject* parent) : QObject(parent), menu_(std::make_unique<QMenu>()) {
    menu_->setObjectName(QStringLiteral("TrayMenu"));
    show_ = menu_->addAction(QStringLiteral("Show"));
    show_->setObjectName(QStringLiteral("trayShow"));
    // Styles draw the default item in bold; the font says so where a style does not.
    QFont bold = show_->font();
    bold.setBold(true);
    show_->setFont(bold);
    menu_->setDefaultAction(show_);
    menu_->addSeparator();
    exit_ = menu_->addAction(QStringLiteral("Exit"));
    exit_->setObjectName(QStringLiteral("trayExit"));
    connect(show_, &QAction::triggered, this, &CTrayIcon::showRequested);
    connect(exit_, &QAction::triggered, this, &CTrayIcon::exitRequested);

    tray_ = new QSystemTrayIcon(ProgramIcon(), this);
    tray_->setToolTip(title.left(kMaxTipLength));
    tray_->setContextMenu(menu_.get());
    connect(tray_, &QSystemTrayIcon::activated, this, &CTrayIcon::OnActivated);
}

CTrayIcon::~CTrayIcon() {
    // The tray icon goes before the menu it points to.
    delete tray_;
    tray_ = nullptr;
}

bool CTrayIcon::Add() {
    tray_->show();
    return IsAdded();
}

void CTrayIcon::Remove() { tray_->hide(); }

bool CTrayIcon::IsAdded() const { return tray_->isVisible() && QSystemTrayIcon::isSystemTrayAvailable(); }

QString CTrayIcon::Tip() const { return tray_->toolTip(); }

void CTrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    // In the XEmbed tray each click of a double click is a Trigger of its own too.
    if (reason == QSystemTrayIcon::DoubleClick || (reason == QSystemTrayIcon::Trigger && showOnActivation_))
        emit showRequested();
}

}  // namespace quillmere
