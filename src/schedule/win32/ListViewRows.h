#pragma once

#include <windows.h>

#include <string>

#include "schedule/IScheduleRows.h"

namespace quillmere::win32 {

// The schedule's rows as the items of a list view control: the control holds the cells
// and each item's data is its action code, so what the user sees is the schedule itself.
class CListViewRows : public IScheduleRows {
public:
    void Attach(HWND list) { list_ = list; }
    HWND Handle() const { return list_; }

    int Count() const override;
    std::string Text(int row, int column) const override;
    void SetText(int row, int column, const std::string& text) override;
    bool TextEquals(int row, int column, const std::string& text) const override;
    ActionCode Code(int row) const override;
    int Append(const Cells& cells, ActionCode code) override;
    void Remove(int row) override;
    void Select(int row) override;
    // In the report, the rows from the top one shown to the last one at least partly
    // shown; the icon styles have no Time Remaining to show, so no rows.
    RowSpan VisibleRows() const override;

    // The first selected row, -1 when none.
    int Selected() const;
    // The control's lasting id of a row, which follows it while rows before it go; -1
    // for none, and a row index for an id, -1 when that row is gone.
    int IdOf(int row) const;
    int RowOf(int id) const;

private:
    bool InRange(int row) const { return row >= 0 && row < Count(); }

    HWND list_ = nullptr;
    // Read into by Text and TextEquals: a walk over every row allocates nothing.
    mutable std::string buffer_;
};

}  // namespace quillmere::win32
