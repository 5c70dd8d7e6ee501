// Hot keys as GNOME custom keybindings in GIO's keyfile backend, written by a peer process
// per run (KeybindingsPeer.cpp) and read back with the gsettings tool; and the accelerator
// texts they are written in.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <string>
#include <vector>

#include "GnomeSettingsWorld.h"
#include "platform/linux/GnomeAccelerator.h"

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

// Checks hot keys kept as GNOME custom keybindings from the outside: a peer process gets a list of
// commands, its printed lines are compared, and what it stored is read back through gsettings and
// compared as printed text. Two peer runs on the same world are linked by the stored settings, so
// the second has to find there what the first one wrote. Cases that need clean settings make a
// world of their own. The last test calls the accelerator functions directly, without a peer.
const QString kMediaKeys = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
const QString kBindings = QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/");
// The blank in the path makes the quoting of the stored command matter: split as a shell does,
// without inner quotes, it would give /opt/My and Apps/quillmere.
const QString kProgram = QStringLiteral("/opt/My Apps/quillmere");

// The keybindings' settings, and the peer that writes them.
struct GnomeWorld : GnomeSettingsWorld {
    // One run of the peer; its lines.
    Strings Peer(const QStringList& commands) const {
        Strings lines;
        // A run that prints nothing gives an empty list, and so does a failed run, which RunTool
        // has by then reported as a test failure.
        for (const QString& line : RunTool(QStringLiteral(QUILLMERE_KEYBINDINGS_PEER), QStringList{kProgram} + commands)
                                       .split('\n', Qt::SkipEmptyParts))
            lines.push_back(line.toStdString());
        return lines;
    }
    std::string List() const { return Get(kMediaKeys, QStringLiteral("custom-keybindings")).toStdString(); }
    // A key of the binding at the path below the custom keybindings' folder.
    std::string Binding(const QString& folder, const char* key) const {
        // This schema has no fixed path, so gsettings takes it as schema:path. A folder nothing
        // was written to reads as the schema's defaults, so an unused binding shows as '' and not
        // as an error.
        return Get(kMediaKeys + QStringLiteral(".custom-keybinding:") + kBindings + folder + QStringLiteral("/"),
                   QLatin1String(key))
            .toStdString();
    }
    // A binding of the user's own, listed first.
    void AddUsersBinding(const char* binding) const {
        const QString schema =
            kMediaKeys + QStringLiteral(".custom-keybinding:") + kBindings + QStringLiteral("custom0/");
        Set(schema, QStringLiteral("name"), QStringLiteral("'Terminal'"));
        Set(schema, QStringLiteral("command"), QStringLiteral("'xterm'"));
        Set(schema, QStringLiteral("binding"), QStringLiteral("'%1'").arg(QLatin1String(binding)));
        // Replaces the whole list, so this belongs before the first registration; later it would
        // drop the program's own entries.
        Set(kMediaKeys, QStringLiteral("custom-keybindings"), QStringLiteral("['%1custom0/']").arg(kBindings));
    }
};

// Builds the text gsettings prints for the list: quoted full paths in the given order, parted by a
// comma and a blank. It suits lists with at least one entry, since gsettings prints an empty one
// as @as [].
std::string Listed(std::initializer_list<const char*> folders) {
    std::string list;
    for (const char* folder : folders)
        list += std::string(list.empty() ? "" : ", ") + "'" + kBindings.toStdString() + folder + "/'";
    return "[" + list + "]";
}

}  // namespace

TEST(GnomeKeybindings, RegisterChangeAndUnregisterTouchOnlyTheProgramsOwnBindings) {
    GnomeWorld world;
    world.AddUsersBinding("<Super>t");

    // Each register takes an id, a virtual key code and modifier bits, where 1 is Alt, 2 Control
    // and 4 Shift: 83 with 3 is Ctrl+Alt+S, 116 with 4 is Shift+F5.
    EXPECT_EQ(world.Peer({"available", "register", "1015", "83", "3", "register", "1007", "116", "4"}),
              (Strings{"available yes", "register 1015 registered", "register 1007 registered"}));
    EXPECT_EQ(world.List(), Listed({"custom0", "quillmere-1015", "quillmere-1007"}));
    EXPECT_EQ(world.Binding("quillmere-1015", "name"), "'Quillmere: Shut Down Computer'");
    // GNOME splits the command as a shell does.
    EXPECT_EQ(world.Binding("quillmere-1015", "command"), "\"'/opt/My Apps/quillmere' 1\"");
    EXPECT_EQ(world.Binding("quillmere-1015", "binding"), "'<Control><Alt>s'");
    // The number after the path is not the id: 1015 is stored with 1, 1007 with 9. The outer
    // quotes are double because the value itself holds single ones.
    EXPECT_EQ(world.Binding("quillmere-1007", "command"), "\"'/opt/My Apps/quillmere' 9\"");
    EXPECT_EQ(world.Binding("quillmere-1007", "binding"), "'<Shift>F5'");

    // The hot keys dialog's OK: all unregistered, then what is set registered again.
    EXPECT_EQ(world.Peer({"unregister", "1015", "unregister", "1007", "register", "1015", "82", "6"}),
              Strings{"register 1015 registered"});
    EXPECT_EQ(world.List(), Listed({"custom0", "quillmere-1015"}));
    EXPECT_EQ(world.Binding("quillmere-1015", "binding"), "'<Shift><Control>r'");
    // Leaving the list is not enough: the values of an unregistered binding must be back at their
    // defaults too.
    EXPECT_EQ(world.Binding("quillmere-1007", "binding"), "''");
    EXPECT_EQ(world.Binding("quillmere-1007", "command"), "''");

    EXPECT_EQ(world.Peer({"unregister", "1015", "unregister", "1023"}), Strings{});
    EXPECT_EQ(world.List(), Listed({"custom0"}));
    EXPECT_EQ(world.Binding("custom0", "name"), "'Terminal'");
    EXPECT_EQ(world.Binding("custom0", "command"), "'xterm'");
    EXPECT_EQ(world.Binding("custom0", "binding"), "'<Super>t'");
}

