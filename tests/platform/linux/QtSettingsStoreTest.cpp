#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "BasicsEnv.h"
#include "confirm/ConfirmationCountdown.h"
#include "fakes/FirstRunSettings.h"
#include "fakes/SettingsCopy.h"
#include "platform/linux/QtSettingsStore.h"
#include "settings/AppSettings.h"
#include "settings/AppTitle.h"
#include "settings/SettingsKeys.h"

namespace quillmere::test {
namespace {

// Looked up anew at each call, so it follows changes of the variable; a test that replaces
// XDG_CONFIG_HOME has to work out its paths beforehand.
QString ConfigHome() { return qEnvironmentVariable("XDG_CONFIG_HOME"); }

// Each test keeps its own file, $XDG_CONFIG_HOME/Quillmere/<test name>.conf; the main of
// the test program points XDG_CONFIG_HOME at a temporary folder.
class QtSettingsStoreTest : public ::testing::Test {
protected:
    // A repeated run starts from no file too.
    void SetUp() override {
        // Both removals are needed: one test leaves a folder at the file's path, which
        // QFile::remove cannot delete, while removeRecursively does nothing for a plain file.
        for (const QString& path : {FilePath(), CopyPath(1)}) {
            QDir(path).removeRecursively();
            QFile::remove(path);
        }
    }

    // GoogleTest knows the current test only while one runs. That includes the construction of the
    // fixture, so the initializer of store_ may call this.
    static std::string Application() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

    // Has to name the same file that a store built from kAppTitle and Application() uses; HandEdit
    // writes here and FromDisk copies from here.
    static QString FilePath() {
        return ConfigHome() + QStringLiteral("/Quillmere/") + QString::fromStdString(Application()) +
               QStringLiteral(".conf");
    }

