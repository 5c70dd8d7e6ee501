// The single running copy over a local socket: this process plays the running copy or the
// observer, and quillmere_instance_peer plays further starts of the program.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <grp.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "FastInstanceTiming.h"
#include "platform/linux/LocalInstanceChannel.h"

namespace quillmere {
namespace {

using Lines = std::vector<std::string>;

// Tests how starts of the program find one running copy and hand their requests to it, through a
// socket and a lock in a runtime folder. Either this process holds the channel and logs what
// arrives while CPeer processes play further starts, or a CPeer serves and its printed lines tell
// what it did. The channel here delivers from the event loop and peer output is collected there
// too, so the tests wait with Spin and SpinUntil, which keep that loop turning. Peers inherit the
// environment, so a test sets its folders before it starts one.
void Spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Turns the event loop in slices of 5 ms between checks. The condition is tried before the
// deadline, so one that already holds costs no wait, and one that comes true during the last slice
// still counts.
bool SpinUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        Spin(5);
    }
    return true;
}

// What the running copy was asked, in order; a run handler may take a while in a nested
// event loop, as the confirmation countdown does.
class CRecordingRequests : public IInstanceRequests {
public:
    void OnShowRequest() override { log.push_back("show"); }
    void OnDailyActionsRequest() override { log.push_back("daily"); }
    // Logs on both sides of the hook, so whatever is served in the hook's nested event loop lands
    // between the "run" and the "returned" line. Tests read that order to tell a request served
    // during a run from one served after it.
    ActionResult OnRunActionRequest(unsigned code) override {
        log.push_back("run " + std::to_string(code));
        if (whileRunning)
            whileRunning(code);
        log.push_back("returned " + std::to_string(code));
        return result;
    }

    Lines log;
    // May stay empty, in which case the handler returns at once. What it captures by reference
    // must live as long as requests can still arrive.
    std::function<void(unsigned)> whileRunning;
    // What the handler answers.
    ActionResult result;
};

// Another start of the program, in its own process.
class CPeer {
public:
    // The connections are made before the process starts, so no early output is missed. They
    // capture this, so a peer must stay at its address; Start hands out a pointer, which can be
    // moved or put in a vector without moving the peer.
    explicit CPeer(const QStringList& arguments) {
        // Takes whole lines only: the beginning of a line stays in the process's buffer until its
        // line end has come, so a test cannot match half a line.
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] {
            while (process_.canReadLine())
                lines_.push_back(process_.readLine().trimmed().toStdString());
        });
        QObject::connect(&process_, &QProcess::readyReadStandardError,
                         [this] { errors_ += process_.readAllStandardError().toStdString(); });
        // Returns without waiting for the process. Tests that need the peer to have got somewhere
        // wait for one of its lines.
        process_.start(QStringLiteral(QUILLMERE_INSTANCE_PEER), arguments);
    }
    // A serving peer ends when its input is closed. One that does not within five seconds, for
    // instance because its handler still has minutes to go, is killed, so that no peer outlives
    // its test and keeps a socket in the folder.
    ~CPeer() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // A start with the protocol's short waits.
    static std::unique_ptr<CPeer> Start(const std::string& request, QStringList more = {}) {
        return std::make_unique<CPeer>(
            QStringList{QStringLiteral("start"), QString::fromStdString(request), QStringLiteral("--fast")} + more);
    }

    // Also true for a line that came before the call, as lines are kept for good. To wait for a
    // repeat of the same line, count the lines instead.
    bool WaitForLine(const std::string& line, int timeoutMs = 10000) {
        return SpinUntil([&] { return Has(line); }, timeoutMs);
    }
    // Spins rather than calling waitForFinished, because the channel that has to answer the peer
    // often lives in this very process: a blocking wait would keep it from answering.
    bool WaitForExit(int timeoutMs = 10000) {
        return SpinUntil([&] { return process_.state() == QProcess::NotRunning; }, timeoutMs);
    }
    bool Has(const std::string& line) const { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); }
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    void Write(const char* text) { process_.write(text); }
    void CloseInput() { process_.closeWriteChannel(); }
    // SIGKILL cannot be handled, so the peer gets no chance to remove its socket or lock. The wait
    // makes sure that it is gone before the test looks at what it left.
    void KillHard() {
        process_.kill();  // SIGKILL
        process_.waitForFinished(5000);
    }
    QProcess& Process() { return process_; }
    const Lines& Output() const { return lines_; }
    // What it said on standard error.
    const std::string& Errors() const { return errors_; }

private:
    QProcess process_;
    Lines lines_;
    std::string errors_;
};

// Gives each test an empty runtime folder and puts the environment back afterwards. The fixture's
// members outlive the locals of a test, so a channel made in a test can hold a pointer to
// requests_ until it is destroyed.
class InstanceChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        // All four are saved although only two are changed here, because single tests also set
        // TMPDIR and HOME. Saving comes before the first change, or the test's own values would be
        // restored.
        SaveEnv("XDG_RUNTIME_DIR", savedRuntime_);
        SaveEnv("TMPDIR", savedTemp_);
        SaveEnv("XDG_CACHE_HOME", savedCache_);
        SaveEnv("HOME", savedHome_);
        ::setenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit().constData(), 1);
        // Where a start falls back to: never the real cache folder.
        ::setenv("XDG_CACHE_HOME", (runtime_.path() + QStringLiteral("/cache")).toLocal8Bit().constData(), 1);
    }
    void TearDown() override {
        RestoreEnv("XDG_RUNTIME_DIR", savedRuntime_);
        RestoreEnv("TMPDIR", savedTemp_);
        RestoreEnv("XDG_CACHE_HOME", savedCache_);
        RestoreEnv("HOME", savedHome_);
    }

    // Read anew at each call, so the two paths below follow a test that points XDG_RUNTIME_DIR at
    // a folder of its own. They mean nothing while the variable is unset.
    QString Folder() const { return QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")); }
    QString SocketPath() const { return Folder() + QStringLiteral("/Quillmere.socket"); }
    QString LockPath() const { return Folder() + QStringLiteral("/Quillmere.lock"); }

    // This process as the running copy, serving the recorder.
    std::unique_ptr<CLocalInstanceChannel> StartServing() {
        // The order counts: the timing is set before the look, and the look comes before Serve.
        // With Absent as its answer this process has become the running copy and already listens;
        // Serve then names who gets the requests. The caller must keep the returned channel for as
        // long as it is to serve.
        auto channel = std::make_unique<CLocalInstanceChannel>();
        channel->SetTiming(FastInstanceTiming());
        EXPECT_EQ(channel->FindRunningCopy(), RunningCopy::Absent);
        channel->Serve(&requests_);
        return channel;
    }

    // A peer that has handed over its request and ended.
    void ExpectDelivered(const std::string& request) {
        // The peer prints the same two lines for a silent start, which sends nothing, so callers
        // compare the log as well. For show and daily the peer may be gone before the request is
        // handled here, so they wait for the log first. A failed ASSERT leaves this helper, not
        // the calling test.
        auto peer = CPeer::Start(request);
        ASSERT_TRUE(peer->WaitForExit());
        EXPECT_EQ(peer->Output(), (Lines{"found", "result 1"}));
    }

    QTemporaryDir runtime_;
    CRecordingRequests requests_;

private:
    // Leaves saved empty for a variable that is not set, so RestoreEnv can tell it from one set to
    // an empty text and unset it again.
    static void SaveEnv(const char* name, std::optional<QByteArray>& saved) {
        if (qEnvironmentVariableIsSet(name))
            saved = qgetenv(name);
    }
    static void RestoreEnv(const char* name, const std::optional<QByteArray>& saved) {
        if (saved)
            ::setenv(name, saved->constData(), 1);
        else
            ::unsetenv(name);
    }

    std::optional<QByteArray> savedRuntime_;
    std::optional<QByteArray> savedTemp_;
    std::optional<QByteArray> savedCache_;
    std::optional<QByteArray> savedHome_;
};

