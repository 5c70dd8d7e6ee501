#include <gtest/gtest.h>

#include <QCoreApplication>

// The main of integration tests without widgets: QtDBus, which the mock handles use,
// wants an application object before the first connection.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
