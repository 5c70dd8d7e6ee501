#pragma once

#include <QString>
#include <QStringView>
#include <vector>

#include "base/Moment.h"

namespace quillmere {

// A date or time format of numbers, separators and the AM/PM marker only ("M/d/yyyy",
// "h:mm:ss AP", "dd.MM.yyyy", "HH:mm:ss"), written and read without Qt's general parser,
// which takes microseconds a text where a schedule of many entries is read at every start.
// Anything else (names of months or days, quoted text, other fields) is not Usable, and
// the caller keeps to Qt.
class CNumericDateTimeFormat {
public:
    // The fields read so far; -1 where the format has none.
    struct Fields {
        int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
        int pm = -1;  // 0 AM, 1 PM
    };

    CNumericDateTimeFormat(const QString& format, const QString& amText, const QString& pmText);

    bool Usable() const { return usable_; }
    // Appends the format's text of t.
    void Write(const CivilTime& t, QString& out) const;
    // Reads the format from text at `at`, moving `at` past what it read; false when the text
    // does not follow the format there.
    bool Read(QStringView text, qsizetype& at, Fields& fields) const;

private:
    enum class Kind { Literal, Day, Month, Year, Hour12, Hour24, Minute, Second, AmPm };
    struct Token {
        Kind kind;
        int width;        // digits: 1 for one or two, 2 for exactly two, 4 for the year
        QString literal;  // Literal: the text; AmPm: empty, or "lower"
    };

    std::vector<Token> tokens_;
    QString am_, pm_;
    bool usable_ = true;
};

}  // namespace quillmere
