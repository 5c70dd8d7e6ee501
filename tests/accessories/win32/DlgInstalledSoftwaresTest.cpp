// The installed software dialog from its template, driven with window messages inside its
// own modal loop, over the system's list as a fake gives it.
#include <gtest/gtest.h>

// The core's headers first: windows.h would rename their ReplaceFile to ReplaceFileA.
#include "accessories/InstalledSoftwareOrder.h"
#include "accessories/InstalledSoftwareTexts.h"
#include "fakes/FakeInstalledSoftware.h"
#include "fakes/FakeServices.h"
#include "settings/AppSettings.h"
#include "settings/StandardFileSystem.h"

#include <windows.h>

#include <string>
#include <vector>

#include "accessories/win32/AccessoriesResources.h"
#include "accessories/win32/DlgInstalledSoftwares.h"
#include "accessories/win32/DrivenDialog.h"
#include "shared/win32/Win32Script.h"

using namespace quillmere;
using namespace quillmere::test;
using Names = std::vector<std::string>;

namespace {

using DrivenList = Driven<win32::CDlgInstalledSoftwares>;

struct InstalledSoftwareDialogTest : ::testing::Test, FakeServices {
    // The temporary folder as the system gives it, with its trailing backslash.
    InstalledSoftwareDialogTest() { paths.temp = folder.Path() + "\\"; }

    win32::CDlgInstalledSoftwares::Services Services() {
        return {software, CStandardFileSystem::Instance(), desktop, settings};
    }
    static Names Rows(const DrivenList& d) {
        const HWND list = d.Item(IDC_SOFTWARE_LIST);
        Names rows;
        const auto count = SendMessageA(list, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i)
            rows.push_back(ListBoxLine(list, i));
        return rows;
    }

    FakeInstalledSoftware software;
};

}  // namespace

TEST_F(InstalledSoftwareDialogTest, ListsTheNamesInCoresDisplayOrderUnderItsTitle) {
    // Names a locale's word order would place otherwise: a hyphen, an underscore, case.
    software.names = {"zeta", "co-op", "Coop", "Alpha", "", "_tool", "alpha", "beta", "Alpha", "coop"};
    DrivenList dialog(Services());
    dialog.Run([&](DrivenList& d) {
        EXPECT_EQ(WindowText(d.Handle()), software::texts::Title());
        EXPECT_EQ(WindowText(d.Handle()), "Quillmere - Installed Softwares");
        EXPECT_NE(SendMessageA(d.Handle(), WM_GETICON, ICON_BIG, 0), 0);
        EXPECT_NE(SendMessageA(d.Handle(), WM_GETICON, ICON_SMALL, 0), 0);
        EXPECT_EQ(d.ItemText(IDOK), software::texts::kCloseButton);
        EXPECT_EQ(d.Style(IDOK) & 0x0F, BS_DEFPUSHBUTTON);
        EXPECT_EQ(d.ItemText(IDC_SOFTWARE_EXPORT), software::texts::kExportButton);

        // Byte by byte without regard to case, names equal but for case as found.
        EXPECT_EQ(Rows(d), (Names{"", "_tool", "Alpha", "alpha", "Alpha", "beta", "co-op", "Coop", "coop", "zeta"}));
        EXPECT_EQ(Rows(d), software::SortedForDisplay(software.names));
        EXPECT_TRUE(desktop.opened.empty());
    });
    EXPECT_EQ(software.reads, 1);
}

TEST_F(InstalledSoftwareDialogTest, ExportWritesTheFoundOrderOpensItAndStaysOpen) {
    const std::string path = folder.File("InstalledSoftwaresList.txt");
    software.names = {"Zed", "Atom", "Zed"};
    DrivenList dialog(Services());
    // The script's own end comes after both exports: neither ended the dialog.
    EXPECT_EQ(dialog.Run([&](DrivenList& d) {
        d.Click(IDC_SOFTWARE_EXPORT);
        EXPECT_EQ(TempFolder::Read(path), "Zed\r\nAtom\r\nZed\r\n");
        EXPECT_EQ(desktop.opened, Names{path});

        // A second export reads the system afresh and replaces the file whole.
        software.names = {"Calc"};
        d.Click(IDC_SOFTWARE_EXPORT);
        EXPECT_EQ(TempFolder::Read(path), "Calc\r\n");
        EXPECT_EQ(desktop.opened, (Names{path, path}));
        // The list keeps what it showed.
        EXPECT_EQ(Rows(d), (Names{"Atom", "Zed", "Zed"}));
    }),
              IDABORT);
    EXPECT_EQ(software.reads, 3);
}
