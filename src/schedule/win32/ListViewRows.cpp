#include "schedule/win32/ListViewRows.h"

#include <algorithm>
#include <cctype>

namespace quillmere::win32 {
namespace {

// A text into a buffer the control gave, cut to fit and always terminated.
template <typename Char>
void CopyInto(Char* buffer, int capacity, const std::basic_string<Char>& text) {
    if (!buffer || capacity <= 0)
        return;
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), buffer);
    buffer[length] = 0;
}

std::wstring Wide(const std::string& text) {
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(size, 0)), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), size);
    return wide;
}

std::string Narrow(const wchar_t* text) {
    if (!text || !*text)
        return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(std::max(size, 1)), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(narrow.size() - 1);
    return narrow;
}

// The text begins with the prefix, or is it when `whole`, in any letter case.
bool MatchesIgnoringCase(const std::string& text, const std::string& prefix, bool whole) {
    if (prefix.size() > text.size() || (whole && prefix.size() != text.size()))
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

}  // namespace

void CListViewRows::Attach(HWND list) {
    list_ = list;
    if (list_)
        SetControlCount(0);
}

void CListViewRows::SetControlCount(DWORD flags) const {
    SendMessageA(list_, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows_.size()), static_cast<LPARAM>(flags));
}

int CListViewRows::Count() const { return static_cast<int>(rows_.size()); }

std::string CListViewRows::Text(int row, int column) const {
    if (!InRange(row) || column < 0 || column >= kColumns)
        return {};
    return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
}

bool CListViewRows::TextEquals(int row, int column, const std::string& text) const {
    if (!InRange(row) || column < 0 || column >= kColumns)
        return text.empty();
    return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)] == text;
}

void CListViewRows::SetText(int row, int column, const std::string& text) {
    if (!InRange(row) || column < 0 || column >= kColumns)
        return;
    std::string& cell = rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
    // The refresh writes the times remaining in view every second; only a change is drawn.
    if (cell == text)
        return;
    cell = text;
    NoteChange(column);
    if (!Deferred())
        SendMessageA(list_, LVM_REDRAWITEMS, static_cast<WPARAM>(row), static_cast<LPARAM>(row));
}

ActionCode CListViewRows::Code(int row) const { return InRange(row) ? rows_[static_cast<std::size_t>(row)].code : 0; }

