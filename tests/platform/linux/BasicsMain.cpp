#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "BasicsEnv.h"
#include "platform/linux/LinuxDateTimeText.h"

namespace {

// The child mode: the system locale's name, then 2010-12-17 22:01:02 and the midnight of
// that day as written, then whether the first text read back to the same second.
int PrintDateTimeText(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const quillmere::CLinuxDateTimeText text;
    const quillmere::Moment moment = quillmere::Moment::FromCivil(2010, 12, 17, 22, 1, 2);
    const std::string written = text.FormatDateTime(moment);
    const auto read = text.Parse(written);
    std::printf("%s\n%s\n%s\n%d\n", qPrintable(QLocale::system().name()), written.c_str(),
                text.FormatDateTime(moment.DateOnly()).c_str(), read && *read == moment ? 1 : 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], quillmere::test::kPrintDateTimeTextFlag) == 0)
        return PrintDateTimeText(argc, argv);

    // Every file the tests make lives below one temporary folder, set up before any Qt
    // class caches a location.
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    const auto set = [&root](const char* name, const char* sub) {
        const QString path = root.filePath(QString::fromLatin1(sub));
        QDir().mkpath(path);
        setenv(name, QFile::encodeName(path).constData(), 1);
    };
    set("HOME", "home");
    set("XDG_CONFIG_HOME", "config");
    set("XDG_DATA_HOME", "data");
    set("XDG_CACHE_HOME", "cache");
    set("XDG_RUNTIME_DIR", "runtime");
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Tests that need a locale name it; messages of the C library stay in English.
    for (const char* name : {"LC_ALL", "LC_TIME", "LC_MESSAGES", "LANGUAGE"})
        unsetenv(name);
    setenv("LANG", "C.UTF-8", 1);

    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
