#include "schedule/win32/ListViewRows.h"

#include <commctrl.h>

#include <algorithm>

namespace quillmere::win32 {
namespace {

// A cell's text, read into `buffer` and grown until it fits.
void ReadCell(HWND list, int row, int column, std::string& buffer) {
    std::size_t size = buffer.capacity() < 64 ? 64 : buffer.capacity();
    for (;;) {
        buffer.resize(size);
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(size);
        const auto length = static_cast<std::size_t>(
            SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
        if (length + 1 < size) {
            buffer.resize(length);
            return;
        }
        size *= 2;
    }
}

}  // namespace

int CListViewRows::Count() const { return list_ ? static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0)) : 0; }

std::string CListViewRows::Text(int row, int column) const {
    if (!InRange(row) || column < 0 || column >= kColumns)
        return {};
    ReadCell(list_, row, column, buffer_);
    return buffer_;
}

bool CListViewRows::TextEquals(int row, int column, const std::string& text) const {
    if (!InRange(row) || column < 0 || column >= kColumns)
        return text.empty();
    ReadCell(list_, row, column, buffer_);
    return buffer_ == text;
}

void CListViewRows::SetText(int row, int column, const std::string& text) {
    if (!InRange(row) || column < 0 || column >= kColumns)
        return;
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text.c_str());
    SendMessageA(list_, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    NoteChange(column);
}

ActionCode CListViewRows::Code(int row) const {
    if (!InRange(row))
        return 0;
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    SendMessageA(list_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return static_cast<ActionCode>(item.lParam);
}

int CListViewRows::Append(const Cells& cells, ActionCode code) {
    if (!list_)
        return -1;
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    item.iItem = Count();
    item.pszText = const_cast<char*>(cells[0].c_str());
    item.lParam = static_cast<LPARAM>(code);
    // Every row shows the first picture.
    item.iImage = 0;
    const int row = static_cast<int>(SendMessageA(list_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    if (row < 0)
        return -1;
    NoteChange();
    for (int column = 1; column < kColumns; ++column)
        SetText(row, column, cells[static_cast<std::size_t>(column)]);
    return row;
}

void CListViewRows::Remove(int row) {
    if (InRange(row)) {
        SendMessageA(list_, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
        NoteChange();
    }
}

void CListViewRows::Select(int row) {
    if (!InRange(row))
        return;
    LVITEMA clear{};
    clear.stateMask = LVIS_SELECTED;
    SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

IScheduleRows::RowSpan CListViewRows::VisibleRows() const {
    if (!list_ || (static_cast<DWORD>(GetWindowLongPtrA(list_, GWL_STYLE)) & LVS_TYPEMASK) != LVS_REPORT)
        return {0, 0};
    const int count = Count();
    const int top = static_cast<int>(SendMessageA(list_, LVM_GETTOPINDEX, 0, 0));
    // The count per page is of the rows shown whole: one more may show in part below them.
    const int perPage = static_cast<int>(SendMessageA(list_, LVM_GETCOUNTPERPAGE, 0, 0));
    const int first = std::clamp(top, 0, count);
    const int end = std::clamp(first + std::max(perPage, 0) + 1, first, count);
    return {first, end};
}

int CListViewRows::Selected() const {
    if (!list_)
        return -1;
    return static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

int CListViewRows::IdOf(int row) const {
    if (!InRange(row))
        return -1;
    return static_cast<int>(SendMessageA(list_, LVM_MAPINDEXTOID, static_cast<WPARAM>(row), 0));
}

int CListViewRows::RowOf(int id) const {
    if (id < 0 || !list_)
        return -1;
    return static_cast<int>(SendMessageA(list_, LVM_MAPIDTOINDEX, static_cast<WPARAM>(id), 0));
}

}  // namespace quillmere::win32
