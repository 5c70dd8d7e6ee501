#pragma once

namespace quillmere {

// The program's texts that name a mechanism of Windows (its token privileges, Internet
// Explorer's settings, MsInfo32.exe, ACPI S4), with what holds on Linux in their place.
// Each platform's services pick the set of their system: the Windows program shows every
// text as it stands, the Linux program the Linux form of these few. Log lines and file
// formats are never among them.
class CPlatformTexts {
public:
    static const CPlatformTexts& Windows();
    static const CPlatformTexts& Linux();

    // The text as this system shows it: its own form where it has one, else the text.
    const char* Show(const char* text) const;

private:
    explicit CPlatformTexts(bool onLinux) : onLinux_(onLinux) {}

    bool onLinux_;
};

}  // namespace quillmere
