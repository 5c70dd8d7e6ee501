#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/Moment.h"

namespace quillmere {

// The daily actions dialog as its controller sees it. Each program's dialog draws what it
// is told, reads its controls and forwards Add, Delete and its clock's ticks.
class IDailyActionsWindow {
public:
    enum class Field { ActionChoice, Rows };
    enum class Notice { Information, Warning };
    // A row's cells in the columns' order: "Sr No", action, time, comment.
    using RowCells = std::array<std::string, 4>;

    virtual ~IDailyActionsWindow() = default;

    // The drop-down's lines, in order.
    virtual void ShowActionNames(const std::vector<std::string>& names) = 0;
    // The list from these rows, in order.
    virtual void ShowRows(const std::vector<RowCells>& rows) = 0;
    // The drop-down's chosen line; none while nothing is chosen.
    virtual std::optional<std::size_t> ChosenAction() const = 0;
    virtual void ClearChosenAction() = 0;
    // The time picker's value; only its time of day counts.
    virtual Moment PickedTime() const = 0;
    virtual void SetPickedTime(const Moment& time) = 0;
    virtual std::string Comment() const = 0;
    virtual void SetComment(const std::string& text) = 0;
    // The list's selected row; none without one.
    virtual std::optional<std::size_t> SelectedRow() const = 0;
    virtual void ShowTimeNow(const std::string& text) = 0;
    virtual void Focus(Field field) = 0;
    // The application's message box over the dialog, with OK alone.
    virtual void Tell(const std::string& text, Notice notice) = 0;
    // A question with Yes and No, Yes the default; true for Yes.
    virtual bool Confirm(const std::string& text) = 0;
    // The wait cursor, while the list is filled or the file written.
    virtual void SetBusy(bool busy) = 0;
};

}  // namespace quillmere
