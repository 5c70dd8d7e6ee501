#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/INetworkSettings.h"
#include "engine/IWindowSystem.h"

namespace quillmere::test {

// The desktop's windows as the test sets them; records the close requests, monitor
// changes and pauses in one ordered list ("close ID", "monitor on|off", "pause MS"); the
// monitor's refusal as the test sets it.
class FakeWindowSystem : public IWindowSystem {
public:
    bool SeesWindows() override { return seesWindows; }
    bool CanSetMonitorPower() override { return monitorPower; }
    std::vector<Window> TopLevelWindows() override {
        events.push_back("list");
        return windows;
    }
    void RequestClose(WindowId window) override { events.push_back("close " + std::to_string(window)); }
    unsigned SetMonitorPower(bool on) override {
        events.push_back(on ? "monitor on" : "monitor off");
        return monitorError;
    }
    std::string MonitorPowerRefusal() const override { return monitorRefusal; }
    void Pause(int milliseconds) override { events.push_back("pause " + std::to_string(milliseconds)); }

    std::vector<Window> windows;
    bool seesWindows = true;
    bool monitorPower = true;
    unsigned monitorError = 0;
    std::string monitorRefusal;
    std::vector<std::string> events;
};

class FakeScreenSaver : public IScreenSaver {
public:
    bool Available() override { return available; }
    void StartDefault() override { events.push_back("start"); }
    bool IsRunning(std::string& error) override {
        events.push_back("running?");
        error = this->error;
        return running;
    }
    void Stop() override { events.push_back("stop"); }

    bool available = true;
    bool running = false;
    std::string error;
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
