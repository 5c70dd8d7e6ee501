#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTime>

#include <optional>
#include <string>
#include <vector>

#include "BasicsEnv.h"
#include "platform/linux/LinuxDateTimeText.h"
#include "qt/DateTimeFormats.h"
#include "shared/DateTimeCases.h"

namespace quillmere::test {
namespace {

// A function, not a global: Moment.cpp's day offset is set up at static initialisation.
Moment Sample() { return Moment::FromCivil(2010, 12, 17, 22, 1, 2); }

std::string Utf8(const char16_t* text) { return QString::fromUtf16(text).toStdString(); }

void ExpectNoFailures(const std::vector<std::string>& failures) {
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

TEST(LinuxDateTimeText, MeetsTheSharedCases) {
    for (const DateTimeCase& c : kDateTimeCases) {
        SCOPED_TRACE(std::string(c.locale) + " \"" + c.text + "\"");
        const CLinuxDateTimeText text{QLocale(QString::fromLatin1(c.locale))};
        const Moment moment = Moment::FromCivil(c.moment);
        const auto read = text.Parse(c.text);
        switch (c.kind) {
        case TextKind::DateTime:
            EXPECT_EQ(text.FormatDateTime(moment), c.text);
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(DescribeMoment(*read), DescribeMoment(moment));
            break;
        case TextKind::Time:
            // The time of day alone, whatever the date of the moment.
            EXPECT_EQ(text.FormatTime(moment), c.text);
            EXPECT_EQ(text.FormatTime(moment.AddSeconds(86400LL * 40000)), c.text);
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(DescribeMoment(*read), DescribeMoment(moment));
            break;
        case TextKind::ReadOnly:
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(DescribeMoment(*read), DescribeMoment(moment));
            break;
        case TextKind::Reject: EXPECT_FALSE(read.has_value()) << DescribeMoment(*read); break;
        }
    }
}

// This Qt's own formats hold both traps: a two-digit year and a time-zone token.
TEST(LinuxDateTimeText, CleansTheFormatsOfThisQt) {
    const CLinuxDateTimeText us{QLocale(QStringLiteral("en_US"))};
    EXPECT_EQ(us.DateFormat(), QStringLiteral("M/d/yyyy"));
    EXPECT_EQ(us.TimeFormat(), QStringLiteral("h:mm:ss AP"));
    const CLinuxDateTimeText de{QLocale(QStringLiteral("de_DE"))};
    EXPECT_EQ(de.DateFormat(), QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(de.TimeFormat(), QStringLiteral("HH:mm:ss"));
}

// Formats as CLDR spells them in various locales and releases, quoted text included.
TEST(LinuxDateTimeText, CleansFormatsOfOtherLocalesAndReleases) {
    struct Case {
        const char16_t* raw;
        const char16_t* date;
        const char16_t* time;
    };
    const Case cases[] = {
        {u"M/d/yy", u"M/d/yyyy", u"M/d/yy"},
        {u"yy. M. d.", u"yyyy. M. d.", u"yy. M. d."},
        {u"d.MM.yy 'г'.", u"d.MM.yyyy 'г'.", u"d.MM.yy 'г'."},
        {u"yyyy/MM/dd", u"yyyy/MM/dd", u"yyyy/MM/dd"},
        {u"dd 'yy' yy", u"dd 'yy' yyyy", u"dd 'yy' yy"},
        {u"h:mm:ss AP t", u"h:mm:ss AP t", u"h:mm:ss AP"},
        {u"t HH:mm:ss", u"t HH:mm:ss", u"HH:mm:ss"},
        {u"H:mm:ss (t)", u"H:mm:ss (t)", u"H:mm:ss"},
        {u"Bh:mm:ss [t]", u"Bh:mm:ss [t]", u"Bh:mm:ss"},
        {u"h:mm:ss AP, t", u"h:mm:ss AP, t", u"h:mm:ss AP"},
        {u"HH:mm:ss tttt", u"HH:mm:ss tttt", u"HH:mm:ss"},
        {u"H:mm:ss 'ч'. t", u"H:mm:ss 'ч'. t", u"H:mm:ss 'ч'."},
        {u"HH 'o''clock' mm:ss t", u"HH 'o''clock' mm:ss t", u"HH 'o''clock' mm:ss"},
        {u"HH:mm:ss 'at' t", u"HH:mm:ss 'at' t", u"HH:mm:ss 'at'"},
        // Only a run of exactly two y's widens; a bracket without its pair is no zone's.
        {u"yyy/y/yy", u"yyy/y/yyyy", u"yyy/y/yy"},
        {u"H:mm:ss (t", u"H:mm:ss (t", u"H:mm:ss ("},
        {u"t\u00a0h:mm:ss, [tt]x", u"t\u00a0h:mm:ss, [tt]x", u"h:mm:ss x"},
        // A no-break space beside the zone is part of the format, not the zone's.
        {u"h:mm:ss\u202ft AP", u"h:mm:ss\u202ft AP", u"h:mm:ss\u202f AP"},
    };
    for (const Case& c : cases) {
        const QString raw = QString::fromUtf16(c.raw);
        SCOPED_TRACE(raw.toStdString());
        EXPECT_EQ(WidenYear(raw), QString::fromUtf16(c.date));
        EXPECT_EQ(DropTimeZone(raw), QString::fromUtf16(c.time));
    }
}

// Moments are local civil times: no time zone may move or refuse one, not even in the
// hour that a change to summer time skips.
TEST(LinuxDateTimeText, RoundTripsInEveryLocaleAndTimeZone) {
    const std::vector<Moment> moments = RoundTripMoments();
    for (const char* zone : {"America/New_York", "Europe/Berlin", "America/Sao_Paulo"}) {
        const ScopedEnv tz("TZ", QString::fromLatin1(zone));
        for (const char* locale : kRoundTripLocales) {
            SCOPED_TRACE(std::string(locale) + " in " + zone);
            ExpectNoFailures(RoundTripFailures(CLinuxDateTimeText(QLocale(QString::fromLatin1(locale))), moments));
        }
    }
}

// Locales whose formats have the traps in other places: the zone first, in brackets or
// after a comma, AM/PM first or with a no-break space inside, literal text, native digits.
TEST(LinuxDateTimeText, RoundTripsInLocalesWithUnusualFormats) {
    const std::vector<Moment> moments = RoundTripMoments();
    const ScopedEnv tz("TZ", QStringLiteral("America/New_York"));
    for (const char* locale :
         {"C", "ko_KR", "zh_CN", "zh_TW", "fa_IR", "ar_EG", "th_TH", "sq_AL", "bg_BG", "es_MX", "hu_HU", "fi_FI"}) {
        SCOPED_TRACE(locale);
        ExpectNoFailures(RoundTripFailures(CLinuxDateTimeText(QLocale(QString::fromLatin1(locale))), moments));
    }
}

// Later CLDR releases put U+202F before AM/PM. Texts keep a plain space, and texts with
// either no-break space, or with the parts spread by tabs and doubled spaces, still read.
TEST(LinuxDateTimeText, HandlesNoBreakSpacesBeforeAmPm) {
    const QLocale us(QStringLiteral("en_US"));
    const CLinuxDateTimeText laterCldr(us, QStringLiteral("M/d/yy"), QString::fromUtf16(u"h:mm:ss\u202FAP t"));
    EXPECT_EQ(laterCldr.FormatDateTime(Sample()), "12/17/2010 10:01:02 PM");
    EXPECT_EQ(laterCldr.FormatTime(Sample()), "10:01:02 PM");
    ExpectNoFailures(RoundTripFailures(laterCldr, RoundTripMoments()));

    const CLinuxDateTimeText text{us};
    for (const std::string& written :
         {Utf8(u"12/17/2010 10:01:02\u202FPM"), Utf8(u"12/17/2010\u00A010:01:02\u00A0PM"),
          std::string("12/17/2010  10:01:02\tPM"), std::string("\t12/17/2010 10:01:02 PM\n")}) {
        SCOPED_TRACE(written);
        const auto read = laterCldr.Parse(written);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(DescribeMoment(*read), DescribeMoment(Sample()));
        EXPECT_EQ(text.Parse(written), read);
    }
    const auto time = text.Parse(Utf8(u"10:01:02\u202FPM"));
    ASSERT_TRUE(time.has_value());
    EXPECT_EQ(DescribeMoment(*time), "1899-12-30 22:01:02");
}

// Texts are in the local 8-bit code page, which is UTF-8 here.
TEST(LinuxDateTimeText, WritesAndReadsUtf8) {
    const CLinuxDateTimeText japanese{QLocale(QStringLiteral("ja_JP"))};
    const std::string expected = Utf8(u"2010/12/17 22時01分02秒");
    EXPECT_EQ(japanese.FormatDateTime(Sample()), expected);
    const auto read = japanese.Parse(expected);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(DescribeMoment(*read), DescribeMoment(Sample()));
    // The same text in another code page (Shift JIS) is not UTF-8 and reads as nothing.
    EXPECT_FALSE(japanese
                     .Parse("2010/12/17 22\x8e\x9e"
                            "01\x95\xaa"
                            "02\x95\x62")
                     .has_value());
}

TEST(LinuxDateTimeText, RefusesOddInputWithoutHarm) {
    const CLinuxDateTimeText text{QLocale(QStringLiteral("en_US"))};
    const std::string valid = "12/17/2010 10:01:02 PM";
    const std::vector<std::string> odd = {
        std::string("12/17/2010\0 10:01:02 PM", 23),
        std::string("12/17/2010\0", 11),
        std::string("\0", 1),
        valid + std::string(1, '\0'),
        std::string(1 << 20, '1'),
        std::string(5000, ' ') + valid,
        [&valid] {
            std::string many;
            for (int i = 0; i < 2000; ++i)
                many += valid + " ";
            return many;
        }(),
        std::string(300, '/'),
        "\xff\xfe\xfd",
        "99999999999999999999/1/2010",
        "12/17/99999999999 10:01:02 PM",
        "12/17/2010 10:01:02 PM PM",
        "PM",
        "/ :",
        "12/17/2010 10:01:02 AMPM",
    };
    for (const std::string& input : odd) {
        SCOPED_TRACE(input.substr(0, 60));
        EXPECT_FALSE(text.Parse(input).has_value());
    }
}

// Odd moments are written as something or nothing, never a crash.
TEST(LinuxDateTimeText, FormatsExtremeMomentsWithoutHarm) {
    const CLinuxDateTimeText text{QLocale(QStringLiteral("en_US"))};
    for (const double days : {-1.0e7, -693594.0, 0.0, 2958465.999, 1.0e7}) {
        Moment moment;
        moment.days = days;
        (void)text.FormatDateTime(moment);
        (void)text.FormatTime(moment);
    }
    EXPECT_EQ(text.FormatDateTime(Moment{}), "12/30/1899");
}

// QLocale::system() follows LC_ALL, then LC_TIME, then LANG, as the environment of a new
// process gives them; no glibc locale needs to be installed for any of them.
TEST(LinuxDateTimeText, FollowsTheLocaleOfTheEnvironment) {
    struct Case {
        const char* lcAll;
        const char* lcTime;
        const char* lang;
        const char* dateTime;
        const char* date;
    };
    const Case cases[] = {
        {"en_US.UTF-8", nullptr, nullptr, "12/17/2010 10:01:02 PM", "12/17/2010"},
        {nullptr, nullptr, "de_DE.UTF-8", "17.12.2010 22:01:02", "17.12.2010"},
        {nullptr, "en_GB.UTF-8", "en_US.UTF-8", "17/12/2010 22:01:02", "17/12/2010"},
        {"de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "17.12.2010 22:01:02", "17.12.2010"},
        {"en_US", nullptr, nullptr, "12/17/2010 10:01:02 PM", "12/17/2010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("LC_ALL=") + (c.lcAll ? c.lcAll : "") + " LC_TIME=" + (c.lcTime ? c.lcTime : "") +
                     " LANG=" + (c.lang ? c.lang : ""));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const std::pair<const char*, const char*> variables[] = {
            {"LC_ALL", c.lcAll}, {"LC_TIME", c.lcTime}, {"LANG", c.lang}};
        for (const auto& [name, value] : variables) {
            if (value)
                env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
            else
                env.remove(QString::fromLatin1(name));
        }
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kPrintDateTimeTextFlag)});
        ASSERT_TRUE(child.waitForFinished(30000));
        ASSERT_EQ(child.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines[1].toStdString(), c.dateTime);
        EXPECT_EQ(lines[2].toStdString(), c.date);
        EXPECT_EQ(lines[3], QStringLiteral("1"));
    }
}

}  // namespace
}  // namespace quillmere::test

