#include "platform/linux/QtDesktopServices.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/linux/DefaultWebBrowser.h"
#include "qt/LocalText.h"

namespace quillmere {

void CQtDesktopServices::OpenFile(const std::string& path) {
    const QString file = FromLocal(path.c_str());
    // A missing file is not handed on: there is nothing to show and no message to give.
    if (!QFileInfo::exists(file))
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void CQtDesktopServices::OpenUrl(const std::string& url) { QDesktopServices::openUrl(QUrl(FromLocal(url.c_str()))); }

void CQtDesktopServices::LaunchWebBrowser() { LaunchDefaultWebBrowser(); }

}  // namespace quillmere
