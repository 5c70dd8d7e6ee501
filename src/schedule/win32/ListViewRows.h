#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "schedule/IScheduleRows.h"

namespace quillmere::win32 {

// The schedule's rows behind an owner-data list view: the rows hold the cells and each
// row's action code, and the control asks for the texts and pictures of the rows it
// draws. So loading, saving and the refresh cost what the rows cost, not what a control
// item costs, and a list of any length shows at once. The control keeps the selection.
class CListViewRows : public IScheduleRows {
public:
    // The control must have the owner-data style; it is told how many rows there are.
    void Attach(HWND list);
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
    void BeginAppending() override { BeginChanges(); }
    void EndAppending() override { EndChanges(); }

    // Many rows change at once (a schedule read, every row deleted): the control learns
    // the outcome once, at the outermost EndChanges, with the selection carried over.
    void BeginChanges() override;
    void EndChanges() override;

    // The control's questions to its parent about the rows (their texts and picture, a
    // row by its first letters). True, with the answer in `result`, when it was one.
    bool OnNotify(const NMHDR& header, LRESULT& result) const;

    // The first selected row, -1 when none.
    int Selected() const override;
    // A row's lasting id, which follows it while rows before it go; -1 for none. And the
    // row that has an id, -1 when that row is gone.
    int IdOf(int row) const override;
    int RowOf(int id) const override;

private:
    struct Row {
        Cells cells;
        ActionCode code = 0;
        int id = 0;
    };

    bool InRange(int row) const { return row >= 0 && row < Count(); }
    bool Deferred() const { return changes_ > 0 || !list_; }
    void SetControlCount(DWORD flags) const;
    void FillDisplayInfo(NMLVDISPINFOA& info) const;
    void FillDisplayInfo(NMLVDISPINFOW& info) const;
    // The first row from `start` whose action is the name, or begins with it (LVFI_PARTIAL).
    int FindByName(const std::string& name, UINT flags, int start) const;

    HWND list_ = nullptr;
    std::vector<Row> rows_;
    int nextId_ = 0;
    int changes_ = 0;
    // During changes: the id of the row to be selected at their end, -1 for none.
    int selectedId_ = -1;
    // The row last found or made selected: it is looked at first.
    mutable int lastSelected_ = -1;
    // The control keeps a text it asked for only until it asks again.
    mutable std::wstring wideText_;
};

}  // namespace quillmere::win32
