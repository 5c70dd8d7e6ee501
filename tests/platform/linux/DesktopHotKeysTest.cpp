// Hot keys through KDE's global accelerator service, played by a python-dbusmock peer of its
// documented interface on a private session bus; and the choice of the desktop's way.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <string>
#include <vector>

#include "harness/KGlobalAccelPeer.h"
#include "harness/TestEnvironment.h"
#include "platform/linux/KdeGlobalShortcuts.h"
#include "platform/linux/LinuxHotKeys.h"

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;
using Ids = std::vector<int>;

namespace {

// Qt's Ctrl bit 0x04000000 and Alt bit 0x08000000 give 0x0C000000; the low part 0x53 is the letter
// S, the same 83 that the tests pass as the virtual key.
constexpr int kCtrlAltS = 0x0C000053;  // Qt::CTRL | Qt::ALT | Qt::Key_S
// The action of hot key 1015 as the peer's call list writes it. Its first two parts are the
// component and action names that also identify an action in a press.
const std::string kShutDownId = "quillmere|ShutDown Computer|Quillmere|Shut Down Computer";

struct SessionBus {
    SessionBus() { env.StartSessionBus(); }
    TestEnvironment env;
};

// The bus is started by the base's constructor, which ends before `kde` is built, so the peer
// finds a running bus to join. As a plain member beside `env` it would come too early.
struct KdeWorld : SessionBus {
    KGlobalAccelPeer kde{env};
};

// Runs the event loop until an id arrives or the time is up. `ids` must be the very vector the
// handler fills, since the loop watches it through the reference. When no press is expected, the
// call takes the whole timeout.
Ids Serve(const Ids& ids, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (ids.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return ids;
}

}  // namespace

TEST(KdeGlobalShortcuts, TheStoredKeyIsOfferedAsDefaultAndSetAndUnregisterForgetsTheAction) {
    KdeWorld world;
    CKdeGlobalShortcuts hotKeys;
    EXPECT_EQ(hotKeys.Register(1015, {83, hotkey::kModControl | hotkey::kModAlt}), HotKeyResult::Registered);
    hotKeys.Unregister(1015);
    const std::string keys = std::to_string(kCtrlAltS);
    // One registration makes three calls: doRegister, then setShortcut twice with the same key,
    // ending first in 8 and then in 2. The comparison covers their order as well.
    EXPECT_EQ(world.kde.Calls(),
              (Strings{"doRegister(" + kShutDownId + ")", "setShortcut(" + kShutDownId + ", " + keys + ", 8)",
                       "setShortcut(" + kShutDownId + ", " + keys + ", 2)", "unRegister(" + kShutDownId + ")"}));
}

TEST(KdeGlobalShortcuts, AKeyAnotherActionHoldsIsTakenAndAServiceThatFailsIsNoTaker) {
    KdeWorld world;
    world.kde.Taking({kCtrlAltS});
    CKdeGlobalShortcuts hotKeys;
    EXPECT_EQ(hotKeys.Register(1015, {83, hotkey::kModControl | hotkey::kModAlt}), HotKeyResult::Taken);
    // The refusal was for one key only: Ctrl+S is not among the taken ones, so the same object can
    // still register it.
    EXPECT_EQ(hotKeys.Register(1023, {83, hotkey::kModControl}), HotKeyResult::Registered);
    // No Qt key for VK_OEM_102: nothing is asked.
    world.kde.ClearCalls();
    EXPECT_EQ(hotKeys.Register(1007, {0xE2, hotkey::kModControl}), HotKeyResult::Failed);
    EXPECT_EQ(world.kde.Calls(), Strings{});

    // An error reply must come back as Failed, not Taken, or a broken service would look like
    // another program holding the key.
    world.kde.FailingWith(QStringLiteral("org.freedesktop.DBus.Error.Failed"));
    EXPECT_EQ(hotKeys.Register(1015, {83, hotkey::kModControl | hotkey::kModAlt}), HotKeyResult::Failed);
}

TEST(KdeGlobalShortcuts, WithoutTheServiceNothingIsRegistered) {
    TestEnvironment env;
    env.StartSessionBus();
    CKdeGlobalShortcuts hotKeys;
    EXPECT_EQ(hotKeys.Register(1015, {83, hotkey::kModControl | hotkey::kModAlt}), HotKeyResult::Failed);
    // Unregistering an id whose registration failed must be harmless.
    hotKeys.Unregister(1015);
}

TEST(KdeGlobalShortcuts, APressOfTheProgramsActionReachesTheHandlerWithItsId) {
    KdeWorld world;
    CKdeGlobalShortcuts hotKeys;
    Ids pressed;
    hotKeys.SetHandler([&pressed](int id) { pressed.push_back(id); });
    ASSERT_EQ(hotKeys.Register(1015, {83, hotkey::kModControl | hotkey::kModAlt}), HotKeyResult::Registered);
    ASSERT_EQ(hotKeys.Register(1007, {0x74, hotkey::kModShift}), HotKeyResult::Registered);

    // Another component's action of the same name, and an action the program has not.
    world.kde.Press(QStringLiteral("kwin"), QStringLiteral("ShutDown Computer"));
    // Both presses have to be ignored: one has the right action name but the wrong component, the
    // other the right component but an unregistered action. The wait after them runs its full 500
    // ms.
    world.kde.Press(QStringLiteral("quillmere"), QStringLiteral("Expose"));
    EXPECT_EQ(Serve(pressed, 500), Ids{});
    world.kde.Press(QStringLiteral("quillmere"), QStringLiteral("Turn Off Monitor"));
    // The result has to be exactly one id, so a late arrival from the two ignored presses would
    // fail here as well.
    EXPECT_EQ(Serve(pressed, 10000), Ids{1007});
}

TEST(KdeGlobalShortcuts, KeysTravelAsQtKeyCodes) {
    struct Case {
        HotKeyCombination combination;
        int code;
    };
    // Modifier bits are joined to the key's code: Shift+F5 is 0x02000000 with 0x01000034, giving
    // 0x03000034. Keypad Plus carries the keypad bit 0x20000000 besides Meta's 0x10000000. A key
    // without a Qt code gives 0, whatever its modifiers.
    const Case cases[] = {
        {{83, hotkey::kModControl | hotkey::kModAlt}, kCtrlAltS},
        {{0x74, hotkey::kModShift}, 0x03000034},                        // Shift+F5
        {{0x6B, hotkey::kModWin}, 0x3000002B},                          // Meta+Keypad Plus
        {{0xDE, hotkey::kModControl}, 0x04000027},                      // Ctrl+'
        {{0x31, hotkey::kModControl | hotkey::kModShift}, 0x06000031},  // Ctrl+Shift+1
        {{0xE2, hotkey::kModControl}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKdeGlobalShortcuts::QtKeyCode(c.combination), c.code) << c.combination.virtualKey;
}

TEST(HotKeysRoute, TheDesktopNamedAndWhatItOffersChooseTheWay) {
    struct Case {
        const char* desktops;
        bool kdeService;
        bool gnomeSchemas;
        bool wayland;
        HotKeysRoute route;
    };
    // The desktop's name is matched as a whole part of the colon-separated list, in either case:
    // "ubuntu:GNOME" counts as GNOME, "GNOME-Classic" does not. A matching desktop also needs its
    // own service or schemas. Whatever is left goes to X11 grabs, or to no route at all under
    // Wayland.
    const Case cases[] = {
        {"KDE", true, true, true, HotKeysRoute::KdeGlobalShortcuts},
        {"kde", true, false, false, HotKeysRoute::KdeGlobalShortcuts},
        {"KDE", false, true, false, HotKeysRoute::X11Grabs},
        {"ubuntu:GNOME", true, true, true, HotKeysRoute::GnomeCustomKeybindings},
        {"GNOME-Flashback:GNOME", false, true, false, HotKeysRoute::GnomeCustomKeybindings},
        {"GNOME", false, false, false, HotKeysRoute::X11Grabs},
        {"GNOME", false, false, true, HotKeysRoute::None},
        {"GNOME-Classic", true, true, false, HotKeysRoute::X11Grabs},
        {"XFCE", true, true, false, HotKeysRoute::X11Grabs},
        {"sway", true, true, true, HotKeysRoute::None},
        {"", true, true, false, HotKeysRoute::X11Grabs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseHotKeysRoute(QLatin1String(c.desktops), c.kdeService, c.gnomeSchemas, c.wayland), c.route)
            << c.desktops << " " << c.kdeService << c.gnomeSchemas << c.wayland;
    }
}

// The program's hot keys ask the session at their first use: on KDE with its service they
// go there; without it, and on no desktop of its own, to the X server, which this process
// (no display) has not, so there is no way to set a hot key.
TEST(HotKeysRoute, TheProgramsHotKeysGoToTheServiceTheSessionOffers) {
    {
        // The block ends this world, with its bus and peer, before the rounds below start buses of
        // their own.
        KdeWorld world;
        world.env.SetVariable("XDG_CURRENT_DESKTOP", QStringLiteral("KDE"));
        CLinuxHotKeys hotKeys("/usr/bin/quillmere");
        EXPECT_TRUE(hotKeys.Available());
        EXPECT_EQ(hotKeys.Register(1015, {83, hotkey::kModControl | hotkey::kModAlt}), HotKeyResult::Registered);
        // The doRegister call and the two setShortcut calls of one registration, which shows that
        // the key went to the service and not to the X server.
        EXPECT_EQ(world.kde.Calls().size(), 3u);
    }
    // Each round has a new bus without the accelerator service, so even "KDE" falls through to the
    // X server.
    for (const char* desktops : {"KDE", "XFCE", ""}) {
        SCOPED_TRACE(desktops);
        TestEnvironment env;
        env.StartSessionBus();
        env.SetVariable("XDG_CURRENT_DESKTOP", QLatin1String(desktops));
        CLinuxHotKeys hotKeys("/usr/bin/quillmere");
        EXPECT_FALSE(hotKeys.Available());
        EXPECT_EQ(hotKeys.Register(1015, {83, hotkey::kModControl | hotkey::kModAlt}), HotKeyResult::Failed);
        hotKeys.Unregister(1015);
    }
}
