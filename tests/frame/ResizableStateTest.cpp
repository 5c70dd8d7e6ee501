#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <memory>
#include <string>

#include "Fakes.h"
#include "frame/ResizableState.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"

namespace quillmere {
namespace {

// A main window mixed with the placement, the way the main frame is.
class PlacedWindow : public QMainWindow, public CResizableState {
public:
    explicit PlacedWindow(CAppSettings& settings) : CResizableState(settings, Setting::WindowPlacement) {
        setWindowTitle("Placed");
    }
    QWidget* GetPlacementWindow() override { return this; }
};

class ResizableStateTest : public ::testing::Test {
protected:
    void SetUp() override { settings_.SetStore(&store_); }

    std::unique_ptr<PlacedWindow> NewWindow() { return std::make_unique<PlacedWindow>(settings_); }
    std::string Stored() { return store_.strings[{keys::kWindowState, keys::kWindowPlacement}]; }
    void Store(const std::string& text) { store_.strings[{keys::kWindowState, keys::kWindowPlacement}] = text; }

    static void Show(QWidget& window) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window) || window.isMinimized());
    }

    test::MemorySettingsStore store_;
    CAppSettings settings_;
};

TEST_F(ResizableStateTest, EveryShowStateComesBackWithItsNormalRectangle) {
    const QRect normal(60, 40, 300, 200);
    struct Case {
        Qt::WindowState state;
        const char* text;
    };
    const Case cases[] = {
        {Qt::WindowNoState, "60,40,360,240,1,0"},
        {Qt::WindowMinimized, "60,40,360,240,2,0"},
        {Qt::WindowMaximized, "60,40,360,240,3,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto before = NewWindow();
        before->setGeometry(normal);
        Show(*before);
        before->setWindowState(c.state);
        QTest::qWait(20);
        ASSERT_TRUE(before->SavePlacement());
        EXPECT_EQ(Stored(), c.text);
        before.reset();

        // The next run loads before the window is first shown.
        auto after = NewWindow();
        after->resize(500, 400);
        ASSERT_TRUE(after->LoadPlacement());
        Show(*after);
        EXPECT_EQ(after->windowState() & ~Qt::WindowActive, Qt::WindowStates(c.state));
        if (c.state == Qt::WindowMaximized) {
            EXPECT_NE(after->geometry(), normal);
        }
        ASSERT_TRUE(after->SavePlacement());
        EXPECT_EQ(Stored(), c.text);

        after->showNormal();
        QTest::qWait(20);
        EXPECT_EQ(after->geometry(), normal);
    }
}

TEST_F(ResizableStateTest, LoadingIntoAShownWindowMovesIt) {
    auto window = NewWindow();
    window->setGeometry(10, 10, 200, 150);
    Show(*window);
    window->showMaximized();
    QTest::qWait(20);

    Store("100,50,500,350,1,0 and whatever follows");
    ASSERT_TRUE(window->LoadPlacement());
    QTest::qWait(20);
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->geometry(), QRect(100, 50, 400, 300));
}

