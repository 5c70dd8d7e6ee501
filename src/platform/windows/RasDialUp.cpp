#include "platform/windows/RasDialUp.h"

#include <windows.h>

#include <ras.h>
#include <raserror.h>

#include <algorithm>
#include <chrono>

#include "platform/windows/MachineCalls.h"
#include "platform/windows/ThreadMessages.h"

namespace quillmere {
namespace {

HANDLE Handle(IDialUpConnections::Connection connection) {
    return reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(connection));
}

// A block of the process heap, freed when it goes.
class CHeapBlock {
public:
    CHeapBlock() = default;
    ~CHeapBlock() { Free(); }
    CHeapBlock(const CHeapBlock&) = delete;
    CHeapBlock& operator=(const CHeapBlock&) = delete;

    // The previous block is freed first; false when the new one cannot be had.
    bool Allocate(DWORD bytes) {
        Free();
        data_ = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes);
        return data_ != nullptr;
    }
    void Free() {
        if (data_)
            HeapFree(GetProcessHeap(), 0, data_);
        data_ = nullptr;
    }
    template <typename T>
    T* As() const {
        return static_cast<T*>(data_);
    }

private:
    void* data_ = nullptr;
};

}  // namespace

unsigned CRasDialUp::List(std::vector<Connection>& connections) {
    connections.clear();
    constexpr DWORD kEntryBytes = sizeof(RASCONNA);
    CHeapBlock buffer;
    DWORD allocated = 0;
    DWORD bytes = kEntryBytes;
    DWORD count = 0;
    DWORD result = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kListAttempts; ++attempt) {
        // Never less than one entry: its size field is written before the call.
        allocated = std::max(bytes, kEntryBytes);
        if (!buffer.Allocate(allocated))
            return ERROR_NOT_ENOUGH_MEMORY;
        buffer.As<RASCONNA>()->dwSize = kEntryBytes;
        bytes = allocated;
        count = 0;
        result = CurrentMachineCalls().rasEnumConnectionsA(buffer.As<RASCONNA>(), &bytes, &count);
        if (result != ERROR_BUFFER_TOO_SMALL)
            break;
    }
    if (result != ERROR_SUCCESS)
        return result;
    // Only what the buffer holds, whatever the count says.
    const DWORD listed = std::min<DWORD>(count, allocated / kEntryBytes);
    for (DWORD i = 0; i < listed; ++i)
        connections.push_back(static_cast<Connection>(reinterpret_cast<UINT_PTR>(buffer.As<RASCONNA>()[i].hrasconn)));
    return ERROR_SUCCESS;
}

bool CRasDialUp::IsGone(Connection connection) {
    RASCONNSTATUSA status{};
    status.dwSize = sizeof status;
    return CurrentMachineCalls().rasGetConnectStatusA(Handle(connection), &status) == ERROR_INVALID_HANDLE;
}

bool CRasDialUp::HangUp(Connection connection) {
    return CurrentMachineCalls().rasHangUp(Handle(connection)) == 0 || IsGone(connection);
}

bool CRasDialUp::WaitUntilGone(Connection connection, int timeoutMilliseconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max(timeoutMilliseconds, 0));
    while (!IsGone(connection)) {
        const Clock::time_point now = Clock::now();
        if (now >= end)
            return false;
        // A program that is ending stops waiting; its loop gets the quit message again.
        if (!CThreadMessages::DispatchWaiting())
            return IsGone(connection);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
        CThreadMessages::WaitForNext(static_cast<DWORD>(std::min<long long>(left, kStatusPollMilliseconds)));
    }
    return true;
}

}  // namespace quillmere