namespace quillmere::test {
namespace {

// What Qt alone reads, as the text reader did before it read numeric formats itself: a
// date and a time at any space, a date alone, a time alone on day 0.
std::optional<Moment> QtRead(const QLocale& locale, const CLinuxDateTimeText& text, const QString& input) {
    for (qsizetype space = input.indexOf(QLatin1Char(' ')); space > 0;
         space = input.indexOf(QLatin1Char(' '), space + 1)) {
        const QDate date = locale.toDate(input.left(space), text.DateFormat());
        const QTime time = locale.toTime(input.mid(space + 1), text.TimeFormat());
        if (date.isValid() && time.isValid())
            return Moment::FromCivil(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
    }
    if (const QDate date = locale.toDate(input, text.DateFormat()); date.isValid())
        return Moment::FromCivil(date.year(), date.month(), date.day());
    if (const QTime time = locale.toTime(input, text.TimeFormat()); time.isValid())
        return Moment::FromCivil(1899, 12, 30, time.hour(), time.minute(), time.second());
    return std::nullopt;
}

}  // namespace

// The common numeric formats are written and read without Qt's parser, which costs
// microseconds a text: what they write is what Qt writes, and what they read reads as Qt
// reads it. Locales with names of months or native digits keep to Qt.
TEST(LinuxDateTimeText, NumericFormatsWriteAndReadAsQtDoes) {
    const ScopedEnv tz("TZ", QStringLiteral("Europe/Berlin"));
    EXPECT_TRUE(CLinuxDateTimeText(QLocale(QStringLiteral("en_US"))).FastFormats());
    EXPECT_TRUE(CLinuxDateTimeText(QLocale(QStringLiteral("de_DE"))).FastFormats());
    EXPECT_FALSE(CLinuxDateTimeText(QLocale(QStringLiteral("ar_EG"))).FastFormats());

    const std::vector<Moment> moments = RoundTripMoments();
    for (const char* name : {"en_US", "en_GB", "de_DE", "fr_FR", "ja_JP", "ko_KR", "zh_CN", "sq_AL", "hu_HU", "fi_FI"}) {
        SCOPED_TRACE(name);
        const QLocale locale{QString::fromLatin1(name)};
        const CLinuxDateTimeText text(locale);
        for (const Moment& m : moments) {
            const CivilTime t = m.ToCivil();
            QString qt = locale.toString(QDate(t.year, t.month, t.day), text.DateFormat());
            if (!m.IsMidnight())
                qt += QLatin1Char(' ') + locale.toString(QTime(t.hour, t.minute, t.second), text.TimeFormat());
            EXPECT_EQ(QString::fromStdString(text.FormatDateTime(m)), qt);
        }
    }

    const QLocale us(QStringLiteral("en_US"));
    const CLinuxDateTimeText text(us);
    for (const char* input : {"12/19/2026 7:41:27 AM", "12/19/2026 7:41:27 pm", "01/05/2026 09:05:09 PM",
                              "12/19/2026 12:00:00 AM", "12/19/2026 12:30:00 PM", "12/19/2026", "7:41:27 PM",
                              "2/29/2028 1:00:00 AM", "2/30/2026 1:00:00 AM", "13/1/2026 1:00:00 AM",
                              "12/19/2026 0:30:00 AM", "12/19/2026 13:00:00 PM", "12/19/2026 7:61:00 AM",
                              "12/19/26 7:41:27 AM", "12/19/2026 7:41:27",
                              "12/19/2026 7:41:27 AMX", "1/1/0000 1:00:00 AM"}) {
        SCOPED_TRACE(input);
        EXPECT_EQ(text.Parse(input), QtRead(us, text, QString::fromLatin1(input)));
    }
}

}  // namespace quillmere::test
