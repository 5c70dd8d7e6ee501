#pragma once

#include <QPointer>
#include <memory>

namespace quillmere {

class CAppSettings;
class CDlgInstalledSoftwares;
class CMainFrame;
class CSystemLaunchers;
class CTipDlg;
class IDesktopServices;
class IFileSystem;
class IInstalledSoftware;
class ISystemSettings;

// The accessories in the running program: the tip of the day (its command and its offer
// at start-up), the installed software list, and the System Settings launchers with their
// update rule.
class CAccessoriesHost {
public:
    // The references outlive the host.
    struct Services {
        CAppSettings& settings;
        IDesktopServices& desktop;
        // The platform's file operations; none means the standard ones.
        const IFileSystem* files = nullptr;
        // None: an empty list.
        const IInstalledSoftware* software = nullptr;
        // None: a system without a settings program, whose pages stay greyed.
        ISystemSettings* systemSettings = nullptr;
    };

    explicit CAccessoriesHost(const Services& services);
    ~CAccessoriesHost();
    CAccessoriesHost(const CAccessoriesHost&) = delete;
    CAccessoriesHost& operator=(const CAccessoriesHost&) = delete;

    // Gives the frame its tip, installed software and launcher commands. The frame
    // outlives the host's use of it; the host outlives the frame's commands.
    void Attach(CMainFrame& frame);

    // Start-up: the tip of the day runs only when it is to appear at start-up.
    void OfferTipAtStartUp();
    // The command: the tip of the day over the main window; one at a time.
    void OpenTipOfTheDay();
    // The installed software list, modal over the main window.
    void OpenInstalledSoftware();

    // The dialogs while they are open, else null.
    CTipDlg* OpenTip() const;
    CDlgInstalledSoftwares* OpenSoftwareList() const;

private:
    void RunTip(bool onlyAtStartUp);
    const IFileSystem& Files() const;

    class NoInstalledSoftware;
    class NoSystemSettings;

    Services services_;
    std::unique_ptr<NoInstalledSoftware> noSoftware_;
    std::unique_ptr<NoSystemSettings> noSystemSettings_;
    std::unique_ptr<CSystemLaunchers> launchers_;
    QPointer<CMainFrame> frame_;
    QPointer<CTipDlg> tip_;
    QPointer<CDlgInstalledSoftwares> softwareList_;
};

}  // namespace quillmere
