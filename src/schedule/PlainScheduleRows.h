#pragma once

#include <vector>

#include "schedule/IScheduleRows.h"

namespace quillmere {

// The schedule rows as a plain table, for tests and benchmarks.
class CPlainScheduleRows : public IScheduleRows {
public:
    struct Row {
        Cells cells;
        ActionCode code = 0;
        int id = 0;
    };

    int Count() const override;
    std::string Text(int row, int column) const override;
    void SetText(int row, int column, const std::string& text) override;
    bool TextEquals(int row, int column, const std::string& text) const override;
    ActionCode Code(int row) const override;
    int Append(const Cells& cells, ActionCode code) override;
    void Remove(int row) override;
    void Select(int row) override;
    int Selected() const override { return selected_; }
    int IdOf(int row) const override;
    int RowOf(int id) const override;

    const std::vector<Row>& Rows() const { return rows_; }

private:
    bool InRange(int row) const { return row >= 0 && row < Count(); }

    std::vector<Row> rows_;
    int selected_ = -1;
    int nextId_ = 0;
};

}  // namespace quillmere