TEST_F(InstanceChannelTest, SecondStartHandsEachRequestToTheRunningCopy) {
    const auto channel = StartServing();
    struct Case {
        std::string request;
        Lines delivered;
    };
    const Case cases[] = {
        {"show", {"show"}},
        {"daily", {"daily"}},
        {"silent", {}},
        {"run:5", {"run 5", "returned 5"}},
        {"run:1010", {"run 1010", "returned 1010"}},
        // The code travels as its unsigned 32-bit value.
        {"run:-1", {"run 4294967295", "returned 4294967295"}},
        {"show", {"show"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // Cleared before the peer starts; afterwards it could wipe out the request under test.
        requests_.log.clear();
        ExpectDelivered(c.request);
        // A silent start sends nothing; anything stray would show up in the next case.
        SpinUntil([&] { return requests_.log.size() >= c.delivered.size(); }, 5000);
        // Time for a request too many. In the silent case the wait above ends at once, as 0 >= 0,
        // so a stray would first get its chance here.
        Spin(20);
        EXPECT_EQ(requests_.log, c.delivered);
    }
}

TEST_F(InstanceChannelTest, RunWaitsForTheHandlerWhileOtherRequestsGetThrough) {
    const auto channel = StartServing();
    // Lives outside the handler, since the handler has long returned when the peer's end is
    // checked below.
    std::unique_ptr<CPeer> showPeer;
    requests_.whileRunning = [&](unsigned) {
        // Like a countdown: a nested event loop for at least half a second, in which a
        // further start's request must be served, once.
        QDeadlineTimer atLeast(500);
        showPeer = CPeer::Start("show");
        // Passes only if the show request is handled while this run handler is still on the stack.
        // Were it queued behind the run, it would be logged after "returned 1010" and this wait
        // would last its full ten seconds.
        SpinUntil([&] { return std::count(requests_.log.begin(), requests_.log.end(), "show") > 0; });
        while (!atLeast.hasExpired())
            Spin(10);
    };

    auto runPeer = CPeer::Start("run:1010");
    bool handlerHadReturned = false;
    // Notes the state of the log at the moment the run peer ends. Looking after the wait would not
    // do: by then the handler might have returned even if the peer had been answered too early.
    QObject::connect(&runPeer->Process(), &QProcess::finished, [&] {
        handlerHadReturned = std::count(requests_.log.begin(), requests_.log.end(), "returned 1010") == 1;
    });
    ASSERT_TRUE(runPeer->WaitForExit(20000));
    EXPECT_TRUE(handlerHadReturned);
    EXPECT_EQ(runPeer->Output(), (Lines{"found", "result 1"}));
    ASSERT_TRUE(showPeer && showPeer->WaitForExit());
    // Time for a second delivery of the same show request, which the exact comparison below would
    // catch.
    Spin(50);
    EXPECT_EQ(requests_.log, (Lines{"run 1010", "show", "returned 1010"}));
}

// What became of the action reaches the start that waits for it, the system's words too.
TEST_F(InstanceChannelTest, TheStartLearnsWhetherTheActionWasRefusedOrCancelled) {
    const auto channel = StartServing();
    // Quotes, brackets, a colon and a percent sign have to arrive unchanged, as the whole line is
    // compared.
    const std::string words = "Stand By Computer could not be initiated: inhibited by \"backup\" (100%)";
    const struct {
        ActionResult result;
        std::string line;
    } cases[] = {
        {ActionResult::Refused(words), "result refused " + words},
        {ActionResult::Cancelled(), "result cancelled"},
        {ActionResult{}, "result 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Set before the peer starts, because the handler returns whatever stands here when the
        // request comes.
        requests_.result = c.result;
        auto peer = CPeer::Start("run:1010");
        ASSERT_TRUE(peer->WaitForExit());
        EXPECT_EQ(peer->Output(), (Lines{"found", c.line}));
    }
}

TEST_F(InstanceChannelTest, RequestsBeforeServeWaitAndArriveInOrder) {
    CLocalInstanceChannel channel;
    channel.SetTiming(FastInstanceTiming());
    ASSERT_EQ(channel.FindRunningCopy(), RunningCopy::Absent);

    // Show and daily need no handler to end well: their starts get "result 1" although nobody has
    // been named to take the requests yet. A run start, in contrast, has to stay until its action
    // is done.
    ExpectDelivered("show");
    ExpectDelivered("daily");
    auto runPeer = CPeer::Start("run:7");
    ASSERT_TRUE(runPeer->WaitForLine("found"));
    // Long enough for a delivery made too early to reach the log, or for a start that does not
    // wait to end.
    Spin(300);
    EXPECT_TRUE(requests_.log.empty());
    EXPECT_TRUE(runPeer->Running());  // still waiting for its answer

    channel.Serve(&requests_);
    EXPECT_TRUE(requests_.log.empty());  // delivered from the event loop, not from Serve
    // Waiting for the run peer is enough for all three: its request came last, so show and daily
    // have been handled by the time it is answered.
    ASSERT_TRUE(runPeer->WaitForExit());
    EXPECT_EQ(runPeer->Output(), (Lines{"found", "result 1"}));
    EXPECT_EQ(requests_.log, (Lines{"show", "daily", "run 7", "returned 7"}));
}

TEST_F(InstanceChannelTest, CopyKilledWithSigkillDoesNotStopTheNextStart) {
    struct Case {
        const char* name;
        QStringList arguments;
        const char* ready;
    };
    // Both leave their socket and their lock behind: a serving copy holds the lock for
    // its whole life.
    const Case cases[] = {
        {"killed while serving", {"start", "show", "--fast"}, "server"},
        {"killed while holding the lock", {"hold-lock", ""}, "ready"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so the second one cannot stumble over the leftovers of the
        // first.
        QTemporaryDir runtime(runtime_.path() + QStringLiteral("/kill-XXXXXX"));
        ::setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
        QStringList arguments = c.arguments;
        // The empty argument holds the place of the folder, which is known only inside the loop.
        if (arguments[1].isEmpty())
            arguments[1] = runtime.path();

        CPeer killed(arguments);
        ASSERT_TRUE(killed.WaitForLine(c.ready));
        killed.KillHard();
        // Makes sure that the case is a real one: without the leftovers, the start below would
        // prove nothing.
        ASSERT_TRUE(QFileInfo::exists(SocketPath()));
        ASSERT_TRUE(QFileInfo::exists(LockPath()));

        requests_.log.clear();
        // Expects Absent: a socket file that nobody listens on and a lock whose holder is dead
        // must not pass for a running copy.
        const auto channel = StartServing();
        ExpectDelivered("show");
        ASSERT_TRUE(SpinUntil([&] { return !requests_.log.empty(); }));
        EXPECT_EQ(requests_.log, (Lines{"show"}));
    }
}

TEST_F(InstanceChannelTest, WaitingSecondStartEndsWhenTheRunningCopyDies) {
    // The first silent start finds nobody and becomes the running copy. Its run handler takes
    // 600000 ms, ten minutes, so it cannot return by itself during the test.
    CPeer running({"start", "silent", "--fast", "--run-delay", "600000"});
    ASSERT_TRUE(running.WaitForLine("server"));
    auto waiting = CPeer::Start("run:3");
    // The kill must come after the copy took the request; earlier, the start would meet a
    // different failure.
    ASSERT_TRUE(running.WaitForLine("got run 3"));
    Spin(100);
    EXPECT_TRUE(waiting->Running());

    running.KillHard();
    ASSERT_TRUE(waiting->WaitForExit());
    EXPECT_EQ(waiting->Output(), (Lines{"found", "result 0"}));
    EXPECT_NE(waiting->Errors().find("the running copy ended before it had carried out the request"), std::string::npos)
        << waiting->Errors();
}

TEST_F(InstanceChannelTest, TheRunningCopyCarriesOnWhenTheWaitingStartIsKilled) {
    // At 400 ms the handler is still busy when the waiting start is killed, yet returns soon
    // enough for the test to see it.
    CPeer running({"start", "silent", "--fast", "--run-delay", "400"});
    ASSERT_TRUE(running.WaitForLine("server"));
    auto waiting = CPeer::Start("run:3");
    ASSERT_TRUE(running.WaitForLine("got run 3"));
    waiting->KillHard();
    // The copy now has an answer for a connection whose other end is gone. It must get past that,
    // finish the action and take the next request.
    ASSERT_TRUE(running.WaitForLine("returned run 3"));

    ExpectDelivered("show");
    EXPECT_TRUE(running.WaitForLine("got show"));
    running.CloseInput();
    ASSERT_TRUE(running.WaitForExit());
    // A normal exit rules out an end by a signal, such as SIGPIPE from writing to the killed
    // start.
    EXPECT_EQ(running.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.Process().exitCode(), 0);
}

TEST_F(InstanceChannelTest, SimultaneousFirstStartsMakeExactlyOneRunningCopy) {
    // The outcome depends on timing, so the race is run several times, each in an empty folder.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir runtime(runtime_.path() + QStringLiteral("/race-XXXXXX"));
        ::setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
        // With --gate a peer holds back until it reads a line. Both processes are up before either
        // gets its line, so they look for a running copy at nearly the same moment and not one
        // process start apart.
        CPeer first({"start", "run:11", "--gate", "--fast"});
        CPeer second({"start", "run:12", "--gate", "--fast"});
        ASSERT_TRUE(first.Process().waitForStarted() && second.Process().waitForStarted());
        first.Write("go\n");
        second.Write("go\n");

        // Each peer brings its own code, so the winner must show the loser's: if first has ended,
        // second must have got run 11, and the other way round. Two running copies would both
        // stay, and none at all would leave no "got" line; either way the wait runs out.
        ASSERT_TRUE(SpinUntil([&] {
            return (!first.Running() && second.Has("got run 11")) || (!second.Running() && first.Has("got run 12"));
        }));
        // After the wait above exactly one of the two has ended, so whichever still runs is the
        // server.
        CPeer& server = first.Running() ? first : second;
        CPeer& client = first.Running() ? second : first;
        EXPECT_EQ(client.Output(), (Lines{"found", "result 1"}));
        EXPECT_EQ(server.Output().front(), "server");
        EXPECT_EQ(std::count(server.Output().begin(), server.Output().end(), "server"), 1);
        server.CloseInput();
        ASSERT_TRUE(server.WaitForExit());
        EXPECT_EQ(server.Process().exitCode(), 0);
    }
}

TEST_F(InstanceChannelTest, BadInputIsDroppedAndTheServerCarriesOn) {
    const auto channel = StartServing();
    // Has no line end, so it has to be turned down for its length: the server cannot wait for the
    // end of the line.
    const std::string oversized(300, 'a');
    // The length is given because the text begins with a zero byte, where the plain constructor
    // would stop: four odd bytes and the eight of " garbage" make 12.
    const std::string binary("\0\xff\x01\x7f garbage", 12);
    // Mostly near misses, as a request has to match to the letter: another case, a blank or
    // carriage return too many, a number that is missing, signed or followed by a letter.
    // 4294967296 is 2 to the 32nd, one more than the largest code. The text with a zero byte
    // counts 5 + 1 + 1 = 7 bytes.
    const std::string payloads[] = {
        "hello\n",
        "SHOW\n",
        "show \n",
        "show\r\n",
        "run\n",
        "run \n",
        "run -1\n",
        "run +5\n",
        "run 12x\n",
        "run 4294967296\n",
        "run 99999999999\n",
        std::string("daily\0\n", 7),
        oversized,
        binary,
    };
    for (const std::string& payload : payloads) {
        SCOPED_TRACE(payload);
        QLocalSocket bad;
        bad.connectToServer(SocketPath());
        ASSERT_TRUE(bad.waitForConnected(5000));
        bad.write(payload.data(), static_cast<qint64>(payload.size()));
        // A request that is not understood gets no answer, just the end of the connection.
        EXPECT_TRUE(SpinUntil([&] { return bad.state() == QLocalSocket::UnconnectedState; }, 5000));
        EXPECT_TRUE(bad.readAll().isEmpty());
    }

    // Clients that say nothing, or not all of it, hold up nobody.
    QLocalSocket silent;
    QLocalSocket partial;
    silent.connectToServer(SocketPath());
    partial.connectToServer(SocketPath());
    ASSERT_TRUE(silent.waitForConnected(5000) && partial.waitForConnected(5000));
    partial.write("sho");
    Spin(50);

    ExpectDelivered("run:9");
    ExpectDelivered("daily");
    ASSERT_TRUE(SpinUntil([&] { return requests_.log.size() == 3; }));
    // The log was not cleared since the start of the test, so these three lines also prove that
    // none of the payloads above reached the handler.
    EXPECT_EQ(requests_.log, (Lines{"run 9", "returned 9", "daily"}));
    // Being slow is no error by itself: both connections are still open after others have been
    // served.
    EXPECT_EQ(silent.state(), QLocalSocket::ConnectedState);
    EXPECT_EQ(partial.state(), QLocalSocket::ConnectedState);
}

// Qt's local sockets at the other end, a second implementation of the same wire, with the
// lines cut in pieces that arrive a moment apart.
TEST_F(InstanceChannelTest, TheRunningCopyTakesARequestInPiecesAndAnswersLineByLine) {
    const auto channel = StartServing();
    // At one "wait" each tenth of a second, 350 ms give about three of them. The check below asks
    // for two, which leaves room for a slow machine.
    requests_.whileRunning = [](unsigned) { Spin(350); };
    QLocalSocket start;
    QByteArray answer;
    QObject::connect(&start, &QLocalSocket::readyRead, [&] { answer += start.readAll(); });
    start.connectToServer(SocketPath());
    ASSERT_TRUE(start.waitForConnected(5000));
    for (const char* piece : {"r", "un 4", "2\n"}) {
        // Flushing and spinning after each piece sends it on its own; written in one go, the three
        // would most likely arrive together as "run 42" and a line end.
        start.write(piece);
        start.flush();
        Spin(30);
    }
    ASSERT_TRUE(SpinUntil([&] { return start.state() == QLocalSocket::UnconnectedState; }));
    // Picks up what came together with the end of the connection and was not yet read by the slot.
    answer += start.readAll();
    EXPECT_EQ(requests_.log, (Lines{"run 42", "returned 42"}));
    // "wait" every tenth of a second while the handler works, then "done".
    ASSERT_TRUE(answer.endsWith("\ndone\n")) << answer.constData();
    // The six characters of "\ndone\n" are cut off, so "wait\nwait\ndone\n" becomes "wait\nwait"
    // and splits into two lines, with no empty one at the end.
    const QList<QByteArray> waits = answer.chopped(6).split('\n');
    EXPECT_GE(waits.size(), 2);
    EXPECT_TRUE(std::all_of(waits.begin(), waits.end(), [](const QByteArray& l) { return l == "wait"; }))
        << answer.constData();
}

TEST_F(InstanceChannelTest, ASecondStartReadsTheAnswerInWhateverPiecesItComes) {
    const struct {
        const char* name;
        QStringList pieces;
        const char* result;
        const char* complaint;
    } cases[] = {
        {"cut anywhere", {"wa", "it\nwait\nd", "one\n"}, "result 1", nullptr},
        {"a line not ours", {"wait\n", "nope\n"}, "result 0", "an answer that is not ours"},
        {"a line longer than any answer", {QString(5000, QLatin1Char('w'))}, "result 0", "an answer that is not ours"},
        {"gone within the line", {"wait\n", "do"}, "result 0", "ended before it had carried out the request"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir runtime(runtime_.path() + QStringLiteral("/answer-XXXXXX"));
        ::setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
        // Here the peer plays the running copy and sends the given pieces as its answer, whatever
        // they say, so the start under test can be fed answers a real copy would not give.
        CPeer copy(QStringList{QStringLiteral("answer"), runtime.path()} + c.pieces);
        // Without this wait the start might find nobody and become the running copy itself.
        ASSERT_TRUE(copy.WaitForLine("ready"));
        auto start = CPeer::Start("run:8");
        ASSERT_TRUE(start->WaitForExit());
        // The request says when its start gives up.
        EXPECT_TRUE(std::any_of(copy.Output().begin(), copy.Output().end(),
                                [](const std::string& line) { return line.rfind("got run 8 ", 0) == 0; }));
        EXPECT_EQ(start->Output(), (Lines{"found", c.result}));
        // A case without a complaint is one that ends well; it leaves standard error unchecked.
        if (c.complaint) {
            EXPECT_NE(start->Errors().find(c.complaint), std::string::npos) << start->Errors();
        }
    }
}

TEST_F(InstanceChannelTest, ARequestTheCopyDidNotTakeIsReported) {
    // A listener that closes the connection unread, as a copy that ends at that moment.
    const QByteArray path = QFile::encodeName(SocketPath());
    // A bare socket and not a channel, so that the test decides when the connection is taken and
    // closed.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte more than the path's length, to copy the zero at its end as well.
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()) + 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 5), 0);

    CLocalInstanceChannel start(CLocalInstanceChannel::Role::LookOnly);
    // Found although nothing has been accepted yet: the kernel completes the connection as soon as
    // the listener has room in its queue. The accept below takes that very connection and closes
    // it, so the request is then written to a closed one.
    ASSERT_EQ(start.FindRunningCopy(), RunningCopy::Found);
    ::close(::accept(listener, nullptr, nullptr));
    // Static, because a message handler is a plain function pointer and its lambda can capture
    // nothing. It is emptied by hand for the case that the test runs more than once in a process.
    static std::string warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings += text.toStdString() + '\n'; });
    // As in the program, which leaves SIGPIPE alone: a write to the closed connection must
    // not end the process.
    struct sigaction byDefault {};
    struct sigaction saved {};
    byDefault.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &byDefault, &saved);
    // The channel's own write is what is tested here; with the default action in force, a SIGPIPE
    // would end the whole test program at this point.
    start.ShowRunningCopy();
    ::sigaction(SIGPIPE, &saved, nullptr);
    qInstallMessageHandler(previous);
    ::close(listener);
    EXPECT_NE(warnings.find("the running copy did not take the request"), std::string::npos) << warnings;
}

