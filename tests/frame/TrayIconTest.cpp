#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <functional>
#include <set>

#include "frame/TrayIcon.h"
#include "harness/TestEnvironment.h"
#include "qt/ProgramIcon.h"

namespace quillmere::test {
extern TestEnvironment* g_environment;
}

namespace quillmere {
namespace {

using WindowSet = std::set<quint64>;

QString Run(const QStringList& argv) {
    QProcess process;
    process.start(argv.first(), argv.mid(1));
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "timed out: " << argv.join(' ').toStdString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Window ids as xdotool (decimal, one a line) or xwininfo (0x...) print them.
WindowSet Ids(const QString& text) {
    WindowSet ids;
    static const QRegularExpression id(QStringLiteral("\\b(0x[0-9a-fA-F]+|[0-9]+)\\b"));
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = id.match(line);
        if (m.hasMatch())
            ids.insert(m.captured(1).toULongLong(nullptr, 0));
    }
    return ids;
}

// Every window of this process that is mapped and all of whose ancestors are.
WindowSet OurViewableWindows() {
    return Ids(Run({"xdotool", "search", "--onlyvisible", "--pid", QString::number(::getpid())}));
}

// The windows inside trayer's panel, at any depth.
WindowSet PanelDescendants() {
    WindowSet inside;
    for (quint64 panel : Ids(Run({"xdotool", "search", "--classname", "^panel$"}))) {
        const QString tree = Run({"xwininfo", "-tree", "-id", QString::number(panel)});
        static const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-fA-F]+)"),
                                              QRegularExpression::MultilineOption);
        for (auto it = child.globalMatch(tree); it.hasNext();)
            inside.insert(it.next().captured(1).toULongLong(nullptr, 16));
    }
    return inside;
}

// Our window embedded in the tray, or 0.
quint64 IconInTray() {
    const WindowSet inside = PanelDescendants();
    for (quint64 window : OurViewableWindows())
        if (inside.count(window))
            return window;
    return 0;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 8000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(50);
    }
    return true;
}

// Clicks the middle of the tray icon. Under load the tray host may embed the icon again
// between finding it and asking its size, so a window that has gone is looked up afresh.
void ClickWindow(quint64& window, int button, int count) {
    static const QRegularExpression size(QStringLiteral("WIDTH=(\\d+)\\s+HEIGHT=(\\d+)"));
    QString geometry;
    QRegularExpressionMatch m;
    WaitFor([&] {
        geometry = Run({"xdotool", "getwindowgeometry", "--shell", QString::number(window)});
        m = size.match(geometry);
        if (!m.hasMatch())
            if (const quint64 again = IconInTray())
                window = again;
        return m.hasMatch();
    });
    ASSERT_TRUE(m.hasMatch()) << geometry.toStdString();
    Run({"xdotool", "mousemove", "--window", QString::number(window), QString::number(m.captured(1).toInt() / 2),
         QString::number(m.captured(2).toInt() / 2), "click", "--repeat", QString::number(count), "--delay", "60",
         QString::number(button)});
}

// Right-clicks the icon until its menu shows: under load the tray host may still be
// embedding the icon when the first click arrives, and that click is lost.
bool OpenMenuByRightClick(quint64& window, QMenu* menu) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        ClickWindow(window, 3, 1);
        if (WaitFor([&] { return menu->isVisible(); }, 4000))
            return true;
    }
    return false;
}

