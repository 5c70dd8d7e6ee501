#pragma once

#include <QIconEngine>

namespace quillmere {

// The program's icon, in the sizes its pictures come in (16 to 256 pixels), read from the
// resources when a size is asked for and not kept. A QIcon built with addFile holds every
// size decoded for as long as it lives, in each copy made that way: about 360 KB for an
// icon that the tray shows at one size. Picks the picture, scales it and makes the other
// modes' forms as Qt's own engine does (the smallest picture at least as big as asked,
// else the biggest), so the pixels are the same; nothing goes into the pixmap cache.
class CProgramIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    // The side of the picture that a request for size is drawn from.
    static int PictureFor(const QSize& size);
};

}  // namespace quillmere
