// Desktop launchers and the log-on autostart entry as Desktop Entry files: made through
// the real code, checked by desktop-file-validate, and started the way a desktop starts
// them (gio launch, and the Exec rules read independently here), in a temporary home.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "fakes/FakeServices.h"
#include "fakes/ScriptedEngine.h"
#include "harness/TestEnvironment.h"
#include "fakes/Fakes.h"
#include "frame/AutostartToggle.h"
#include "platform/linux/DesktopEntryLaunchers.h"
#include "platform/linux/LinuxSystemErrors.h"
#include "platform/linux/PosixFileSystem.h"
#include "platform/linux/XdgAutostart.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

std::string ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

void WriteText(const QString& path, const QByteArray& text, QFile::Permissions permissions = {}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text);
    file.close();
    if (permissions)
        file.setPermissions(permissions);
}

// The value of a key in the launcher's text, as written (escapes and all).
std::string RawValue(const std::string& text, const std::string& key) {
    const std::string prefix = "\n" + key + "=";
    const std::size_t at = text.find(prefix);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + prefix.size();
    return text.substr(start, text.find('\n', start) - start);
}

// The Exec line as the Desktop Entry rules read it: the key file's escapes, then
// arguments split at spaces with double-quoted ones unquoted (only `"`, `` ` ``, `$` and
// `\` escaped inside), then the field codes, of which only %% may be there.
Strings ExecArguments(const std::string& raw) {
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            value += raw[i];
            continue;
        }
        const char next = raw[++i];
        value += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
    }
    Strings arguments;
    std::string current;
    bool inArgument = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == ' ') {
            if (inArgument)
                arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else if (c == '"') {
            inArgument = true;
            for (++i; i < value.size() && value[i] != '"'; ++i) {
                if (value[i] == '\\' && i + 1 < value.size() && std::strchr("\"`$\\", value[i + 1]))
                    ++i;
                current += value[i];
            }
        } else {
            inArgument = true;
            current += c;
        }
    }
    if (inArgument)
        arguments.push_back(current);
    for (std::string& argument : arguments) {
        std::string expanded;
        for (std::size_t i = 0; i < argument.size(); ++i) {
            if (argument[i] == '%' && i + 1 < argument.size() && argument[i + 1] == '%')
                ++i;
            expanded += argument[i];
        }
        argument = expanded;
    }
    return arguments;
}

// desktop-file-validate's complaints; empty when the file is valid.
std::string ValidatorComplaints(const QString& path) {
    QProcess validator;
    validator.setProcessChannelMode(QProcess::MergedChannels);
    validator.start(QStringLiteral("desktop-file-validate"), {path});
    if (!validator.waitForFinished(30000))
        return "desktop-file-validate did not finish";
    const std::string output = validator.readAll().toStdString();
    if (validator.exitStatus() != QProcess::NormalExit || validator.exitCode() != 0)
        return output.empty() ? "desktop-file-validate failed" : output;
    return output;
}

bool WaitForFile(const QString& path, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    QThread::msleep(50);  // the script's one write is over by then
    return true;
}

// A temporary home, and in it a program that writes its own path and its arguments, one
// a line, to the record file.
class LauncherWorld {
public:
    LauncherWorld() : record(env.Root() + QStringLiteral("/record.txt")) {
        env.SetVariable("QUILLMERE_ARGS_FILE", record);
    }