TEST_F(InstanceChannelTest, SocketAndFolderArePrivate) {
    // Missing means that the variable names a folder that does not exist, which has to lead to the
    // same fallback as no variable at all.
    enum class Runtime { Set, Unset, Missing };
    enum class Cache { Set, Relative, Unset };
    struct Case {
        const char* name;
        Runtime runtime;
        Cache cache;
        // The fallback folder already exists, readable by others (0755). The start is expected to
        // take it over and narrow it to 0700.
        bool precreateOpenFolder;
    };
    const Case cases[] = {
        {"in XDG_RUNTIME_DIR", Runtime::Set, Cache::Set, false},
        {"no XDG_RUNTIME_DIR", Runtime::Unset, Cache::Set, false},
        {"XDG_RUNTIME_DIR missing", Runtime::Missing, Cache::Set, false},
        {"cache folder left open to reading", Runtime::Unset, Cache::Set, true},
        {"relative XDG_CACHE_HOME", Runtime::Unset, Cache::Relative, false},
        {"no XDG_CACHE_HOME", Runtime::Unset, Cache::Unset, false},
    };
    // The fallback folder carries the user's number, so for user 1000 it is Quillmere-1000 below
    // the cache folder.
    const QString name = QStringLiteral("/Quillmere-") + QString::number(::geteuid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir temp(runtime_.path() + QStringLiteral("/tmp-XXXXXX"));
        ::setenv("TMPDIR", temp.path().toLocal8Bit().constData(), 1);
        ::setenv("HOME", (temp.path() + QStringLiteral("/home")).toLocal8Bit().constData(), 1);
        // Neither the cache folder nor the home exists yet: both are made, private.
        QString cache = temp.path() + QStringLiteral("/home/.cache");
        // Works out where the cache folder should be. An absolute XDG_CACHE_HOME is used as it is;
        // a relative or missing one gives way to .cache below HOME, the value cache starts with.
        switch (c.cache) {
        case Cache::Set:
            cache = temp.path() + QStringLiteral("/new/cache");
            ::setenv("XDG_CACHE_HOME", cache.toLocal8Bit().constData(), 1);
            break;
        case Cache::Relative: ::setenv("XDG_CACHE_HOME", "cache", 1); break;
        case Cache::Unset: ::unsetenv("XDG_CACHE_HOME"); break;
        }
        QString folder = runtime_.path();
        if (c.runtime == Runtime::Set) {
            ::setenv("XDG_RUNTIME_DIR", folder.toLocal8Bit().constData(), 1);
        } else {
            if (c.runtime == Runtime::Unset)
                ::unsetenv("XDG_RUNTIME_DIR");
            else
                ::setenv("XDG_RUNTIME_DIR", (temp.path() + QStringLiteral("/gone")).toLocal8Bit().constData(), 1);
            folder = cache + name;
            if (c.precreateOpenFolder) {
                // This makes the cache folder with ordinary permissions, so its mode is not
                // checked further down; only a cache folder made by the channel itself has to be
                // 0700.
                ASSERT_TRUE(QDir().mkpath(cache));
                ASSERT_EQ(::mkdir(folder.toLocal8Bit().constData(), 0755), 0);
            }
        }

        requests_.log.clear();
        const auto server = StartServing();
        struct stat info {};
        ASSERT_EQ(::stat(folder.toLocal8Bit().constData(), &info), 0);
        // The mask 07777 takes in the set-id and sticky bits too, so the mode must be 0700 and
        // nothing besides.
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        ASSERT_EQ(::stat((folder + QStringLiteral("/Quillmere.socket")).toLocal8Bit().constData(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        if (c.runtime != Runtime::Set && !c.precreateOpenFolder) {
            ASSERT_EQ(::stat(cache.toLocal8Bit().constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0700u);
        }
        // Nothing of it in the shared temporary folder.
        EXPECT_FALSE(QFileInfo::exists(temp.path() + name));

        // A second start with the same environment finds it, on the quick look too.
        CLocalInstanceChannel quick(CLocalInstanceChannel::Role::LookOnly);
        EXPECT_EQ(quick.FindRunningCopy(), RunningCopy::Found);
        CLocalInstanceChannel second;
        ASSERT_EQ(second.FindRunningCopy(), RunningCopy::Found);
        // The server lives in the same thread, so nothing is handled until the event loop turns in
        // the wait below. The look above could still succeed, as connecting needs no help from the
        // server.
        second.PostDailyActions();
        ASSERT_TRUE(SpinUntil([&] { return !requests_.log.empty(); }));
        EXPECT_EQ(requests_.log, (Lines{"daily"}));
    }
}

// Connects as another user and asks for a run; 0 when the server closed the connection
// without an answer, 1 when the socket could not even be reached.
int ConnectAsOtherUser(const passwd& user, const QByteArray& socketPath) {
    // The child makes system calls and leaves through _exit, so it neither runs the test program's
    // exit handlers nor goes on with the remaining tests. Its alarm ends it should the server keep
    // it hanging.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        // The order is needed: changing groups takes root's rights, which setuid gives up for
        // good. Without setgroups the child would keep root's further groups and might get in
        // through one of them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.pw_gid) != 0 || ::setuid(user.pw_uid) != 0)
            ::_exit(10);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, socketPath.constData(), static_cast<size_t>(socketPath.size()) + 1);
        // EACCES means that the folder or the socket's mode kept the user out, the one failure
        // reported as 1. Any other is 11, so a missing socket cannot pass for a refusal.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(errno == EACCES ? 1 : 11);
        static const char request[] = "run 5\n";
        // The server may have closed the connection before the request is sent. That is a refusal
        // as well, so EPIPE and ECONNRESET count as 0; MSG_NOSIGNAL keeps the child alive to
        // report it.
        if (::send(fd, request, sizeof request - 1, MSG_NOSIGNAL) < 0)
            ::_exit(errno == EPIPE || errno == ECONNRESET ? 0 : 12);
        char answer[16];
        // Reading nothing means that the server hung up without a word. A reset can come instead
        // when it closed with the request still unread. One byte of an answer gives 3.
        const ssize_t n = ::read(fd, answer, sizeof answer);
        ::_exit(n == 0 || (n < 0 && errno == ECONNRESET) ? 0 : 3);
    }
    int status = 0;
    // Has to spin: the server under test runs in this process, and a blocking waitpid would keep
    // it from ever refusing. The 15 seconds are longer than the child's alarm of 10, so the child
    // normally ends first.
    const bool ended = SpinUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 15000);
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }
    // -2 stands for an end by a signal, for instance the alarm.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

// A user other than this one, made on first use; nothing when that cannot be.
std::optional<passwd> OtherUser() {
    // Both adding an account and changing to it take root's rights.
    if (::geteuid() != 0)
        return std::nullopt;
    const char* name = "quillmere-test-peer";
    // useradd is run only when the account is not there yet; it is left in place afterwards, so
    // later runs find it.
    if (!::getpwnam(name) && std::system("useradd -M -r quillmere-test-peer") != 0)
        return std::nullopt;
    // Copies the structure, but its text fields still point into getpwnam's own storage, which a
    // later call may overwrite. The tests use only the two numbers, user and group.
    const passwd* found = ::getpwnam(name);
    return found ? std::optional<passwd>(*found) : std::nullopt;
}

TEST_F(InstanceChannelTest, AnotherUserIsRefusedWithoutEffect) {
    const std::optional<passwd> other = OtherUser();
    if (!other)
        GTEST_SKIP() << "needs root and useradd to connect as another user";
    const passwd user = *other;

    const auto channel = StartServing();
    const QByteArray socketPath = QFile::encodeName(SocketPath());
    // The private folder keeps the other user away from the socket...
    EXPECT_EQ(ConnectAsOtherUser(user, socketPath), 1);

    // ... and with the folder and socket opened up, the peer check still refuses.
    ASSERT_EQ(::chmod(QFile::encodeName(Folder()).constData(), 0711), 0);
    // Connecting to a socket takes write permission on it under Linux, and 0711 on the folder lets
    // others reach a name they know. With both in place, the refusal can only come from the
    // server.
    ASSERT_EQ(::chmod(socketPath.constData(), 0666), 0);
    EXPECT_EQ(ConnectAsOtherUser(user, socketPath), 0);
    // Time for a request taken by mistake to show up in the log.
    Spin(100);
    EXPECT_TRUE(requests_.log.empty());

    ExpectDelivered("show");
    ASSERT_TRUE(SpinUntil([&] { return !requests_.log.empty(); }));
    EXPECT_EQ(requests_.log, (Lines{"show"}));
}

TEST_F(InstanceChannelTest, ASecondStartWaitsOutALongHandlerButNotAStoppedCopy) {
    CPeer running({"start", "silent", "--fast", "--run-delay", "600000"});
    ASSERT_TRUE(running.WaitForLine("server"));
    const pid_t pid = static_cast<pid_t>(running.Process().processId());
    auto waiting = CPeer::Start("run:3");
    ASSERT_TRUE(running.WaitForLine("got run 3"));
    // Three times the silence a start accepts: the copy at work keeps saying so.
    Spin(3000);
    EXPECT_TRUE(waiting->Running());

    // A stopped process keeps its connections open, so the waiting start sees no end of the
    // connection, just silence. That is what sets this case apart from a copy that was killed.
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    // Keeps the result and checks it after SIGCONT, so a failed check does not leave the test with
    // a stopped peer.
    const bool ended = waiting->WaitForExit();
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(ended);
    EXPECT_EQ(waiting->Output(), (Lines{"found", "result 0"}));
    EXPECT_NE(waiting->Errors().find("the running copy stopped answering"), std::string::npos) << waiting->Errors();
}

// A start gives up on a copy that is stopped; the copy, going again, must not run the
// request late (a user who tried again would get it twice): it drops it and says so.
TEST_F(InstanceChannelTest, ARequestItsStartGaveUpOnIsDroppedNotRunLate) {
    CPeer running({"start", "silent", "--fast"});
    ASSERT_TRUE(running.WaitForLine("server"));
    const pid_t pid = static_cast<pid_t>(running.Process().processId());

    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    // The stopped copy can still be found: the kernel takes the connection, and the request lies
    // unread in the socket until the copy goes on.
    auto waiting = CPeer::Start("run:1010");
    const bool ended = waiting->WaitForExit();
    // Puts some time between the start's giving up and the copy's going on, so that the request is
    // clearly out of date when it is read.
    Spin(300);
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(ended);
    EXPECT_EQ(waiting->Output(), (Lines{"found", "result 0"}));
    EXPECT_NE(waiting->Errors().find("the running copy stopped answering"), std::string::npos) << waiting->Errors();

    // Waiting for this line first gives the check below its meaning, as the copy has then dealt
    // with the request.
    ASSERT_TRUE(running.WaitForLine("dropped run 1010"));
    EXPECT_FALSE(running.Has("got run 1010"));
    // Going again, it runs the next request as ever.
    auto next = CPeer::Start("run:1010");
    ASSERT_TRUE(next->WaitForExit());
    EXPECT_EQ(next->Output(), (Lines{"found", "result 1"}));
    EXPECT_TRUE(running.Has("got run 1010"));
}

TEST_F(InstanceChannelTest, AStoppedCopyKeepsItsSocketWhileManyStartsArrive) {
    CPeer running({"start", "silent", "--fast"});
    ASSERT_TRUE(running.WaitForLine("server"));
    const QByteArray socketPath = QFile::encodeName(SocketPath());
    // The inode number tells whether the path still leads to the same socket; a start that removed
    // it and made a new one would change the number.
    struct stat before {};
    ASSERT_EQ(::lstat(socketPath.constData(), &before), 0);
    const pid_t pid = static_cast<pid_t>(running.Process().processId());

    // More starts than the copy's backlog holds arrive while it is stopped.
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    std::vector<std::unique_ptr<CPeer>> starts;
    for (int i = 0; i < 60; ++i)
        starts.push_back(CPeer::Start("show"));
    const bool allEnded = SpinUntil(
        [&] { return std::none_of(starts.begin(), starts.end(), [](const auto& p) { return p->Running(); }); }, 60000);
    struct stat after {};
    // Taken while the copy is still stopped, so any change would be the work of the starts and not
    // of the resumed copy.
    const int statResult = ::lstat(socketPath.constData(), &after);
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(allEnded);

    int found = 0;
    int unreachable = 0;
    for (const auto& start : starts) {
        EXPECT_FALSE(start->Has("server"));
        // Each start must end with one of two answers: found, if its connection fitted in the
        // queue, or unreachable, with exit code 1, if it did not. None may take the full queue for
        // a dead copy and become a second one, so the two counts add up to 60.
        found += start->Has("found") ? 1 : 0;
        unreachable += start->Has("unreachable") ? 1 : 0;
        if (start->Has("unreachable")) {
            EXPECT_EQ(start->Process().exitCode(), 1);
        }
    }
    EXPECT_EQ(found + unreachable, 60);
    EXPECT_GT(unreachable, 0);  // the backlog was full for some
    ASSERT_EQ(statResult, 0);
    EXPECT_EQ(after.st_ino, before.st_ino);

    // Resumed, the copy serves every start that got through, then the next one.
    const auto shows = [&] { return std::count(running.Output().begin(), running.Output().end(), "got show"); };
    // The starts that were told "found" had ended before the copy read their requests. All of
    // those must still be served, neither lost nor doubled.
    EXPECT_TRUE(SpinUntil([&] { return shows() == found; }));
    ExpectDelivered("show");
    EXPECT_TRUE(SpinUntil([&] { return shows() == found + 1; }));
    EXPECT_EQ(std::count(running.Output().begin(), running.Output().end(), "server"), 1);
}

TEST_F(InstanceChannelTest, ACopyWhoseSocketWasTakenAwayListensAgain) {
    const auto channel = StartServing();
    const QByteArray socketPath = QFile::encodeName(SocketPath());
    QTemporaryDir elsewhere(runtime_.path() + QStringLiteral("/elsewhere-XXXXXX"));
    const struct {
        const char* name;
        std::function<void()> takeAway;
    } cases[] = {
        {"removed", [&] { ::unlink(socketPath.constData()); }},
        {"replaced by a file",
         [&] {
             ::unlink(socketPath.constData());
             QFile file(SocketPath());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         }},
        {"replaced by another listener",
         [&] {
             // Bound under another name first, since bind fails on a name that exists. The rename
             // then puts the listening socket over the channel's in one step, so there is no
             // moment without a file there.
             const QByteArray other = QFile::encodeName(elsewhere.path() + QStringLiteral("/other.socket"));
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::memcpy(address.sun_path, other.constData(), static_cast<size_t>(other.size()) + 1);
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ASSERT_EQ(::listen(fd, 5), 0);
             ASSERT_EQ(::rename(other.constData(), socketPath.constData()), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.takeAway();
        // Starts out as zeros. When the socket was just removed, lstat fails and they stay, so
        // taken does not count as a socket and any new socket ends the wait. The event loop does
        // not turn between taking the socket away and this look.
        struct stat taken {};
        ::lstat(socketPath.constData(), &taken);
        // A new socket where there was none or a plain file, or another inode than the
        // socket that took its place; the file system may give the new socket the inode
        // number of a file that was just removed.
        ASSERT_TRUE(SpinUntil([&] {
            struct stat info {};
            return ::lstat(socketPath.constData(), &info) == 0 && S_ISSOCK(info.st_mode) &&
                   (!S_ISSOCK(taken.st_mode) || info.st_ino != taken.st_ino);
        }));
        requests_.log.clear();
        ExpectDelivered("show");
        ASSERT_TRUE(SpinUntil([&] { return !requests_.log.empty(); }));
        EXPECT_EQ(requests_.log, (Lines{"show"}));
    }
}

TEST_F(InstanceChannelTest, AFolderOthersCanWriteToIsNotUsed) {
    const uid_t uid = ::geteuid();
    const std::optional<passwd> other = OtherUser();
    enum class Plant { OpenRuntime, TakenInTemp, OtherOwner, Link, OpenFolder, OpenCache };
    const struct {
        const char* name;
        Plant plant;
        RunningCopy expected;
    } cases[] = {
        // Falls back to a private folder of its own in the cache folder.
        {"XDG_RUNTIME_DIR open to everybody", Plant::OpenRuntime, RunningCopy::Absent},
        // What another user puts in the shared temporary folder stands in nobody's way.
        {"the name taken in the temporary folder by another user", Plant::TakenInTemp, RunningCopy::Absent},
        // The fallback cannot be trusted: no start at all.
        {"fallback taken by another user", Plant::OtherOwner, RunningCopy::Unreachable},
        // A link is refused, never followed.
        {"fallback a link to a folder of ours", Plant::Link, RunningCopy::Unreachable},
        {"fallback writable by others", Plant::OpenFolder, RunningCopy::Unreachable},
        {"cache folder writable by others", Plant::OpenCache, RunningCopy::Unreachable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Giving a folder to another user needs root and that user; without them these two cases
        // are left out and the rest still run.
        if ((c.plant == Plant::OtherOwner || c.plant == Plant::TakenInTemp) && !other)
            continue;
        QTemporaryDir temp(runtime_.path() + QStringLiteral("/tmp-XXXXXX"));
        ::setenv("TMPDIR", temp.path().toLocal8Bit().constData(), 1);
        const QString cache = temp.path() + QStringLiteral("/cache");
        ASSERT_TRUE(QDir().mkpath(cache));
        ::setenv("XDG_CACHE_HOME", QFile::encodeName(cache).constData(), 1);
        ::unsetenv("XDG_RUNTIME_DIR");
        const QByteArray name = QByteArray("/Quillmere-") + QByteArray::number(uid);
        const QByteArray fallback = QFile::encodeName(cache) + name;
        const QByteArray inTemp = QFile::encodeName(temp.path()) + name;
        // Stands directly in /tmp, not below runtime_, which is closed to other users.
        QTemporaryDir open(QStringLiteral("/tmp/quillmere-open-XXXXXX"));
        ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0777), 0);
        // The target of the link. It is a folder this user could well write to, so a start that
        // followed the link would leave a socket here, and the check below would find it.
        QTemporaryDir ours(runtime_.path() + QStringLiteral("/ours-XXXXXX"));
        switch (c.plant) {
        // The one case with XDG_RUNTIME_DIR set; in the others it stays unset, so the start goes
        // straight to the cache folder.
        case Plant::OpenRuntime: ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(open.path()).constData(), 1); break;
        case Plant::TakenInTemp:
            ASSERT_EQ(::mkdir(inTemp.constData(), 0700), 0);
            ASSERT_EQ(::chown(inTemp.constData(), other->pw_uid, other->pw_gid), 0);
            break;
        case Plant::OtherOwner:
            ASSERT_EQ(::mkdir(fallback.constData(), 0700), 0);
            ASSERT_EQ(::chown(fallback.constData(), other->pw_uid, other->pw_gid), 0);
            break;
        case Plant::Link:
            ASSERT_EQ(::symlink(QFile::encodeName(ours.path()).constData(), fallback.constData()), 0);
            break;
        case Plant::OpenFolder:
            ASSERT_EQ(::mkdir(fallback.constData(), 0700), 0);
            // mkdir cuts the mode by the process's umask, so the open mode has to be set by a call
            // of its own.
            ASSERT_EQ(::chmod(fallback.constData(), 0777), 0);
            break;
        // The sticky bit, as on /tmp, keeps others from removing our files but not from adding
        // their own, so such a folder is refused too.
        case Plant::OpenCache: ASSERT_EQ(::chmod(QFile::encodeName(cache).constData(), 01777), 0); break;
        }

        CLocalInstanceChannel channel;
        channel.SetTiming(FastInstanceTiming());
        const RunningCopy found = channel.FindRunningCopy();
        EXPECT_EQ(found, c.expected);
        EXPECT_FALSE(QFileInfo::exists(open.path() + QStringLiteral("/Quillmere.socket")));
        EXPECT_FALSE(QFileInfo::exists(ours.path() + QStringLiteral("/Quillmere.socket")));
        if (found == RunningCopy::Absent) {
            struct stat info {};
            // lstat and not stat, so a link in the folder's place would be seen as a link.
            ASSERT_EQ(::lstat(fallback.constData(), &info), 0);
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            EXPECT_EQ(info.st_mode & 07777, 0700u);
            EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(fallback) + QStringLiteral("/Quillmere.socket")));
        }
    }
}

