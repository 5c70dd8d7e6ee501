#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "accessories/TipDlg.h"
#include "fakes/FakeServices.h"
#include "fakes/ScriptedEngine.h"
#include "settings/AppSettings.h"
#include "settings/StandardFileSystem.h"
#include "shared/ChildWidget.h"
#include "shared/DarkPalette.h"
#include "shared/PrintQString.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

const char kTips[] =
    "; the tips\n"
    "First tip\tFirst header\tSee page 1\t7\n"
    "\n"
    "Second tip\n"
    "\tnever shown\n"
    "Third tip\t\tFooter only\n";

struct TipDialogFixture : ::testing::Test, FakeServices {
    ~TipDialogFixture() override { dialog.reset(); }

    std::string TipsPath() const { return folder.File("Tips.txt"); }
    void WriteTips(const std::string& bytes) const { TempFolder::Write(TipsPath(), bytes); }

    CTipDlg& Open() {
        dialog =
            std::make_unique<CTipDlg>(CTipDlg::Services{settings, CStandardFileSystem::Instance(), TipsPath(), engine});
        dialog->show();
        return *dialog;
    }

    template <typename T>
    T* Get(const char* name) const {
        return Child<T>(*dialog, name);
    }
    QString Header() const { return Get<QLabel>("header")->text(); }
    QString Text() const { return Get<QLabel>("tipText")->text(); }
    QString Footer() const { return Get<QLabel>("footer")->text(); }
    QPushButton* Next() const { return Get<QPushButton>("next"); }
    QPushButton* More() const { return Get<QPushButton>("tellMeMore"); }
    QCheckBox* StartUp() const { return Get<QCheckBox>("startUp"); }

    ScriptedEngine engine{services};
    std::unique_ptr<CTipDlg> dialog;
};

}  // namespace

TEST_F(TipDialogFixture, ShowsEachTipsFieldsAndNextWrapsToTheFirst) {
    WriteTips(kTips);
    Open();
    EXPECT_EQ(dialog->windowTitle(), "Tip of the Day");
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_TRUE(Get<QPushButton>("close")->isDefault());
    EXPECT_EQ(Get<QPushButton>("close")->text(), "&Close");
    EXPECT_EQ(Next()->text(), "&Next Tip");
    EXPECT_EQ(StartUp()->text(), "&At StartUp");
    EXPECT_EQ(More()->text(), "Tell Me &More");

    struct Shown {
        const char* text;
        const char* header;
        const char* footer;
        bool more;  // a help topic enables the hidden button
    };
    const Shown steps[] = {
        {"First tip", "First header", "See page 1", true},
        {"Second tip", "Did you know...", "", false},
        {"Third tip", "Did you know...", "Footer only", false},
        {"First tip", "First header", "See page 1", true},
    };
    for (const Shown& step : steps) {
        SCOPED_TRACE(step.text);
        EXPECT_EQ(Text(), step.text);
        EXPECT_EQ(Header(), step.header);
        EXPECT_EQ(Footer(), step.footer);
        EXPECT_EQ(More()->isEnabled(), step.more);
        EXPECT_FALSE(More()->isVisible());
        EXPECT_TRUE(Next()->isEnabled());
        Next()->click();
    }
    EXPECT_TRUE(engine.events.empty());
}

TEST_F(TipDialogFixture, AtStartUpIsKeptByCloseOnly) {
    enum class Leave { Close, Return, Escape, CloseBox };
    struct Case {
        const char* name;
        int stored;  // -1: nothing stored yet
        Leave leave;
        int expected;  // what "StartUp" reads afterwards
    };
    const Case cases[] = {
        {"unchecked, Close", -1, Leave::Close, 1},         {"unchecked, Enter presses Close", -1, Leave::Return, 1},
        {"unchecked, Escape", -1, Leave::Escape, 0},       {"checked, Close", 1, Leave::Close, 0},
        {"checked, the close box", 1, Leave::CloseBox, 1},
    };
    WriteTips(kTips);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.ints.clear();
        if (c.stored >= 0)
            settings.SetInt(Setting::TipStartUp, c.stored);
        Open();
        EXPECT_EQ(StartUp()->isChecked(), c.stored != 1);
        EXPECT_EQ(dialog->ShowAtStartUp(), c.stored != 1);
        StartUp()->click();
        Next()->click();
        EXPECT_EQ(StartUp()->isChecked(), c.stored == 1);  // Next keeps the user's choice
        switch (c.leave) {
        case Leave::Close: Get<QPushButton>("close")->click(); break;
        case Leave::Return: QTest::keyClick(dialog.get(), Qt::Key_Return); break;
        case Leave::Escape: QTest::keyClick(dialog.get(), Qt::Key_Escape); break;
        case Leave::CloseBox: dialog->close(); break;
        }
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(settings.GetInt(Setting::TipStartUp), c.expected);
        dialog.reset();
    }
}

