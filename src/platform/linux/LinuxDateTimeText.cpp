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
    : locale_(locale), dateFormat_(CleanDateFormat(shortDateFormat)), timeFormat_(CleanTimeFormat(longTimeFormat)) {}

std::string CLinuxDateTimeText::FormatDateTime(const Moment& moment) const {
    const CivilTime t = moment.ToCivil();
    const QDate date(t.year, t.month, t.day);
    if (!date.isValid())
        return std::string();
    QString text = locale_.toString(date, dateFormat_);
    if (!moment.IsMidnight())
        text += QLatin1Char(' ') + locale_.toString(QTime(t.hour, t.minute, t.second), timeFormat_);
    return ToLocal(text);
}

std::string CLinuxDateTimeText::FormatTime(const Moment& moment) const {
    const CivilTime t = moment.ToCivil();
    return ToLocal(locale_.toString(QTime(t.hour, t.minute, t.second), timeFormat_));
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
