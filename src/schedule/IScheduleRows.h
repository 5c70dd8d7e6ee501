#pragma once

#include <array>
#include <string>

#include "engine/ActionCode.h"

namespace quillmere {

// The rows of the schedule list: the schedule lives here and nowhere else in memory.
// The window's list model implements it; CPlainScheduleRows is a plain table for tests
// and benchmarks. Rows and columns out of range read as empty and are ignored on write.
class IScheduleRows {
public:
    static constexpr int kColumns = 4;
    using Cells = std::array<std::string, kColumns>;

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
};

}  // namespace quillmere
