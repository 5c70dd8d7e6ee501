#include "platform/windows/ShellLinkLaunchers.h"

#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstdio>

namespace quillmere {
namespace {

// Characters no Windows file name holds: the path separators among them, so a name can
// never lead the link out of its folder.
bool IsFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || std::string("<>:\"/\\|?*").find(c) != std::string::npos)
            return false;
    }
    return true;
}

// What the engine's message appends: the system's text for the failed step.
void SetLastErrorFrom(HRESULT result) {
    SetLastError(HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result) : static_cast<DWORD>(result));
}

// Tells the shell that the desktop's contents changed, so the new link shows at once.
void AnnounceDesktopChange() {
    LPITEMIDLIST desktop = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop)) && desktop) {
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, desktop, nullptr);
        CoTaskMemFree(desktop);
    }
}

}  // namespace

CShellLinkLaunchers::CShellLinkLaunchers() : folder_(&CShellLinkLaunchers::DesktopFolder) {}

CShellLinkLaunchers::CShellLinkLaunchers(FolderLookup folder) : folder_(std::move(folder)) {}

std::string CShellLinkLaunchers::DesktopFolder() {
    char folder[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathA(nullptr, folder, CSIDL_DESKTOPDIRECTORY, FALSE))
        return {};
    return folder;
}

bool CShellLinkLaunchers::Begin() {
    const HRESULT result = OleInitialize(nullptr);
    if (FAILED(result)) {
        SetLastErrorFrom(result);
        return false;
    }
    ++begun_;
    return true;
}

void CShellLinkLaunchers::End() {
    if (begun_ > 0) {
        --begun_;
        OleUninitialize();
    }
}

bool CShellLinkLaunchers::Create(const DesktopShortcut& shortcut) {
    if (!IsFileName(shortcut.name)) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    const std::string folder = folder_ ? folder_() : std::string();
    if (folder.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    const std::string linkPath = folder + "\\" + shortcut.name + ".lnk";
    const HRESULT result = CreateShellLink(shortcut.target, shortcut.description, linkPath, shortcut.argument);
    if (FAILED(result)) {
        // A full path that could not be made keeps the reason its call gave.
        if (result != E_FAIL || GetLastError() == ERROR_SUCCESS)
            SetLastErrorFrom(result);
        return false;
    }
    AnnounceDesktopChange();
    return true;
}

HRESULT CShellLinkLaunchers::CreateShellLink(const std::string& target, const std::string& description,
                                             const std::string& linkPath, int number) {
    char fullPath[MAX_PATH] = {};
    const DWORD length = GetFullPathNameA(target.c_str(), MAX_PATH, fullPath, nullptr);
    if (length == 0 || length >= MAX_PATH)
        return E_FAIL;

    IShellLinkA* link = nullptr;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                      reinterpret_cast<void**>(&link));
    if (FAILED(result))
        return result;
    IPersistFile* file = nullptr;
    result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (SUCCEEDED(result))
        result = link->SetPath(fullPath);
    if (SUCCEEDED(result))
        result = link->SetDescription(description.c_str());
    if (SUCCEEDED(result)) {
        char argument[16];
        std::snprintf(argument, sizeof argument, "%d", number);
        result = link->SetArguments(argument);
    }
    if (SUCCEEDED(result)) {
        WCHAR widePath[MAX_PATH] = {};
        if (MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, widePath, MAX_PATH) == 0) {
            const DWORD error = GetLastError();
            result = error ? HRESULT_FROM_WIN32(error) : E_FAIL;
        } else
            result = file->Save(widePath, TRUE);
    }
    if (file)
        file->Release();
    link->Release();
    return result;
}

}  // namespace quillmere
