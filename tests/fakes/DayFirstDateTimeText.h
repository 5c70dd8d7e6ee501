#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "system/IDateTimeText.h"

namespace quillmere::test {

// A day-first locale's text, as de_DE writes it: d.M.yyyy HH:mm:ss, the date alone at
// midnight, the time of day as HH:mm:ss. It reads no en_US text, and en_US reads none of
// its.
class DayFirstDateTimeText : public IDateTimeText {
public:
    std::string FormatDateTime(const Moment& m) const override {
        const CivilTime t = m.ToCivil();
        char date[32];
        std::snprintf(date, sizeof date, "%d.%d.%d", t.day, t.month, t.year);
        return m.IsMidnight() ? std::string(date) : std::string(date) + " " + FormatTime(m);
    }
    std::string FormatTime(const Moment& m) const override {
        const CivilTime t = m.ToCivil();
        char time[32];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.hour, t.minute, t.second);
        return time;
    }
    std::optional<Moment> Parse(const std::string& text) const override {
        int d = 0, mo = 0, y = 0, h = 0, mi = 0, s = 0;
        char rest = 0;
        if (std::sscanf(text.c_str(), "%d.%d.%d %d:%d:%d%c", &d, &mo, &y, &h, &mi, &s, &rest) == 6)
            return Moment::FromCivil(y, mo, d, h, mi, s);
        if (std::sscanf(text.c_str(), "%d.%d.%d%c", &d, &mo, &y, &rest) == 3)
            return Moment::FromCivil(y, mo, d);
        if (std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &mi, &s, &rest) == 3)
            return Moment::FromCivil(1899, 12, 30, h, mi, s);
        return std::nullopt;
    }
};

}  // namespace quillmere::test