// Another user's process listening on a socket; it ends with 3 as soon as a connection
// brings it a byte.
class CForeignListener {
public:
    CForeignListener(const passwd& user, const QByteArray& path) {
        // Carries one byte from the child once it listens, so the constructor returns when
        // connections can come in. If the child ends early, its end of the pipe closes and the
        // read gives 0. That works because the parent closes its own writing end before it reads;
        // otherwise the read would wait forever.
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::alarm(60);
            if (::setgroups(0, nullptr) != 0 || ::setgid(user.pw_gid) != 0 || ::setuid(user.pw_uid) != 0)
                ::_exit(10);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()) + 1);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 5) != 0)
                ::_exit(11);
            if (::write(ready[1], "r", 1) != 1)
                ::_exit(12);
            for (;;) {
                // A connection that closes without sending anything is let go and the loop goes
                // on, so a start may knock to see who is there. The first byte sent ends the
                // process.
                const int connection = ::accept(fd, nullptr, nullptr);
                char byte;
                if (connection >= 0 && ::read(connection, &byte, 1) == 1)
                    ::_exit(3);
                if (connection >= 0)
                    ::close(connection);
            }
        }
        ::close(ready[1]);
        char byte;
        ready_ = pid_ > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~CForeignListener() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Ready() const { return ready_; }
    // True while nothing has reached it.
    bool GotNothing() const {
        // Looks without waiting: 0 means that the child still runs, so no byte has come. This
        // holds for the first minute, after which its alarm ends it in any case.
        int status = 0;
        return ::waitpid(pid_, &status, WNOHANG) == 0;
    }

