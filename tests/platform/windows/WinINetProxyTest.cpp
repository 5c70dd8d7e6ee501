// CWinINetProxy under the real engine: the toggle through Wine's own Internet settings
// library, which keeps only "proxy" or "direct"; the flags it cannot keep (automatic
// detection beside them), the exact option list and the failures through scripted calls.

#include <gtest/gtest.h>

// The core's headers first: windows.h would rename their ReplaceFile to ReplaceFileA.
#include "engine/MessageBoxTypes.h"
#include "fakes/FakeServices.h"
#include "fakes/LogMessages.h"
#include "fakes/ScriptedEngine.h"

#include "platform/windows/MachineCalls.h"
#include "platform/windows/WinINetProxy.h"

#include <wininet.h>

#include <optional>
#include <string>
#include <vector>

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

const std::string kUsing =
    "message Quillmere " + std::to_string(mb::kIconInformation) + " Internet Explorer is using Proxy Now.";
const std::string kNotUsing =
    "message Quillmere " + std::to_string(mb::kIconInformation) + " Internet Explorer is not using Proxy Now.";

struct ProxyEngine : ::testing::Test, FakeServices {
    explicit ProxyEngine(const MachineCalls& calls) { previous_ = SetMachineCalls(calls); }
    ~ProxyEngine() override { SetMachineCalls(previous_); }

    CWinINetProxy proxy;
    ScriptedEngine engine{EngineServices{clock, dateTime, power, desktop, errors, settings, wakeTimers, actions.windows,
                                         actions.screenSaver, proxy, actions.dialUp, launchers}};

private:
    MachineCalls previous_;
};

// The machine-call table with Wine's real Internet settings calls.
MachineCalls WithRealInternetSettings() {
    MachineCalls calls = CurrentMachineCalls();
    calls.internetQueryOptionA = RealMachineCalls().internetQueryOptionA;
    calls.internetSetOptionA = RealMachineCalls().internetSetOptionA;
    return calls;
}

struct WineProxy : ProxyEngine {
    WineProxy() : ProxyEngine(WithRealInternetSettings()) { saved_ = proxy.ReadFlags(); }
    // The prefix's settings as they were.
    ~WineProxy() override {
        if (saved_)
            proxy.WriteFlags(*saved_);
    }

private:
    std::optional<std::uint32_t> saved_;
};

TEST_F(WineProxy, TheToggleTurnsTheDefaultConnectionsProxyOnAndOff) {
    ASSERT_TRUE(proxy.WriteFlags(IProxySettings::kDirect));
    ASSERT_EQ(proxy.ReadFlags(), IProxySettings::kDirect);
    // Wine's library refuses the refresh without a handle (Windows takes it); the toggle
    // says so and carries on.
    Strings refresh;
    if (!proxy.Refresh())
        refresh = {"message Quillmere " + std::to_string(mb::kIconInformation) +
                   " Failed to Refresh Internet Explorer"};
    engine.RunAction(action::ToggleProxy);
    EXPECT_EQ(proxy.ReadFlags(), IProxySettings::kProxy);
    engine.RunAction(action::ToggleProxy);
    EXPECT_EQ(proxy.ReadFlags(), IProxySettings::kDirect);
    Strings expected = {"confirm Toggle Use Proxy"};
    expected.insert(expected.end(), refresh.begin(), refresh.end());
    expected.insert(expected.end(), {kUsing, "confirm Toggle Use Proxy"});
    expected.insert(expected.end(), refresh.begin(), refresh.end());
    expected.push_back(kNotUsing);
    EXPECT_EQ(engine.events, expected);
}

// What the scripted Internet settings hold and answer, and what they were asked.
struct SettingsScript {
    DWORD flags = PROXY_TYPE_DIRECT;
    bool queryFails = false;
    bool setFails = false;
    bool refreshFails = false;
    Strings calls;
};
SettingsScript* g_settings = nullptr;

// The one option of the default connection, or what was wrong with the list.
INTERNET_PER_CONN_OPTIONA* FlagsOption(LPVOID buffer, DWORD length) {
    auto* list = static_cast<INTERNET_PER_CONN_OPTION_LISTA*>(buffer);
    const bool right = list && length == sizeof *list && list->dwSize == sizeof *list && !list->pszConnection &&
                       list->dwOptionCount == 1 && list->pOptions &&
                       list->pOptions[0].dwOption == INTERNET_PER_CONN_FLAGS;
    return right ? list->pOptions : nullptr;
}

