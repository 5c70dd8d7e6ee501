// The closing actions through the real engine and CX11WindowSystem, on a display of the
// test's own with test clients standing in for the browsers; with no window manager, and
// under openbox.

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "DesktopEngine.h"
#include "harness/TestEnvironment.h"
#include "harness/X11Atom.h"
#include "harness/X11TestClient.h"
#include "platform/linux/X11WindowSystem.h"

using namespace quillmere;
using namespace quillmere::test;
using Labels = std::set<std::string>;
using Strings = std::vector<std::string>;

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) { return quillmere::test::X11Atom(c, name); }

xcb_window_t RootOf(xcb_connection_t* c, int screen) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&it);
    return it.data->root;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return true;
}

// The test's display, its own connection to it, on request openbox, and the engine over
// the real window system on that connection.
class WindowWorld {
public:
    explicit WindowWorld(bool windowManager = false) {
        env.StartXvfb();
        connection_ = xcb_connect(nullptr, &screen_);
        if (xcb_connection_has_error(connection_))
            throw std::runtime_error("cannot connect to the test display");
        if (windowManager) {
            ChildProcess& openbox = env.StartProcess({"openbox", "--sm-disable"});
            const xcb_atom_t check = Atom(connection_, "_NET_SUPPORTING_WM_CHECK");
            if (!WaitFor([&] { return HasProperty(RootOf(connection_, screen_), check); }) || !WaitUntilManaging())
                throw std::runtime_error("openbox did not come up: " + openbox.LogText().toStdString());
        }
        windows = std::make_unique<CX11WindowSystem>(CX11Display(connection_, screen_));
        desktop = std::make_unique<DesktopEngine>(*windows, screenSaver);
    }
    ~WindowWorld() {
        desktop.reset();
        windows.reset();
        xcb_disconnect(connection_);
    }
    WindowWorld(const WindowWorld&) = delete;
    WindowWorld& operator=(const WindowWorld&) = delete;

    // Until the window system lists every one of the windows (a window manager takes them
    // on in its own time).
    bool WaitListed(const std::vector<std::uint32_t>& ids) {
        return WaitFor([&] {
            const std::vector<IWindowSystem::Window> listed = windows->TopLevelWindows();
            return std::all_of(ids.begin(), ids.end(), [&](std::uint32_t id) {
                return std::any_of(listed.begin(), listed.end(),
                                   [&](const IWindowSystem::Window& window) { return window.id == id; });
            });
        });
    }

    TestEnvironment env;
    FakeScreenSaver screenSaver;
    std::unique_ptr<CX11WindowSystem> windows;
    std::unique_ptr<DesktopEngine> desktop;

private:
    // openbox names itself before its start-up is over, and may lose the windows mapped
    // meanwhile: a probe window is mapped again and again until openbox lists it.
    bool WaitUntilManaging() {
        const xcb_window_t root = RootOf(connection_, screen_);
        const xcb_atom_t clientList = Atom(connection_, "_NET_CLIENT_LIST");
        const xcb_window_t probe = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        const bool managed = WaitFor([&] {
            xcb_unmap_window(connection_, probe);
            xcb_map_window(connection_, probe);
            xcb_flush(connection_);
            QThread::msleep(100);
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, root, clientList, XCB_ATOM_WINDOW, 0, 1024), nullptr);
            bool listed = false;
            if (reply) {
                const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
                const int count = xcb_get_property_value_length(reply) / 4;
                listed = std::find(ids, ids + count, probe) != ids + count;
            }
            std::free(reply);
            return listed;
        });
        xcb_destroy_window(connection_, probe);
        xcb_flush(connection_);
        return managed;
    }

    bool HasProperty(xcb_window_t window, xcb_atom_t property) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
        const bool has = reply && reply->type != XCB_ATOM_NONE;
        std::free(reply);
        return has;
    }

    xcb_connection_t* connection_ = nullptr;
    int screen_ = 0;
};

// Who else listens on the root: the _NET_CLOSE_WINDOW requests sent to the window manager.
class RootListener {
public:
    RootListener() {
        int screen = 0;
        c_ = xcb_connect(nullptr, &screen);
        const std::uint32_t mask[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_change_window_attributes(c_, RootOf(c_, screen), XCB_CW_EVENT_MASK, mask);
        netClose_ = Atom(c_, "_NET_CLOSE_WINDOW");
    }
    ~RootListener() { xcb_disconnect(c_); }
    RootListener(const RootListener&) = delete;
    RootListener& operator=(const RootListener&) = delete;

    std::set<std::uint32_t> CloseRequests() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == netClose_)
                    requests_.insert(message->window);
            }
            std::free(event);
        }
        return requests_;
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_atom_t netClose_ = XCB_ATOM_NONE;
    std::set<std::uint32_t> requests_;
};

