// The hot keys dialog on the offscreen platform: its controls reach CHotKeysController,
// whose own tests hold what OK, Cancel and "Clr" do, and it draws what it is told.
#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "fakes/FakeServices.h"
#include "fakes/ScriptedMessageBoxes.h"
#include "hotkeys/DlgSystemWideKeys.h"
#include "hotkeys/HotKeyEdit.h"
#include "hotkeys/HotKeyTable.h"
#include "hotkeys/SystemWideKeys.h"
#include "settings/SettingsKeys.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace quillmere;
using namespace quillmere::test;

namespace {

constexpr int kShutDown = 1015;
constexpr int kCloseIE = 1023;

struct KeysDialogFixture : ::testing::Test, FakeServices {
    ~KeysDialogFixture() override { dialog.reset(); }

    CDlgSystemWideKeys& Open() {
        dialog = std::make_unique<CDlgSystemWideKeys>(CDlgSystemWideKeys::Services{settings, hotKeys});
        dialog->show();
        return *dialog;
    }
    CHotKeyEdit* Control(int id) const {
        CHotKeyEdit* control = dialog->Control(id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    void Click(const QString& name) const {
        auto* button = dialog->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
    }
    void Store(const char* entryName, int key, int mod) {
        store.ints[{keys::kSettings, std::string(entryName) + " Key"}] = key;
        store.ints[{keys::kSettings, std::string(entryName) + " Mod"}] = mod;
    }
    std::pair<int, int> Stored(const char* entryName) const {
        return {store.ints.at({keys::kSettings, std::string(entryName) + " Key"}),
                store.ints.at({keys::kSettings, std::string(entryName) + " Mod"})};
    }

    ScriptedMessageBoxes boxes;
    std::unique_ptr<CDlgSystemWideKeys> dialog;
};

}  // namespace

TEST_F(KeysDialogFixture, OpensWithEveryKeyInItsGroupShowingWhatIsStored) {
    Store("ShutDown Computer", 83, 3);
    Store("Turn Off Monitor", 0x74, 4);
    CDlgSystemWideKeys& d = Open();
    EXPECT_EQ(d.windowTitle(), "Quillmere - System Wide Hot Key");
    EXPECT_FALSE(d.windowIcon().isNull());
    EXPECT_EQ(Control(kShutDown)->text(), "Ctrl + Alt + S");
    EXPECT_EQ(Control(1007)->text(), "Shift + F5");
    EXPECT_EQ(Control(kCloseIE)->text(), "None");
    // Opening registers the stored keys once more.
    EXPECT_EQ(hotKeys.events, (std::vector<std::string>{"register 1007 116/4", "register 1015 83/3"}));

    struct Group {
        const char* title;
        std::vector<int> ids;
    };
    const Group groups[] = {
        {"Computer Management", {1015, 1019, 1021, 1027, 1017, 1030}},
        {"Others", {1007, 1008, 1009, 1010}},
        {"For Internet Explorer", {1023, 1013}},
    };
    for (const Group& group : groups) {
        QGroupBox* box = nullptr;
        for (QGroupBox* candidate : d.findChildren<QGroupBox*>())
            box = candidate->title() == QLatin1String(group.title) ? candidate : box;
        ASSERT_NE(box, nullptr) << group.title;
        for (const int id : group.ids) {
            const HotKeyEntry* entry = nullptr;
            for (const HotKeyEntry& e : HotKeyTable())
                entry = e.id == id ? &e : entry;
            EXPECT_EQ(Control(id)->parentWidget(), box) << id;
            EXPECT_NE(box->findChild<QPushButton*>(QStringLiteral("clear%1").arg(entry->clearButtonId)), nullptr);
            bool labelled = false;
            for (QLabel* label : box->findChildren<QLabel*>())
                labelled = labelled || (label->buddy() == Control(id) && label->text() == QLatin1String(entry->label));
            EXPECT_TRUE(labelled) << entry->label;
        }
    }
    std::vector<QString> texts;
    for (QLabel* label : d.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        texts.push_back(label->text());
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("&Define System Wide Shortcut Key(s) Here..."),
                                           QStringLiteral("Notes : \n\n1) Existing Hot Keys Will be Overwritten.\n2) "
                                                          "Click on the Button(Clr) to Clear Hot Key.\n3) Brute "
                                                          "Action may cause Loss of any UnSaved Data.")}));
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("createShortcut"))->text(), "&Create Desktop Shortcut");
    EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("ok"))->isDefault());
}

