// Every dialog of the program's resources as the resource compiler left it: each control
// lies inside its dialog and clear of the others (a group box holds the controls inside
// it), and each label's text fits its box in the dialog's own font.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Control {
    int id = 0;
    std::string kind;  // the class: "Button", "Static", ... or the name it was given
    DWORD style = 0;
    RECT box{};  // in dialog units
    std::string text;
};

struct Template {
    int id = 0;
    RECT client{};  // in dialog units
    std::vector<Control> controls;
};

// Reads the template's words in order, as the compiler wrote them.
class Reader {
public:
    explicit Reader(const BYTE* at) : at_(at) {}
    WORD Word() {
        WORD value;
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    DWORD Dword() {
        DWORD value;
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    short Short() { return static_cast<short>(Word()); }
    // A zero-ended UTF-16 text, as narrow text (the resources hold ASCII).
    std::string Text() {
        std::string text;
        for (WORD c = Word(); c != 0; c = Word())
            text += static_cast<char>(c);
        return text;
    }
    // A name or a number: none (0), a number after 0xFFFF, or a text.
    std::string NameOrNumber() {
        WORD first;
        std::memcpy(&first, at_, sizeof first);
        if (first == 0) {
            at_ += 2;
            return {};
        }
        if (first == 0xFFFF) {
            at_ += 2;
            return "#" + std::to_string(Word());
        }
        return Text();
    }
    void Skip(std::size_t bytes) { at_ += bytes; }
    void AlignToDword(const BYTE* start) {
        while ((at_ - start) % 4 != 0)
            ++at_;
    }

private:
    const BYTE* at_;
};

// The predefined classes by their names as written here, whether the template gives them
// by number or by a name in any letter case.
std::string ClassOf(const std::string& named) {
    static const char* const kPredefined[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
    if (named.size() > 1 && named[0] == '#') {
        const int number = std::stoi(named.substr(1));
        if (number >= 0x80 && number <= 0x85)
            return kPredefined[number - 0x80];
    }
    for (const char* predefined : kPredefined) {
        if (lstrcmpiA(named.c_str(), predefined) == 0)
            return predefined;
    }
    return named;
}

Template ReadTemplate(int id, const BYTE* start) {
    Reader read(start);
    Template dialog;
    dialog.id = id;
    const bool extended = read.Word() == 1 && read.Word() == 0xFFFF;
    if (extended)
        read.Dword();  // help id
    else
        read = Reader(start);
    DWORD style = 0;
    if (extended) {
        read.Dword();  // extended style
        style = read.Dword();
    } else {
        style = read.Dword();
        read.Dword();
    }
    const int count = read.Word();
    read.Short();
    read.Short();
    const int width = read.Short();
    const int height = read.Short();
    dialog.client = {0, 0, width, height};
    read.NameOrNumber();  // menu
    read.NameOrNumber();  // class
    read.Text();          // caption
    if (style & (DS_SETFONT | DS_SHELLFONT)) {
        read.Word();
        if (extended) {
            read.Word();
            read.Word();
        }
        read.Text();
    }
    for (int i = 0; i < count; ++i) {
        read.AlignToDword(start);
        Control control;
        if (extended) {
            read.Dword();
            read.Dword();
            control.style = read.Dword();
        } else {
            control.style = read.Dword();
            read.Dword();
        }
        const int x = read.Short();
        const int y = read.Short();
        const int cx = read.Short();
        const int cy = read.Short();
        control.box = {x, y, x + cx, y + cy};
        control.id = extended ? static_cast<int>(read.Dword()) : static_cast<short>(read.Word());
        control.kind = ClassOf(read.NameOrNumber());
        control.text = read.NameOrNumber();
        read.Skip(read.Word());
        dialog.controls.push_back(control);
    }
    return dialog;
}

std::vector<Template> ProgramDialogs() {
    std::vector<Template> dialogs;
    EnumResourceNamesA(
        nullptr, RT_DIALOG,
        [](HMODULE module, LPCSTR, LPSTR name, LONG_PTR data) -> BOOL {
            const HRSRC found = FindResourceA(module, name, RT_DIALOG);
            const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
            if (const auto* bytes = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr) {
                const int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<UINT_PTR>(name)) : -1;
                reinterpret_cast<std::vector<Template>*>(data)->push_back(ReadTemplate(id, bytes));
            }
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&dialogs));
    return dialogs;
}

// A group box, or a static frame or rectangle drawn behind other controls.
bool Frames(const Control& c) {
    if (c.kind == "Button")
        return (c.style & BS_TYPEMASK) == BS_GROUPBOX;
    const DWORD kind = c.style & SS_TYPEMASK;
    return c.kind == "Static" && ((kind >= SS_BLACKRECT && kind <= SS_WHITEFRAME) || kind == SS_ETCHEDFRAME);
}

// An up-down control that sits beside its buddy takes its place from it when it is made.
bool PlacedByBuddy(const Control& c) {
    return c.kind == UPDOWN_CLASSA && (c.style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)) && (c.style & UDS_AUTOBUDDY);
}

// What a control covers in the dialog: a drop-down list's box includes the list it drops.
RECT Shown(const Control& c) {
    RECT box = c.box;
    if (c.kind == "ComboBox" && (c.style & 3) != CBS_SIMPLE)
        box.bottom = std::min<LONG>(box.bottom, box.top + 14);
    return box;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Name(const Control& c) {
    return c.kind + " " + std::to_string(c.id) + (c.text.empty() ? "" : " \"" + c.text.substr(0, 40) + "\"");
}

std::string BoxText(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

TEST(DialogTemplates, EveryControlLiesInsideItsDialogAndClearOfTheOthers) {
    const std::vector<Template> dialogs = ProgramDialogs();
    ASSERT_GE(dialogs.size(), 8u);
    for (const Template& dialog : dialogs) {
        SCOPED_TRACE("dialog " + std::to_string(dialog.id));
        std::vector<Control> placed;
        for (const Control& c : dialog.controls) {
            if ((c.style & WS_VISIBLE) && !PlacedByBuddy(c))
                placed.push_back(c);
        }
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const RECT a = Shown(placed[i]);
            EXPECT_TRUE(Inside(a, dialog.client)) << Name(placed[i]) << " at " << BoxText(a);
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                const RECT b = Shown(placed[j]);
                RECT common{};
                if (!IntersectRect(&common, &a, &b))
                    continue;
                // A group box frames what lies wholly inside it.
                if ((Frames(placed[i]) && Inside(b, a)) || (Frames(placed[j]) && Inside(a, b)))
                    continue;
                ADD_FAILURE() << Name(placed[i]) << " at " << BoxText(a) << " overlaps " << Name(placed[j]) << " at "
                              << BoxText(b);
            }
        }
    }
}

INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST(DialogTemplates, EveryLabelShowsItsWholeText) {
    for (const Template& dialog : ProgramDialogs()) {
        SCOPED_TRACE("dialog " + std::to_string(dialog.id));
        const HWND window =
            CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(dialog.id), nullptr, &QuietDialog, 0);
        ASSERT_NE(window, nullptr);
        for (const Control& c : dialog.controls) {
            const DWORD kind = c.style & SS_TYPEMASK;
            if (c.kind != "Static" || c.text.empty() || (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT))
                continue;
            const HWND label = GetDlgItem(window, c.id);
            // Labels without an id of their own share -1: find each by its text.
            HWND shown = label;
            if (c.id == -1 || c.id == 0xFFFF) {
                shown = nullptr;
                for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                    char text[512] = {};
                    GetWindowTextA(child, text, sizeof text);
                    if (c.text == text)
                        shown = child;
                }
            }
            ASSERT_NE(shown, nullptr) << Name(c);
            RECT area{};
            GetClientRect(shown, &area);
            const HDC dc = GetDC(shown);
            const HGDIOBJ font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(shown, WM_GETFONT, 0, 0)));
            RECT needed = area;
            std::string text = c.text;
            DrawTextA(dc, text.data(), static_cast<int>(text.size()), &needed,
                      DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | ((c.style & SS_NOPREFIX) ? DT_NOPREFIX : 0));
            SelectObject(dc, font);
            ReleaseDC(shown, dc);
            EXPECT_LE(needed.right - needed.left, area.right) << Name(c);
            EXPECT_LE(needed.bottom - needed.top, area.bottom)
                << Name(c) << " needs " << needed.bottom - needed.top << " pixels of height, has " << area.bottom;
        }
        DestroyWindow(window);
    }
}

}  // namespace