    // Writes the file as a user would edit it by hand.
    void HandEdit(const QByteArray& text) const {
        QDir().mkpath(QFileInfo(FilePath()).path());
        QFile file(FilePath());
        // A failed assertion leaves only this function, and the calling test goes on without the
        // text.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // A store on a copy of the file under another name: what it reads came from disk, not
    // from Qt's cache of the file written.
    static std::string CopyName(int copy) { return Application() + "-copy" + std::to_string(copy); }
    static QString CopyPath(int copy) {
        return ConfigHome() + QStringLiteral("/Quillmere/") + QString::fromStdString(CopyName(copy)) +
               QStringLiteral(".conf");
    }
    // Needs the file to be on disk already, so call it after a successful write. An old copy is
    // removed first because QFile::copy does not overwrite.
    CQtSettingsStore FromDisk(int copy) const {
        QFile::remove(CopyPath(copy));
        EXPECT_TRUE(QFile::copy(FilePath(), CopyPath(copy)));
        return CQtSettingsStore(kAppTitle, CopyName(copy));
    }

    // Built before SetUp clears the files and before HandEdit writes, so the tests count on the
    // store seeing contents that appear after its construction.
    CQtSettingsStore store_{kAppTitle, Application()};
};

TEST_F(QtSettingsStoreTest, KeepsTheThreeSectionsInTheNativeFile) {
    CQtSettingsStore store(kAppTitle, kAppTitle);
    const QString expected = ConfigHome() + QStringLiteral("/Quillmere/Quillmere.conf");
    EXPECT_EQ(store.FileName(), expected);
    EXPECT_TRUE(store.WriteInt(keys::kSettings, keys::kDisplay, 2));
    EXPECT_TRUE(store.WriteString(keys::kWindowState, keys::kWindowPlacement, "120,80,920,680,1,0"));
    EXPECT_TRUE(store.WriteInt(keys::kTip, keys::kTipStartUp, 1));

    ASSERT_TRUE(QFile::exists(expected));
    QSettings file(expected, QSettings::IniFormat);
    // The order is part of the comparison and is not the order of the writes: Tip was written last
    // but stands second.
    EXPECT_EQ(file.childGroups(),
              QStringList({QStringLiteral("Settings"), QStringLiteral("Tip"), QStringLiteral("Window State")}));
    // QSettings reads an unquoted value with commas as a list, and toString gives an empty string
    // for a list of several items. Getting the whole text back shows that it was stored as one
    // string.
    EXPECT_EQ(file.value(QStringLiteral("Window State/WindowPlacement")).toString(),
              QStringLiteral("120,80,920,680,1,0"));
}

TEST_F(QtSettingsStoreTest, IntegersStayIntegers) {
    // The default of 7 used in the reads is not among these values, so an entry that was lost or
    // refused cannot pass for a stored one.
    const int values[] = {-1, 0, 1, 15, INT_MAX, INT_MIN};
    for (const int value : values) {
        const std::string entry = "Value " + std::to_string(value);
        EXPECT_TRUE(store_.WriteInt(keys::kSettings, entry, value));
        EXPECT_EQ(store_.ReadInt(keys::kSettings, entry, 7), value);
    }
    CQtSettingsStore disk = FromDisk(1);
    for (const int value : values)
        EXPECT_EQ(disk.ReadInt(keys::kSettings, "Value " + std::to_string(value), 7), value) << value;
    // The file holds the number itself, so a hand edit sees -1.
    EXPECT_EQ(QSettings(FilePath(), QSettings::IniFormat).value(QStringLiteral("Settings/Value -1")),
              QVariant(QStringLiteral("-1")));
}

TEST_F(QtSettingsStoreTest, ReadsHandEditedIntegersOrTheDefault) {
    HandEdit(
        "[Settings]\n"
        "SelectedAction=abc\n"
        "Display=1,2\n"
        "Resume Hours=12abc\n"
        "Resume Mins=  42  \n"
        "Remember Location=-1\n"
        "SkipSun=4294967295\n"
        "SkipMon=4294967296\n"
        "SkipTue=-2147483649\n"
        "SkipWed=0x10\n"
        "SkipThu=\n"
        "SkipFri=@Invalid()\n"
        "SkipSat=\"7\"\n");
    // Only a whole decimal number within 32 bits counts, with outer spaces or quotes allowed; the
    // rest gives the default, 99. The large values show that nothing wraps: cut to 32 bits,
    // 4294967295 would read as -1, 4294967296 as 0 and -2147483649 as 2147483647. 1,2 reaches the
    // store as a list, and 12abc must not be read as 12.
    const std::pair<const char*, int> expected[] = {
        {"SelectedAction", 99}, {"Display", 99}, {"Resume Hours", 99}, {"Resume Mins", 42}, {"Remember Location", -1},
        {"SkipSun", 99},        {"SkipMon", 99}, {"SkipTue", 99},      {"SkipWed", 99},     {"SkipThu", 99},
        {"SkipFri", 99},        {"SkipSat", 7},  {"Missing", 99},
    };
    for (const auto& [entry, value] : expected)
        EXPECT_EQ(store_.ReadInt(keys::kSettings, entry, 99), value) << entry;
}

// A hand-edited countdown length that is no length in 0..3600, as text or beyond 32 bits,
// counts the default 15 seconds, never one second.
TEST_F(QtSettingsStoreTest, HandEditedCountdownLengthsOutOfRangeCountTheDefault) {
    // Both ends of the range are accepted as they stand, so 0 stays 0 and is not replaced by the
    // default, while 3601, one past the end, gives 15. 2147483648 is one more than an int can
    // hold.
    const std::pair<const char*, int> cases[] = {
        {"-1", 15},         {"-5", 15},   {"2147483648", 15}, {"4294967295", 15},
        {"4294967311", 15}, {"3601", 15}, {"0", 0},           {"3600", 3600},
    };
    ASSERT_TRUE(QDir().mkpath(ConfigHome() + QStringLiteral("/Quillmere")));
    for (const auto& [text, seconds] : cases) {
        SCOPED_TRACE(text);
        // A file of its own for each case: Qt's cache cannot answer for an earlier one.
        const std::string application = Application() + "-" + text;
        QFile file(ConfigHome() + QStringLiteral("/Quillmere/") + QString::fromStdString(application) +
                   QStringLiteral(".conf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[Settings]\nCDlgConfirmationDuration=") + text + "\n");
        file.close();
        CQtSettingsStore store(kAppTitle, application);
        CAppSettings settings;
        settings.SetStore(&store);
        const int stored = settings.GetInt(Setting::ConfirmationDuration);
        // Only the end of the chain from store through CAppSettings to the countdown is checked,
        // not which of them puts the 15 in place.
        EXPECT_EQ(CConfirmationCountdown::DurationFromSetting(stored), seconds);
        // SetUp clears only the file named after the test and its first copy, so these extra files
        // are removed here.
        file.remove();
    }
}

TEST_F(QtSettingsStoreTest, StringsRoundTripAsWritten) {
    // Each text holds something the INI format or QSettings treats specially: commas make lists,
    // outer spaces are trimmed, a semicolon starts a comment, and a leading @ marks an encoded
    // value. The UTF-8 literal is split after \x9f because a hex escape takes in every hex digit
    // that follows, and the next letter is an e.
    const std::string values[] = {
        "",
        "C:/Sounds/ding dong.wav",
        "120,80,920,680,1,0",
        "a, b ,c",
        "  leading and trailing  ",
        "Gr\xc3\xbc\xc3\x9f"
        "e \xe2\x98\x83 \xe6\x97\xa5\xe6\x9c\xac",
        "@Invalid()",
        "@ByteArray(x)",
        "semi;colon = \"quoted\" #hash [section]",
        "back\\slash\ttab\nnew line\r",
    };
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const std::string entry = "Text " + std::to_string(i);
        EXPECT_TRUE(store_.WriteString(keys::kSettings, entry, values[i]));
        // The default is not empty, so the first value also shows that a stored empty string
        // differs from a missing entry.
        EXPECT_EQ(store_.ReadString(keys::kSettings, entry, "default"), values[i]);
    }
    CQtSettingsStore disk = FromDisk(1);
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(disk.ReadString(keys::kSettings, "Text " + std::to_string(i), "default"), values[i]);
}

TEST_F(QtSettingsStoreTest, ReadsHandEditedStrings) {
    HandEdit(
        "[Window State]\n"
        "WindowPlacement=120,80,920,680,1,0\n"
        "[Settings]\n"
        "WavFile=\"/home/me/a, b.wav\"\n"
        "Plain=  spaced out  \n"
        "Number=15\n");
    // Unquoted commas make QSettings deliver a list of six items; the store has to give back the
    // text as it stands in the file. The quoted path below is a single string from the start.
    EXPECT_EQ(store_.ReadString(keys::kWindowState, keys::kWindowPlacement, ""), "120,80,920,680,1,0");
    EXPECT_EQ(store_.ReadString(keys::kSettings, keys::kWavFile, ""), "/home/me/a, b.wav");
    // Outer spaces are lost here because the value is not quoted; StringsRoundTripAsWritten shows
    // that the store's own writes keep them.
    EXPECT_EQ(store_.ReadString(keys::kSettings, "Plain", ""), "spaced out");
    EXPECT_EQ(store_.ReadString(keys::kSettings, "Number", ""), "15");
    EXPECT_EQ(store_.ReadString(keys::kSettings, "Missing", "none"), "none");
    EXPECT_EQ(store_.ReadString(keys::kTip, keys::kTipTimeStamp, ""), "");
}

// A store that cannot write answers false and keeps going; an entry without a name is
// refused rather than folded into its section.
TEST_F(QtSettingsStoreTest, RefusesWritesItCannotMake) {
    EXPECT_FALSE(store_.WriteInt(keys::kSettings, "", 1));
    EXPECT_FALSE(store_.WriteString("", keys::kWavFile, "x"));
    // Reads refuse an empty entry or section in the same way and answer with the caller's default.
    EXPECT_EQ(store_.ReadInt(keys::kSettings, "", 5), 5);
    EXPECT_EQ(store_.ReadString("", keys::kWavFile, "d"), "d");

    // The folder is a file.
    const QString blocked = ConfigHome() + QStringLiteral("/Blocked");
    // A folder left here by an earlier run would keep the file below from being opened.
    QDir(blocked).removeRecursively();
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    CQtSettingsStore blockedStore("Blocked", "Blocked");
    EXPECT_FALSE(blockedStore.WriteInt(keys::kSettings, keys::kDisplay, 2));
    EXPECT_FALSE(blockedStore.WriteString(keys::kSettings, keys::kWavFile, "x"));
    // Once the folder can be made, writing works again and says so.
    ASSERT_TRUE(QFile::remove(blocked));
    // The same store object recovers: an earlier failure must not stay with it and spoil later
    // writes.
    EXPECT_TRUE(blockedStore.WriteInt(keys::kSettings, keys::kRunWav, 1));
    EXPECT_EQ(CQtSettingsStore("Blocked", "Blocked").ReadInt(keys::kSettings, keys::kRunWav, 0), 1);

    // The file is a folder.
    ASSERT_TRUE(QDir().mkpath(FilePath()));
    EXPECT_FALSE(store_.WriteInt(keys::kSettings, keys::kDisplay, 2));
    // The refused 2 must not linger in memory: after a failed write the entry still reads as
    // missing.
    EXPECT_EQ(store_.ReadInt(keys::kSettings, keys::kDisplay, 0), 0);

    // A read-only folder; root writes there regardless.
    if (geteuid() != 0) {
        const QString readOnly = ConfigHome() + QStringLiteral("/ReadOnly");
        ASSERT_TRUE(QDir().mkpath(readOnly));
        // Without the write permission the folder can still be entered and listed; only creating a
        // file in it fails.
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_FALSE(CQtSettingsStore("ReadOnly", "ReadOnly").WriteInt(keys::kSettings, keys::kDisplay, 2));
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// Only a regular file that can be read is opened: a FIFO would hold the first read for
// ever. Whatever stands in the file's place gives the defaults, takes no write, and is
// still there as it was.
TEST_F(QtSettingsStoreTest, LeavesAnythingButARegularFileAlone) {
    QDir().mkpath(QFileInfo(FilePath()).path());
    const QByteArray path = QFile::encodeName(FilePath());
    struct Case {
        const char* name;
        std::function<void()> plant;
        mode_t kind;  // what stands there afterwards, as lstat sees it
    };
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.constData(), 0644), 0); }, S_IFIFO},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(FilePath())); }, S_IFDIR},
        {"a link to itself", [&] { ASSERT_EQ(::symlink(path.constData(), path.constData()), 0); }, S_IFLNK},
        {"a link to a FIFO",
         [&] {
             ASSERT_EQ(::mkfifo((path + ".fifo").constData(), 0644), 0);
             ASSERT_EQ(::symlink((path + ".fifo").constData(), path.constData()), 0);
         },
         S_IFLNK},
        // Root reads it all the same.
        {"an unreadable file",
         [&] {
             HandEdit("[Settings]\nDisplay=2\n");
             ASSERT_EQ(::chmod(path.constData(), geteuid() == 0 ? 0644 : 0200), 0);
         },
         S_IFREG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(FilePath()).removeRecursively();
        ::unlink(path.constData());
        ::unlink((path + ".fifo").constData());
        c.plant();
        if (c.kind == S_IFREG && geteuid() == 0) {
            EXPECT_FALSE(store_.Check());
            continue;
        }
        EXPECT_TRUE(store_.Check());
        EXPECT_EQ(store_.ReadInt(keys::kSettings, keys::kDisplay, 7), 7);
        EXPECT_EQ(store_.ReadString(keys::kSettings, keys::kWavFile, "d"), "d");
        EXPECT_FALSE(store_.WriteInt(keys::kSettings, keys::kDisplay, 1));
        EXPECT_FALSE(store_.WriteString(keys::kSettings, keys::kWavFile, "x"));
        struct stat info {};
        ASSERT_EQ(::lstat(path.constData(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, c.kind);
        if (c.kind == S_IFREG) {
            ASSERT_EQ(::chmod(path.constData(), 0644), 0);
            QFile file(FilePath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "[Settings]\nDisplay=2\n");
        }
    }
    ::unlink(path.constData());
    ::unlink((path + ".fifo").constData());
    // None at all is a first start, and the first write makes the file.
    EXPECT_FALSE(store_.Check());
    EXPECT_TRUE(store_.WriteInt(keys::kSettings, keys::kDisplay, 1));
    EXPECT_EQ(store_.ReadInt(keys::kSettings, keys::kDisplay, 0), 1);
}

// XDG_CONFIG_HOME counts only as an absolute path, as XDG_DATA_HOME does: a relative one
// would move the settings with the working folder.
TEST_F(QtSettingsStoreTest, FollowsOnlyAnAbsoluteXdgConfigHome) {
    // The two dots stay in the expected file names, which are compared as text, so the store has
    // to use HOME as given and not tidy the path.
    const QString home = ConfigHome() + QStringLiteral("/../home-of-") + QString::fromStdString(Application());
    const QString absolute = ConfigHome() + QStringLiteral("/elsewhere");
    const struct {
        // No value means the variable is unset, while a null QString stands for one that is set
        // but empty. Both fall back to .config below HOME.
        std::optional<QString> xdgConfigHome;
        std::optional<QString> home;
        QString expected;  // empty: no file at all
    } cases[] = {
        {absolute, home, absolute + QStringLiteral("/Quillmere/Quillmere.conf")},
        {std::nullopt, home, home + QStringLiteral("/.config/Quillmere/Quillmere.conf")},
        {QString(), home, home + QStringLiteral("/.config/Quillmere/Quillmere.conf")},
        {QStringLiteral("relative-config"), home, home + QStringLiteral("/.config/Quillmere/Quillmere.conf")},
        {QStringLiteral("relative-config"), QStringLiteral("relative-home"), QString()},
        {std::nullopt, std::nullopt, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.xdgConfigHome ? *c.xdgConfigHome : QStringLiteral("(unset)")).toStdString() + " / " +
                     (c.home ? *c.home : QStringLiteral("(unset)")).toStdString());
        const ScopedEnv xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        const ScopedEnv homeEnv("HOME", c.home);
        // Three cases share the file below HOME. Without the removal, a 2 written by an earlier
        // case could answer the read of a later one.
        QFile::remove(c.expected);
        // Made only after both variables are in place, and made anew for each case, so that its
        // file name comes from this case's environment.
        CQtSettingsStore store(kAppTitle, kAppTitle);
        EXPECT_EQ(store.FileName(), c.expected);
        // A store without a file refuses the write, and the read below then gives its default, 0;
        // the other cases read back the 2.
        EXPECT_EQ(store.WriteInt(keys::kSettings, keys::kDisplay, 2), !c.expected.isEmpty());
        EXPECT_EQ(store.ReadInt(keys::kSettings, keys::kDisplay, 0), c.expected.isEmpty() ? 0 : 2);
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(QSettings(c.expected, QSettings::IniFormat).value(QStringLiteral("Settings/Display")),
                      QStringLiteral("2"));
        }
    }
    for (const char* relative : {"relative-config", "relative-home"})
        EXPECT_FALSE(QFileInfo::exists(QString::fromLatin1(relative))) << "wrote below the working folder";
}