TEST_F(ResizableStateTest, RectangleOnNoScreenIsBroughtBack) {
    // The screens the test main gives the offscreen platform.
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1024, 768));
    const QScreen* other = screens[0] == QGuiApplication::primaryScreen() ? screens[1] : screens[0];
    ASSERT_EQ(other->availableGeometry(), QRect(-800, 100, 800, 600));

    struct Case {
        const char* text;
        QRect expected;
    };
    const Case cases[] = {
        {"200,150,600,450,1,0", QRect(200, 150, 400, 300)},
        {"-900,650,-500,950,1,0", QRect(-900, 650, 400, 300)},  // partly on the left screen
        // Beyond the primary's bottom right corner: the nearest place that shows it whole.
        {"6000,5000,6400,5300,1,0", QRect(624, 468, 400, 300)},
        // Far to the left, level with the left screen: only moved across, onto it.
        {"-5000,200,-4600,400,1,0", QRect(-800, 200, 400, 200)},
        // Bigger than the screen it lands on: cut to it.
        {"3000,0,5000,1000,1,0", QRect(0, 0, 1024, 768)},
        {"-2000000000,-2000000000,-1999999000,-1999999000,1,0", QRect(-800, 100, 800, 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto window = NewWindow();
        Store(c.text);
        ASSERT_TRUE(window->LoadPlacement());
        Show(*window);
        EXPECT_EQ(window->geometry(), c.expected);
    }
}

TEST_F(ResizableStateTest, AnOversizedRectangleIsCutToTheScreensAndSavedSo) {
    // The two screens of the test main together span -800..1024 across and 0..768 down.
    const char* texts[] = {"0,0,30000,30000,1,0", "-30000,-30000,30000,30000,3,0", "0,0,2147483647,2147483647,1,0"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        auto window = NewWindow();
        Store(text);
        ASSERT_TRUE(window->LoadPlacement());
        Show(*window);
        window->showNormal();
        QTest::qWait(20);
        EXPECT_EQ(window->geometry(), QRect(-800, 0, 1824, 768));
        ASSERT_TRUE(window->SavePlacement());
        EXPECT_EQ(Stored(), "-800,0,1024,768,1,0");
    }
}

TEST_F(ResizableStateTest, MalformedValueLeavesTheWindowAlone) {
    const char* texts[] = {
        "",
        "120,80,920,680,1",
        "WindowPlacement",
        "120;80;920;680;1;0",
        "120,80,920,680,1,99999999999",
        "500,80,500,680,1,0",  // no width
        "500,80,100,680,1,0",  // right of the right edge
        "100,680,500,80,3,0",  // bottom above the top
    };
    auto window = NewWindow();
    const QRect place(30, 20, 250, 180);
    window->setGeometry(place);
    Show(*window);
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        Store(t);
        EXPECT_FALSE(window->LoadPlacement());
        QTest::qWait(5);
        EXPECT_EQ(window->geometry(), place);
        EXPECT_EQ(window->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
    }
    store_.strings.clear();
    EXPECT_FALSE(window->LoadPlacement());
    EXPECT_EQ(window->geometry(), place);
}

TEST_F(ResizableStateTest, NothingToSaveOrNowhereToSaveItFails) {
    class NoWindow : public CResizableState {
    public:
        using CResizableState::CResizableState;
        QWidget* GetPlacementWindow() override { return nullptr; }
    };
    NoWindow none(settings_, Setting::WindowPlacement);
    EXPECT_FALSE(none.SavePlacement());
    EXPECT_TRUE(store_.strings.empty());
    Store("120,80,920,680,1,0");
    EXPECT_FALSE(none.LoadPlacement());

    CAppSettings noStore;
    PlacedWindow window(noStore);
    EXPECT_FALSE(window.SavePlacement());
}

TEST(FitOntoScreens, MovesWhatNoScreenShowsAndCutsWhatTheyCannotHold) {
    const QRect primary(0, 0, 1920, 1080);
    const QRect left(-1280, 56, 1280, 1024);
    const QList<QRect> screens{primary, left};
    struct Case {
        const char* what;
        QRect rect;
        QRect expected;
    };
    const Case cases[] = {
        {"on the primary", QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},
        {"across both", QRect(-400, 100, 800, 600), QRect(-400, 100, 800, 600)},
        {"one pixel on the left screen", QRect(-2079, 1079, 800, 600), QRect(-2079, 1079, 800, 600)},
        {"right of the primary", QRect(2500, 300, 800, 600), QRect(1120, 300, 800, 600)},
        {"left of the left screen", QRect(-3000, 0, 800, 600), QRect(-1280, 56, 800, 600)},
        {"below the left screen", QRect(-1000, 1500, 800, 600), QRect(-1000, 480, 800, 600)},
        {"above both, nearer the primary", QRect(300, -900, 800, 600), QRect(300, 0, 800, 600)},
        {"above where both meet", QRect(-400, -1000, 800, 600), QRect(0, 0, 800, 600)},
        {"too big for the screen it lands on", QRect(-5000, 0, 1600, 1200), QRect(-1280, 56, 1280, 1024)},
        // Larger than both screens together: cut to the rectangle that holds them.
        {"larger than both", QRect(0, 0, 30000, 30000), QRect(-1280, 0, 3200, 1080)},
        {"wider than both", QRect(100, 200, 4000, 500), QRect(-1280, 200, 3200, 500)},
        {"taller than both, beside them", QRect(5000, 300, 400, 2000), QRect(1520, 0, 400, 1080)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CResizableState::FitOntoScreens(c.rect, screens), c.expected);
    }
    // As near to both: the first, the primary, takes it.
    const QList<QRect> twins{QRect(0, 0, 100, 100), QRect(100, 0, 100, 100)};
    EXPECT_EQ(CResizableState::FitOntoScreens(QRect(90, 500, 20, 20), twins), QRect(80, 80, 20, 20));
    EXPECT_EQ(CResizableState::FitOntoScreens(QRect(5000, 5000, 10, 10), {}), QRect(5000, 5000, 10, 10));
}

}  // namespace
}  // namespace quillmere
