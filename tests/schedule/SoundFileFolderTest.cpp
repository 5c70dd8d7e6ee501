/*
 * Checks which folder a sound browse opens in: the folder part of the field's path when the
 * caller's test accepts it, and otherwise the given home.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "schedule/SoundFileFolder.h"

using namespace quillmere;

TEST(SoundFileFolder, TheFieldsFolderWhileItIsThereElseTheHome) {
    // Roots keep their separator here, so "C:\bell.wav" has to give "C:\" and not "C:".
    const std::set<std::string> folders = {"/sounds", "/", "C:\\Sounds", "C:\\", "D:/Music"};
    const auto isFolder = [&folders](const std::string& folder) { return folders.count(folder) > 0; };
    struct Case {
        const char* field;
        const char* opens;
    };
    const Case cases[] = {
        {"/sounds/bell.wav", "/sounds"},
        {"/bell.wav", "/"},
        {"C:\\Sounds\\bell.wav", "C:\\Sounds"},
        {"C:\\bell.wav", "C:\\"},
        {"D:/Music/bell.wav", "D:/Music"},
        {"", "/home/user"},
        {"bell.wav", "/home/user"},
        {"/gone/bell.wav", "/home/user"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoundFileFolder(c.field, "/home/user", isFolder), c.opens) << c.field;
}