const QStringList kDesktop = {
    "ie:iexplore:IEFrame",
    // A frame of its own around it: found through WM_STATE below the root's child.
    "framed:iexplore:IEFrame:f",
    "lower:other:ieframe",
    // Owned by the first window.
    "popup:iexplore:IEFrame:t",
    "firefox:Navigator:firefox",
    "esr:Navigator:firefox-esr",
    "term:xterm:XTerm",
};

struct CloseCase {
    ActionCode code;
    bool confirmed;
    Labels closed;
    Strings log;
};

}  // namespace

TEST(WindowActions, EachClosingActionAsksItsBrowserFramesToCloseAndNoOtherWindow) {
    const std::vector<CloseCase> cases = {
        {7,
         true,
         {"ie", "framed", "lower"},
         {"Action\tClose All IE Windows\tInitiated", "Action\tClose All IE Windows\tCompleted"}},
        {15,
         true,
         {"ie", "framed", "lower", "firefox", "esr"},
         {"Action\tClose Firefox and Internet Explorer\tInitiated",
          "Action\tClose Firefox and Internet Explorer\tCompleted"}},
        {7, false, {}, {"Action\tClose All IE Windows\tInitiated", "Action\tClose All IE Windows\tCancelled"}},
    };
    for (const CloseCase& test : cases) {
        SCOPED_TRACE(testing::Message() << "code " << test.code << (test.confirmed ? "" : " cancelled"));
        WindowWorld world;
        X11TestClient client(world.env, kDesktop);
        world.desktop->engine.confirmations = {test.confirmed};

        world.desktop->engine.RunAction(test.code);

        EXPECT_EQ(client.WaitForCloses(test.closed), test.closed);
        EXPECT_EQ(world.desktop->LogMessages(), test.log);
        EXPECT_EQ(world.desktop->engine.Confirmations(), 1u);
    }
}

TEST(WindowActions, AWindowGoesByBothPartsOfItsClassAndAPopUpHasItsOwner) {
    WindowWorld world;
    X11TestClient client(world.env, {"main:Navigator:firefox", "dialog:Dialog:firefox:t"});
    const std::vector<IWindowSystem::Window> windows = world.windows->TopLevelWindows();
    ASSERT_EQ(windows.size(), 2u);
    for (const IWindowSystem::Window& window : windows) {
        const bool isMain = window.id == client.Id("main");
        EXPECT_EQ(window.classNames, (Strings{isMain ? "Navigator" : "Dialog", "firefox"}));
        EXPECT_EQ(window.owned, !isMain);
    }
}

// openbox keeps the client list and takes _NET_CLOSE_WINDOW. It would kill the program of
// a window that takes no WM_DELETE_WINDOW; such a window is not asked at all.
TEST(WindowActions, UnderAWindowManagerTheRequestsGoThroughIt) {
    WindowWorld world(true);
    RootListener listener;
    X11TestClient browsers(world.env, {"ie:iexplore:IEFrame", "popup:iexplore:IEFrame:t", "firefox:Navigator:firefox",
                                       "term:xterm:XTerm"});
    X11TestClient deaf(world.env, {"deaf:iexplore:IEFrame:n"});
    ASSERT_TRUE(world.WaitListed(
        {browsers.Id("ie"), browsers.Id("popup"), browsers.Id("firefox"), browsers.Id("term"), deaf.Id("deaf")}));
    world.desktop->engine.confirmations = {true};

    world.desktop->engine.RunAction(15);

    EXPECT_EQ(browsers.WaitForCloses({"ie", "firefox"}), (Labels{"ie", "firefox"}));
    EXPECT_EQ(listener.CloseRequests(), (std::set<std::uint32_t>{browsers.Id("ie"), browsers.Id("firefox")}));
    EXPECT_TRUE(deaf.Process().IsRunning());
    EXPECT_EQ(world.desktop->LogMessages(), (Strings{"Action\tClose Firefox and Internet Explorer\tInitiated",
                                                     "Action\tClose Firefox and Internet Explorer\tCompleted"}));
}

// Offscreen, Wayland or no application yet: no X server to ask. Closing the browsers cannot
// be done there, and is not logged Completed: the user is told so.
TEST(WindowActions, WithoutAnXServerClosingSaysTheDesktopHasNoWay) {
    TestEnvironment env;
    CX11WindowSystem windows;
    FakeScreenSaver screenSaver;
    DesktopEngine desktop(windows, screenSaver);

    EXPECT_FALSE(windows.SeesWindows());
    EXPECT_TRUE(windows.TopLevelWindows().empty());
    windows.RequestClose(1);
    const std::string told = "This desktop does not let programs close other programs' windows.";
    EXPECT_EQ(desktop.engine.RunAction(1015).outcome, ActionResult::Outcome::Refused);
    EXPECT_EQ(desktop.LogMessages(), (Strings{"Action\tClose Firefox and Internet Explorer\tInitiated",
                                              "Last Action 15\tCould not be Initiated\tLast Error 50",
                                              "Last Action 15\tSystem Message\t" + told}));
    EXPECT_EQ(desktop.fakes.notifier.Bodies(), Strings{told});
}