    QString MakeRecorder(const QString& relativePath) {
        const QString path = env.Root() + QLatin1Char('/') + relativePath;
        WriteText(path, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"$QUILLMERE_ARGS_FILE\"\n",
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QString Desktop() const { return env.Home() + QStringLiteral("/Desktop"); }
    // What the recorder wrote: its path, then its arguments.
    Strings Recorded() const {
        Strings lines;
        std::string text = ReadText(record);
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    // Starts the launcher by its Exec line and waits for the record.
    Strings RunByExecLine(const QString& launcher) {
        QFile::remove(record);
        const Strings argv = ExecArguments(RawValue(ReadText(launcher), "Exec"));
        if (argv.empty())
            return {};
        QStringList arguments;
        for (std::size_t i = 1; i < argv.size(); ++i)
            arguments << QString::fromStdString(argv[i]);
        if (QProcess::execute(QString::fromStdString(argv[0]), arguments) != 0 || !WaitForFile(record))
            return {};
        return Recorded();
    }
    // Starts the launcher through GIO, as GNOME does.
    Strings RunByGio(const QString& launcher) {
        QFile::remove(record);
        QProcess gio;
        gio.setProcessChannelMode(QProcess::MergedChannels);
        gio.start(QStringLiteral("gio"), {QStringLiteral("launch"), launcher});
        if (!gio.waitForFinished(30000) || gio.exitCode() != 0) {
            ADD_FAILURE() << "gio launch: " << gio.readAll().toStdString();
            return {};
        }
        return WaitForFile(record) ? Recorded() : Strings{};
    }

    TestEnvironment env;
    QString record;
};

DesktopShortcut Shortcut(const QString& target, const std::string& name = "Stand By Computer (With Confirmation)") {
    return DesktopShortcut{name, "Action With Confirmation", target.toStdString(), 10};
}

}  // namespace

TEST(DesktopLaunchers, EngineMakesTheLauncherThatRunsTheProgramWithTheCode) {
    LauncherWorld world;
    const QString program = world.MakeRecorder(QStringLiteral("bin/quillmere"));
    FakeServices fakes;
    fakes.paths.executable = program.toStdString();
    CDesktopEntryLaunchers launchers;
    CLinuxSystemErrors errors;
    ScriptedEngine engine(EngineServices{
        fakes.clock, fakes.dateTime, fakes.power, fakes.desktop, errors, fakes.settings, fakes.wakeTimers,
        fakes.actions.windows, fakes.actions.screenSaver, fakes.actions.proxy, fakes.actions.dialUp, launchers});
    engine.selectFunctionAnswer = SelectedFunction{"1\tShutDown Computer", false};
    const QString path = world.Desktop() + QStringLiteral("/ShutDown Computer (Without Confirmation).desktop");
    // An older file of the name is replaced whole.
    WriteText(path, "[Desktop Entry]\nType=Link\nName=old\nURL=http://example.invalid/\n");

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        engine.events.clear();
        engine.CreateDesktopShortcut();
        EXPECT_EQ(engine.events,
                  (Strings{"select function dialog", "message Quillmere 64 Shortcut created on Desktop Successfully"}));
        const std::string text = ReadText(path);
        EXPECT_EQ(RawValue(text, "Type"), "Application");
        EXPECT_EQ(RawValue(text, "Name"), "ShutDown Computer (Without Confirmation)");
        EXPECT_EQ(RawValue(text, "Comment"), "Action Without Confirmation");
        EXPECT_EQ(RawValue(text, "Terminal"), "false");
        EXPECT_EQ(ExecArguments(RawValue(text, "Exec")), (Strings{program.toStdString(), "1001"}));
        const std::string icon = RawValue(text, "Icon");
        EXPECT_EQ(icon.rfind(world.env.DataHome().toStdString() + "/icons/", 0), 0u) << icon;
        EXPECT_GT(QFileInfo(QString::fromStdString(icon)).size(), 0);
        EXPECT_EQ(ValidatorComplaints(path), "");
        struct stat status {};
        ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0755u);
        // Only the launcher: no new file is left beside it.
        EXPECT_EQ(QDir(world.Desktop()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(path).fileName()});
    }
    EXPECT_EQ(world.RunByGio(path), (Strings{program.toStdString(), "1001"}));
}

