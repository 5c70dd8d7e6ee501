#include "platform/linux/QtDesktopServices.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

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

void CQtDesktopServices::LaunchWebBrowser() {
    // The user's default browser takes web addresses; an empty page opens it as it is.
    QDesktopServices::openUrl(QUrl(QStringLiteral("about:blank")));
}

}  // namespace quillmere
