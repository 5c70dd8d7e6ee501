#include "platform/linux/NumericDateTimeFormat.h"

namespace quillmere {
namespace {

void AppendNumber(QString& out, int value, int width) {
    char16_t digits[12];
    int count = 0;
    unsigned rest = value < 0 ? 0u : static_cast<unsigned>(value);
    do {
        digits[count++] = static_cast<char16_t>(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0 && count < 12);
    for (int pad = width - count; pad > 0; --pad)
        out += QLatin1Char('0');
    while (count > 0)
        out += QChar(digits[--count]);
}

// One or two digits (width 1), exactly `width` otherwise.
bool ReadNumber(QStringView text, qsizetype& at, int width, int& value) {
    const int most = width == 1 ? 2 : width;
    const int least = width == 1 ? 1 : width;
    int digits = 0;
    int number = 0;
    while (digits < most && at + digits < text.size() && text[at + digits] >= QLatin1Char('0') &&
           text[at + digits] <= QLatin1Char('9')) {
        number = number * 10 + (text[at + digits].unicode() - '0');
        ++digits;
    }
    if (digits < least)
        return false;
    at += digits;
    value = number;
    return true;
}

}  // namespace

CNumericDateTimeFormat::CNumericDateTimeFormat(const QString& format, const QString& amText, const QString& pmText)
    : am_(amText), pm_(pmText) {
    usable_ = !am_.isEmpty() && !pm_.isEmpty();
    for (qsizetype i = 0; i < format.size() && usable_;) {
        const QChar c = format[i];
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        if (!c.isLetter() && c != QLatin1Char('\'')) {
            if (!tokens_.empty() && tokens_.back().kind == Kind::Literal)
                tokens_.back().literal += format.mid(i, run);
            else
                tokens_.push_back({Kind::Literal, 0, format.mid(i, run)});
            i += run;
            continue;
        }
        const auto field = [&](Kind kind, int width) { tokens_.push_back({kind, width, QString()}); };
        const char letter = c.toLatin1();
        if ((letter == 'd' || letter == 'M' || letter == 'h' || letter == 'H' || letter == 'm' || letter == 's') &&
            run <= 2) {
            const Kind kinds[] = {Kind::Day, Kind::Month, Kind::Hour12, Kind::Hour24, Kind::Minute, Kind::Second};
            const char letters[] = {'d', 'M', 'h', 'H', 'm', 's'};
            for (int k = 0; k < 6; ++k)
                if (letters[k] == letter)
                    field(kinds[k], static_cast<int>(run));
        } else if (letter == 'y' && run == 4) {
            field(Kind::Year, 4);
        } else if ((letter == 'A' || letter == 'a') && run == 1 && i + 1 < format.size() &&
                   format[i + 1].toLower() == QLatin1Char('p')) {
            // "AP" writes the upper-case marker, "ap" the lower-case one.
            tokens_.push_back({Kind::AmPm, 0, letter == 'a' ? QStringLiteral("lower") : QString()});
            run = 2;
        } else if ((letter == 'A' || letter == 'a') && run == 1) {
            tokens_.push_back({Kind::AmPm, 0, letter == 'a' ? QStringLiteral("lower") : QString()});
        } else {
            usable_ = false;
        }
        i += run;
    }
    // An hour of the twelve-hour clock needs the marker, as Qt reads it.
    bool hasMarker = false;
    for (const Token& token : tokens_)
        hasMarker = hasMarker || token.kind == Kind::AmPm;
    for (Token& token : tokens_) {
        if (token.kind == Kind::Hour12 && !hasMarker)
            token.kind = Kind::Hour24;
    }
}

void CNumericDateTimeFormat::Write(const CivilTime& t, QString& out) const {
    for (const Token& token : tokens_) {
        switch (token.kind) {
        case Kind::Literal: out += token.literal; break;
        case Kind::Day: AppendNumber(out, t.day, token.width); break;
        case Kind::Month: AppendNumber(out, t.month, token.width); break;
        case Kind::Year: AppendNumber(out, t.year, 4); break;
        case Kind::Hour12: AppendNumber(out, t.hour % 12 == 0 ? 12 : t.hour % 12, token.width); break;
        case Kind::Hour24: AppendNumber(out, t.hour, token.width); break;
        case Kind::Minute: AppendNumber(out, t.minute, token.width); break;
        case Kind::Second: AppendNumber(out, t.second, token.width); break;
        case Kind::AmPm: {
            const QString& marker = t.hour < 12 ? am_ : pm_;
            out += token.literal.isEmpty() ? marker.toUpper() : marker.toLower();
            break;
        }
        }
    }
}

bool CNumericDateTimeFormat::Read(QStringView text, qsizetype& at, Fields& fields) const {
    for (const Token& token : tokens_) {
        switch (token.kind) {
        case Kind::Literal:
            if (!text.mid(at).startsWith(token.literal))
                return false;
            at += token.literal.size();
            break;
        case Kind::Day:
            if (!ReadNumber(text, at, token.width, fields.day))
                return false;
            break;
        case Kind::Month:
            if (!ReadNumber(text, at, token.width, fields.month))
                return false;
            break;
        case Kind::Year:
            if (!ReadNumber(text, at, 4, fields.year))
                return false;
            break;
        case Kind::Hour12:
        case Kind::Hour24:
            if (!ReadNumber(text, at, token.width, fields.hour))
                return false;
            if (token.kind == Kind::Hour12 ? fields.hour < 1 || fields.hour > 12 : fields.hour > 23)
                return false;
            break;
        case Kind::Minute:
            if (!ReadNumber(text, at, token.width, fields.minute) || fields.minute > 59)
                return false;
            break;
        case Kind::Second:
            if (!ReadNumber(text, at, token.width, fields.second) || fields.second > 59)
                return false;
            break;
        case Kind::AmPm: {
            const QStringView rest = text.mid(at);
            if (rest.startsWith(am_, Qt::CaseInsensitive)) {
                fields.pm = 0;
                at += am_.size();
            } else if (rest.startsWith(pm_, Qt::CaseInsensitive)) {
                fields.pm = 1;
                at += pm_.size();
            } else {
                return false;
            }
            break;
        }
        }
    }
    return true;
}

}  // namespace quillmere
