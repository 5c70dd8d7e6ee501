#include "schedule/PlainScheduleRows.h"

namespace quillmere {

int CPlainScheduleRows::Count() const { return static_cast<int>(rows_.size()); }

std::string CPlainScheduleRows::Text(int row, int column) const {
    if (!InRange(row) || column < 0 || column >= kColumns)
        return std::string();
    return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
}

bool CPlainScheduleRows::TextEquals(int row, int column, const std::string& text) const {
    if (!InRange(row) || column < 0 || column >= kColumns)
        return text.empty();
    return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)] == text;
}

void CPlainScheduleRows::SetText(int row, int column, const std::string& text) {
    if (InRange(row) && column >= 0 && column < kColumns) {
        rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)] = text;
        NoteChange(column);
    }
}

ActionCode CPlainScheduleRows::Code(int row) const {
    return InRange(row) ? rows_[static_cast<std::size_t>(row)].code : 0;
}

int CPlainScheduleRows::Append(const Cells& cells, ActionCode code) {
    rows_.push_back({cells, code, nextId_++});
    NoteChange();
    return Count() - 1;
}

void CPlainScheduleRows::Remove(int row) {
    if (!InRange(row))
        return;
    rows_.erase(rows_.begin() + row);
    NoteChange();
    // The selection follows its row, as a list control's does.
    if (selected_ == row)
        selected_ = -1;
    else if (selected_ > row)
        --selected_;
}

void CPlainScheduleRows::Select(int row) { selected_ = InRange(row) ? row : -1; }

int CPlainScheduleRows::IdOf(int row) const { return InRange(row) ? rows_[static_cast<std::size_t>(row)].id : -1; }

int CPlainScheduleRows::RowOf(int id) const { return RowWithId(rows_, id); }

}  // namespace quillmere
