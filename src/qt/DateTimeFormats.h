#pragma once

#include <QLocale>
#include <QRegularExpression>
#include <QString>

// The edits that make a QLocale date or time format read back to the same second. The
// Linux date-time text writes with them, and the gui's date and time pickers show the same
// formats.

namespace quillmere {
namespace detail {

// Applies edit to the parts of a QLocale format outside quotes; quoted text is literal.
template <typename Edit>
QString EditUnquoted(const QString& format, Edit edit) {
    QString out;
    QString run;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) {
            if (!quoted) {
                out += edit(run);
                run.clear();
            }
            quoted = !quoted;
            out += c;
        } else if (quoted) {
            out += c;
        } else {
            run += c;
        }
    }
    out += edit(run);
    return out;
}

}  // namespace detail

// A two-digit year reads back as 19xx: every "yy" outside quotes becomes "yyyy".
inline QString WidenYear(const QString& format) {
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    return detail::EditUnquoted(format, [](QString run) { return run.replace(twoDigitYear, QStringLiteral("yyyy")); });
}

// The time-zone token reads back at the wrong offset (and a local QDateTime would be
// needed to write it): drop it with the brackets, comma and spaces around it.
inline QString DropTimeZone(const QString& format) {
    // "h:mm:ss AP t", "t HH:mm:ss", "H:mm:ss (t)", "Bh:mm:ss [t]", "h:mm:ss AP, t".
    static const QRegularExpression zone(QStringLiteral("[\\s,]*(?:\\(t+\\)|\\[t+\\]|t+)[\\s,]*"));
    return detail::EditUnquoted(format, [](QString run) { return run.replace(zone, QStringLiteral(" ")); }).trimmed();
}

// The pickers read as the date-time texts do: a four-digit year, seconds, no time zone.
inline QString PickerDateFormat(const QLocale& locale) { return WidenYear(locale.dateFormat(QLocale::ShortFormat)); }
inline QString PickerTimeFormat(const QLocale& locale) { return DropTimeZone(locale.timeFormat(QLocale::LongFormat)); }

}  // namespace quillmere