private:
    // Stays -1 when the pipe or the fork failed. The destructor must then leave it alone, as kill
    // with -1 would reach every process this user may signal.
    pid_t pid_ = -1;
    bool ready_ = false;
};

TEST_F(InstanceChannelTest, AStartHandsNothingToAnotherUsersSocket) {
    const std::optional<passwd> other = OtherUser();
    if (!other)
        GTEST_SKIP() << "needs root and useradd to listen as another user";
    QTemporaryDir open(QStringLiteral("/tmp/quillmere-open-XXXXXX"));
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0777), 0);

    // Planted in a folder open to everybody, as XDG_RUNTIME_DIR: a start does not use it.
    {
        CForeignListener planted(*other, QFile::encodeName(open.path() + QStringLiteral("/Quillmere.socket")));
        ASSERT_TRUE(planted.Ready());
        ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(open.path()).constData(), 1);
        // Gives the start an empty place to fall back to. There it finds nobody and becomes the
        // running copy, so it prints "server".
        QTemporaryDir cache(runtime_.path() + QStringLiteral("/cache-XXXXXX"));
        ::setenv("XDG_CACHE_HOME", cache.path().toLocal8Bit().constData(), 1);
        auto start = CPeer::Start("run:1010");
        ASSERT_TRUE(start->WaitForLine("server"));
        EXPECT_TRUE(planted.GotNothing());
    }

    // Moved into our own private folder, where only root could put it: the listener's
    // credentials give it away, on the quick look and on the full one.
    ::setenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit().constData(), 1);
    const QByteArray staging = QFile::encodeName(open.path() + QStringLiteral("/staging.socket"));
    // The other user cannot make a socket in our private folder, so it is made in the open one and
    // moved by this process, which runs as root. A rename keeps the listener: whoever connects
    // under the new name reaches the other user's process.
    CForeignListener planted(*other, staging);
    ASSERT_TRUE(planted.Ready());
    ASSERT_EQ(::rename(staging.constData(), QFile::encodeName(SocketPath()).constData()), 0);

    CLocalInstanceChannel quick(CLocalInstanceChannel::Role::LookOnly);
    // Unreachable and not Absent: with Absent the caller would go on as if the place were free.
    EXPECT_EQ(quick.FindRunningCopy(), RunningCopy::Unreachable);
    auto start = CPeer::Start("run:1010");
    ASSERT_TRUE(start->WaitForExit());
    // A start that cannot tell who serves gives up with exit code 1, rather than handing over its
    // request or becoming a second copy.
    EXPECT_EQ(start->Output(), Lines{"unreachable"});
    EXPECT_EQ(start->Process().exitCode(), 1);
    EXPECT_NE(start->Errors().find("is served by another user"), std::string::npos) << start->Errors();
    EXPECT_TRUE(planted.GotNothing());
    EXPECT_TRUE(QFileInfo::exists(SocketPath()));  // left alone
}

}  // namespace
}  // namespace quillmere