BOOL WINAPI ScriptedQuery(LPVOID internet, DWORD option, LPVOID buffer, LPDWORD length) {
    INTERNET_PER_CONN_OPTIONA* flags = FlagsOption(buffer, length ? *length : 0);
    if (internet || option != INTERNET_OPTION_PER_CONNECTION_OPTION || !flags) {
        g_settings->calls.push_back("query: wrong arguments");
        return FALSE;
    }
    g_settings->calls.push_back("query");
    if (g_settings->queryFails)
        return FALSE;
    flags->Value.dwValue = g_settings->flags;
    return TRUE;
}

BOOL WINAPI ScriptedSet(LPVOID internet, DWORD option, LPVOID buffer, DWORD length) {
    if (internet) {
        g_settings->calls.push_back("set: a handle");
        return FALSE;
    }
    if (option == INTERNET_OPTION_PER_CONNECTION_OPTION) {
        INTERNET_PER_CONN_OPTIONA* flags = FlagsOption(buffer, length);
        g_settings->calls.push_back(flags ? "set flags " + std::to_string(flags->Value.dwValue) : "set: wrong list");
        if (!flags || g_settings->setFails)
            return FALSE;
        g_settings->flags = flags->Value.dwValue;
        return TRUE;
    }
    const bool bare = !buffer && length == 0;
    if (option == INTERNET_OPTION_SETTINGS_CHANGED) {
        g_settings->calls.push_back(bare ? "settings changed" : "settings changed: a buffer");
        // Its answer is not looked at.
        return FALSE;
    }
    if (option == INTERNET_OPTION_REFRESH) {
        g_settings->calls.push_back(bare ? "refresh" : "refresh: a buffer");
        return !g_settings->refreshFails;
    }
    g_settings->calls.push_back("set option " + std::to_string(option));
    return FALSE;
}

MachineCalls WithScriptedInternetSettings() {
    MachineCalls calls = CurrentMachineCalls();
    calls.internetQueryOptionA = &ScriptedQuery;
    calls.internetSetOptionA = &ScriptedSet;
    return calls;
}

struct ScriptedProxy : ProxyEngine {
    ScriptedProxy() : ProxyEngine(WithScriptedInternetSettings()) { g_settings = &script; }
    ~ScriptedProxy() override { g_settings = nullptr; }
    SettingsScript script;
};

TEST_F(ScriptedProxy, TheToggleWritesTheWholeFlagsValue) {
    struct Case {
        DWORD before;
        DWORD after;
        std::string message;
    };
    // Automatic detection (8) goes with either state, and is cleared.
    const std::vector<Case> cases = {
        {PROXY_TYPE_DIRECT, PROXY_TYPE_PROXY, kUsing},
        {PROXY_TYPE_DIRECT | PROXY_TYPE_AUTO_DETECT, PROXY_TYPE_PROXY, kUsing},
        {PROXY_TYPE_PROXY | PROXY_TYPE_AUTO_DETECT, PROXY_TYPE_DIRECT, kNotUsing},
    };
    for (const Case& c : cases) {
        script.flags = c.before;
        script.calls.clear();
        engine.events.clear();
        engine.RunAction(action::ToggleProxy);
        EXPECT_EQ(script.flags, c.after) << c.before;
        EXPECT_EQ(script.calls,
                  (Strings{"query", "set flags " + std::to_string(c.after), "settings changed", "refresh", "query"}));
        EXPECT_EQ(engine.events, (Strings{"confirm Toggle Use Proxy", c.message}));
    }
}

TEST_F(ScriptedProxy, EachRefusalIsSaidAndTheStateIsStillReadBack) {
    const std::string hand = "message Quillmere " + std::to_string(mb::kIconHand) + " ";
    const std::string information = "message Quillmere " + std::to_string(mb::kIconInformation) + " ";
    struct Case {
        std::string name;
        bool queryFails, setFails, refreshFails;
        Strings calls;
        Strings messages;
    };
    const std::vector<Case> cases = {
        {"unreadable", true, false, false, {"query"}, {hand + "Failed to Read Proxy Connection Details"}},
        {"not written",
         false,
         true,
         false,
         {"query", "set flags 2", "settings changed", "refresh", "query"},
         {information + "Failed to Change Proxy Settings", kNotUsing}},
        {"no refresh",
         false,
         false,
         true,
         {"query", "set flags 2", "settings changed", "refresh", "query"},
         {information + "Failed to Refresh Internet Explorer", kUsing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script = SettingsScript{};
        script.queryFails = c.queryFails;
        script.setFails = c.setFails;
        script.refreshFails = c.refreshFails;
        engine.events.clear();
        engine.RunAction(action::ToggleProxy);
        EXPECT_EQ(script.calls, c.calls);
        Strings expected = {"confirm Toggle Use Proxy"};
        expected.insert(expected.end(), c.messages.begin(), c.messages.end());
        EXPECT_EQ(engine.events, expected);
    }
}

}  // namespace
