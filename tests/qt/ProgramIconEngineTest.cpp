#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "qt/ProgramIcon.h"
#include "qt/ProgramResources.h"

namespace quillmere {
namespace {

// The icon as Qt's own engine makes it from the program's pictures.
QIcon IconOfFiles() {
    LoadProgramResources();
    QIcon icon;
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/quillmere-%1.png").arg(side), QSize(side, side));
    return icon;
}

QImage Painted(const QIcon& icon, const QSize& size, QIcon::Mode mode) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode);
    return image;
}

// The program's icon reads its pictures only when asked, yet gives the same pixels as the
// icon of files, between the pictures' sizes and beyond them, in every mode the gui uses.
TEST(ProgramIconEngineTest, GivesThePixelsOfTheIconOfFiles) {
    const QIcon ours = ProgramIcon();
    const QIcon files = IconOfFiles();
    EXPECT_EQ(ours.availableSizes(), files.availableSizes());
    EXPECT_TRUE(ours.availableSizes(QIcon::Disabled).isEmpty());
    for (const QSize size : {QSize(16, 16), QSize(20, 20), QSize(22, 22), QSize(30, 30), QSize(40, 24), QSize(256, 256),
                             QSize(300, 300), QSize(12, 12)}) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " mode " << mode);
            EXPECT_EQ(ours.actualSize(size, mode), files.actualSize(size, mode));
            EXPECT_EQ(ours.pixmap(size, mode).toImage(), files.pixmap(size, mode).toImage());
            EXPECT_EQ(Painted(ours, size, mode), Painted(files, size, mode));
        }
    }
}

}  // namespace
}  // namespace quillmere
