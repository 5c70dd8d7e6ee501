#include "platform/linux/LinuxSystemSettings.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

#include "platform/linux/DesktopEntrySoftware.h"

namespace quillmere {
namespace {

// How one desktop shows a page: the programs that can (the first installed one runs)
// and the argument that selects the page, if any.
struct PageCommand {
    SettingsPage page;
    std::vector<const char*> programs;
    const char* argument;
};

struct DesktopPrograms {
    // The names XDG_CURRENT_DESKTOP gives the desktop, compared without case.
    std::vector<const char*> names;
    // A page not listed has no equivalent on the desktop and stays disabled there.
    std::vector<PageCommand> pages;
    // The desktop entry that the settings program's page (the command's argument, %s)
    // installs with it; a page that is a program of its own is there with its program.
    const char* pageEntry;
};

// The pages on each desktop, as the versions Debian 12 ships name them (GNOME: a panel
// of `gnome-control-center PANEL`; KDE: a module of `systemsettings MODULE`; Xfce: its
// settings tools, which take no argument):
//
// | page               | GNOME 43                | KDE Plasma 5.27                    | Xfce 4.18                     |
// |--------------------|-------------------------|------------------------------------|-------------------------------|
// | Power Options      | power                   | kcm_powerdevilprofilesconfig       | xfce4-power-manager-settings  |
// | System Information | info-overview (About)   | the kinfocenter program            | xfce4-about                   |
// | Admin Tools        | gnome-system-monitor    | plasma-systemmonitor (ksysguard)   | xfce4-taskmanager             |
// | Screen Saver       | lock (Screen Lock)      | kcm_screenlocker                   | xfce4-screensaver-preferences |
// | Personalization    | background (Appearance) | kcm_lookandfeel (Global Theme)     | xfce4-appearance-settings     |
// | Display Settings   | display                 | kcm_kscreen                        | xfce4-display-settings        |
// | Desktop Background | background (Appearance) | - (no wallpaper module before 6.0) | xfdesktop-settings            |
//
// A page of GNOME Settings or KDE System Settings comes with its own package (Plasma's
// power page with powerdevil, for one) and installs a desktop entry with it
// (gnome-power-panel.desktop, kcm_powerdevilprofilesconfig.desktop): without that entry
// the settings program has no such page and the item stays greyed.
//
// No desktop has a folder of administrative tools: its system monitor, the one tool of
// that kind each desktop ships, stands in for it. GNOME 43 keeps the screen blanking
// and lock delays in its Screen Lock panel and has merged Background into Appearance.
// Plasma 5.27 installs its settings program as systemsettings with a systemsettings5
// link; earlier Plasma 5 releases had only systemsettings5. Its information center is a
// program of its own, which holds the about module too.
const std::vector<DesktopPrograms>& Desktops() {
    using P = SettingsPage;
    static const std::vector<const char*> gnome = {"gnome-control-center"};
    static const std::vector<const char*> kde = {"systemsettings", "systemsettings5"};
    static const std::vector<DesktopPrograms> desktops = {
        {{"GNOME", "ubuntu", "Unity"},
         {{P::PowerOptions, gnome, "power"},
          {P::SystemInformation, gnome, "info-overview"},
          {P::AdminTools, {"gnome-system-monitor"}, nullptr},
          {P::ScreenSaver, gnome, "lock"},
          {P::Personalization, gnome, "background"},
          {P::DisplaySettings, gnome, "display"},
          {P::DesktopBackground, gnome, "background"}},
         "gnome-%s-panel.desktop"},
        {{"KDE"},
         {{P::PowerOptions, kde, "kcm_powerdevilprofilesconfig"},
          {P::SystemInformation, {"kinfocenter"}, nullptr},
          {P::AdminTools, {"plasma-systemmonitor", "ksysguard"}, nullptr},
          {P::ScreenSaver, kde, "kcm_screenlocker"},
          {P::Personalization, kde, "kcm_lookandfeel"},
          {P::DisplaySettings, kde, "kcm_kscreen"}},
         "%s.desktop"},
        {{"XFCE"},
         {{P::PowerOptions, {"xfce4-power-manager-settings"}, nullptr},
          {P::SystemInformation, {"xfce4-about"}, nullptr},
          {P::AdminTools, {"xfce4-taskmanager"}, nullptr},
          {P::ScreenSaver, {"xfce4-screensaver-preferences"}, nullptr},
          {P::Personalization, {"xfce4-appearance-settings"}, nullptr},
          {P::DisplaySettings, {"xfce4-display-settings"}, nullptr},
          {P::DesktopBackground, {"xfdesktop-settings"}, nullptr}},
         nullptr},
    };
    return desktops;
}

const char* SearchPath() { return std::getenv("PATH"); }

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find(separator, begin)) != std::string::npos; begin = end + 1)
        parts.push_back(text.substr(begin, end - begin));
    parts.push_back(text.substr(begin));
    return parts;
}