// A settings file that is a link to a file kept elsewhere (a dotfiles folder) stays a link:
// the save goes to the target, which keeps its mode, and leaves nothing behind.
TEST_F(QtSettingsStoreTest, SavingKeepsASymlinkedFileAndItsMode) {
    const QString targetDir = ConfigHome() + QStringLiteral("/dotfiles-") + QString::fromStdString(Application());
    const QString target = targetDir + QStringLiteral("/settings.conf");
    QDir(targetDir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(targetDir));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nDisplay=1\n");
    }
    // Under the common umask of 022 a newly created file would get 0644, so the mode check below
    // notices a target that was replaced without its permissions.
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0600), 0);
    QDir().mkpath(QFileInfo(FilePath()).path());
    // A relative link is resolved from the folder that holds it, here the Quillmere folder, so one
    // step up leads to the folder of the target.
    const QString linkText =
        QStringLiteral("../dotfiles-") + QString::fromStdString(Application()) + QStringLiteral("/settings.conf");
    ASSERT_EQ(symlink(QFile::encodeName(linkText).constData(), QFile::encodeName(FilePath()).constData()), 0);
    // Taken before the first save and compared afterwards. Other tests keep files in this folder
    // too, so a fixed list would not do.
    const QStringList besideLink = QDir(QFileInfo(FilePath()).path()).entryList(QDir::Files | QDir::System);

    EXPECT_TRUE(store_.WriteInt(keys::kSettings, keys::kRunWav, 1));
    EXPECT_TRUE(store_.WriteString(keys::kSettings, keys::kWavFile, "/sounds/bell.wav"));

    const QFileInfo link(FilePath());
    // A save that renames a new file over the settings path would replace the link itself with a
    // plain file and leave the target unchanged.
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(QFile::symLinkTarget(FilePath()), QFileInfo(target).absoluteFilePath());
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(target).constData(), &st), 0);
    // st_mode also carries the file type; the mask keeps the permission bits and the set-ID and
    // sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    QSettings onDisk(target, QSettings::IniFormat);
    // This entry was there before the store's first write, so a save has to merge with what the
    // file holds and not start from nothing.
    EXPECT_EQ(onDisk.value(QStringLiteral("Settings/Display")), QStringLiteral("1"));
    EXPECT_EQ(onDisk.value(QStringLiteral("Settings/RunWav")), QStringLiteral("1"));
    EXPECT_EQ(onDisk.value(QStringLiteral("Settings/WavFile")), QStringLiteral("/sounds/bell.wav"));
    // Hidden entries are listed as well, so a leftover temporary or lock file beside the target
    // would show.
    EXPECT_EQ(QDir(targetDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("settings.conf")});
    EXPECT_EQ(QDir(QFileInfo(FilePath()).path()).entryList(QDir::Files | QDir::System), besideLink);
    QFile::remove(FilePath());
}

