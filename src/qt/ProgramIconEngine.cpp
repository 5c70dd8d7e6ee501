#include "qt/ProgramIconEngine.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <iterator>

#include "qt/ProgramResources.h"

namespace quillmere {
namespace {

constexpr int kSides[] = {16, 22, 24, 32, 48, 64, 128, 256};

QString PicturePath(int side) { return QStringLiteral(":/icons/quillmere-%1.png").arg(side); }

}  // namespace

int CProgramIconEngine::PictureFor(const QSize& size) {
    const qint64 wanted = static_cast<qint64>(size.width()) * size.height();
    for (int side : kSides)
        if (static_cast<qint64>(side) * side >= wanted)
            return side;
    return kSides[std::size(kSides) - 1];
}

QPixmap CProgramIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    LoadProgramResources();
    // Read as an image: QPixmap::load and Qt's icon engine would keep each picture, and each
    // scaled one, in the pixmap cache.
    // Only the PNG reader: with autodetection Qt loads and asks every image plugin there is.
    QImageReader reader(PicturePath(PictureFor(size)), "PNG");
    reader.setAutoDetectImageFormat(false);
    QPixmap picture = QPixmap::fromImage(reader.read());
    const QSize actual = actualSize(size, mode, state);
    if (picture.isNull() || actual.isEmpty())
        return QPixmap();
    if (picture.size() != actual)
        picture = picture.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The disabled, active and selected forms, made by the style as for any icon.
    if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        if (!generated.isNull())
            picture = generated;
    }
    return picture;
}

void CProgramIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    painter->drawPixmap(rect, picture);
}

QSize CProgramIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    const int side = PictureFor(size);
    QSize actual(side, side);
    if (actual.width() > size.width() || actual.height() > size.height())
        actual.scale(size, Qt::KeepAspectRatio);
    return actual;
}

QList<QSize> CProgramIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
    QList<QSize> sizes;
    // As an icon of files added for the normal mode and the off state reports them.
    if (mode == QIcon::Normal && state == QIcon::Off)
        for (int side : kSides)
            sizes.append(QSize(side, side));
    return sizes;
}

QIconEngine* CProgramIconEngine::clone() const { return new CProgramIconEngine(); }

QString CProgramIconEngine::key() const { return QStringLiteral("CProgramIconEngine"); }

}  // namespace quillmere