void ClickMenuItem(QMenu* menu, QAction* action) {
    const QPoint at = menu->mapToGlobal(menu->actionGeometry(action).center());
    Run({"xdotool", "mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

class TrayIconTest : public ::testing::Test {
protected:
    void TearDown() override { StopTray(); }

    void StartTray() {
        tray_ = &test::g_environment->StartProcess({"trayer", "--edge", "top", "--align", "left", "--widthtype",
                                                    "pixel", "--width", "200", "--heighttype", "pixel", "--height",
                                                    "32", "--SetDockType", "false"});
        ASSERT_TRUE(WaitFor([] { return !PanelDescendants().empty(); })) << tray_->LogText().toStdString();
    }
    // Returns once this process has seen the tray go, so that the next test starts clean.
    void StopTray() {
        if (!tray_)
            return;
        tray_->Stop();
        tray_ = nullptr;
        EXPECT_TRUE(WaitFor([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }));
    }

    test::ChildProcess* tray_ = nullptr;
};

TEST_F(TrayIconTest, IconGoesIntoTheTrayAndRemoveTakesItOut) {
    StartTray();
    CTrayIcon icon;
    EXPECT_EQ(icon.Tip(), QStringLiteral("Quillmere"));
    EXPECT_TRUE(icon.Add());
    EXPECT_TRUE(icon.IsAdded());
    ASSERT_TRUE(WaitFor([] { return IconInTray() != 0; }));

    icon.Remove();
    EXPECT_FALSE(icon.IsAdded());
    EXPECT_TRUE(WaitFor([] { return OurViewableWindows().empty(); }));

    EXPECT_TRUE(icon.Add());
    EXPECT_TRUE(WaitFor([] { return IconInTray() != 0; }));

    EXPECT_EQ(CTrayIcon(QString(300, QLatin1Char('x'))).Tip(), QString(127, QLatin1Char('x')));
    // The pictures are linked in from the static gui library.
    EXPECT_EQ(ProgramIcon().pixmap(22).size(), QSize(22, 22));
}

TEST_F(TrayIconTest, RightClickOffersShowInBoldAndExit) {
    StartTray();
    CTrayIcon icon;
    QSignalSpy shows(&icon, &CTrayIcon::showRequested);
    QSignalSpy exits(&icon, &CTrayIcon::exitRequested);
    icon.Add();
    quint64 window = 0;
    ASSERT_TRUE(WaitFor([&] { return (window = IconInTray()) != 0; }));

    QMenu* menu = icon.Menu();
    ASSERT_TRUE(OpenMenuByRightClick(window, menu));
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Show"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("Exit"));
    EXPECT_EQ(menu->defaultAction(), items[0]);
    EXPECT_TRUE(items[0]->font().bold());
    EXPECT_FALSE(items[2]->font().bold());

    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    ClickMenuItem(menu, items[0]);
    ASSERT_TRUE(WaitFor([&] { return shows.count() == 1; }));
    EXPECT_EQ(exits.count(), 0);
    EXPECT_TRUE(WaitFor([&] { return !menu->isVisible(); }));

    ASSERT_TRUE(OpenMenuByRightClick(window, menu));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    ClickMenuItem(menu, items[2]);
    ASSERT_TRUE(WaitFor([&] { return exits.count() == 1; }));
    EXPECT_EQ(shows.count(), 1);
}

TEST_F(TrayIconTest, DoubleClickAsksToShowAndASingleClickDoesNot) {
    StartTray();
    CTrayIcon icon;
    QSignalSpy shows(&icon, &CTrayIcon::showRequested);
    QSignalSpy exits(&icon, &CTrayIcon::exitRequested);
    icon.Add();
    quint64 window = 0;
    ASSERT_TRUE(WaitFor([&] { return (window = IconInTray()) != 0; }));

    ClickWindow(window, 1, 1);
    QTest::qWait(2 * QApplication::doubleClickInterval());
    EXPECT_EQ(shows.count(), 0);

    ClickWindow(window, 1, 2);
    ASSERT_TRUE(WaitFor([&] { return shows.count() == 1; }));
    QTest::qWait(200);
    EXPECT_EQ(shows.count(), 1);
    EXPECT_EQ(exits.count(), 0);
}

TEST_F(TrayIconTest, WithoutATrayTheIconWaitsForOne) {
    CTrayIcon icon;
    QSignalSpy shows(&icon, &CTrayIcon::showRequested);
    EXPECT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_FALSE(icon.Add());
    EXPECT_FALSE(icon.IsAdded());
    QTest::qWait(200);
    EXPECT_TRUE(OurViewableWindows().empty());

    // A tray host that starts later gets the icon, and so does one that restarts.
    StartTray();
    EXPECT_TRUE(WaitFor([] { return IconInTray() != 0; }));
    EXPECT_TRUE(icon.IsAdded());
    StopTray();
    EXPECT_TRUE(WaitFor([] { return OurViewableWindows().empty(); }));
    EXPECT_TRUE(WaitFor([&] { return !icon.IsAdded(); }));
    StartTray();
    EXPECT_TRUE(WaitFor([] { return IconInTray() != 0; }));

    // Once removed it stays away, whatever the tray does.
    icon.Remove();
    EXPECT_TRUE(WaitFor([] { return OurViewableWindows().empty(); }));
    StopTray();
    StartTray();
    QTest::qWait(1000);
    EXPECT_EQ(IconInTray(), 0u);
    EXPECT_EQ(shows.count(), 0);
}

}  // namespace
}  // namespace quillmere
