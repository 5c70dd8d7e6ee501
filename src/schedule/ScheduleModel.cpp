/*
 * Holds the schedule's rows in a vector and serves them to the core by row number and to Qt's
 * views through the table model interface. Outside a batch, each change of the rows is announced
 * with the signals Qt expects. A batch begun on an empty model is one model reset instead: until
 * the outermost EndAppending, changes go into the vector silently and a selection is only
 * remembered. The core and the views share the one selection model.
 */
#include "schedule/ScheduleModel.h"

#include <QItemSelectionModel>

#include "qt/LocalText.h"
#include "schedule/ScheduleImages.h"
#include "schedule/ScheduleViewTexts.h"

namespace quillmere {

// The selection model is a child of this object, so Qt deletes it with the model. The icon is
// painted once here and reused by data(); as it holds pixmaps, the application object must exist
// first.
CScheduleModel::CScheduleModel(QObject* parent)
    : QAbstractTableModel(parent), selection_(new QItemSelectionModel(this, this)), icon_(CScheduleImages::Icon(0)) {}

CScheduleModel::~CScheduleModel() = default;

const char* CScheduleModel::Heading(int column) {
    return column >= 0 && column < kColumns ? schedule_view::kHeadings[column] : "";
}

int CScheduleModel::Count() const { return static_cast<int>(rows_.size()); }

std::string CScheduleModel::Text(int row, int column) const {
    if (!InRange(row) || column < 0 || column >= kColumns)
        return std::string();
    return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
}

void CScheduleModel::SetText(int row, int column, const std::string& text) {
    if (!InRange(row) || column < 0 || column >= kColumns)
        return;
    std::string& cell = rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
    // The refresh rewrites every time remaining once a second; only a change repaints.
    if (cell == text)
        return;
    cell = text;
    // Noted before the signal goes out, so a slot that runs inside the emit finds the change
    // already counted.
    NoteChange(column);
    // The end of the reset makes the views read everything again, so no signal is needed here.
    if (resetting_)
        return;
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::ToolTipRole});
}

ActionCode CScheduleModel::Code(int row) const { return InRange(row) ? rows_[static_cast<std::size_t>(row)].code : 0; }

// Ids are handed out in rising order and not reused: after ids 0, 1, 2 and the removal of 1, the
// next row gets 3 and the order 0, 2, 3 still rises, as RowOf needs.
int CScheduleModel::Append(const Cells& cells, ActionCode code) {
    const int row = Count();
    if (resetting_) {
        rows_.push_back(Row{cells, code, nextId_++});
        NoteChange();
        return row;
    }
    // Qt requires this call before the vector changes and the matching end call after it;
    // otherwise views and selection lose track of the rows.
    beginInsertRows(QModelIndex(), row, row);
    rows_.push_back(Row{cells, code, nextId_++});
    NoteChange();
    endInsertRows();
    return row;
}

void CScheduleModel::Remove(int row) {
    if (!InRange(row))
        return;
    if (resetting_) {
        rows_.erase(rows_.begin() + row);
        NoteChange();
        // The remembered row must follow the shift, which Qt's selection does by itself outside a
        // reset. With 5 pending, removing row 3 makes it 4, and removing row 5 clears it.
        if (pendingSelection_ == row)
            pendingSelection_ = -1;
        else if (pendingSelection_ > row)
            --pendingSelection_;
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    NoteChange();
    endRemoveRows();
}

int CScheduleModel::IdOf(int row) const { return InRange(row) ? rows_[static_cast<std::size_t>(row)].id : -1; }

// Rows are only appended, so their ids rise from the first row to the last.
int CScheduleModel::RowOf(int id) const { return RowWithId(rows_, id); }

IScheduleRows::RowSpan CScheduleModel::VisibleRows() const {
    // Without a query every row counts as visible.
    return visibleRows_ ? visibleRows_() : RowSpan{0, Count()};
}

void CScheduleModel::BeginAppending() {
    // Calls may nest, and only the outermost can start a reset. If rows already exist, the batch
    // is merely counted and each append is announced singly.
    if (appending_++ == 0 && rows_.empty()) {
        beginResetModel();
        resetting_ = true;
    }
}

void CScheduleModel::EndAppending() {
    // An unmatched call is ignored before the counter could fall below zero. Inner calls only
    // count down, and a batch that started no reset has nothing to close.
    if (appending_ == 0 || --appending_ > 0 || !resetting_)
        return;
    // Cleared before the reset ends, so that slots called by it can already change rows and select
    // in the normal way.
    resetting_ = false;
    endResetModel();
    // Applied only after the reset, because a reset clears the selection model. If several rows
    // were selected during the batch, the last one wins.
    const int selected = pendingSelection_;
    pendingSelection_ = -1;
    if (selected >= 0)
        Select(selected);
}

void CScheduleModel::Select(int row) {
    if (!InRange(row))
        return;
    if (resetting_) {
        pendingSelection_ = row;
        return;
    }
    // Selected, not made current: the keyboard focus row stays where it was.
    selection_->select(index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int CScheduleModel::SelectedRow() const {
    int lowest = -1;
    // A selected row appears here once for each of its columns and in no promised order, hence the
    // search for the minimum.
    for (const QModelIndex& at : selection_->selectedIndexes()) {
        if (lowest < 0 || at.row() < lowest)
            lowest = at.row();
    }
    return lowest;
}

// Qt asks this for cells as parents too; the answer 0 keeps the table flat.
int CScheduleModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

int CScheduleModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant CScheduleModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !InRange(index.row()) || index.column() >= kColumns)
        return QVariant();
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    // The info tip shows the whole text of a cell that the column cuts short.
    case Qt::ToolTipRole: return FromLocal(row.cells[static_cast<std::size_t>(index.column())]);
    case Qt::DecorationRole: return index.column() == 0 ? QVariant(icon_) : QVariant();
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case kCodeRole: return row.code;
    default: return QVariant();
    }
}

QVariant CScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(Heading(section));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return QVariant();
}

// Cells are not editable in the views; their texts change through SetText.
Qt::ItemFlags CScheduleModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace quillmere