TEST(GnomeKeybindings, ACombinationHeldElsewhereIsTakenAndNothingIsWritten) {
    struct Case {
        const char* name;
        QStringList commands;
        std::string result;
    };
    const Case cases[] = {
        // The user's own binding, however it spells the same keys.
        {"user's binding", {"register", "1015", "83", "3"}, "register 1015 taken"},
        // GNOME's own keys: the window manager's as the user set them (Ctrl+Alt+F11), and
        // the settings daemon's log out by default (Ctrl+Alt+Delete).
        {"window manager", {"register", "1015", "122", "3"}, "register 1015 taken"},
        {"media keys", {"register", "1015", "46", "3"}, "register 1015 taken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GnomeWorld world;
        // Ctrl+Alt+S with the modifiers swapped, Primary for Control and a capital letter:
        // comparing the plain text with <Control><Alt>s would miss it.
        world.AddUsersBinding("<Alt><Primary>S");
        world.Set(QStringLiteral("org.gnome.desktop.wm.keybindings"), QStringLiteral("switch-to-workspace-1"),
                  QStringLiteral("['<Primary><Alt>F11']"));
        EXPECT_EQ(world.Peer(c.commands), Strings{c.result});
        EXPECT_EQ(world.List(), Listed({"custom0"}));
        EXPECT_EQ(world.Binding("quillmere-1015", "binding"), "''");
    }

    // This program's own, under another id: the earlier one keeps it.
    GnomeWorld world;
    EXPECT_EQ(world.Peer({"register", "1023", "83", "3", "register", "1015", "83", "3"}),
              (Strings{"register 1023 registered", "register 1015 taken"}));
    EXPECT_EQ(world.List(), Listed({"quillmere-1023"}));
}

TEST(GnomeKeybindings, WithoutTheSchemasThereAreNoneAndNothingIsWritten) {
    GnomeWorld world;
    const QString empty = world.env.Root() + QStringLiteral("/no-schemas");
    QDir().mkpath(empty);
    // Has to follow the world's constructor, which points this variable at the system's schemas.
    world.env.SetVariable("XDG_DATA_DIRS", empty);
    EXPECT_EQ(world.Peer({"available", "register", "1015", "83", "3", "unregister", "1015"}),
              (Strings{"available no", "register 1015 failed"}));
    // Looks for the file itself, as gsettings could not read anything back without the schemas.
    EXPECT_FALSE(QFile::exists(world.env.ConfigHome() + QStringLiteral("/glib-2.0/settings/keyfile")));
}

TEST(GnomeAccelerator, TextsAreGnomesAndTheSameKeysAreKnownHoweverSpelt) {
    struct Text {
        HotKeyCombination combination;
        const char* text;
    };
    const Text texts[] = {
        {{83, hotkey::kModControl | hotkey::kModAlt}, "<Control><Alt>s"},
        {{0x74, hotkey::kModShift}, "<Shift>F5"},
        {{0x25, hotkey::kModWin | hotkey::kModControl}, "<Control><Super>Left"},
        {{0x6B, hotkey::kModAlt}, "<Alt>KP_Add"},
        {{0xDE, hotkey::kModControl | hotkey::kModAlt}, "<Control><Alt>apostrophe"},
        {{0x32, hotkey::kModShift | hotkey::kModAlt}, "<Shift><Alt>2"},
        // No X keysym: VK_OEM_102, unassigned.
        {{0xE2, hotkey::kModControl}, ""},
        {{0x1234, hotkey::kModControl}, ""},
    };
    for (const Text& t : texts)
        EXPECT_EQ(GnomeAccelerator(t.combination), t.text) << t.text;

    struct Pair {
        const char* a;
        const char* b;
        bool same;
    };
    // Two texts match when they name the same key and modifiers. A text that names no key, such as
    // an empty, disabled or unclosed one, matches nothing, not even itself, so two unset bindings
    // do not count as a clash.
    const Pair pairs[] = {
        {"<Control><Alt>s", "<Alt><Ctrl>S", true},
        {"<Primary>s", "<Control>s", true},
        {"<Mod4>l", "<Super>l", true},
        {"<Control>Page_Up", "<Control>Prior", true},
        {"<Control>s", "<Control><Shift>s", false},
        {"<Control>s", "<Control>d", false},
        {"s", "<Control>s", false},
        {"", "", false},
        {"disabled", "disabled", false},
        {"<Control", "<Control", false},
    };
    for (const Pair& p : pairs)
        EXPECT_EQ(SameAccelerator(p.a, p.b), p.same) << p.a << " / " << p.b;
}
