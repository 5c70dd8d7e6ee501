// The tip of the day from its template, driven with window messages inside its own modal
// loop, over a tips file in a temporary folder beside a made-up executable.
#include <gtest/gtest.h>

// The core's headers first: windows.h would rename their ReplaceFile to ReplaceFileA.
#include "accessories/FileTimeStamp.h"
#include "accessories/TipTexts.h"
#include "fakes/FakeServices.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"
#include "settings/StandardFileSystem.h"

#include <windows.h>

#include <string>
#include <vector>

#include "accessories/win32/AccessoriesResources.h"
#include "accessories/win32/DrivenDialog.h"
#include "accessories/win32/TipDlg.h"
#include "shared/win32/Win32Script.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

using DrivenTip = Driven<win32::CTipDlg>;

struct TipDialogTest : ::testing::Test, FakeServices {
    TipDialogTest() { paths.executable = folder.File("Quillmere.exe"); }

    void WriteTips(const std::string& bytes) { TempFolder::Write(folder.File("Tips.txt"), bytes); }
    win32::CTipDlg::Services Services() {
        return {settings, CStandardFileSystem::Instance(), [this](const std::string& text) { told.push_back(text); }};
    }
    // What the three texts show, joined by "|".
    static std::string Shown(const DrivenTip& d) {
        return d.ItemText(IDC_TIP_HEADER) + "|" + d.ItemText(IDC_TIP_TEXT) + "|" + d.ItemText(IDC_TIP_FOOTER);
    }
    bool StartUpStored() const { return store.ints.count({"Tip", "StartUp"}) != 0; }

    std::vector<std::string> told;
};

std::string FontFace(HWND control) {
    LOGFONTA font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    return handle && GetObjectA(handle, sizeof font, &font) ? font.lfFaceName : "";
}

}  // namespace

TEST_F(TipDialogTest, ShowsTheTipInItsControlsAndNextMovesOnAndWraps) {
    WriteTips("; tips\n\nFirst tip\tFirst header\tFirst footer\t12\n second\nSecond tip\n\tthird\nThird tip\t\tFooter\n");
    DrivenTip dialog(Services());
    dialog.Run([&](DrivenTip& d) {
        EXPECT_EQ(WindowText(d.Handle()), "Tip of the Day");
        EXPECT_EQ(Shown(d), "First header|First tip|First footer");
        EXPECT_EQ(IsDlgButtonChecked(d.Handle(), IDC_TIP_STARTUP), BST_CHECKED) << "StartUp 0 shows it at start-up";
        EXPECT_TRUE(d.Enabled(IDC_TIP_NEXT));
        // Hidden, and enabled only for a tip that names a help topic.
        EXPECT_FALSE(d.Visible(IDC_TIP_MORE));
        EXPECT_TRUE(d.Enabled(IDC_TIP_MORE));
        EXPECT_FALSE(d.Visible(IDC_TIP_BULB));
        EXPECT_EQ(FontFace(d.Item(IDC_TIP_HEADER)), "Arial");

        // The controls as the template has them.
        const struct {
            int id;
            const char* text;
            LONG_PTR style;  // kind bits that must be set
        } controls[] = {
            {IDC_TIP_FRAME, "", SS_ETCHEDFRAME},
            {IDC_TIP_FOOTER, "First footer", SS_RIGHT},
            {IDC_TIP_STARTUP, "&At StartUp", BS_AUTOCHECKBOX},
            {IDC_TIP_MORE, "Tell Me &More", BS_PUSHBUTTON},
            {IDC_TIP_NEXT, "&Next Tip", BS_PUSHBUTTON},
            {IDOK, "&Close", BS_DEFPUSHBUTTON},
        };
        for (const auto& control : controls) {
            EXPECT_EQ(d.ItemText(control.id), control.text) << control.id;
            EXPECT_EQ(d.Style(control.id) & 0x1F, control.style) << control.id;
        }

        // Only the three texts stand on white.
        const HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        const HDC dc = GetDC(d.Handle());
        for (int id : {IDC_TIP_HEADER, IDC_TIP_TEXT, IDC_TIP_FOOTER, IDC_TIP_STARTUP}) {
            const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
                d.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(d.Item(id))));
            EXPECT_EQ(brush == white, id != IDC_TIP_STARTUP) << id;
        }
        ReleaseDC(d.Handle(), dc);

        // Lines that start with a space or a TAB are never shown; an empty header keeps
        // the default one; after the last tip comes the first again.
        const std::vector<std::string> next = {"Did you know...|Second tip|", "Did you know...|Third tip|Footer",
                                               "First header|First tip|First footer"};
        for (const std::string& expected : next) {
            d.Click(IDC_TIP_NEXT);
            EXPECT_EQ(Shown(d), expected);
        }
    });
    EXPECT_TRUE(told.empty());
}

