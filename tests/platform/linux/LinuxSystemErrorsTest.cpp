#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

#include "platform/linux/LinuxSystemErrors.h"

namespace quillmere::test {
namespace {

TEST(LinuxSystemErrors, ReportsTheLastErrorAndItsText) {
    const CLinuxSystemErrors errors;
    ASSERT_EQ(open("/nonexistent/quillmere", O_RDONLY), -1);
    EXPECT_EQ(errors.LastErrorCode(), static_cast<unsigned>(ENOENT));
    errno = 0;
    EXPECT_EQ(errors.LastErrorCode(), 0u);

    // The C library's English texts (the test program runs with LANG=C.UTF-8).
    EXPECT_EQ(errors.MessageFor(ENOENT), "No such file or directory");
    EXPECT_EQ(errors.MessageFor(EACCES), "Permission denied");
    EXPECT_EQ(errors.MessageFor(0), "Success");
    EXPECT_EQ(errors.MessageFor(99999), "Unknown error 99999");
    EXPECT_FALSE(errors.MessageFor(UINT_MAX).empty());
    EXPECT_FALSE(errors.MessageFor(static_cast<unsigned>(INT_MAX) + 1).empty());
}

}  // namespace
}  // namespace quillmere::test