// Paths with the characters the Exec rules quote or escape, and a percent sign, which
// must not become a field code.
TEST(DesktopLaunchers, TargetWithReservedCharactersStillRuns) {
    struct Case {
        const char* folder;
        bool gioCanRun;  // GLib looks for the program before it undoes %%
    };
    const Case cases[] = {
        {"Program Files/100% sure", false},
        {"quote \" and 'single' (copy)", true},
        {"dollar $HOME back`tick` back\\slash", true},
        {"semi;colon & <angle> |bar| ~tilde *star* ?what #hash", true},
        {"tab\there", true},
        {"  leading spaces", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        LauncherWorld world;
        const QString program = world.MakeRecorder(QString::fromUtf8(c.folder) + QStringLiteral("/quillmere"));
        CDesktopEntryLaunchers launchers;
        ASSERT_TRUE(launchers.Create(Shortcut(program))) << std::strerror(errno);
        const QString path = world.Desktop() + QStringLiteral("/Stand By Computer (With Confirmation).desktop");
        EXPECT_EQ(ValidatorComplaints(path), "");
        const Strings expected{program.toStdString(), "10"};
        EXPECT_EQ(world.RunByExecLine(path), expected);
        if (c.gioCanRun) {
            EXPECT_EQ(world.RunByGio(path), expected);
        }
    }
}

TEST(DesktopLaunchers, GoesToTheFolderTheUserNamedForTheDesktop) {
    LauncherWorld world;
    const QString program = world.MakeRecorder(QStringLiteral("bin/quillmere"));
    WriteText(world.env.ConfigHome() + QStringLiteral("/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    CDesktopEntryLaunchers launchers;
    EXPECT_EQ(launchers.DesktopFolder(), (world.env.Home() + QStringLiteral("/Schreibtisch")).toStdString());
    // The folder is made when it is not there yet.
    ASSERT_TRUE(launchers.Create(Shortcut(program))) << std::strerror(errno);
    EXPECT_TRUE(QFileInfo::exists(world.env.Home() +
                                  QStringLiteral("/Schreibtisch/Stand By Computer (With Confirmation).desktop")));

    // Without the tool, the desktop folder under the home.
    CDesktopEntryLaunchers withoutTool(world.env.Root().toStdString() + "/no-such-tool");
    EXPECT_EQ(withoutTool.DesktopFolder(), world.Desktop().toStdString());
}

TEST(DesktopLaunchers, SlashInTheNameStaysInTheDesktopFolder) {
    LauncherWorld world;
    const QString program = world.MakeRecorder(QStringLiteral("bin/quillmere"));
    CDesktopEntryLaunchers launchers;
    ASSERT_TRUE(launchers.Create(Shortcut(program, "../../Escape/Attempt")));
    EXPECT_EQ(QDir(world.Desktop()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("..-..-Escape-Attempt.desktop")});
    EXPECT_FALSE(QFileInfo::exists(world.env.Home() + QStringLiteral("/Escape")));
    EXPECT_EQ(RawValue(ReadText(world.Desktop() + QStringLiteral("/..-..-Escape-Attempt.desktop")), "Name"),
              "../../Escape/Attempt");
}

// A launcher that cannot be made leaves nothing behind and errno saying why, which the
// engine's message carries.
TEST(DesktopLaunchers, FailureLeavesNothingAndCarriesTheSystemsReason) {
    LauncherWorld world;
    const QString program = world.MakeRecorder(QStringLiteral("bin/quillmere"));
    CDesktopEntryLaunchers launchers;
    CLinuxSystemErrors errors;

    // The launcher's name is taken by a folder.
    QDir().mkpath(world.Desktop() + QStringLiteral("/Stand By Computer (With Confirmation).desktop"));
    errno = 0;
    EXPECT_FALSE(launchers.Create(Shortcut(program)));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(QDir(world.Desktop()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});

    // The desktop folder is a file.
    QDir(world.Desktop()).removeRecursively();
    WriteText(world.Desktop(), "not a folder");
    FakeServices fakes;
    fakes.paths.executable = program.toStdString();
    ScriptedEngine engine(EngineServices{
        fakes.clock, fakes.dateTime, fakes.power, fakes.desktop, errors, fakes.settings, fakes.wakeTimers,
        fakes.actions.windows, fakes.actions.screenSaver, fakes.actions.proxy, fakes.actions.dialUp, launchers});
    engine.selectFunctionAnswer = SelectedFunction{"13\tHibernate and Resume", true};
    engine.CreateDesktopShortcut();
    ASSERT_EQ(engine.events.size(), 2u);
    EXPECT_EQ(engine.events[1],
              "message Quillmere 16 Could not create Shortcut on Desktop\n" + errors.MessageFor(ENOTDIR));
    EXPECT_EQ(ReadText(world.Desktop()), "not a folder");
}

namespace {

QString AutostartEntry(const TestEnvironment& env) {
    return env.ConfigHome() + QStringLiteral("/autostart/org.quillmere.Quillmere.desktop");
}

// The option over the real entry, for a program in a temporary home.
struct AutostartOption {
    AutostartOption() : toggle(autostart, settings, program) { settings.SetStore(&store); }

    LauncherWorld world;
    std::string program = world.MakeRecorder(QStringLiteral("bin/quillmere")).toStdString();
    CPosixFileSystem files;
    CXdgAutostart autostart{files};
    MemorySettingsStore store;
    CAppSettings settings;
    CAutostartToggle toggle;
};

}  // namespace

TEST(XdgAutostart, WritesAValidEntryThatStartsThisProgramSilentlyAndRemovesOnlyIt) {
    const char* folders[] = {"bin", "Program Files/100% sure", "quote \" and 'single' $HOME back\\slash"};
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        LauncherWorld world;
        const QString program = world.MakeRecorder(QString::fromUtf8(folder) + QStringLiteral("/quillmere"));
        const QString other = world.env.ConfigHome() + QStringLiteral("/autostart/other.desktop");
        WriteText(other, "[Desktop Entry]\nType=Application\nName=Other\nExec=true\n");
        CPosixFileSystem files;
        CXdgAutostart autostart(files);
        EXPECT_FALSE(autostart.IsEnabled(program.toStdString()));

        ASSERT_FALSE(autostart.Enable(program.toStdString()));
        const QString entry = AutostartEntry(world.env);
        EXPECT_EQ(ValidatorComplaints(entry), "");
        const std::string text = ReadText(entry);
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"Type", "Application"},
                                         {"Name", "Quillmere"},
                                         {"Icon", "org.quillmere.Quillmere"},
                                         {"Terminal", "false"},
                                         {"X-GNOME-Autostart-enabled", "true"}})
            EXPECT_EQ(RawValue(text, key), value) << key;
        EXPECT_EQ(ExecArguments(RawValue(text, "Exec")), (Strings{program.toStdString(), ":silent"}));
        EXPECT_EQ(world.RunByExecLine(entry), (Strings{program.toStdString(), ":silent"}));
        EXPECT_TRUE(autostart.IsEnabled(program.toStdString()));

        EXPECT_FALSE(autostart.Disable());
        EXPECT_FALSE(QFileInfo::exists(entry));
        EXPECT_TRUE(QFileInfo::exists(other));
        EXPECT_FALSE(autostart.IsEnabled(program.toStdString()));
        EXPECT_FALSE(autostart.Disable());  // already gone
    }
}