// A file as the program has always written it, every setting set to something other than
// its default: the spaces and brackets of the names escaped, the comma texts quoted, the
// sections and entries sorted.
constexpr char kStoredFile[] = R"([Settings]
CDlgConfirmationDuration=30
Close%20IE%20Windows%20Key=65
Close%20IE%20Windows%20Mod=1
Display=2
Display%20Confirmation%20DialogBox=0
DisplayTimeRemaining=0
Feedback%20Address=me@example.net
HangUp%20Modem%20Key=67
HangUp%20Modem%20Mod=3
Hibernate%20Computer%20Key=68
Hibernate%20Computer%20Mod=4
Log%20Off%20Current%20User%20%28Brute%29%20Key=71
Log%20Off%20Current%20User%20%28Brute%29%20Mod=7
Log%20Off%20Current%20User%20Key=72
Log%20Off%20Current%20User%20Mod=8
Product%20Home%20Page=https://example.net/quillmere/
Remember%20Location=1
Restart%20Computer%20%28Brute%29%20Key=73
Restart%20Computer%20%28Brute%29%20Mod=9
Restart%20Computer%20Key=74
Restart%20Computer%20Mod=10
Resume%20Hours=-4
Resume%20Mins=30
Resume%20Option=1
RunWav=1
SelectedAction=5
SelectedActionType=2
ShutDown%20Computer%20%28Brute%29%20Key=75
ShutDown%20Computer%20%28Brute%29%20Mod=11
ShutDown%20Computer%20Key=76
ShutDown%20Computer%20Mod=12
SkipFri=1
SkipMon=1
SkipSat=1
SkipSun=1
SkipThu=1
SkipTue=1
SkipWed=1
StandBy%20Computer%20Key=69
StandBy%20Computer%20Mod=5
Start%20With%20Session=1
Support%20Address=help@example.net
Toggle%20Use%20Proxy%20Key=66
Toggle%20Use%20Proxy%20Mod=2
Turn%20Off%20Monitor%20Key=70
Turn%20Off%20Monitor%20Mod=6
WavFile="/home/me/My Sounds/ding, dong.wav"

