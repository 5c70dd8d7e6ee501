#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "system/IDialUpConnections.h"
#include "system/IProxySettings.h"
#include "system/IScreenSaver.h"
#include "system/IWindowSystem.h"

namespace quillmere::test {

// The desktop's windows as the test sets them; records the close requests, monitor
// changes and pauses in one ordered list ("close ID", "close classes A B",
// "monitor on|off", "pause MS").
class FakeWindowSystem : public IWindowSystem {
public:
    bool SeesWindows() override { return seesWindows; }
    bool CanSetMonitorPower(bool on) override { return monitorPower && (!on || monitorOn); }
    std::vector<Window> TopLevelWindows() override {
        events.push_back("list");
        return windows;
    }
    void RequestClose(WindowId window) override { events.push_back("close " + std::to_string(window)); }
    std::optional<RequestOutcome> CloseWindowsOfClasses(const std::vector<std::string>& classNames) override {
        if (!closesByClass)
            return std::nullopt;
        std::string event = "close classes";
        for (const std::string& name : classNames)
            event += " " + name;
        events.push_back(event);
        return closeOutcome;
    }
    RequestOutcome SetMonitorPower(bool on) override {
        events.push_back(on ? "monitor on" : "monitor off");
        return monitorOutcome;
    }
    void Pause(int milliseconds) override { events.push_back("pause " + std::to_string(milliseconds)); }

    std::vector<Window> windows;
    bool seesWindows = true;
    bool monitorPower = true;
    // Only off can be done where this is false (KDE Plasma on Wayland).
    bool monitorOn = true;
    // The window manager closes the windows itself, and answers closeOutcome.
    bool closesByClass = false;
    RequestOutcome closeOutcome;
    RequestOutcome monitorOutcome;
    std::vector<std::string> events;
};

class FakeScreenSaver : public IScreenSaver {
public:
    bool Available() override { return available; }
    RequestOutcome StartDefault() override {
        events.push_back("start");
        return startOutcome;
    }
    bool IsRunning(std::string& error) override {
        events.push_back("running?");
        error = this->error;
        return running;
    }
    RequestOutcome Stop() override {
        events.push_back("stop");
        return stopOutcome;
    }

    bool available = true;
    bool running = false;
    std::string error;
    RequestOutcome startOutcome;
    RequestOutcome stopOutcome;
    std::vector<std::string> events;
};

class FakeProxySettings : public IProxySettings {
public:
    std::optional<std::uint32_t> ReadFlags() override {
        events.push_back("read");
        if (readFails)
            return std::nullopt;
        return flags;
    }
    bool WriteFlags(std::uint32_t value) override {
        events.push_back("write " + std::to_string(value));
        if (writeFails)
            return false;
        flags = value;
        return true;
    }
    void NotifyChanged() override { events.push_back("changed"); }
    bool Refresh() override {
        events.push_back("refresh");
        return !refreshFails;
    }

    std::uint32_t flags = kDirect;
    bool readFails = false;
    bool writeFails = false;
    bool refreshFails = false;
    std::vector<std::string> events;
};

class FakeDialUp : public IDialUpConnections {
public:
    unsigned List(std::vector<Connection>& out) override {
        events.push_back("list");
        out = connections;
        return listError;
    }
    bool IsGone(Connection connection) override {
        events.push_back("gone? " + std::to_string(connection));
        return gone;
    }
    bool HangUp(Connection connection) override {
        events.push_back("hang up " + std::to_string(connection));
        return hangUpTaken;
    }
    bool WaitUntilGone(Connection connection, int timeoutMilliseconds) override {
        events.push_back("wait " + std::to_string(connection) + " " + std::to_string(timeoutMilliseconds));
        return goesAway;
    }

    std::vector<Connection> connections;
    unsigned listError = 0;
    bool gone = false;
    bool goesAway = true;
    bool hangUpTaken = true;
    std::vector<std::string> events;
};

// The four together, as an engine takes them.
struct FakeDesktopActions {
    FakeWindowSystem windows;
    FakeScreenSaver screenSaver;
    FakeProxySettings proxy;
    FakeDialUp dialUp;
};

}  // namespace quillmere::test
