#pragma once

#include "system/IDateTimeText.h"

namespace quillmere {

// Date-time texts in the user's default locale through the variant conversions
// (VarBstrFromDate, VarDateFromStr), converted to and from the ANSI code page. The
// conversion itself gives the date alone at midnight (and the time alone on day 0).
class CWindowsDateTimeText : public IDateTimeText {
public:
    std::string FormatDateTime(const Moment& moment) const override;
    std::string FormatTime(const Moment& moment) const override;
    std::optional<Moment> Parse(const std::string& text) const override;
};

}  // namespace quillmere
