#pragma once

// Test doubles for the system interfaces. Standard C++ only, so the core tests run
// unchanged in every build.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "system/IClock.h"
#include "system/IDateTimeText.h"
#include "system/IDesktopServices.h"
#include "system/INotifier.h"
#include "system/IPlatformPaths.h"
#include "system/IPowerSession.h"
#include "system/ISettingsStore.h"
#include "system/ISoundPlayer.h"
#include "system/ISystemErrors.h"

namespace quillmere::test {

// Seconds and milliseconds move together: the milliseconds start on a second's boundary,
// and each whole second they pass moves the local time on by one.
class FakeClock : public IClock {
public:
    explicit FakeClock(Moment now = Moment::FromCivil(2010, 12, 17, 22, 1, 2)) : now_(now) {}
    Moment Now() const override { return now_; }
    std::int64_t NowMilliseconds() const override { return ms_; }
    // A jump of the wall clock, to the start of that second.
    void Set(Moment now) {
        ms_ = (ms_ / 1000 + (now.WholeSeconds() - now_.WholeSeconds())) * 1000;
        now_ = now;
    }
    void Advance(long long seconds) { AdvanceMs(seconds * 1000); }
    void AdvanceMs(std::int64_t ms) {
        const std::int64_t second = ms_ / 1000;
        ms_ += ms;
        now_ = now_.AddSeconds(ms_ / 1000 - second);
    }

private:
    Moment now_;
    // An arbitrary whole second, far from 0 so that no step takes it below.
    std::int64_t ms_ = 1292623262000;
};

// An en_US-like text: M/d/yyyy h:mm:ss AP, the date alone at midnight.
class FakeDateTimeText : public IDateTimeText {
public:
    std::string FormatDateTime(const Moment& m) const override {
        const CivilTime t = m.ToCivil();
        char date[32];
        std::snprintf(date, sizeof date, "%d/%d/%d", t.month, t.day, t.year);
        return m.IsMidnight() ? std::string(date) : std::string(date) + " " + FormatTime(m);
    }
    std::string FormatTime(const Moment& m) const override {
        const CivilTime t = m.ToCivil();
        char time[32];
        const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
        std::snprintf(time, sizeof time, "%d:%02d:%02d %s", hour12, t.minute, t.second, t.hour < 12 ? "AM" : "PM");
        return time;
    }
    std::optional<Moment> Parse(const std::string& text) const override {
        int mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0;
        char ap[3] = {0};
        if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2s", &mo, &d, &y, &h, &mi, &s, ap) == 7)
            return Moment::FromCivil(y, mo, d, To24(h, ap), mi, s);
        if (std::sscanf(text.c_str(), "%d:%d:%d %2s", &h, &mi, &s, ap) == 4)
            return Moment::FromCivil(1899, 12, 30, To24(h, ap), mi, s);
        if (std::sscanf(text.c_str(), "%d/%d/%d", &mo, &d, &y) == 3)
            return Moment::FromCivil(y, mo, d);
        return std::nullopt;
    }

private:
    static int To24(int h, const char* ap) { return (h % 12) + (ap[0] == 'P' ? 12 : 0); }
};

class MemorySettingsStore : public ISettingsStore {
public:
    int ReadInt(const std::string& section, const std::string& entry, int defaultValue) override {
        auto it = ints.find({section, entry});
        return it == ints.end() ? defaultValue : it->second;
    }
    bool WriteInt(const std::string& section, const std::string& entry, int value) override {
        ints[{section, entry}] = value;
        return true;
    }
    std::string ReadString(const std::string& section, const std::string& entry,
                           const std::string& defaultValue) override {
        auto it = strings.find({section, entry});
        return it == strings.end() ? defaultValue : it->second;
    }
    bool WriteString(const std::string& section, const std::string& entry, const std::string& value) override {
        strings[{section, entry}] = value;
        return true;
    }

    std::map<std::pair<std::string, std::string>, int> ints;
    std::map<std::pair<std::string, std::string>, std::string> strings;
};

class FakePaths : public IPlatformPaths {
public:
    std::string ExecutablePath() const override { return executable; }
    std::string LocalDataFolder() const override { return dataFolder; }
    std::string TempFolder() const override { return temp; }
    char Separator() const override { return separator; }
    std::string InstalledDataFolder() const override { return installedData; }

    std::string executable = "/opt/quillmere/bin/quillmere";
    std::string installedData;
    std::string dataFolder;
    std::string temp = "/tmp";
    char separator = '/';
};

class FakePower : public IPowerSession {
public:
    struct Call {
        PowerKind kind;
        bool force;
    };
    bool MayRequest(PowerKind kind) override {
        queries.push_back(kind);
        return mayRequest;
    }
    unsigned Request(PowerKind kind, bool force) override {
        calls.push_back({kind, force});
        if (duringRequest)
            duringRequest(kind);
        return error;
    }
    std::string RefusalMessage() const override { return refusalMessage; }

    // Runs inside each request, to see what was done before it.
    std::function<void(PowerKind)> duringRequest;
    bool mayRequest = true;
    unsigned error = 0;
    std::string refusalMessage;
    std::vector<PowerKind> queries;
    std::vector<Call> calls;
};

class FakeDesktop : public IDesktopServices {
public:
    void OpenFile(const std::string& path) override { opened.push_back(path); }
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
    void LaunchWebBrowser() override { opened.push_back("web browser"); }
    std::vector<std::string> opened;
};

class FakeErrors : public ISystemErrors {
public:
    unsigned LastErrorCode() const override { return code; }
    std::string MessageFor(unsigned c) const override { return c == 0 ? "Success" : "Error " + std::to_string(c); }
    unsigned code = 0;
};

// Records what it was asked to show; with nowhere to show it, it says so.
class FakeNotifier : public INotifier {
public:
    bool Notify(const Notification& notification) override {
        shown.push_back(notification);
        return available;
    }
    std::vector<std::string> Bodies() const {
        std::vector<std::string> bodies;
        for (const Notification& n : shown)
            bodies.push_back(n.body);
        return bodies;
    }

    bool available = true;
    std::vector<Notification> shown;
};

// Records the sounds started; given an event list, also adds "sound PATH" to it, so a test
// can see what came before and after.
class FakeSound : public ISoundPlayer {
public:
    FakeSound() = default;
    explicit FakeSound(std::vector<std::string>& events) : events_(&events) {}
    void PlayFileAsync(const std::string& path) override {
        played.push_back(path);
        if (events_)
            events_->push_back("sound " + path);
    }
    std::vector<std::string> played;

private:
    std::vector<std::string>* events_ = nullptr;
};

}  // namespace quillmere::test
