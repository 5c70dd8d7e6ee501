#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "system/IInstanceChannel.h"

using namespace quillmere;
using Kind = CommandLineRequest::Kind;

namespace {

const std::string kProgram = "/usr/bin/quillmere";

struct Case {
    std::string commandLine;
    std::string argumentText;
    Kind kind;
    bool startHidden;
    bool openDaily;
    int code;
};

class RecordingChannel : public IInstanceChannel {
public:
    // No answer: the copy went away or stopped answering in the middle of a run request.
    explicit RecordingChannel(RunningCopy copy, std::optional<ActionResult> answer = ActionResult{})
        : copy_(copy), answer_(std::move(answer)) {}
    RunningCopy FindRunningCopy() override { return copy_; }
    void ShowRunningCopy() override { calls.push_back("show"); }
    void PostDailyActions() override { calls.push_back("daily"); }
    std::optional<ActionResult> SendRunAction(int code) override {
        calls.push_back("run " + std::to_string(code));
        return answer_;
    }
    std::vector<std::string> calls;

private:
    RunningCopy copy_;
    std::optional<ActionResult> answer_;
};

}  // namespace

TEST(CommandLine, ReductionAndReading) {
    const Case cases[] = {
        {"", "", Kind::Plain, false, false, -1},
        {"   \t ", "", Kind::Plain, false, false, -1},
        {":silent", ":silent", Kind::Silent, true, false, -1},
        {":dailyaction", ":dailyaction", Kind::DailyActions, true, true, -1},
        {":dailyaction :silent", ":dailyaction :silent", Kind::Silent, true, false, -1},
        {"12 :silent", "12 :silent", Kind::Silent, true, false, -1},
        {"x:dailyactiony", "x:dailyactiony", Kind::DailyActions, true, true, -1},
        {":SILENT", ":SILENT", Kind::RunCode, true, false, 0},
        {"5", "5", Kind::RunCode, true, false, 5},
        {"1005", "1005", Kind::RunCode, true, false, 1005},
        {"abc", "abc", Kind::RunCode, true, false, 0},
        {"0", "0", Kind::RunCode, true, false, 0},
        {"  7  ", "7", Kind::RunCode, true, false, 7},
        {"-1", "-1", Kind::RunCode, true, false, -1},
        {"+12abc", "+12abc", Kind::RunCode, true, false, 12},
        {"\"" + kProgram + "\" 1010", "1010", Kind::RunCode, true, false, 1010},
        {kProgram + " 1010", "1010", Kind::RunCode, true, false, 1010},
        {"\"1010\"", "1010", Kind::RunCode, true, false, 1010},
        // Another spelling of the path is not removed: it reads as code 0.
        {"/USR/BIN/QUILLMERE 1010", "/USR/BIN/QUILLMERE 1010", Kind::RunCode, true, false, 0},
        {"99999999999", "99999999999", Kind::RunCode, true, false, INT_MAX},
        {"-99999999999", "-99999999999", Kind::RunCode, true, false, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("command line: [" + c.commandLine + "]");
        const std::string text = ReduceCommandLine(c.commandLine, kProgram);
        EXPECT_EQ(text, c.argumentText);
        const CommandLineRequest r = ReadCommandLine(text);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.startHidden, c.startHidden);
        EXPECT_EQ(r.openDailyActions, c.openDaily);
        EXPECT_EQ(r.code, c.code);
    }
}

TEST(CommandLine, ArgumentsAreJoinedBySingleSpacesWithoutTheProgram) {
    const char* program[] = {"quillmere"};
    EXPECT_EQ(JoinArguments(1, program), "");
    EXPECT_EQ(JoinArguments(0, nullptr), "");
    // Each argument as it came: an empty one still takes its space, inner spaces stay.
    const char* several[] = {"quillmere", "1010", "", "two words", ":silent"};
    EXPECT_EQ(JoinArguments(5, several), "1010  two words :silent");
}

TEST(CommandLine, EveryCopyOfTheProgramPathIsRemoved) {
    EXPECT_EQ(ReduceCommandLine(kProgram + kProgram + " 3 " + kProgram, kProgram), "3");
    EXPECT_EQ(ReduceCommandLine("\"\" \t\r\n\v\f 4 \f", kProgram), "4");
}

TEST(CommandLine, RequestsForARunningCopy) {
    struct Delivery {
        std::string argumentText;
        std::vector<std::string> calls;
        // When the running copy went away or stopped answering in the middle.
        HandOff cutShort;
    };
    const Delivery deliveries[] = {
        {"", {"show"}, HandOff::Delivered},
        {":silent", {}, HandOff::Delivered},
        {":dailyaction", {"daily"}, HandOff::Delivered},
        {"1010", {"run 1010"}, HandOff::Failed},
        {"abc", {"run 0"}, HandOff::Failed},
        {"-1", {"run -1"}, HandOff::Failed},
    };
    for (const Delivery& d : deliveries) {
        SCOPED_TRACE(d.argumentText);
        const CommandLineRequest request = ReadCommandLine(d.argumentText);
        RecordingChannel running(RunningCopy::Found);
        EXPECT_EQ(DeliverToRunningCopy(request, running).handOff, HandOff::Delivered);
        EXPECT_EQ(running.calls, d.calls);

        RecordingChannel cutShort(RunningCopy::Found, std::nullopt);
        EXPECT_EQ(DeliverToRunningCopy(request, cutShort).handOff, d.cutShort);

        RecordingChannel none(RunningCopy::Absent);
        EXPECT_EQ(DeliverToRunningCopy(request, none).handOff, HandOff::NoRunningCopy);
        EXPECT_TRUE(none.calls.empty());

        // A copy that is there but cannot be reached takes nothing, and the start fails.
        RecordingChannel unreachable(RunningCopy::Unreachable);
        EXPECT_EQ(DeliverToRunningCopy(request, unreachable).handOff, HandOff::Failed);
        EXPECT_TRUE(unreachable.calls.empty());
    }
}

// A script can tell each end of a request it handed on by the exit status alone.
TEST(CommandLine, EachEndOfAHandedOnActionHasItsStatusAndLine) {
    struct Case {
        const char* name;
        std::optional<ActionResult> answer;
        HandOff handOff;
        int status;
        std::string line;
    };
    const Case cases[] = {
        {"carried out", ActionResult{}, HandOff::Delivered, 0, ""},
        {"lost on the way", std::nullopt, HandOff::Failed, 1, ""},
        {"refused", ActionResult::Refused("Stand By Computer could not be initiated: inhibited."), HandOff::Refused, 2,
         "Quillmere: the action was refused: Stand By Computer could not be initiated: inhibited."},
        {"refused, no words carried", ActionResult::Refused(""), HandOff::Refused, 2,
         "Quillmere: the action was refused: the running copy's log says why"},
        {"cancelled", ActionResult::Cancelled(), HandOff::Cancelled, 3,
         "Quillmere: the action was cancelled in the running copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingChannel running(RunningCopy::Found, c.answer);
        const HandOffResult result = DeliverToRunningCopy(ReadCommandLine("10"), running);
        EXPECT_EQ(result.handOff, c.handOff);
        EXPECT_EQ(HandOffExitStatus(result.handOff), c.status);
        EXPECT_EQ(HandOffErrorLine(result), c.line);
    }
    EXPECT_EQ(HandOffExitStatus(HandOff::NoRunningCopy), 0);
}
