// CGioInstalledSoftware in a peer process (SoftwarePeer.cpp) over temporary data folders.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fakes/TempFolder.h"

namespace quillmere::test {
namespace {

using Names = std::vector<std::string>;

class GioInstalledSoftwareTest : public ::testing::Test {
protected:
    void Entry(const std::string& dir, const std::string& file, const std::string& keys) const {
        const std::filesystem::path path = std::filesystem::path(root_.Path()) / dir / "applications" / file;
        std::filesystem::create_directories(path.parent_path());
        TempFolder::Write(path.string(), "[Desktop Entry]\nType=Application\nExec=true\n" + keys);
    }
    // The names the peer read, sorted (GIO lists them in an order of its own).
    Names Read(const QStringList& arguments = {}) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(root_.File("home")));
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), QString::fromStdString(root_.File("system")));
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("XFCE"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        environment.remove(QStringLiteral("LANGUAGE"));
        QProcess peer;
        peer.setProcessEnvironment(environment);
        peer.start(QStringLiteral(QUILLMERE_SOFTWARE_PEER), arguments);
        EXPECT_TRUE(peer.waitForFinished(20000));
        Names names;
        for (const QString& line : QString::fromUtf8(peer.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            names.push_back(line.toStdString());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder root_;
};

// What the desktop shows: the user's own applications and the system's, the user's entry
// in place of the system's of the same id, none that is hidden, not to be displayed (a
// settings module), meant for other desktops only or not for this one, or whose program
// is missing.
TEST_F(GioInstalledSoftwareTest, ListsWhatTheDesktopShows) {
    Entry("system", "editor.desktop", "Name=Editor\n");
    Entry("system", "tool.desktop", "Name=Old Tool\n");
    Entry("home", "tool.desktop", "Name=New Tool\n");
    Entry("home", "mine.desktop", "Name=Mine\nName[de]=Meins\n");
    Entry("system", "settings-module.desktop", "Name=Energy Saving\nNoDisplay=true\n");
    Entry("system", "removed.desktop", "Name=Removed\nHidden=true\n");
    Entry("system", "kde-only.desktop", "Name=KDE Tool\nOnlyShowIn=KDE;\n");
    Entry("system", "xfce-only.desktop", "Name=Xfce Tool\nOnlyShowIn=GNOME;XFCE;\n");
    Entry("system", "not-xfce.desktop", "Name=Not Here\nNotShowIn=XFCE;\n");
    Entry("system", "gone.desktop", "Name=Gone\nTryExec=/nonexistent/program\n");
    EXPECT_EQ(Read(), (Names{"Editor", "Mine", "New Tool", "Xfce Tool"}));

    // Without the module the entries are read as files: the user's and the system's still,
    // the desktops they are meant for left unchecked.
    const Names read = Read({QString::fromStdString(root_.File("missing-module.so"))});
    EXPECT_EQ(read, (Names{"Editor", "Gone", "KDE Tool", "Mine", "New Tool", "Not Here", "Xfce Tool"}));
}

}  // namespace
}  // namespace quillmere::test
