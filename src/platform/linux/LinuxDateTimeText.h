#pragma once

#include <QLocale>
#include <QString>

#include "platform/linux/NumericDateTimeFormat.h"
#include "system/IDateTimeText.h"

namespace quillmere {

// Date-time texts in the user's locale (LC_ALL, LC_TIME, LANG) through QLocale: the short
// date widened to a four-digit year, a space, the long time without its time-zone token;
// the date alone at midnight. Every text it writes reads back to the same second, in any
// time zone: texts are local civil times and never pass through a local QDateTime.
class CLinuxDateTimeText : public IDateTimeText {
public:
    CLinuxDateTimeText();
    explicit CLinuxDateTimeText(const QLocale& locale);
    // The locale with formats given as CLDR data spells them (another Qt release may ship
    // other ones); they are cleaned like the locale's own.
    CLinuxDateTimeText(const QLocale& locale, const QString& shortDateFormat, const QString& longTimeFormat);

    std::string FormatDateTime(const Moment& moment) const override;
    std::string FormatTime(const Moment& moment) const override;
    std::optional<Moment> Parse(const std::string& text) const override;

    const QString& DateFormat() const { return dateFormat_; }
    const QString& TimeFormat() const { return timeFormat_; }

    // Whether texts are written and read by the numeric formats rather than by Qt.
    bool FastFormats() const { return fast_; }

private:
    std::optional<Moment> ParseNormalized(const QString& input) const;
    // The numeric formats' reading: a date and a time, a date, or a time alone.
    std::optional<Moment> ParseFast(const QString& input) const;
    QString QtDateText(const CivilTime& t) const;
    QString QtTimeText(const CivilTime& t) const;
    // The numeric formats write what Qt writes and read it back, for a few moments of
    // both halves of the day; else they are not used.
    bool FastFormatsAgreeWithQt() const;

    QLocale locale_;
    QString dateFormat_;
    QString timeFormat_;
    CNumericDateTimeFormat fastDate_;
    CNumericDateTimeFormat fastTime_;
    bool fast_ = false;
};

}  // namespace quillmere
