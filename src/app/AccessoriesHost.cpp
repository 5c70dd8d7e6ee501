#include "app/AccessoriesHost.h"

#include <QAction>

#include "accessories/DlgInstalledSoftwares.h"
#include "accessories/SystemLaunchers.h"
#include "accessories/TipDlg.h"
#include "commands/CommandIds.h"
#include "frame/MainFrame.h"
#include "settings/AppSettings.h"
#include "settings/StandardFileSystem.h"
#include "system/IInstalledSoftware.h"
#include "system/ISystemSettings.h"

namespace quillmere {

// Where the platform lists no installed programs.
class CAccessoriesHost::NoInstalledSoftware : public IInstalledSoftware {
public:
    std::vector<std::string> ReadNames() const override { return {}; }
};

// Where the platform has no settings program: the pages stay greyed and System
// Information says it cannot be found, as on a system without one.
class CAccessoriesHost::NoSystemSettings : public ISystemSettings {
public:
    bool CanOpen(SettingsPage) const override { return false; }
    void Open(SettingsPage) override {}
    Launch OpenSystemInformation() override { return Launch::NotFound; }
};

CAccessoriesHost::CAccessoriesHost(const Services& services)
    : services_(services),
      noSoftware_(std::make_unique<NoInstalledSoftware>()),
      noSystemSettings_(std::make_unique<NoSystemSettings>()) {}

CAccessoriesHost::~CAccessoriesHost() = default;

void CAccessoriesHost::Attach(CMainFrame& frame) {
    frame_ = &frame;
    CCommandRouter& commands = frame.Commands();
    commands.SetCommandHandler(cmd::kTipOfTheDay, [this] { OpenTipOfTheDay(); });
    commands.SetCommandHandler(cmd::kInstalledSoftware, [this] { OpenInstalledSoftware(); });

    ISystemSettings& system = services_.systemSettings ? *services_.systemSettings : *noSystemSettings_;
    launchers_ = std::make_unique<CSystemLaunchers>(system, frame, services_.settings);
    for (LauncherCommand& command : launchers_->Commands()) {
        CCommandRouter::UpdateRule rule;
        if (command.enabled)
            rule = [enabled = command.enabled](CommandState& state) { state.enabled = enabled(); };
        commands.SetCommandHandler(command.id, std::move(command.run), std::move(rule));
    }
}

const IFileSystem& CAccessoriesHost::Files() const {
    return services_.files ? *services_.files : CStandardFileSystem::Instance();
}

void CAccessoriesHost::OfferTipAtStartUp() { RunTip(true); }

void CAccessoriesHost::OpenTipOfTheDay() { RunTip(false); }

void CAccessoriesHost::RunTip(bool onlyAtStartUp) {
    if (tip_) {
        tip_->raise();
        tip_->activateWindow();
        return;
    }
    if (!frame_)
        return;
    const CTipDlg::Services tipServices{services_.settings, Files(), services_.settings.GetTipsFilePath(), *frame_};
    // The dialog's widgets and the bulb's picture (and the image readers it loads) are
    // made only for a tip that shows.
    if (onlyAtStartUp && !CTipOfTheDay::ShowAtStartUp(services_.settings)) {
        CTipDlg::ReadWithoutShowing(tipServices);
        return;
    }
    CTipDlg dialog(tipServices, frame_.data());
    tip_ = &dialog;
    dialog.exec();
}

void CAccessoriesHost::OpenInstalledSoftware() {
    if (softwareList_) {
        softwareList_->raise();
        softwareList_->activateWindow();
        return;
    }
    const IInstalledSoftware& software = services_.software ? *services_.software : *noSoftware_;
    CDlgInstalledSoftwares dialog(
        {software, Files(), services_.desktop, services_.settings.GetInstalledSoftwareExportPath()}, frame_.data());
    softwareList_ = &dialog;
    dialog.exec();
}

CTipDlg* CAccessoriesHost::OpenTip() const { return tip_.data(); }

CDlgInstalledSoftwares* CAccessoriesHost::OpenSoftwareList() const { return softwareList_.data(); }

}  // namespace quillmere
