#pragma once

#include <QDialog>
#include <string>

class QListWidget;

namespace quillmere {

class IDesktopServices;
class IFileSystem;
class IInstalledSoftware;

// The installed programs' names, sorted, with "Export List", which writes them to a text
// file in the system's order and opens it; the dialog stays open. Modal over the main
// window.
class CDlgInstalledSoftwares : public QDialog {
    Q_OBJECT
public:
    // Everything outlives the dialog.
    struct Services {
        const IInstalledSoftware& software;
        const IFileSystem& files;
        IDesktopServices& desktop;
        std::string exportPath;
    };

    CDlgInstalledSoftwares(const Services& services, QWidget* parent);

private:
    void OnExport();

    Services services_;
    QListWidget* list_ = nullptr;
};

}  // namespace quillmere
