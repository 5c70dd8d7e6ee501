#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>
#include <string>

#include "BasicsEnv.h"
#include "platform/linux/LinuxPaths.h"
#include "settings/AppSettings.h"

namespace quillmere::test {
namespace {

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

class LinuxPathsTest : public ::testing::Test {
protected:
    QString Path(const char* sub) const { return root_.filePath(QString::fromLatin1(sub)); }
    void MakeFile(const char* sub) const {
        QDir().mkpath(QFileInfo(Path(sub)).path());
        QFile file(Path(sub));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir root_;
    CLinuxPaths paths_;
};

// The folder follows XDG_DATA_HOME when it is an absolute path, else ~/.local/share, and
// is made on first use.
TEST_F(LinuxPathsTest, FindsAndMakesTheDataFolder) {
    struct Case {
        std::optional<const char*> xdgDataHome;  // below the temporary root, or as given
        bool xdgBelowRoot;
        const char* expected;  // below the temporary root
    };
    const Case cases[] = {
        {"new/data", true, "new/data/Quillmere"},
        {"slash/", true, "slash/Quillmere"},
        {std::nullopt, false, "home/.local/share/Quillmere"},
        {"", false, "home/.local/share/Quillmere"},
        {"relative/data", false, "home/.local/share/Quillmere"},
    };
    const ScopedEnv home("HOME", Path("home"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataHome ? *c.xdgDataHome : "(unset)");
        std::optional<QString> value;
        if (c.xdgDataHome)
            value = c.xdgBelowRoot ? Path(*c.xdgDataHome) : QString::fromLatin1(*c.xdgDataHome);
        const ScopedEnv xdg("XDG_DATA_HOME", value);
        const QString expected = Path(c.expected);
        EXPECT_EQ(paths_.LocalDataFolder(), Local(expected));
        EXPECT_TRUE(QFileInfo(expected).isDir());
        // Found again once it exists.
        EXPECT_EQ(paths_.LocalDataFolder(), Local(expected));
    }
    EXPECT_FALSE(QDir(QStringLiteral("relative")).exists()) << "made a folder below the working folder";
}

TEST_F(LinuxPathsTest, FailsWhenTheFolderCannotBeMade) {
    MakeFile("a-file");
    MakeFile("taken/Quillmere");
    const ScopedEnv home("HOME", Path("home"));
    for (const char* sub : {"a-file", "a-file/below", "taken"}) {
        SCOPED_TRACE(sub);
        const ScopedEnv xdg("XDG_DATA_HOME", Path(sub));
        EXPECT_EQ(paths_.LocalDataFolder(), "");
    }
    // No XDG_DATA_HOME and no HOME: nothing to build on.
    const ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    const ScopedEnv noHome("HOME", std::nullopt);
    EXPECT_EQ(paths_.LocalDataFolder(), "");
}

// The files live in the data folder; without one, beside the executable.
TEST_F(LinuxPathsTest, GivesCAppSettingsItsFolders) {
    CAppSettings settings;
    settings.SetPaths(&paths_);
    EXPECT_EQ(paths_.ExecutablePath(), Local(QCoreApplication::applicationFilePath()));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(paths_.ExecutablePath())).isAbsolute());
    const std::string module = Local(QCoreApplication::applicationDirPath());
    EXPECT_EQ(settings.GetModuleFolder(), module);

    {
        const ScopedEnv xdg("XDG_DATA_HOME", Path("data"));
        const std::string data = Local(Path("data/Quillmere"));
        EXPECT_EQ(settings.GetDataFolder(), data);
        EXPECT_EQ(settings.GetLogFilePath(), data + "/Quillmere.txt");
        EXPECT_EQ(settings.GetScheduleFilePath(), data + "/Actions.txt");
        EXPECT_EQ(settings.GetDailyActionsFilePath(), data + "/Quillmere_Daily_Actions.txt");
    }
    {
        MakeFile("a-file");
        const ScopedEnv xdg("XDG_DATA_HOME", Path("a-file"));
        EXPECT_EQ(settings.GetDataFolder(), module);
        EXPECT_EQ(settings.GetLogFilePath(), module + "/Quillmere.txt");
    }
    {
        ASSERT_TRUE(QDir().mkpath(Path("tmp")));
        const ScopedEnv tmp("TMPDIR", Path("tmp"));
        EXPECT_EQ(paths_.TempFolder(), Local(Path("tmp")));
        EXPECT_EQ(settings.GetInstalledSoftwareExportPath(), Local(Path("tmp")) + "/InstalledSoftwaresList.txt");
    }
    {
        // A TMPDIR that is gone leaves the system's own.
        const ScopedEnv tmp("TMPDIR", Path("gone"));
        EXPECT_EQ(paths_.TempFolder(), "/tmp");
    }
}

// An installed program keeps its data in ../share/quillmere beside its bin folder.
TEST(LinuxPaths, FindsTheInstalledDataFolderBesideBin) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/quillmere", "/usr/share/quillmere"},
        {"/opt/tools/bin/quillmere", "/opt/tools/share/quillmere"},
        {"/bin/quillmere", "/share/quillmere"},
        {"/home/user/quillmere/quillmere", ""},
        {"/usr/binaries/quillmere", ""},
        {"/quillmere", ""},
        {"bin/quillmere", ""},
    };
    for (const auto& [executable, expected] : cases)
        EXPECT_EQ(CLinuxPaths::InstalledDataFolderOf(QString::fromLatin1(executable)), QString::fromLatin1(expected))
            << executable;
    EXPECT_EQ(CLinuxPaths().InstalledDataFolder(),
              Local(CLinuxPaths::InstalledDataFolderOf(QCoreApplication::applicationFilePath())));
}

}  // namespace
}  // namespace quillmere::test