TEST_F(TipDialogTest, OnlyCloseKeepsTheStartUpChoice) {
    WriteTips("A tip\n");
    struct Case {
        const char* name;
        int storedBefore;  // -1: nothing stored
        bool check;
        void (*leave)(DrivenTip&);
        int storedAfter;  // -1: still nothing stored
    };
    const auto close = [](DrivenTip& d) { d.Click(IDOK); };
    const auto escape = [](DrivenTip& d) { PostMessageA(d.Handle(), WM_KEYDOWN, VK_ESCAPE, 0); };
    const auto closeBox = [](DrivenTip& d) { SendMessageA(d.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); };
    const Case cases[] = {
        {"Close with the box cleared", -1, false, close, 1},
        {"Close with the box ticked", 1, true, close, 0},
        {"Escape with the box cleared", -1, false, escape, -1},
        {"Escape with the box ticked", 1, true, escape, 1},
        {"the close box with the box cleared", 0, false, closeBox, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.ints.erase({"Tip", "StartUp"});
        if (c.storedBefore >= 0)
            settings.SetInt(Setting::TipStartUp, c.storedBefore);
        DrivenTip dialog(Services());
        EXPECT_EQ(dialog.ShowAtStartUp(), c.storedBefore <= 0);
        const INT_PTR result = dialog.Run([&](DrivenTip& d) {
            CheckDlgButton(d.Handle(), IDC_TIP_STARTUP, c.check ? BST_CHECKED : BST_UNCHECKED);
            c.leave(d);
        });
        EXPECT_EQ(result, c.leave == +close ? IDOK : IDCANCEL);
        EXPECT_EQ(StartUpStored(), c.storedAfter >= 0);
        if (c.storedAfter >= 0) {
            EXPECT_EQ(settings.GetInt(Setting::TipStartUp), c.storedAfter);
        }
    }
}

TEST_F(TipDialogTest, AMissingOrTiplessFileSaysSoWithNextDisabled) {
    struct Case {
        const char* name;
        const char* bytes;  // null: no file
        std::string shown;
    };
    const Case cases[] = {
        {"no tips file", nullptr, std::string(tips::texts::kMissingHeader) + "|" + tips::texts::kMissingFile + "|"},
        {"comments only", "; nothing\n\n  indented\n",
         std::string(tips::texts::kMissingHeader) + "|" + tips::texts::kNoTips + "|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(folder.File("Tips.txt").c_str());
        if (c.bytes)
            WriteTips(c.bytes);
        DrivenTip dialog(Services());
        dialog.Run([&](DrivenTip& d) {
            EXPECT_EQ(Shown(d), c.shown);
            EXPECT_FALSE(d.Enabled(IDC_TIP_NEXT));
            EXPECT_FALSE(d.Enabled(IDC_TIP_MORE));
        });
    }
    EXPECT_TRUE(told.empty());
}

TEST_F(TipDialogTest, AnUnreachablePositionIsToldOnceThenTheFirstTipShows) {
    WriteTips("First\nSecond\n");
    settings.SetString(Setting::TipTimeStamp, FileTimeStamp(folder.File("Tips.txt")));
    settings.SetInt(Setting::TipFilePos, -7);
    DrivenTip dialog(Services());
    EXPECT_EQ(told, std::vector<std::string>{"Trouble reading the tips file"}) << "told as the dialog is made";
    dialog.Run([&](DrivenTip& d) {
        EXPECT_EQ(d.ItemText(IDC_TIP_TEXT), "First");
        d.Click(IDC_TIP_NEXT);
        EXPECT_EQ(d.ItemText(IDC_TIP_TEXT), "Second");
    });
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(TipDialogTest, PaintsTheWhiteAreaTheShadowStripAndTheBulbOnIt) {
    WriteTips("A tip\n");
    // The bulb as it is stored: 55 x 53 in 16 colours.
    const auto stored = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_TIP_BULB),
                                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(stored, nullptr);
    DIBSECTION bits{};
    ASSERT_TRUE(GetObjectA(stored, sizeof bits, &bits));
    EXPECT_EQ(bits.dsBm.bmWidth, 55);
    EXPECT_EQ(bits.dsBm.bmHeight, 53);
    EXPECT_EQ(bits.dsBm.bmBitsPixel, 4);
    DeleteObject(stored);

    DrivenTip dialog(Services());
    dialog.Run([&](DrivenTip& d) {
        const auto clientRect = [&d](int id) {
            RECT r{};
            GetWindowRect(d.Item(id), &r);
            MapWindowPoints(nullptr, d.Handle(), reinterpret_cast<POINT*>(&r), 2);
            return r;
        };
        RECT client{};
        GetClientRect(d.Handle(), &client);
        const HDC screen = GetDC(d.Handle());
        const HDC dc = CreateCompatibleDC(screen);
        const HBITMAP canvas = CreateCompatibleBitmap(screen, client.right, client.bottom);
        const HGDIOBJ old = SelectObject(dc, canvas);
        // A colour none of the painting uses, to see what it leaves alone.
        constexpr COLORREF kUntouched = RGB(0, 0, 255);
        const HBRUSH marker = CreateSolidBrush(kUntouched);
        FillRect(dc, &client, marker);
        SendMessageA(d.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);

        const RECT frame = clientRect(IDC_TIP_FRAME);
        const RECT bulb = clientRect(IDC_TIP_BULB);
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        const struct {
            const char* what;
            int x, y;
            COLORREF colour;
        } pixels[] = {
            {"the frame's edge, outside the area", frame.left + 5, frame.top + 5, kUntouched},
            {"the area's corner", frame.left + 6, frame.top + 6, shadow},
            {"the area, right of the strip", frame.right - 7, frame.bottom - 7, RGB(255, 255, 255)},
            {"the strip below the bulb", bulb.left + 2, frame.bottom - 7, shadow},
            {"the strip's last column", bulb.left + 54, frame.bottom - 7, shadow},
            {"right of the strip", bulb.left + 55, frame.bottom - 7, RGB(255, 255, 255)},
            {"the bulb's corner, flooded", bulb.left, bulb.top, shadow},
            {"the bulb's glass", bulb.left + 27, bulb.top + 12, RGB(255, 255, 0)},
            {"the gleam the glass closes in", bulb.left + 18, bulb.top + 12, RGB(255, 255, 255)},
        };
        for (const auto& p : pixels)
            EXPECT_EQ(GetPixel(dc, p.x, p.y), p.colour) << p.what;

        SelectObject(dc, old);
        DeleteObject(canvas);
        DeleteObject(marker);
        DeleteDC(dc);
        ReleaseDC(d.Handle(), screen);
    });
}
