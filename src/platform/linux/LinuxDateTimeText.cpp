#include "platform/linux/LinuxDateTimeText.h"

#include <QDate>
#include <QTime>

#include "qt/DateTimeFormats.h"
#include "qt/LocalText.h"

namespace quillmere {
namespace {

// No date-time text comes near this; longer input is refused before Qt's parser sees it.
constexpr std::size_t kMaxTextBytes = 256;

const QChar kNoBreakSpace(0x00A0);
const QChar kNarrowNoBreakSpace(0x202F);

// Some CLDR releases put a (narrow) no-break space before AM/PM; the texts we write use a
// plain space, as the same locale does on other systems.
QString PlainSpaces(QString text) {
    text.replace(kNarrowNoBreakSpace, QLatin1Char(' '));
    text.replace(kNoBreakSpace, QLatin1Char(' '));
    return text;
}

QString CleanDateFormat(const QString& format) { return WidenYear(PlainSpaces(format)); }

QString CleanTimeFormat(const QString& format) { return DropTimeZone(PlainSpaces(format)); }

Moment ToMoment(const QDate& date, const QTime& time) {
    return Moment::FromCivil(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

}  // namespace

CLinuxDateTimeText::CLinuxDateTimeText() : CLinuxDateTimeText(QLocale::system()) {}

CLinuxDateTimeText::CLinuxDateTimeText(const QLocale& locale)
    : CLinuxDateTimeText(locale, locale.dateFormat(QLocale::ShortFormat), locale.timeFormat(QLocale::LongFormat)) {}

CLinuxDateTimeText::CLinuxDateTimeText(const QLocale& locale, const QString& shortDateFormat,
                                       const QString& longTimeFormat)
    : locale_(locale),
      dateFormat_(CleanDateFormat(shortDateFormat)),
      timeFormat_(CleanTimeFormat(longTimeFormat)),
      fastDate_(dateFormat_, locale.amText(), locale.pmText()),
      fastTime_(timeFormat_, locale.amText(), locale.pmText()) {
    fast_ = fastDate_.Usable() && fastTime_.Usable() && FastFormatsAgreeWithQt();
}

QString CLinuxDateTimeText::QtDateText(const CivilTime& t) const {
    return locale_.toString(QDate(t.year, t.month, t.day), dateFormat_);
}

QString CLinuxDateTimeText::QtTimeText(const CivilTime& t) const {
    return locale_.toString(QTime(t.hour, t.minute, t.second), timeFormat_);
}

bool CLinuxDateTimeText::FastFormatsAgreeWithQt() const {
    const CivilTime samples[] = {{2026, 12, 19, 7, 41, 27}, {2026, 1, 5, 23, 5, 9}, {1999, 10, 31, 12, 0, 0},
                                 {2030, 2, 28, 0, 0, 1}};
    for (const CivilTime& t : samples) {
        QString date;
        QString time;
        fastDate_.Write(t, date);
        fastTime_.Write(t, time);
        if (date != QtDateText(t) || time != QtTimeText(t))
            return false;
        const std::optional<Moment> read = ParseFast(date + QLatin1Char(' ') + time);
        const std::optional<Moment> readQt = [&]() -> std::optional<Moment> {
            const QDate d = locale_.toDate(date, dateFormat_);
            const QTime h = locale_.toTime(time, timeFormat_);
            if (!d.isValid() || !h.isValid())
                return std::nullopt;
            return ToMoment(d, h);
        }();
        if (!read || read != readQt)
            return false;
    }
    return true;
}

std::optional<Moment> CLinuxDateTimeText::ParseFast(const QString& input) const {
    const auto finish = [](const CNumericDateTimeFormat::Fields& f, bool date, bool time) -> std::optional<Moment> {
        int year = 1899, month = 12, day = 30;
        if (date) {
            if (f.year < 0 || f.month < 0 || f.day < 0 || !QDate::isValid(f.year, f.month, f.day))
                return std::nullopt;
            year = f.year;
            month = f.month;
            day = f.day;
        }
        int hour = 0, minute = 0, second = 0;
        if (time) {
            if (f.hour < 0)
                return std::nullopt;
            hour = f.pm < 0 ? f.hour : f.hour % 12 + (f.pm == 1 ? 12 : 0);
            minute = f.minute < 0 ? 0 : f.minute;
            second = f.second < 0 ? 0 : f.second;
        }
        return Moment::FromCivil(year, month, day, hour, minute, second);
    };
    const QStringView text(input);
    {
        CNumericDateTimeFormat::Fields f;
        qsizetype at = 0;
        if (fastDate_.Read(text, at, f)) {
            if (at == text.size())
                return finish(f, true, false);
            if (text[at] == QLatin1Char(' ')) {
                ++at;
                if (fastTime_.Read(text, at, f) && at == text.size())
                    return finish(f, true, true);
            }
        }
    }
    CNumericDateTimeFormat::Fields f;
    qsizetype at = 0;
    if (fastTime_.Read(text, at, f) && at == text.size())
        return finish(f, false, true);
    return std::nullopt;
}

std::string CLinuxDateTimeText::FormatDateTime(const Moment& moment) const {
    const CivilTime t = moment.ToCivil();
    const QDate date(t.year, t.month, t.day);
    if (!date.isValid())
        return std::string();
    if (fast_ && t.year >= 1 && t.year <= 9999) {
        QString text;
        fastDate_.Write(t, text);
        if (!moment.IsMidnight()) {
            text += QLatin1Char(' ');
            fastTime_.Write(t, text);
        }
        return ToLocal(text);
    }
    QString text = QtDateText(t);
    if (!moment.IsMidnight())
        text += QLatin1Char(' ') + QtTimeText(t);
    return ToLocal(text);
}

std::string CLinuxDateTimeText::FormatTime(const Moment& moment) const {
    const CivilTime t = moment.ToCivil();
    if (fast_) {
        QString text;
        fastTime_.Write(t, text);
        return ToLocal(text);
    }
    return ToLocal(QtTimeText(t));
}

std::optional<Moment> CLinuxDateTimeText::Parse(const std::string& text) const {
    if (text.size() > kMaxTextBytes)
        return std::nullopt;
    // The length is passed so that an embedded NUL reaches the parser and fails there.
    const QString input = FromLocal(text);
    if (input.contains(QChar(0)))
        return std::nullopt;
    const QString trimmed = input.trimmed();
    if (auto moment = ParseNormalized(trimmed))
        return moment;
    // A text from another CLDR release or a hand-edited file: no-break spaces, doubled
    // spaces or tabs between the parts.
    const QString relaxed = PlainSpaces(input).simplified();
    if (relaxed != trimmed)
        return ParseNormalized(relaxed);
    return std::nullopt;
}

std::optional<Moment> CLinuxDateTimeText::ParseNormalized(const QString& input) const {
    if (input.isEmpty())
        return std::nullopt;
    // What the numeric formats cannot read goes to Qt, which reads more.
    if (fast_) {
        if (std::optional<Moment> moment = ParseFast(input))
            return moment;
    }
    // Date and time are read apart: QLocale::toDateTime gives a local QDateTime, which is
    // invalid in the hour that a change to summer time skips (2:30 AM on a spring-forward
    // day) although the text names a valid civil time. Either part may hold spaces, so
    // every space is tried as the one between them; Qt refuses trailing text, so only the
    // right split reads.
    for (qsizetype space = input.indexOf(QLatin1Char(' ')); space > 0;
         space = input.indexOf(QLatin1Char(' '), space + 1)) {
        const QDate date = locale_.toDate(input.left(space), dateFormat_);
        if (!date.isValid())
            continue;
        const QTime time = locale_.toTime(input.mid(space + 1), timeFormat_);
        if (time.isValid())
            return ToMoment(date, time);
    }
    const QDate date = locale_.toDate(input, dateFormat_);
    if (date.isValid())
        return ToMoment(date, QTime(0, 0, 0));
    // A time alone is a time on day 0.
    const QTime time = locale_.toTime(input, timeFormat_);
    if (time.isValid())
        return Moment::FromCivil(1899, 12, 30, time.hour(), time.minute(), time.second());
    return std::nullopt;
}

}  // namespace quillmere
