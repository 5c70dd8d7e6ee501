#pragma once

#include <QLocale>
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

// How many of c follow one another in run from at.
inline qsizetype RunOf(const QString& run, qsizetype at, QChar c) {
    qsizetype end = at;
    while (end < run.size() && run[end] == c)
        ++end;
    return end - at;
}

// A comma or ASCII white space: the no-break spaces that some locales put before the zone stay.
inline bool IsZoneSeparator(QChar c) {
    switch (c.unicode()) {
    case ',':
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r': return true;
    default: return false;
    }
}

// The length of the time-zone token at i ("t", "tt", "(t)", "[tt]", ...), or 0.
inline qsizetype ZoneTokenAt(const QString& run, qsizetype i) {
    const QChar t = QLatin1Char('t');
    if (i >= run.size())
        return 0;
    const QChar c = run[i];
    if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
        const QChar close = c == QLatin1Char('(') ? QLatin1Char(')') : QLatin1Char(']');
        const qsizetype ts = RunOf(run, i + 1, t);
        return ts > 0 && i + 1 + ts < run.size() && run[i + 1 + ts] == close ? ts + 2 : 0;
    }
    return RunOf(run, i, t);
}

}  // namespace detail

// A two-digit year reads back as 19xx: every "yy" outside quotes (a run of exactly two)
// becomes "yyyy". Plain loops rather than regular expressions: these run at every start,
// and the expressions would map the regular expression library and its compiled code into
// a program that otherwise never needs them.
inline QString WidenYear(const QString& format) {
    return detail::EditUnquoted(format, [](const QString& run) {
        QString out;
        for (qsizetype i = 0; i < run.size();) {
            const qsizetype ys = detail::RunOf(run, i, QLatin1Char('y'));
            if (ys == 0) {
                out += run[i++];
                continue;
            }
            out += ys == 2 ? QStringLiteral("yyyy") : run.mid(i, ys);
            i += ys;
        }
        return out;
    });
}

// The time-zone token reads back at the wrong offset (and a local QDateTime would be
// needed to write it): drop it with the brackets, comma and spaces around it.
inline QString DropTimeZone(const QString& format) {
    // "h:mm:ss AP t", "t HH:mm:ss", "H:mm:ss (t)", "Bh:mm:ss [t]", "h:mm:ss AP, t".
    return detail::EditUnquoted(format, [](const QString& run) {
               QString out;
               for (qsizetype i = 0; i < run.size();) {
                   // Separators, a token, separators: all of it becomes one space.
                   qsizetype at = i;
                   while (at < run.size() && detail::IsZoneSeparator(run[at]))
                       ++at;
                   const qsizetype token = detail::ZoneTokenAt(run, at);
                   if (token == 0) {
                       out += run.mid(i, at - i + (at < run.size() ? 1 : 0));
                       i = at + 1;
                       continue;
                   }
                   at += token;
                   while (at < run.size() && detail::IsZoneSeparator(run[at]))
                       ++at;
                   out += QLatin1Char(' ');
                   i = at;
               }
               return out;
           })
        .trimmed();
}

// The pickers read as the date-time texts do: a four-digit year, seconds, no time zone.
inline QString PickerDateFormat(const QLocale& locale) { return WidenYear(locale.dateFormat(QLocale::ShortFormat)); }
inline QString PickerTimeFormat(const QLocale& locale) { return DropTimeZone(locale.timeFormat(QLocale::LongFormat)); }

}  // namespace quillmere