[Tip]
FilePos=1234
StartUp=1
TimeStamp=2026-12-17 22:01:02

[Window%20State]
WindowPlacement="120,80,920,680,3,0"
)";

// Read through the table and written to a file of its own, it comes out byte for byte: no
// setting has moved to another name, and none is missing from the table.
TEST_F(QtSettingsStoreTest, AStoredFileReadsAndWritesBackByteForByte) {
    HandEdit(kStoredFile);
    CAppSettings stored;
    stored.SetStore(&store_);
    CQtSettingsStore copyStore(kAppTitle, CopyName(1));
    CAppSettings copy;
    copy.SetStore(&copyStore);
    ASSERT_TRUE(CopyEverySetting(stored, copy));
    QFile written(CopyPath(1));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(), kStoredFile);
}

// On a first run nothing is stored and every accessor gives its default.
TEST_F(QtSettingsStoreTest, GivesFirstRunDefaultsThroughCAppSettings) {
    CAppSettings settings;
    settings.SetStore(&store_);
    ExpectFirstRunDefaults(settings);
    EXPECT_FALSE(QFile::exists(FilePath())) << "reading wrote the file";

    settings.SetSelectedAction(3);
    // Writes the same entry twice: the later value has to win, and -1 has to come back as a stored
    // number, not as a missing one.
    settings.SetSelectedAction(-1);
    settings.SetSkipDays({1, 0, 0, 0, 0, 0, 1});
    CQtSettingsStore disk = FromDisk(1);
    // A second settings object on the copied file shares nothing with the first, so its answers
    // can come only from what was saved.
    CAppSettings again;
    again.SetStore(&disk);
    EXPECT_EQ(again.GetSelectedAction(), -1);
    EXPECT_EQ(again.GetSkipDays(), (std::array<int, 7>{1, 0, 0, 0, 0, 0, 1}));
}

}  // namespace
}  // namespace quillmere::test
