// The desktop shortcut dialog from its template, driven with window messages inside its
// own modal loop; the message boxes answered by a script.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/ShortcutRules.h"
#include "hotkeys/win32/DlgSelectFunction.h"
#include "hotkeys/win32/HotKeysResources.h"
#include "shared/win32/Win32Script.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

constexpr UINT kRunScript = WM_APP + 7;

class DrivenDialog : public win32::CDlgSelectFunction {
public:
    INT_PTR Run(std::function<void(DrivenDialog&)> run) {
        script = std::move(run);
        return DoModal(nullptr);
    }

    void Click(int id) { SendMessageA(Item(id), BM_CLICK, 0, 0); }
    bool IsChecked(int id) const { return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void Choose(int line) { SendMessageA(Item(IDC_SELECT_FUNCTION_LIST), LB_SETCURSEL, static_cast<WPARAM>(line), 0); }

    std::function<void(DrivenDialog&)> script;

protected:
    bool OnInitDialog() override {
        const bool focus = CDlgSelectFunction::OnInitDialog();
        PostMessageA(Handle(), kRunScript, 0, 0);
        return focus;
    }
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override {
        if (message != kRunScript)
            return CDlgSelectFunction::OnMessage(message, wParam, lParam, result);
        if (script)
            script(*this);
        // Unless OK went through.
        if (!Selected())
            End(IDCANCEL);
        return true;
    }
};

std::set<std::string> ControlTexts(HWND dialog) {
    std::set<std::string> texts;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        texts.insert(WindowText(child));
    return texts;
}

}  // namespace

TEST(DlgSelectFunction, OpensWithTheLinesInOrderNoneChosenAndTheBoxTicked) {
    DrivenDialog dialog;
    dialog.Run([](DrivenDialog& d) {
        EXPECT_EQ(WindowText(d.Handle()), "Quillmere - Desktop Shortcut");
        const std::set<std::string> texts = ControlTexts(d.Handle());
        EXPECT_TRUE(texts.count(shortcut::texts::kSelectLabel));
        EXPECT_TRUE(texts.count(shortcut::texts::kConfirmBox));
        const HWND list = d.Item(IDC_SELECT_FUNCTION_LIST);
        EXPECT_TRUE(GetWindowLongPtrA(list, GWL_STYLE) & LBS_USETABSTOPS);
        EXPECT_FALSE(GetWindowLongPtrA(list, GWL_STYLE) & LBS_SORT);
        const std::vector<std::string>& lines = ShortcutLines();
        ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(lines.size()));
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(ListBoxLine(list, static_cast<int>(i)), lines[i]);
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
        EXPECT_TRUE(d.IsChecked(IDC_SELECT_FUNCTION_CONFIRM));
    });
}

TEST(DlgSelectFunction, OkWithoutALineSaysSoAndStaysOpenThenGivesTheChoice) {
    struct Case {
        int line;
        bool untick;
        std::string expected;
    };
    for (const Case& c : {Case{12, false, "13\tHibernate and Resume"}, Case{0, true, "1\tShutDown Computer"}}) {
        SCOPED_TRACE(c.expected);
        ScriptedBoxes boxes;
        DrivenDialog dialog;
        const INT_PTR result = dialog.Run([&](DrivenDialog& d) {
            // Shown as the modal loop would, so that a dialog that ended would be hidden.
            ShowWindow(d.Handle(), SW_SHOW);
            d.Click(IDOK);
            ASSERT_EQ(boxes.seen.size(), 1u);
            EXPECT_EQ(boxes.seen[0].text, "Please Select the Function from the list to continue.");
            EXPECT_EQ(boxes.seen[0].title, "Quillmere");
            EXPECT_EQ(boxes.seen[0].owner, d.Handle());
            EXPECT_EQ(boxes.seen[0].style, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
            EXPECT_FALSE(d.Selected());
            EXPECT_TRUE(IsWindowVisible(d.Handle()));

            d.Choose(c.line);
            if (c.untick)
                d.Click(IDC_SELECT_FUNCTION_CONFIRM);
            d.Click(IDOK);
            EXPECT_EQ(boxes.seen.size(), 1u);
        });
        EXPECT_EQ(result, IDOK);
        ASSERT_TRUE(dialog.Selected());
        EXPECT_EQ(dialog.Selected()->line, c.expected);
        EXPECT_EQ(dialog.Selected()->withConfirmation, !c.untick);
    }
}

TEST(DlgSelectFunction, CancelGivesNothing) {
    DrivenDialog dialog;
    const INT_PTR result = dialog.Run([](DrivenDialog& d) {
        d.Choose(3);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(dialog.Selected());
}
