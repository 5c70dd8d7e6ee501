#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "accessories/InstalledSoftwareExport.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeInstalledSoftware.h"
#include "fakes/Fakes.h"
#include "fakes/TempFolder.h"
#include "settings/AppSettings.h"

using namespace quillmere;
using namespace quillmere::test;

TEST(InstalledSoftwareExport, FormatsOneNameALineWithCrLf) {
    struct Case {
        const char* name;
        std::vector<std::string> names;
        std::string bytes;
    };
    const Case cases[] = {
        {"in the system's order, duplicates kept", {"Zed", "Atom", "Zed"}, "Zed\r\nAtom\r\nZed\r\n"},
        {"an empty name gives an empty line", {"A", "", "B"}, "A\r\n\r\nB\r\n"},
        {"a line feed inside a name is written as CR LF", {"two\nlines"}, "two\r\nlines\r\n"},
        {"other bytes stay as they are", {"caf\xc3\xa9\tx\r"}, "caf\xc3\xa9\tx\r\r\n"},
        {"nothing installed gives an empty file", {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CInstalledSoftwareExport::Format(c.names), c.bytes) << c.name;
}

class InstalledSoftwareExportFile : public ::testing::Test {
protected:
    InstalledSoftwareExportFile() {
        // The temporary folder as the system gives it, with its trailing separator.
        paths.separator = static_cast<char>(std::filesystem::path::preferred_separator);
        paths.temp = folder.Path() + paths.separator;
        settings.SetPaths(&paths);
    }

    TempFolder folder;
    FakePaths paths;
    CAppSettings settings;
    FakeInstalledSoftware software;
    FakeFileSystem files;
    FakeDesktop desktop;
    CInstalledSoftwareExport exporter{software, files, desktop};
};

TEST_F(InstalledSoftwareExportFile, WritesTheFreshNamesToTheTemporaryFolderAndOpensThem) {
    const std::string path = settings.GetInstalledSoftwareExportPath();
    EXPECT_EQ(path, folder.File("InstalledSoftwaresList.txt"));

    software.names = {"Zed", "Atom"};
    ASSERT_FALSE(exporter.Export(path));
    EXPECT_EQ(TempFolder::Read(path), "Zed\r\nAtom\r\n");
    EXPECT_EQ(desktop.opened, std::vector<std::string>{path});

    // A second export reads the system again and replaces the first file whole.
    software.names = {"Calc"};
    ASSERT_FALSE(exporter.Export(path));
    EXPECT_EQ(TempFolder::Read(path), "Calc\r\n");
    EXPECT_EQ(software.reads, 2);
    EXPECT_EQ(desktop.opened, (std::vector<std::string>{path, path}));
}

TEST_F(InstalledSoftwareExportFile, AnEmptyListStillGivesAFileThatOpens) {
    const std::string path = settings.GetInstalledSoftwareExportPath();
    TempFolder::Write(path, "Old\r\n");
    ASSERT_FALSE(exporter.Export(path));
    EXPECT_EQ(TempFolder::Read(path), "");
    EXPECT_EQ(desktop.opened.size(), 1u);
}

TEST_F(InstalledSoftwareExportFile, AFileThatCannotBeWrittenIsNeitherChangedNorOpened) {
    const std::string path = settings.GetInstalledSoftwareExportPath();
    TempFolder::Write(path, "Old\r\n");
    software.names = {"New"};
    files.writeError = std::make_error_code(std::errc::no_space_on_device);
    EXPECT_EQ(exporter.Export(path), std::errc::no_space_on_device);
    EXPECT_EQ(TempFolder::Read(path), "Old\r\n");
    EXPECT_TRUE(desktop.opened.empty());

    // A folder in the file's place is left alone.
    files.writeError.clear();
    const std::string blocked = folder.File("blocked");
    std::filesystem::create_directory(blocked);
    EXPECT_TRUE(exporter.Export(blocked));
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_TRUE(desktop.opened.empty());
}
