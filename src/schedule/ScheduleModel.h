#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <functional>
#include <utility>
#include <vector>

#include "schedule/IScheduleRows.h"

class QItemSelectionModel;

namespace quillmere {

// The schedule's rows as the list shows them, and the one place the schedule lives in
// memory. The cells keep the core's texts in the system's code page; the views see them
// converted. The model also holds the list's one selection, so that every display style
// and the core's "select this row" share it.
class CScheduleModel : public QAbstractTableModel, public IScheduleRows {
    Q_OBJECT
public:
    // The row's action code, for the views.
    static constexpr int kCodeRole = Qt::UserRole;

    explicit CScheduleModel(QObject* parent = nullptr);
    ~CScheduleModel() override;

    // IScheduleRows
    int Count() const override;
    std::string Text(int row, int column) const override;
    void SetText(int row, int column, const std::string& text) override;
    ActionCode Code(int row) const override;
    int Append(const Cells& cells, ActionCode code) override;
    void Remove(int row) override;
    void Select(int row) override;
    int Selected() const override { return SelectedRow(); }
    int IdOf(int row) const override;
    int RowOf(int id) const override;
    RowSpan VisibleRows() const override;
    // Into an empty model the rows go in as one reset, not one insertion each.
    void BeginAppending() override;
    void EndAppending() override;

    // Who tells which rows are on screen: the view that shows the times remaining.
    void SetVisibleRowsQuery(std::function<RowSpan()> query) { visibleRows_ = std::move(query); }

    QItemSelectionModel* Selection() const { return selection_; }
    // The lowest selected row, -1 when none is.
    int SelectedRow() const;

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static const char* Heading(int column);

private:
    struct Row {
        Cells cells;
        ActionCode code = 0;
        int id = 0;
    };

    bool InRange(int row) const { return row >= 0 && row < Count(); }

    std::vector<Row> rows_;
    QItemSelectionModel* selection_ = nullptr;
    std::function<RowSpan()> visibleRows_;
    int nextId_ = 0;
    int appending_ = 0;
    bool resetting_ = false;
    int pendingSelection_ = -1;
    // Every row shows the first picture of the strips.
    QIcon icon_;
};

}  // namespace quillmere
