#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

#include "BasicsEnv.h"
#include "platform/linux/LinuxDateTimeText.h"
#include "shared/PrivateEnvironment.h"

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

    // The child runs in the locale its test gives it; the tests in the private one.
    const quillmere::test::PrivateEnvironment environment;
    if (!environment.IsValid())
        return 2;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
