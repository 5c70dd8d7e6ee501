#pragma once

#include <QLocale>
#include <QString>

#include "settings/IDateTimeText.h"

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

private:
    std::optional<Moment> ParseNormalized(const QString& input) const;

    QLocale locale_;
    QString dateFormat_;
    QString timeFormat_;
};

}  // namespace quillmere
