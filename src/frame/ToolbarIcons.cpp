#include "frame/ToolbarIcons.h"

#include <QPixmap>
#include <QStringList>
#include <vector>

#include "commands/CommandIds.h"
#include "qt/ProgramResources.h"

namespace quillmere {
namespace {

struct ButtonPicture {
    int id;
    // Freedesktop icon names, the first the theme has wins.
    QStringList themeNames;
};

// In the order of the pictures in the strip.
const std::vector<ButtonPicture>& Buttons() {
    using namespace cmd;
    static const std::vector<ButtonPicture> buttons = {
        {kNewScheduledAction, {QStringLiteral("document-new")}},
        {kDailyActions, {QStringLiteral("appointment-new"), QStringLiteral("x-office-calendar")}},
        {kDesktopShortcut, {QStringLiteral("insert-link"), QStringLiteral("emblem-symbolic-link")}},
        {kHibernateAndResume, {QStringLiteral("system-suspend-hibernate"), QStringLiteral("system-suspend")}},
        {kEditAction, {QStringLiteral("document-edit"), QStringLiteral("document-properties")}},
        {kDeleteAction, {QStringLiteral("edit-delete")}},
        {kAbout, {QStringLiteral("help-about")}},
    };
    return buttons;
}

int IndexOf(int commandId) {
    const auto& buttons = Buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].id == commandId)
            return static_cast<int>(i);
    }
    return -1;
}

// The light grey of the strip's background, which the toolbar shows as its own face.
constexpr QRgb kFace = qRgb(192, 192, 192);

}  // namespace

QImage CToolbarIcons::Picture(int commandId) {
    const int index = IndexOf(commandId);
    if (index < 0)
        return QImage();
    LoadProgramResources();
    // Read as BMP outright: guessing the format would load every image plugin first.
    static const QImage strip(QStringLiteral(":/toolbar.bmp"), "BMP");
    QImage picture = strip.copy(index * kWidth, 0, kWidth, kHeight).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == kFace)
                picture.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    return picture;
}

QIcon CToolbarIcons::For(int commandId) {
    const int index = IndexOf(commandId);
    if (index < 0)
        return QIcon();
    // hicolor, the theme that every desktop falls back on, holds the icons of applications,
    // not of actions: a desktop without a theme of its own has no pictures for our buttons,
    // and searching hicolor's folders for each name would cost tens of milliseconds.
    const QString theme = QIcon::themeName();
    if (!theme.isEmpty() && theme != QIcon::fallbackThemeName() && theme != QLatin1String("hicolor")) {
        for (const QString& name : Buttons()[static_cast<std::size_t>(index)].themeNames) {
            if (QIcon::hasThemeIcon(name))
                return QIcon::fromTheme(name);
        }
    }
    return QIcon(QPixmap::fromImage(Picture(commandId)));
}

}  // namespace quillmere
