#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BasicsEnv.h"
#include "fakes/TempFolder.h"
#include "platform/linux/DesktopEntrySoftware.h"

namespace quillmere::test {
namespace {

using Names = std::vector<std::string>;

class DesktopEntrySoftwareTest : public ::testing::Test {
protected:
    // An entry below the applications folder of the data folder `dir` of the temporary one.
    void Entry(const std::string& dir, const std::string& path, const std::string& text) const {
        const std::filesystem::path file = std::filesystem::path(root_.Path()) / dir / "applications" / path;
        std::filesystem::create_directories(file.parent_path());
        TempFolder::Write(file.string(), text);
    }
    std::string Dir(const std::string& dir) const { return root_.File(dir); }

    TempFolder root_;
};

TEST_F(DesktopEntrySoftwareTest, ListsTheEntriesOfEveryDataFolderAsFound) {
    Entry("first", "b-editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\n");
    Entry("first", "a-editor.desktop", "[Desktop Entry]\nName=Editor\n");
    Entry("first", "kde/viewer.desktop", "[Desktop Entry]\nName=Viewer\n");
    Entry("first", "nameless.desktop", "[Desktop Entry]\nName[de]=Namenlos\nExec=true\n");
    Entry("first", "hidden.desktop", "[Desktop Entry]\nName=Removed\nHidden=true\n");
    Entry("first", "nodisplay.desktop", "[Desktop Entry]\nName=Helper\nNoDisplay=true\n");
    Entry("first", "notes.txt", "[Desktop Entry]\nName=Not an entry\n");
    Entry("second", "calc.desktop", "[Desktop Entry]\nName=Calc\n");
    // The same ids as entries of the first folder, which are the ones in effect.
    Entry("second", "a-editor.desktop", "[Desktop Entry]\nName=Older Editor\n");
    Entry("second", "hidden.desktop", "[Desktop Entry]\nName=Removed\n");
    Entry("second", "kde-viewer.desktop", "[Desktop Entry]\nName=Older Viewer\n");
    Entry("second", "editor.desktop", "[Desktop Entry]\nName=Editor\n");
    // A FIFO would block a reader that opened it as a file.
    ASSERT_EQ(::mkfifo((Dir("second") + "/applications/pipe.desktop").c_str(), 0600), 0);

    // A relative folder and a missing one give nothing.
    const ScopedEnv dirs("XDG_DATA_DIRS",
                         QString::fromStdString(Dir("first") + ":relative:" + Dir("missing") + ":" + Dir("second")));
    const Names expected = {"Editor", "Editor", "Viewer", "Calc", "Editor"};
    EXPECT_EQ(CDesktopEntrySoftware().ReadNames(), expected);
}

TEST_F(DesktopEntrySoftwareTest, TheUsersOwnEntriesComeFirstAndShadowTheSystems) {
    Entry("home", "editor.desktop", "[Desktop Entry]\nName=My Editor\n");
    Entry("home", "mine.desktop", "[Desktop Entry]\nName=Mine\n");
    Entry("home", "calc.desktop", "[Desktop Entry]\nName=Calc\nHidden=true\n");
    Entry("system", "editor.desktop", "[Desktop Entry]\nName=Editor\n");
    Entry("system", "calc.desktop", "[Desktop Entry]\nName=Calc\n");
    Entry("system", "viewer.desktop", "[Desktop Entry]\nName=Viewer\n");
    const ScopedEnv home("XDG_DATA_HOME", QString::fromStdString(Dir("home")));
    const ScopedEnv dirs("XDG_DATA_DIRS", QString::fromStdString(Dir("system")));
    EXPECT_EQ(CDesktopEntrySoftware().ReadNames(), (Names{"My Editor", "Mine", "Viewer"}));
}

TEST_F(DesktopEntrySoftwareTest, NoFoldersGiveAnEmptyList) {
    const ScopedEnv dirs("XDG_DATA_DIRS", QString::fromStdString(Dir("missing")));
    EXPECT_TRUE(CDesktopEntrySoftware().ReadNames().empty());
}

TEST(DesktopEntrySoftware, TakesTheDataFoldersFromTheVariable) {
    struct Case {
        const char* name;
        const char* value;
        Names folders;
    };
    const Case cases[] = {
        {"unset", nullptr, {"/usr/local/share/applications", "/usr/share/applications"}},
        {"empty", "", {"/usr/local/share/applications", "/usr/share/applications"}},
        {"in order, trailing slash and empty parts dropped",
         "/opt/b/::/opt/a",
         {"/opt/b/applications", "/opt/a/applications"}},
        {"relative folders left out", "share:/usr/share", {"/usr/share/applications"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDesktopEntrySoftware::ApplicationFolders(c.value), c.folders) << c.name;
}

TEST(DesktopEntrySoftware, ReadsTheUntranslatedNameOfTheEntryGroup) {
    struct Case {
        const char* name;
        std::string text;
        bool listed;
        std::string shown;
    };
    const Case cases[] = {
        {"translations do not count", "[Desktop Entry]\nName[fr]=Calculatrice\nName=Calculator\nName[de]=Rechner\n",
         true, "Calculator"},
        {"only the entry group's", "[Desktop Action New]\nName=New Window\n[Desktop Entry]\nName=Browser\n", true,
         "Browser"},
        {"an action's name alone is no name", "[Desktop Entry]\nExec=x\n[Desktop Action New]\nName=New Window\n", false,
         ""},
        {"spaces around the equals sign, CR LF lines, comments",
         "# Name=Comment\r\n[Desktop Entry]\r\nName = Mail \r\n", true, "Mail"},
        {"escapes undone", "[Desktop Entry]\nName=\\sTwo\\tParts\\\\x\\q\n", true, " Two\tParts\\x\\q"},
        {"the first of two names", "[Desktop Entry]\nName=First\nName=Second\n", true, "First"},
        {"an empty name is a name", "[Desktop Entry]\nName=\n", true, ""},
        {"Hidden=false and NoDisplay=false are shown", "[Desktop Entry]\nName=Shown\nHidden=false\nNoDisplay=false\n",
         true, "Shown"},
        {"hidden", "[Desktop Entry]\nHidden=true\nName=Gone\n", false, ""},
        {"not displayed", "[Desktop Entry]\nName=Gone\nNoDisplay=true\n", false, ""},
        {"NoDisplay of another group does not count",
         "[Desktop Entry]\nName=Kept\n[Desktop Action A]\nNoDisplay=true\n", true, "Kept"},
        {"a key outside any group", "Name=Loose\n", false, ""},
        {"empty", "", false, ""},
    };
    for (const Case& c : cases) {
        std::string name;
        EXPECT_EQ(CDesktopEntrySoftware::ListedName(c.text, name), c.listed) << c.name;
        if (c.listed) {
            EXPECT_EQ(name, c.shown) << c.name;
        }
    }
}

}  // namespace
}  // namespace quillmere::test
