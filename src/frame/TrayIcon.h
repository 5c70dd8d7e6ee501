#pragma once

#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <memory>

class QAction;
class QIcon;
class QMenu;

namespace quillmere {

// The program's icon in the notification area, with its menu "Show" (the default item,
// in bold) and "Exit". It reports what the user asked for; the main frame acts on it.
//
// When no tray is there at Add(), the icon waits: on X11 Qt watches the tray's manager
// selection and embeds the icon as soon as a tray host appears, and again when one
// restarts (Windows Qt re-adds its icons when the task bar announces itself). Nothing
// needs to poll for it.
class CTrayIcon : public QObject {
    Q_OBJECT
public:
    // The tip is the title cut to 127 characters, the most a tray tip holds.
    explicit CTrayIcon(const QString& title, QObject* parent = nullptr);
    // Tip from the application title.
    explicit CTrayIcon(QObject* parent = nullptr);
    ~CTrayIcon() override;

    // Puts the icon in the tray; true when a tray holds it now. False means the program
    // runs on without one until a tray appears.
    bool Add();
    // Takes the icon out of the tray, so that it goes with the program. Add() brings it back.
    void Remove();

    bool IsAdded() const;
    QString Tip() const;
    // A tray that delivers a click as one activation (StatusNotifierItem: Qt's Trigger,
    // never a double click) shows the window on it; the XEmbed tray, which passes on the
    // mouse's own clicks, does so on a double click.
    void SetShowOnActivation(bool single) { showOnActivation_ = single; }
    QMenu* Menu() const { return menu_.get(); }
    QAction* ExitAction() const { return exit_; }

signals:
    // "Show" chosen, or the icon double-clicked (activated, in a tray that activates once).
    void showRequested();
    // "Exit" chosen.
    void exitRequested();

private:
    void OnActivated(QSystemTrayIcon::ActivationReason reason);

    std::unique_ptr<QMenu> menu_;
    QAction* show_ = nullptr;
    QAction* exit_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    bool showOnActivation_ = false;
};

}  // namespace quillmere