TEST_F(TipDialogFixture, AFileWithoutTipsSaysSoWithNextDisabled) {
    struct Case {
        const char* name;
        const char* bytes;  // null: no file
        const char* header;
        const char* text;
    };
    const Case cases[] = {
        {"missing", nullptr, "Oops!", "Tips file does not exist in the prescribed directory"},
        {"comments and blank lines only", "; nothing\n\n \n\tnor this\n", "Oops!", "The tips file holds no tips"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes)
            WriteTips(c.bytes);
        Open();
        EXPECT_EQ(Header(), c.header);
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(Footer(), "");
        EXPECT_FALSE(Next()->isEnabled());
        EXPECT_FALSE(More()->isEnabled());
        EXPECT_TRUE(engine.events.empty());
        dialog.reset();
    }
}

TEST_F(TipDialogFixture, AnUnreachablePositionIsSaidOnceAndTheFirstTipShown) {
    WriteTips(kTips);
    {
        // A first showing keeps the file's time stamp, so the next one keeps to the position.
        CTipDlg first(CTipDlg::Services{settings, CStandardFileSystem::Instance(), TipsPath(), engine});
    }
    settings.SetInt(Setting::TipFilePos, -1);
    Open();
    Next()->click();
    Next()->click();
    ASSERT_EQ(engine.events.size(), 1u);
    EXPECT_EQ(engine.events[0],
              "message Quillmere " + std::to_string(mb::kOk | mb::kIconWarning) + " Trouble reading the tips file");
    EXPECT_EQ(Text(), "Third tip");
}

TEST_F(TipDialogFixture, TheHeaderIsInABolderLargerArial) {
    WriteTips(kTips);
    Open();
    const QFont header = Get<QLabel>("header")->font();
    EXPECT_EQ(header.family(), "Arial");
    EXPECT_TRUE(header.bold());
    EXPECT_GT(header.pointSizeF(), dialog->font().pointSizeF());
    EXPECT_NE(Get<QLabel>("tipText")->font().family(), "Arial");
}

// The area takes the palette's ground of a text field: white in a light theme (Qt's own
// palette here), dark in a dark one, with the tip's text in the palette's text colour.
TEST_F(TipDialogFixture, PaintsTheAreaInThePalettesBaseWithTheBulbOnAShadowStrip) {
    WriteTips(kTips);
    struct Case {
        const char* theme;
        std::optional<QPalette> palette;  // none: the application's own
    };
    const Case cases[] = {{"light", std::nullopt}, {"dark", DarkPalette()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        Open();
        if (c.palette)
            dialog->setPalette(*c.palette);
        const QImage shot = dialog->grab().toImage();
        const QRect area = Get<QWidget>("tipFrame")->geometry().adjusted(6, 6, -6, -6);
        const QPoint bulb = Get<QWidget>("bulbPlace")->mapTo(dialog.get(), QPoint(0, 0));
        const QRgb white = qRgb(255, 255, 255);
        const QColor base = dialog->palette().color(QPalette::Base);
        const QColor text = dialog->palette().color(QPalette::Text);
        const QRgb ground = base.rgb();
        const QRgb strip = dialog->palette().color(QPalette::Dark).rgb();
        if (!c.palette) {
            EXPECT_EQ(ground, white);
        }
        ASSERT_NE(strip, ground);
        EXPECT_EQ(shot.pixel(area.right(), area.top()), ground);
        EXPECT_EQ(shot.pixel(area.right(), area.bottom()), ground);
        EXPECT_NE(shot.pixel(area.right() + 1, area.top() - 1), ground);  // outside: the dialog's own colours
        EXPECT_EQ(shot.pixel(area.left(), area.top()), strip);
        EXPECT_EQ(shot.pixel(area.left(), area.bottom()), strip);
        EXPECT_EQ(shot.pixel(bulb.x() + 54, area.bottom()), strip);  // the strip ends with the bulb
        EXPECT_EQ(shot.pixel(bulb.x() + 55, area.bottom()), ground);
        // The bulb's white background takes the strip's colour; the white inside it stays.
        EXPECT_EQ(shot.pixel(bulb), strip);
        EXPECT_EQ(shot.pixel(bulb + QPoint(54, 52)), strip);
        EXPECT_EQ(shot.pixel(bulb + QPoint(18, 12)), white);
        EXPECT_EQ(shot.pixel(bulb + QPoint(27, 19)), qRgb(255, 255, 0));
        EXPECT_EQ(shot.copy(QRect(bulb, QSize(55, 53))), CTipDlg::BulbOn(QColor(strip)).convertToFormat(shot.format()));
        // The header, the tip and the footer: every pixel a blend of the text colour and the
        // ground, and some text drawn.
        for (const char* name : {"header", "tipText", "footer"}) {
            const QWidget* label = Get<QWidget>(name);
            const QRect place(label->mapTo(dialog.get(), QPoint(0, 0)), label->size());
            int drawn = 0;
            int foreign = 0;
            for (int y = place.top(); y <= place.bottom(); ++y) {
                for (int x = place.left(); x <= place.right(); ++x) {
                    const QColor pixel = shot.pixelColor(x, y);
                    drawn += pixel.rgb() != ground;
                    const auto within = [](int value, int one, int other) {
                        return value >= std::min(one, other) && value <= std::max(one, other);
                    };
                    foreign += !(within(pixel.red(), base.red(), text.red()) &&
                                 within(pixel.green(), base.green(), text.green()) &&
                                 within(pixel.blue(), base.blue(), text.blue()));
                }
            }
            EXPECT_GT(drawn, 0) << name;
            EXPECT_EQ(foreign, 0) << name;
        }
    }
}
