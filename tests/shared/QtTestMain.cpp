// The main of tests without widgets: QtDBus, which the mock handles use, wants an
// application object before the first connection.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "shared/PrivateEnvironment.h"

int main(int argc, char** argv) {
    const quillmere::test::PrivateEnvironment environment;
    if (!environment.IsValid())
        return 2;
    int result = 0;
    {
        QCoreApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