int CListViewRows::Append(const Cells& cells, ActionCode code) {
    rows_.push_back(Row{cells, code, nextId_++});
    NoteChange();
    // The new row is the last one: only it, if it is in view, needs drawing.
    if (!Deferred())
        SetControlCount(LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    return Count() - 1;
}

void CListViewRows::Remove(int row) {
    if (!InRange(row))
        return;
    if (changes_ > 0 && rows_[static_cast<std::size_t>(row)].id == selectedId_)
        selectedId_ = -1;
    rows_.erase(rows_.begin() + row);
    NoteChange();
    // The control moves the selection and the rows below up with it.
    if (!Deferred())
        SendMessageA(list_, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
}

void CListViewRows::Select(int row) {
    if (!InRange(row))
        return;
    if (changes_ > 0) {
        selectedId_ = rows_[static_cast<std::size_t>(row)].id;
        return;
    }
    if (!list_)
        return;
    // The list takes one selection at a time: selecting a row leaves the one before.
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    lastSelected_ = row;
}

void CListViewRows::BeginChanges() {
    if (changes_ == 0)
        selectedId_ = IdOf(Selected());
    ++changes_;
}

void CListViewRows::EndChanges() {
    if (changes_ == 0 || --changes_ > 0 || !list_)
        return;
    // The control's selection stands for rows that may have moved: it is made again.
    LVITEMA clear{};
    clear.stateMask = LVIS_SELECTED;
    SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
    SetControlCount(0);
    Select(RowOf(selectedId_));
    selectedId_ = -1;
    InvalidateRect(list_, nullptr, TRUE);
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
    if (!list_ || changes_ > 0)
        return changes_ > 0 ? RowOf(selectedId_) : -1;
    // The list holds one selection at most: a row that is still selected is the one, and
    // the search through every row before it is spared.
    if (InRange(lastSelected_) &&
        (SendMessageA(list_, LVM_GETITEMSTATE, static_cast<WPARAM>(lastSelected_), LVIS_SELECTED) & LVIS_SELECTED))
        return lastSelected_;
    const int row = static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    lastSelected_ = InRange(row) ? row : -1;
    return lastSelected_;
}

int CListViewRows::IdOf(int row) const { return InRange(row) ? rows_[static_cast<std::size_t>(row)].id : -1; }

// Rows are only appended, so their ids rise from the first row to the last.
int CListViewRows::RowOf(int id) const { return RowWithId(rows_, id); }

void CListViewRows::FillDisplayInfo(NMLVDISPINFOA& info) const {
    LVITEMA& item = info.item;
    const bool known = InRange(item.iItem) && item.iSubItem >= 0 && item.iSubItem < kColumns;
    if (item.mask & LVIF_TEXT)
        CopyInto(item.pszText, item.cchTextMax, known ? Text(item.iItem, item.iSubItem) : std::string());
    // Every row shows the first picture.
    if (item.mask & LVIF_IMAGE)
        item.iImage = 0;
    if (item.mask & LVIF_PARAM)
        item.lParam = static_cast<LPARAM>(Code(item.iItem));
}

void CListViewRows::FillDisplayInfo(NMLVDISPINFOW& info) const {
    LVITEMW& item = info.item;
    const bool known = InRange(item.iItem) && item.iSubItem >= 0 && item.iSubItem < kColumns;
    if (item.mask & LVIF_TEXT) {
        wideText_ = known ? Wide(Text(item.iItem, item.iSubItem)) : std::wstring();
        CopyInto(item.pszText, item.cchTextMax, wideText_);
    }
    if (item.mask & LVIF_IMAGE)
        item.iImage = 0;
    if (item.mask & LVIF_PARAM)
        item.lParam = static_cast<LPARAM>(Code(item.iItem));
}

int CListViewRows::FindByName(const std::string& name, UINT flags, int start) const {
    const int count = Count();
    const bool whole = (flags & LVFI_PARTIAL) == 0;
    const auto matches = [&](int row) {
        return MatchesIgnoringCase(rows_[static_cast<std::size_t>(row)].cells[0], name, whole);
    };
    const int first = std::clamp(start, 0, count);
    for (int row = first; row < count; ++row) {
        if (matches(row))
            return row;
    }
    for (int row = 0; (flags & LVFI_WRAP) && row < first; ++row) {
        if (matches(row))
            return row;
    }
    return -1;
}

bool CListViewRows::OnNotify(const NMHDR& header, LRESULT& result) const {
    if (!list_ || header.hwndFrom != list_)
        return false;
    switch (header.code) {
    case LVN_GETDISPINFOA:
        FillDisplayInfo(*reinterpret_cast<NMLVDISPINFOA*>(const_cast<NMHDR*>(&header)));
        result = 0;
        return true;
    case LVN_GETDISPINFOW:
        FillDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
        result = 0;
        return true;
    // Typing the first letters of a row's action goes to it, as in a list that holds its items.
    case LVN_ODFINDITEMA: {
        const auto& find = reinterpret_cast<const NMLVFINDITEMA&>(header);
        const bool byText = (find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) != 0 && find.lvfi.psz;
        result = byText ? FindByName(find.lvfi.psz, find.lvfi.flags, find.iStart) : -1;
        return true;
    }
    case LVN_ODFINDITEMW: {
        const auto& find = reinterpret_cast<const NMLVFINDITEMW&>(header);
        const bool byText = (find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) != 0 && find.lvfi.psz;
        result = byText ? FindByName(Narrow(find.lvfi.psz), find.lvfi.flags, find.iStart) : -1;
        return true;
    }
    default: return false;
    }
}

}  // namespace quillmere::win32
