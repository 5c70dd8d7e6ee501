#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "accessories/DlgInstalledSoftwares.h"
#include "fakes/FakeInstalledSoftware.h"
#include "fakes/FakeServices.h"
#include "fakes/ScriptedMessageBoxes.h"
#include "settings/AppSettings.h"
#include "settings/StandardFileSystem.h"
#include "shared/ChildWidget.h"
#include "shared/PrintQString.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

using Names = std::vector<std::string>;

struct SoftwareDialogFixture : ::testing::Test, FakeServices {
    SoftwareDialogFixture() { paths.temp = folder.Path(); }
    ~SoftwareDialogFixture() override { dialog.reset(); }

    std::string ExportPath() const { return settings.GetInstalledSoftwareExportPath(); }

    CDlgInstalledSoftwares& Open(const std::string& exportPath) {
        dialog = std::make_unique<CDlgInstalledSoftwares>(
            CDlgInstalledSoftwares::Services{software, CStandardFileSystem::Instance(), desktop, exportPath}, &owner);
        dialog->show();
        return *dialog;
    }
    Names Rows() const {
        Names rows;
        auto* list = Child<QListWidget>(*dialog, "softwareList");
        for (int row = 0; row < list->count(); ++row)
            rows.push_back(list->item(row)->text().toStdString());
        return rows;
    }
    void Export() const { Child<QPushButton>(*dialog, "export")->click(); }

    FakeInstalledSoftware software;
    QWidget owner;
    std::unique_ptr<CDlgInstalledSoftwares> dialog;
};

}  // namespace

TEST_F(SoftwareDialogFixture, ListsTheNamesSortedAndExportsThemInTheSystemsOrder) {
    software.names = {"zeta", "Alpha", "beta", "", "alpha", "Beta", "beta"};
    Open(ExportPath());
    EXPECT_EQ(dialog->windowTitle(), "Quillmere - Installed Softwares");
    EXPECT_EQ(dialog->parentWidget(), &owner);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_TRUE(Child<QPushButton>(*dialog, "close")->isDefault());
    EXPECT_EQ(Child<QPushButton>(*dialog, "close")->text(), "Close");
    EXPECT_EQ(Child<QPushButton>(*dialog, "export")->text(), "&Export List");
    EXPECT_EQ(Rows(), (Names{"", "Alpha", "alpha", "beta", "Beta", "beta", "zeta"}));

    EXPECT_EQ(ExportPath(), folder.File("InstalledSoftwaresList.txt"));
    Export();
    EXPECT_EQ(TempFolder::Read(ExportPath()), "zeta\r\nAlpha\r\nbeta\r\n\r\nalpha\r\nBeta\r\nbeta\r\n");
    EXPECT_EQ(desktop.opened, Names{ExportPath()});
    EXPECT_TRUE(dialog->isVisible());

    // Read afresh and written over the first.
    software.names = {"only"};
    Export();
    EXPECT_EQ(TempFolder::Read(ExportPath()), "only\r\n");
    EXPECT_EQ(desktop.opened, (Names{ExportPath(), ExportPath()}));
    EXPECT_EQ(Rows().size(), 7u);  // the list stays as it opened

    Child<QPushButton>(*dialog, "close")->click();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SoftwareDialogFixture, AnEmptyListExportsAnEmptyFile) {
    Open(ExportPath());
    EXPECT_TRUE(Rows().empty());
    Export();
    EXPECT_TRUE(std::filesystem::exists(ExportPath()));
    EXPECT_EQ(TempFolder::Read(ExportPath()), "");
    EXPECT_EQ(desktop.opened, Names{ExportPath()});
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SoftwareDialogFixture, AnExportThatCannotBeWrittenOpensAndSaysNothing) {
    software.names = {"one"};
    const std::string nowhere = folder.File("missing") + "/InstalledSoftwaresList.txt";
    ScriptedMessageBoxes boxes;
    Open(nowhere);
    Export();
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    EXPECT_TRUE(desktop.opened.empty());
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(dialog->isVisible());
}