// The groups stand in two columns and lay out their rows each on its own; the fields of a
// column line up all the same, as do their "Clr" buttons.
TEST_F(KeysDialogFixture, TheFieldsOfEveryColumnLineUp) {
    CDlgSystemWideKeys& d = Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // Left edge, width and the button's left edge of each field.
    std::set<std::tuple<int, int, int>> rows;
    for (const HotKeyEntry& entry : HotKeyTable()) {
        const CHotKeyEdit* field = Control(entry.id);
        const auto* clear = d.findChild<QPushButton*>(QStringLiteral("clear%1").arg(entry.clearButtonId));
        ASSERT_NE(clear, nullptr);
        rows.emplace(field->mapTo(&d, QPoint(0, 0)).x(), field->width(), clear->mapTo(&d, QPoint(0, 0)).x());
    }
    ASSERT_EQ(rows.size(), 2u);
    const auto& [left, width, clearLeft] = *rows.begin();
    EXPECT_GT(std::get<0>(*rows.rbegin()), clearLeft) << "the second column stands beside the first";
    EXPECT_GT(clearLeft, left + width - 1);
}

TEST_F(KeysDialogFixture, TheControlTakesTheKeyAsItsVirtualKeyAndModifiers) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        unsigned virtualKey;
        unsigned registered;
        const char* shown;
    };
    const Case cases[] = {
        {Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, 83, 3, "Ctrl + Alt + S"},
        {Qt::Key_F5, Qt::ShiftModifier, 0x74, 4, "Shift + F5"},
        {Qt::Key_F24, Qt::ControlModifier, 0x87, 2, "Ctrl + F24"},
        // A US keyboard's shifted digit is its digit key.
        {Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, 0x31, 6, "Ctrl + Shift + 1"},
        {Qt::Key_5, Qt::AltModifier | Qt::KeypadModifier, 0x65, 1, "Alt + Num 5"},
        {Qt::Key_Asterisk, Qt::ControlModifier | Qt::KeypadModifier, 0x6A, 2, "Ctrl + Num *"},
        {Qt::Key_BraceLeft, Qt::AltModifier | Qt::ShiftModifier, 0xDB, 5, "Shift + Alt + ["},
        {Qt::Key_Tab, Qt::ControlModifier, 0x09, 2, "Ctrl + Tab"},
        {Qt::Key_PageDown, Qt::NoModifier, 0x22, 0, "PgDown"},
        {Qt::Key_E, Qt::MetaModifier, 0x45, 8, "Win + E"},
    };
    Open();
    CHotKeyEdit* control = Control(kShutDown);
    control->setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        QTest::keyClick(control, c.key, c.modifiers);
        EXPECT_EQ(control->Combination(), (HotKeyCombination{c.virtualKey, c.registered}));
        EXPECT_EQ(control->text(), QLatin1String(c.shown));
    }
    // Alone, Esc stays the dialog's.
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_EQ(control->Combination(), (HotKeyCombination{0x45, 8}));
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(KeysDialogFixture, OkStoresWhatWasTypedAndTheNextOpeningShowsIt) {
    Open();
    CHotKeyEdit* control = Control(kShutDown);
    control->setFocus();
    // Alt+S is also a label's mnemonic: the control takes it first.
    QTest::keyClick(control, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    Click(QStringLiteral("ok"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(Stored("ShutDown Computer"), std::make_pair(83, 3));
    EXPECT_EQ(Stored("Close IE Windows"), std::make_pair(0, 0));
    EXPECT_EQ(hotKeys.registered.at(kShutDown), (HotKeyCombination{83, 3}));
    EXPECT_EQ(hotKeys.events.front(), "unregister 1023");

    Open();
    EXPECT_EQ(Control(kShutDown)->text(), "Ctrl + Alt + S");
}

TEST_F(KeysDialogFixture, ACombinationGivenTwiceGoesToTheEarlierOneAndTheLaterIsReported) {
    Open();
    for (const int id : {kShutDown, kCloseIE}) {
        Control(id)->setFocus();
        QTest::keyClick(Control(id), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    }
    Click(QStringLiteral("ok"));
    ASSERT_EQ(boxes.Asked().size(), 1u);
    const MessageBoxRequest box = boxes.Asked()[0];
    EXPECT_EQ(box.text, "Could not Register Hot Key for ShutDown Computer.\nDo Try Some Other Hot Key.");
    EXPECT_EQ(box.title, "Quillmere");
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(box.owner, dialog.get());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Stored("Close IE Windows"), std::make_pair(83, 3));
    EXPECT_EQ(Stored("ShutDown Computer"), std::make_pair(0, 0));
}

TEST_F(KeysDialogFixture, ClrThenOkRemovesTheKeyAndCancelChangesNothing) {
    Store("ShutDown Computer", 83, 3);
    Store("Hibernate Computer", 0x48, 2);
    Open();
    Click(QStringLiteral("clear1016"));
    EXPECT_EQ(Control(kShutDown)->text(), "None");
    Control(1009)->setFocus();
    QTest::keyClick(Control(1009), Qt::Key_J, Qt::ControlModifier);
    const std::vector<std::string> openingEvents = hotKeys.events;
    Click(QStringLiteral("cancel"));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(hotKeys.events, openingEvents);
    EXPECT_EQ(Stored("ShutDown Computer"), std::make_pair(83, 3));
    EXPECT_EQ(Stored("Hibernate Computer"), std::make_pair(0x48, 2));
    EXPECT_EQ(hotKeys.registered.size(), 2u);

    Open();
    Click(QStringLiteral("clear1016"));
    Click(QStringLiteral("ok"));
    EXPECT_EQ(Stored("ShutDown Computer"), std::make_pair(0, 0));
    EXPECT_EQ(Stored("Hibernate Computer"), std::make_pair(0x48, 2));
    EXPECT_EQ(hotKeys.registered.count(kShutDown), 0u);
    EXPECT_EQ(hotKeys.registered.at(1009), (HotKeyCombination{0x48, 2}));
}

// Where the desktop lets no program hold a key, the dialog says so and gives each action's
// command line to bind in the desktop's own settings; OK keeps the keys for a desktop that
// allows them, with no box telling to try another.
TEST_F(KeysDialogFixture, WhereTheDesktopAllowsNoHotKeysEachActionShowsItsCommandAndOkOnlyStores) {
    hotKeys.available = false;
    Store("ShutDown Computer", 83, 3);
    CDlgSystemWideKeys& d = Open();
    const auto* note = d.findChild<QLabel*>(QStringLiteral("noWayNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text().toStdString(), hotkey::texts::NoWayNote("/opt/quillmere/bin/quillmere"));
    EXPECT_NE(note->text().indexOf(QStringLiteral("\n    /opt/quillmere/bin/quillmere N\n")), -1)
        << note->text().toStdString();
    EXPECT_EQ(Control(kShutDown)->text(), "Ctrl + Alt + S");
    for (const HotKeyEntry& entry : HotKeyTable()) {
        const auto* command = d.findChild<QLabel*>(QStringLiteral("command%1").arg(entry.id));
        ASSERT_NE(command, nullptr) << entry.id;
        EXPECT_EQ(command->text(), QString::number(entry.action));
        EXPECT_EQ(command->toolTip(), QStringLiteral("/opt/quillmere/bin/quillmere %1").arg(entry.action));
        EXPECT_EQ(command->parentWidget(), Control(entry.id)->parentWidget());
    }

    Control(kCloseIE)->setFocus();
    QTest::keyClick(Control(kCloseIE), Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
    Click(QStringLiteral("ok"));
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(hotKeys.registered.empty());
    EXPECT_EQ(std::count_if(hotKeys.events.begin(), hotKeys.events.end(),
                            [](const std::string& event) { return event.rfind("register", 0) == 0; }),
              0);
    EXPECT_EQ(Stored("ShutDown Computer"), std::make_pair(83, 3));
    EXPECT_EQ(Stored("Close IE Windows"), std::make_pair(0x42, 3));

    // The program the search path finds under its name is given by its name alone.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QFile program(bin.filePath(QStringLiteral("quillmere")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    program.close();
    paths.executable = program.fileName().toStdString();
    const QByteArray searchPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ":" + searchPath);
    Open();
    qputenv("PATH", searchPath);
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("command1015"))->toolTip(), "quillmere 1");
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("command1007"))->toolTip(), "quillmere 9");
    EXPECT_NE(
        dialog->findChild<QLabel*>(QStringLiteral("noWayNote"))->text().indexOf(QStringLiteral("\n    quillmere N\n")),
        -1);
}

TEST_F(KeysDialogFixture, WhereTheDesktopAllowsHotKeysNoCommandIsShown) {
    CDlgSystemWideKeys& d = Open();
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("noWayNote")), nullptr);
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("command1015")), nullptr);
}
