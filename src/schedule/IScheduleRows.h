#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ActionCode.h"
#include "schedule/ScheduledAction.h"

namespace quillmere {

// The rows of the schedule list: the schedule lives here and nowhere else in memory.
// The window's list model implements it; CPlainScheduleRows is a plain table for tests
// and benchmarks. Rows and columns out of range read as empty and are ignored on write.
class IScheduleRows {
public:
    static constexpr int kColumns = 4;
    using Cells = std::array<std::string, kColumns>;

    // Rows first to end - 1.
    struct RowSpan {
        int first = 0;
        int end = 0;
    };

    virtual ~IScheduleRows() = default;

    virtual int Count() const = 0;
    virtual std::string Text(int row, int column) const = 0;
    virtual void SetText(int row, int column, const std::string& text) = 0;
    // Whether a cell shows exactly this text; rows that hold their cells as std::string
    // answer without a copy, which the once-a-second walk over every row notices.
    virtual bool TextEquals(int row, int column, const std::string& text) const { return Text(row, column) == text; }
    // The row's item data: the action code.
    virtual ActionCode Code(int row) const = 0;
    // Adds a row at the end; returns its index.
    virtual int Append(const Cells& cells, ActionCode code) = 0;
    virtual void Remove(int row) = 0;
    // Makes the row the one selected row (selected, not focused).
    virtual void Select(int row) = 0;
    // The selected row, -1 when none is.
    virtual int Selected() const = 0;
    // A row's lasting id, which follows it while rows before it go (entries fire while a
    // dialog is open); -1 for none. And the row that has an id, -1 when that row is gone.
    virtual int IdOf(int row) const = 0;
    virtual int RowOf(int id) const = 0;

    // Many rows are about to be appended, each selected in turn (a schedule being read):
    // the rows may show them all at once at EndAppending, with the last selection.
    virtual void BeginAppending() {}
    virtual void EndAppending() {}
    // Many rows change at once (every row deleted): the rows may show the outcome once.
    virtual void BeginChanges() {}
    virtual void EndChanges() {}

    // The rows whose time remaining someone can see now: the once-a-second walk writes
    // those texts only. All rows unless the rows know better.
    virtual RowSpan VisibleRows() const { return {0, Count()}; }

    // Counts the changes of the rows other than their time remaining texts (added,
    // removed, a time or a state written), so a reader of many rows can tell that what
    // it read from them still holds without reading them again.
    std::uint64_t Revision() const { return revision_; }

protected:
    // The index of the row with this id among rows kept in the order they were made, so
    // that their ids rise from the first to the last; -1 when that row is gone.
    template <class Row>
    static int RowWithId(const std::vector<Row>& rows, int id) {
        if (id < 0)
            return -1;
        const auto it =
            std::lower_bound(rows.begin(), rows.end(), id, [](const Row& row, int wanted) { return row.id < wanted; });
        return it != rows.end() && it->id == id ? static_cast<int>(it - rows.begin()) : -1;
    }

    // Every implementation calls this on each change that Revision counts.
    void NoteChange(int column = -1) {
        if (column != schedule_row::kTimeRemaining)
            ++revision_;
    }

private:
    std::uint64_t revision_ = 0;
};

}  // namespace quillmere
