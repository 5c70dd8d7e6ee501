#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <string>
#include <vector>

#include "engine/ShortcutRules.h"
#include "fakes/ScriptedMessageBoxes.h"
#include "hotkeys/DlgSelectFunction.h"

using namespace quillmere;
using namespace quillmere::test;

TEST(DlgSelectFunction, OpensWithTheFifteenLinesNoneChosenAndTheBoxTicked) {
    CDlgSelectFunction dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Quillmere - Desktop Shortcut");
    EXPECT_FALSE(dialog.windowIcon().isNull());
    EXPECT_NE(dialog.findChild<QLabel*>()->text().indexOf(QStringLiteral("&Select Action :-")), -1);
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("functions"));
    ASSERT_NE(list, nullptr);
    std::vector<std::string> lines;
    for (int row = 0; row < list->count(); ++row)
        lines.push_back(list->item(row)->text().toStdString());
    EXPECT_EQ(lines, ShortcutLines());
    EXPECT_TRUE(list->selectedItems().isEmpty());
    auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("withConfirmation"));
    EXPECT_EQ(box->text(), "&Display Confirmation Dialog on Action Execution");
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("ok"))->isDefault());
}

TEST(DlgSelectFunction, OkWantsALineThenGivesItWithTheBox) {
    ScriptedMessageBoxes boxes;
    CDlgSelectFunction dialog;
    dialog.show();
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("ok"));
    ok->click();
    ASSERT_EQ(boxes.Asked().size(), 1u);
    const MessageBoxRequest box = boxes.Asked()[0];
    EXPECT_EQ(box.text, "Please Select the Function from the list to continue.");
    EXPECT_EQ(box.title, "Quillmere");
    EXPECT_EQ(box.icon, QMessageBox::Information);
    EXPECT_EQ(box.owner, &dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);

    dialog.findChild<QListWidget*>(QStringLiteral("functions"))->setCurrentRow(12);
    dialog.findChild<QCheckBox*>(QStringLiteral("withConfirmation"))->setChecked(false);
    ok->click();
    EXPECT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Selected().line, "13\tHibernate and Resume");
    EXPECT_FALSE(dialog.Selected().withConfirmation);
}
