#pragma once

// The world every test program runs in: the user's folders (HOME and the XDG folders; the
// profile folders on Windows) point into a fresh temporary root, the bus addresses lead
// nowhere and the C library speaks English, so no test reaches the user's desktop,
// settings or buses, whatever it forgets. Set up first thing in main, before any library
// caches a location; the root goes with the object. Standard C++ only: the core's test
// programs build for Windows too.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace quillmere::test {

class PrivateEnvironment {
public:
    PrivateEnvironment() {
        if (!MakeRoot())
            return;
#ifdef _WIN32
        const char* folders[][2] = {{"USERPROFILE", "home"}, {"APPDATA", "roaming"}, {"LOCALAPPDATA", "local"}};
#else
        const char* folders[][2] = {{"HOME", "home"},
                                    {"XDG_CONFIG_HOME", "config"},
                                    {"XDG_DATA_HOME", "data"},
                                    {"XDG_CACHE_HOME", "cache"},
                                    {"XDG_RUNTIME_DIR", "runtime"}};
#endif
        for (const auto& [variable, name] : folders) {
            const std::filesystem::path folder = root_ / name;
            std::error_code error;
            std::filesystem::create_directory(folder, error);
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
            Set(variable, folder.string());
        }
        const std::string nowhere = "unix:path=" + (root_ / "no-bus").string();
        Set("DBUS_SESSION_BUS_ADDRESS", nowhere);
        Set("DBUS_SYSTEM_BUS_ADDRESS", nowhere);
        // Tests that need a locale name it.
        for (const char* name : {"LC_ALL", "LC_TIME", "LC_MESSAGES", "LANGUAGE"})
            Unset(name);
        Set("LANG", "C.UTF-8");
    }
    ~PrivateEnvironment() {
        if (root_.empty())
            return;
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    PrivateEnvironment(const PrivateEnvironment&) = delete;
    PrivateEnvironment& operator=(const PrivateEnvironment&) = delete;

    // False when no root could be made: the program must not run its tests then.
    bool IsValid() const { return !root_.empty(); }
    std::string Root() const { return root_.string(); }

    static void Set(const char* name, const std::string& value) {
#ifdef _WIN32
        ::_putenv_s(name, value.c_str());
#else
        ::setenv(name, value.c_str(), 1);
#endif
    }
    static void Unset(const char* name) {
#ifdef _WIN32
        ::_putenv_s(name, "");
#else
        ::unsetenv(name);
#endif
    }

private:
    // A new folder only the user can enter; a name already taken is never reused.
    bool MakeRoot() {
        static std::atomic<unsigned> counter{0};
        std::error_code error;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
        if (error)
            return false;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
            const std::filesystem::path candidate =
                temp / ("quillmere-env-" + std::to_string(stamp) + "-" + std::to_string(counter++));
            if (std::filesystem::create_directory(candidate, error)) {
                std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, error);
                root_ = candidate;
                return true;
            }
        }
        return false;
    }

    std::filesystem::path root_;
};

}  // namespace quillmere::test
