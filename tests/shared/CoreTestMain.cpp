/*
 * Runs all tests inside a private environment made first, or returns 2 without one.
 */
#include <gtest/gtest.h>

#include "shared/PrivateEnvironment.h"

int main(int argc, char** argv) {
    const quillmere::test::PrivateEnvironment environment;
    if (!environment.IsValid())
        return 2;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
