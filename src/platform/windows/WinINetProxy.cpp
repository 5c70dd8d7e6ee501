#include "platform/windows/WinINetProxy.h"

#include <windows.h>

#include <wininet.h>

#include "platform/windows/MachineCalls.h"

namespace quillmere {
namespace {

// One option, the flags, of the connection that has no name: the default one.
struct FlagsOption {
    explicit FlagsOption(DWORD flags = 0) {
        option.dwOption = INTERNET_PER_CONN_FLAGS;
        option.Value.dwValue = flags;
        list.dwSize = sizeof list;
        list.pszConnection = nullptr;
        list.dwOptionCount = 1;
        list.dwOptionError = 0;
        list.pOptions = &option;
    }
    FlagsOption(const FlagsOption&) = delete;
    FlagsOption& operator=(const FlagsOption&) = delete;

    INTERNET_PER_CONN_OPTIONA option{};
    INTERNET_PER_CONN_OPTION_LISTA list{};
};

}  // namespace

std::optional<std::uint32_t> CWinINetProxy::ReadFlags() {
    FlagsOption flags;
    DWORD length = sizeof flags.list;
    if (!CurrentMachineCalls().internetQueryOptionA(nullptr, INTERNET_OPTION_PER_CONNECTION_OPTION, &flags.list,
                                                    &length))
        return std::nullopt;
    return flags.option.Value.dwValue;
}

bool CWinINetProxy::WriteFlags(std::uint32_t value) {
    FlagsOption flags(value);
    return CurrentMachineCalls().internetSetOptionA(nullptr, INTERNET_OPTION_PER_CONNECTION_OPTION, &flags.list,
                                                    sizeof flags.list) != FALSE;
}

void CWinINetProxy::NotifyChanged() {
    CurrentMachineCalls().internetSetOptionA(nullptr, INTERNET_OPTION_SETTINGS_CHANGED, nullptr, 0);
}

bool CWinINetProxy::Refresh() {
    return CurrentMachineCalls().internetSetOptionA(nullptr, INTERNET_OPTION_REFRESH, nullptr, 0) != FALSE;
}

}  // namespace quillmere
