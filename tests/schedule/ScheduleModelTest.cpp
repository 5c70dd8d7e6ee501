/*
 * Exercises the Qt side of the schedule: the item model that holds the rows, and the masked image
 * strips drawn for them. The model is driven through its plain row calls, while signal spies and
 * the selection model show what an attached view would be told. Appending between BeginAppending
 * and EndAppending changes how those signals are sent, depending on whether the model was empty.
 * The image test compares each masked strip pixel by pixel with the painted one it comes from.
 */
#include <gtest/gtest.h>

#include <QBitmap>
#include <QImage>
#include <QItemSelectionModel>
#include <QSignalSpy>

#include "schedule/ScheduleImages.h"
#include "schedule/ScheduleModel.h"
#include "schedule/ScheduledAction.h"

using namespace quillmere;

namespace {

IScheduleRows::Cells Cells(const char* name, const char* time) { return {name, time, "", "Enabled"}; }

}  // namespace

TEST(ScheduleModel, RowsKeepTheirCellsAndCodeAndIgnoreWhatIsOutOfRange) {
    CScheduleModel model;
    EXPECT_EQ(model.Append(Cells("Restart Computer", "12/17/2010 10:01:02 PM"), 5), 0);
    EXPECT_EQ(model.Append(Cells("Stand By Computer", "12/18/2010"), 10), 1);
    EXPECT_EQ(model.Count(), 2);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.Code(1), 10);
    EXPECT_EQ(model.data(model.index(1, 0), CScheduleModel::kCodeRole).toInt(), 10);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("12/17/2010 10:01:02 PM"));
    EXPECT_EQ(model.flags(model.index(0, 0)) & Qt::ItemIsEditable, Qt::NoItemFlags);

    // With two rows, -1 and 2 lie just outside either end. Reads there fall back to an empty text
    // or code 0, and writes, removals and selections do nothing, which the count and selection
    // checked afterwards confirm.
    for (int row : {-1, 2}) {
        EXPECT_EQ(model.Text(row, 0), "");
        EXPECT_EQ(model.Code(row), 0);
        model.SetText(row, 0, "x");
        model.Remove(row);
        model.Select(row);
    }
    // Columns are bounded like rows: the four cells are 0 to 3, so 4 is one past the end.
    EXPECT_EQ(model.Text(0, 4), "");
    model.SetText(0, -1, "x");
    EXPECT_EQ(model.Count(), 2);
    EXPECT_EQ(model.SelectedRow(), -1);

    // A refresh that writes the same text again repaints nothing.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.SetText(0, schedule_row::kTimeRemaining, "5 Seconds ");
    model.SetText(0, schedule_row::kTimeRemaining, "5 Seconds ");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.Text(0, schedule_row::kTimeRemaining), "5 Seconds ");

    // Selecting one row leaves no other selected, whole rows at a time.
    model.Select(0);
    model.Select(1);
    EXPECT_EQ(model.SelectedRow(), 1);
    EXPECT_EQ(model.Selection()->selectedRows().size(), 1);
    EXPECT_TRUE(model.Selection()->isRowSelected(1, QModelIndex()));
    // One selected row means one selected index per column, so the selection spans the whole row.
    EXPECT_EQ(model.Selection()->selectedIndexes().size(), IScheduleRows::kColumns);
    // A removed row takes its selection with it.
    model.Remove(1);
    // The selection is cleared and does not move to the neighbouring row, so callers have to
    // expect -1 after a removal.
    EXPECT_EQ(model.SelectedRow(), -1);
    EXPECT_EQ(model.Text(0, 0), "Restart Computer");
}

TEST(ScheduleImages, StripsAreMaskedWhereverMagentaWasPainted) {
    struct Case {
        QPixmap strip;
        int size;
    };
    const Case cases[] = {{CScheduleImages::LargeStrip(), 32}, {CScheduleImages::SmallStrip(), 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Eight square images stand side by side, which makes the strips 256 by 32 and 128 by 16
        // pixels.
        ASSERT_EQ(c.strip.size(), QSize(8 * c.size, c.size));
        // The painted strip still has its magenta background, so it serves as the reference for
        // which pixels the mask must have cleared.
        const QImage painted = CScheduleImages::PaintedStrip(c.size).toImage();
        const QImage masked = c.strip.toImage().convertToFormat(QImage::Format_ARGB32);
        // Image number index covers the columns from index * size up to, but not including, (index
        // + 1) * size. More than a tenth of its area has to be opaque: over 102 of 1024 pixels in
        // the large size, over 25 of 256 in the small one.
        for (int index = 0; index < CScheduleImages::kCount; ++index) {
            int opaque = 0;
            int transparent = 0;
            for (int y = 0; y < c.size; ++y) {
                for (int x = index * c.size; x < (index + 1) * c.size; ++x) {
                    const bool magenta = painted.pixelColor(x, y) == CScheduleImages::MaskColour();
                    const int alpha = masked.pixelColor(x, y).alpha();
                    // Hard edges only: every pixel is either the picture or nothing.
                    ASSERT_TRUE(alpha == 0 || alpha == 255) << x << "," << y;
                    ASSERT_EQ(alpha == 0, magenta) << x << "," << y;
                    (magenta ? transparent : opaque) += 1;
                }
            }
            // Each image has a picture and a transparent surround.
            EXPECT_GT(opaque, c.size * c.size / 10) << index;
            EXPECT_GT(transparent, 0) << index;
        }
    }
    EXPECT_EQ(CScheduleImages::Large(0).size(), QSize(32, 32));
    EXPECT_EQ(CScheduleImages::Small(7).size(), QSize(16, 16));
    // Valid indexes run from 0 to 7; outside them a null pixmap comes back.
    EXPECT_TRUE(CScheduleImages::Large(8).isNull());
    EXPECT_TRUE(CScheduleImages::Small(-1).isNull());
    const QIcon icon = CScheduleImages::Icon(0);
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
}

// A schedule read into the empty model arrives as one reset, with the last row selected
// as the reading left it; appending to rows already shown stays row by row.
TEST(ScheduleModel, RowsReadIntoTheEmptyModelArriveAtOnce) {
    CScheduleModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy selections(model.Selection(), &QItemSelectionModel::selectionChanged);
    model.BeginAppending();
    for (int i = 0; i < 5; ++i)
        model.Select(model.Append(Cells("Restart Computer", "12/17/2010 10:01:02 PM"), 5));
    // Row 4 is the last one appended and the one selected. Removing it inside the batch checks
    // that rows and selection are already up to date for the caller although no signal has gone
    // out yet.
    model.Remove(4);
    EXPECT_EQ(model.Count(), 4);
    EXPECT_EQ(resets.count(), 0);
    model.EndAppending();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(selections.count(), 0);  // the selected row went before the end
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.SelectedRow(), -1);

    // Four rows are shown by now, so this batch announces its row as an ordinary insert. The spies
    // count from the start of the test, so the reset count stays at the 1 from the first batch.
    model.BeginAppending();
    model.Select(model.Append(Cells("Stand By Computer", "12/18/2010"), 10));
    model.EndAppending();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 1);
    EXPECT_EQ(model.SelectedRow(), 4);
}
