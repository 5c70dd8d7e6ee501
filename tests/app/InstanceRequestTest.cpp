#include <gtest/gtest.h>

#include "app/InstanceRequest.h"

namespace quillmere {
namespace {

TEST(InstanceRequestTest, ReadsTheThreeRequestsAndRefusesEverythingElse) {
    using Kind = InstanceRequest::Kind;
    struct Case {
        std::string line;
        std::optional<Kind> kind;
        unsigned code;
    };
    const Case cases[] = {
        {"show\n", Kind::Show, 0},
        {"daily\n", Kind::Daily, 0},
        {"run 0\n", Kind::Run, 0},
        {"run 0000000042\n", Kind::Run, 42},
        {"run 4294967295\n", Kind::Run, 4294967295u},
        {"run 4294967296\n", std::nullopt, 0},
        {"run 00000000001\n", std::nullopt, 0},  // eleven digits
        {"run \n", std::nullopt, 0},
        {"run -1\n", std::nullopt, 0},
        {"run +1\n", std::nullopt, 0},
        {"run 1 \n", std::nullopt, 0},
        {"run  1\n", std::nullopt, 0},
        {"run 1", std::nullopt, 0},
        {"show", std::nullopt, 0},
        {"show \n", std::nullopt, 0},
        {"Show\n", std::nullopt, 0},
        {"daily\r\n", std::nullopt, 0},
        {"", std::nullopt, 0},
        {"\n", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<InstanceRequest> request = ParseInstanceRequest(c.line);
        ASSERT_EQ(request.has_value(), c.kind.has_value());
        if (request) {
            EXPECT_EQ(request->kind, *c.kind);
            EXPECT_EQ(request->code, c.code);
        }
    }
}

}  // namespace
}  // namespace quillmere
