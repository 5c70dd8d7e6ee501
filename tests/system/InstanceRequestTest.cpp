#include <gtest/gtest.h>

#include "system/InstanceRequest.h"

#include <algorithm>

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
        // With the moment its sender gives up.
        {"run 1010 123456789\n", Kind::Run, 1010},
        {"run 1010 18446744073709551615\n", Kind::Run, 1010},
        {"run 1010 18446744073709551616\n", std::nullopt, 0},
        {"run 1010 \n", std::nullopt, 0},
        {"run 1010  5\n", std::nullopt, 0},
        {"run 1010 5 6\n", std::nullopt, 0},
        {"run 1010 -5\n", std::nullopt, 0},
        {"show 5\n", std::nullopt, 0},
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

// A request read at or after its sender's moment, or too close to it for the first answer
// to reach the sender, is too late; one without a moment never is.
TEST(InstanceRequestTest, ARunRequestComesTooLateNearItsSendersMoment) {
    const std::optional<InstanceRequest> request = ParseInstanceRequest(FormatRunRequest(1010, 10000));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->giveUpAt, std::optional<std::uint64_t>(10000));
    EXPECT_FALSE(ComesTooLate(*request, 10000 - kGiveUpMarginMs - 1));
    EXPECT_TRUE(ComesTooLate(*request, 10000 - kGiveUpMarginMs));
    EXPECT_TRUE(ComesTooLate(*request, 20000));
    const std::optional<InstanceRequest> old = ParseInstanceRequest(FormatRunRequest(1010, std::nullopt));
    ASSERT_TRUE(old);
    EXPECT_EQ(FormatRunRequest(1010, std::nullopt), "run 1010\n");
    EXPECT_FALSE(ComesTooLate(*old, UINT64_MAX - kGiveUpMarginMs));
    EXPECT_EQ(ParseRunAnswer(kDroppedAnswer)->kind, RunAnswer::Kind::Dropped);
}

// The running copy's answers: each one reads back as it was written, the system's words of
// a refusal byte for byte whatever bytes they hold.
TEST(InstanceRequestTest, AnswersCarryTheOutcomeAndTheWordsOfARefusal) {
    const ActionResult results[] = {
        {},
        ActionResult::Cancelled(),
        ActionResult::Refused(""),
        ActionResult::Refused("Operation inhibited by \"gnome-shell\" (PID 7), reason is \"100% done\"."),
        ActionResult::Refused("Gesperrt von \xC2\xBBSicherung\xC2\xAB\nzweite Zeile\t%41"),
    };
    for (const ActionResult& result : results) {
        SCOPED_TRACE(result.reason);
        const std::string line = FormatRunAnswer(result);
        ASSERT_EQ(line.find('\n'), line.size() - 1);
        EXPECT_TRUE(std::all_of(line.begin(), line.end() - 1, [](char c) { return c >= 0x20 && c <= 0x7e; }));
        const std::optional<RunAnswer> answer = ParseRunAnswer(line);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->kind, RunAnswer::Kind::Final);
        EXPECT_EQ(answer->result.outcome, result.outcome);
        EXPECT_EQ(answer->result.reason, result.reason);
        // The number a sent message carries keeps the outcome.
        EXPECT_EQ(ActionResultFromCode(RunAnswerCode(result)).outcome, result.outcome);
    }
    EXPECT_EQ(FormatRunAnswer({}), "done\n");
    EXPECT_EQ(ParseRunAnswer("wait\n")->kind, RunAnswer::Kind::Wait);
    // A copy that tells nothing (0) carried it out.
    EXPECT_EQ(ActionResultFromCode(0).outcome, ActionResult::Outcome::Done);
    for (const char* bad : {"Done\n", "done", "refused\n", "refused %4\n", "refused %zz\n", "refused a\x01\n",
                            "cancelled \n", "wait\r\n", "\n"})
        EXPECT_FALSE(ParseRunAnswer(bad)) << bad;
}

}  // namespace
}  // namespace quillmere