TEST(XdgAutostart, AnEntryMarkedHiddenIsOffAndChoosingTheOptionTurnsItOn) {
    AutostartOption option;
    WriteText(AutostartEntry(option.world.env),
              "[Desktop Entry]\nType=Application\nName=Quillmere\nExec=quillmere :silent\nHidden=true\n");
    CAutostartToggle& toggle = option.toggle;
    EXPECT_FALSE(toggle.Checked());
    EXPECT_EQ(toggle.Toggle(), "");
    EXPECT_TRUE(toggle.Checked());
    EXPECT_EQ(RawValue(ReadText(AutostartEntry(option.world.env)), "Hidden"), "");
    EXPECT_EQ(option.settings.GetInt(Setting::StartWithSession), 1);
}

TEST(XdgAutostart, AFolderThatCannotBeWrittenGivesTheWarningAndLeavesTheOptionOff) {
    AutostartOption option;
    // A file where the autostart folder belongs stops even root.
    const QString folder = option.world.env.ConfigHome() + QStringLiteral("/autostart");
    WriteText(folder, "not a folder");
    const std::string warning = option.toggle.Toggle();
    EXPECT_EQ(warning.rfind("Quillmere could not add itself to the programs that start when you log on.", 0), 0u)
        << warning;
    EXPECT_FALSE(option.toggle.Checked());
    EXPECT_EQ(option.settings.GetInt(Setting::StartWithSession), 0);
    EXPECT_EQ(ReadText(folder), "not a folder");
}
