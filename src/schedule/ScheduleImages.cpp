#include "schedule/ScheduleImages.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QtMath>

namespace quillmere {
namespace {

// Every picture is drawn on a 32-unit grid and scaled to its strip. Antialiasing stays
// off: a blended edge would mix with the magenta background and survive the mask as a
// pink fringe.
constexpr int kGrid = 32;

const QColor kOutline(32, 32, 48);
const QColor kFace(250, 250, 240);
const QColor kBlue(40, 90, 200);
const QColor kRed(200, 40, 30);
const QColor kGreen(30, 150, 60);
const QColor kYellow(240, 200, 40);
const QColor kIce(60, 170, 220);
const QColor kScreen(70, 120, 170);

QPen Pen(const QColor& colour, int width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// 0: a scheduled action, a clock face.
void DrawClock(QPainter& p) {
    p.setPen(Pen(kOutline, 2));
    p.setBrush(kFace);
    p.drawEllipse(QRect(3, 3, 26, 26));
    p.setPen(Pen(kBlue, 3));
    p.drawLine(16, 16, 16, 7);
    p.setPen(Pen(kRed, 2));
    p.drawLine(16, 16, 23, 20);
}

// 1: shut down, the power sign.
void DrawPower(QPainter& p) {
    p.setPen(Pen(kRed, 4));
    p.setBrush(Qt::NoBrush);
    // An open ring: the gap faces up, where the bar stands.
    p.drawArc(QRect(5, 6, 22, 22), 120 * 16, 300 * 16);
    p.drawLine(16, 3, 16, 16);
}

// 2: restart, a circling arrow.
void DrawRestart(QPainter& p) {
    p.setPen(Pen(kGreen, 4));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRect(5, 5, 22, 22), 90 * 16, 270 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygon({QPoint(14, 0), QPoint(23, 7), QPoint(14, 14)}));
}

// 3: log off, a door with an arrow leaving it.
void DrawLogOff(QPainter& p) {
    p.setPen(Pen(kOutline, 2));
    p.setBrush(kBlue);
    p.drawRect(QRect(4, 3, 14, 26));
    p.setPen(Pen(kYellow, 2));
    p.drawPoint(15, 16);
    p.setPen(Pen(kGreen, 4));
    p.drawLine(14, 16, 24, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygon({QPoint(23, 9), QPoint(31, 16), QPoint(23, 23)}));
}

// 4: stand by, a crescent moon: a disc with a second one cut out of it in the mask
// colour, which the mask then turns transparent.
void DrawStandBy(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawEllipse(QRect(3, 3, 26, 26));
    p.setBrush(CScheduleImages::MaskColour());
    p.drawEllipse(QRect(11, 0, 22, 22));
}

// 5: hibernate, a snow crystal.
void DrawHibernate(QPainter& p) {
    p.setPen(Pen(kIce, 3));
    for (int step = 0; step < 3; ++step) {
        const double angle = qDegreesToRadians(90.0 + 60.0 * step);
        const int dx = qRound(13 * qCos(angle));
        const int dy = qRound(13 * qSin(angle));
        p.drawLine(16 - dx, 16 - dy, 16 + dx, 16 + dy);
    }
    p.setPen(Pen(kBlue, 2));
    p.setBrush(kFace);
    p.drawRect(QRect(13, 13, 6, 6));
}

// 6: the monitor.
void DrawMonitor(QPainter& p) {
    p.setPen(Pen(kOutline, 2));
    p.setBrush(kScreen);
    p.drawRect(QRect(3, 4, 26, 19));
    p.setBrush(kOutline);
    p.drawRect(QRect(13, 23, 6, 3));
    p.drawRect(QRect(8, 26, 16, 3));
}

// 7: a daily action, a calendar page.
void DrawCalendar(QPainter& p) {
    p.setPen(Pen(kOutline, 2));
    p.setBrush(kFace);
    p.drawRect(QRect(4, 5, 24, 23));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawRect(QRect(5, 6, 23, 6));
    p.setBrush(kBlue);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            p.drawRect(QRect(7 + column * 5, 14 + row * 4, 3, 2));
    }
}

using Drawing = void (*)(QPainter&);
constexpr Drawing kDrawings[CScheduleImages::kCount] = {DrawClock,   DrawPower,     DrawRestart, DrawLogOff,
                                                        DrawStandBy, DrawHibernate, DrawMonitor, DrawCalendar};

}  // namespace

QPixmap CScheduleImages::PaintedStrip(int size) {
    QPixmap strip(size * kCount, size);
    strip.fill(MaskColour());
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int index = 0; index < kCount; ++index) {
        painter.save();
        painter.setClipRect(QRect(index * size, 0, size, size));
        painter.translate(index * size, 0);
        painter.scale(static_cast<double>(size) / kGrid, static_cast<double>(size) / kGrid);
        kDrawings[index](painter);
        painter.restore();
    }
    painter.end();
    return strip;
}

QPixmap CScheduleImages::Masked(const QPixmap& painted) {
    QPixmap masked = painted;
    masked.setMask(painted.createMaskFromColor(MaskColour(), Qt::MaskInColor));
    return masked;
}

// Painted afresh for each caller: pixmaps must not outlive the application object, so
// there is no program-wide cache; the lists keep what they use.
QPixmap CScheduleImages::LargeStrip() { return Masked(PaintedStrip(kLargeSize)); }

QPixmap CScheduleImages::SmallStrip() { return Masked(PaintedStrip(kSmallSize)); }

QPixmap CScheduleImages::Cut(const QPixmap& strip, int size, int index) {
    if (index < 0 || index >= kCount)
        return QPixmap();
    return strip.copy(index * size, 0, size, size);
}

QPixmap CScheduleImages::Large(int index) { return Cut(LargeStrip(), kLargeSize, index); }

QPixmap CScheduleImages::Small(int index) { return Cut(SmallStrip(), kSmallSize, index); }

QIcon CScheduleImages::Icon(int index) {
    QIcon icon;
    const QPixmap small = Small(index);
    if (small.isNull())
        return icon;
    icon.addPixmap(small);
    icon.addPixmap(Large(index));
    return icon;
}

}  // namespace quillmere