// Whether the desktop's settings program has the page: its desktop entry in one of the
// folders of entries, the user's or the system's.
bool HasPage(const DesktopPrograms& desktop, const PageCommand& command) {
    if (!desktop.pageEntry || !command.argument)
        return true;
    char entry[128];
    std::snprintf(entry, sizeof entry, desktop.pageEntry, command.argument);
    for (const std::string& folder : CDesktopEntrySoftware::EntryFolders()) {
        struct stat info {};
        if (::stat((folder + "/" + entry).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return true;
    }
    return false;
}

// The installed program of the command: empty when there is none (or no command).
std::string InstalledProgram(const PageCommand* command, const char* path) {
    if (command) {
        for (const char* program : command->programs) {
            std::string found = CLinuxSystemSettings::FindProgram(program, path);
            if (!found.empty())
                return found;
        }
    }
    return std::string();
}

const PageCommand* FindCommand(const DesktopPrograms& desktop, SettingsPage page) {
    for (const PageCommand& command : desktop.pages) {
        if (command.page == page)
            return &command;
    }
    return nullptr;
}

bool IsInstalled(const DesktopPrograms& desktop, const char* path) {
    for (const PageCommand& command : desktop.pages) {
        if (!InstalledProgram(&command, path).empty())
            return true;
    }
    return false;
}

// The desktops in the order they are tried: those the session names, then every one.
std::vector<const DesktopPrograms*> Candidates() {
    std::vector<const DesktopPrograms*> candidates;
    const char* current = std::getenv("XDG_CURRENT_DESKTOP");
    for (const std::string& name : Split(current ? current : "", ':')) {
        for (const DesktopPrograms& desktop : Desktops()) {
            for (const char* known : desktop.names) {
                if (::strcasecmp(name.c_str(), known) == 0)
                    candidates.push_back(&desktop);
            }
        }
    }
    for (const DesktopPrograms& desktop : Desktops())
        candidates.push_back(&desktop);
    return candidates;
}

const DesktopPrograms* ChosenDesktop(const char* path) {
    for (const DesktopPrograms* desktop : Candidates()) {
        if (IsInstalled(*desktop, path))
            return desktop;
    }
    return nullptr;
}

// The chosen desktop's command for the page, when the desktop has the page.
const PageCommand* ChosenCommand(SettingsPage page, const char* path) {
    const DesktopPrograms* desktop = ChosenDesktop(path);
    const PageCommand* command = desktop ? FindCommand(*desktop, page) : nullptr;
    return command && HasPage(*desktop, *command) ? command : nullptr;
}

bool StartDetached(const std::string& program, const char* argument) {
    QProcess process;
    process.setProgram(QFile::decodeName(program.c_str()));
    if (argument)
        process.setArguments({QString::fromLatin1(argument)});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    return process.startDetached();
}

}  // namespace

std::string CLinuxSystemSettings::FindProgram(const std::string& name, const char* path) {
    std::string folders;
    if (path) {
        folders = path;
    } else {
        // What the C library searches without PATH.
        const std::size_t size = ::confstr(_CS_PATH, nullptr, 0);
        if (size > 0) {
            std::vector<char> buffer(size);
            ::confstr(_CS_PATH, buffer.data(), size);
            folders = buffer.data();
        }
    }
    if (name.empty() || name.find('/') != std::string::npos)
        return std::string();
    for (const std::string& folder : Split(folders, ':')) {
        if (folder.empty() || folder[0] != '/')
            continue;
        const std::string candidate = folder + (folder.back() == '/' ? "" : "/") + name;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

bool CLinuxSystemSettings::CanOpen(SettingsPage page) const {
    const char* path = SearchPath();
    return !InstalledProgram(ChosenCommand(page, path), path).empty();
}

void CLinuxSystemSettings::Open(SettingsPage page) {
    const char* path = SearchPath();
    const PageCommand* command = ChosenCommand(page, path);
    const std::string program = InstalledProgram(command, path);
    if (!program.empty())
        StartDetached(program, command->argument);
}

ISystemSettings::Launch CLinuxSystemSettings::OpenSystemInformation() {
    // Desktops tried before the chosen one have nothing installed, so this starts with
    // the chosen desktop's program.
    const char* path = SearchPath();
    for (const DesktopPrograms* desktop : Candidates()) {
        const PageCommand* command = FindCommand(*desktop, SettingsPage::SystemInformation);
        if (command && !HasPage(*desktop, *command))
            continue;
        const std::string program = InstalledProgram(command, path);
        if (!program.empty())
            return StartDetached(program, command->argument) ? Launch::Started : Launch::NotStarted;
    }
    return Launch::NotFound;
}

}  // namespace quillmere
