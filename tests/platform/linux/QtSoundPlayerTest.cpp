#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "platform/linux/QtSoundPlayer.h"

using namespace quillmere;

namespace {

void PutLE(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 8-bit PCM file of a quiet tone; long enough that waiting on it would show.
QByteArray Wav(int seconds) {
    const std::uint32_t rate = 8000;
    const std::uint32_t samples = rate * static_cast<std::uint32_t>(seconds);
    QByteArray out("RIFF");
    PutLE(out, 36 + samples, 4);
    out.append("WAVEfmt ");
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, 1, 2);  // mono
    PutLE(out, rate, 4);
    PutLE(out, rate, 4);  // bytes per second
    PutLE(out, 1, 2);     // block align
    PutLE(out, 8, 2);     // bits per sample
    out.append("data");
    PutLE(out, samples, 4);
    for (std::uint32_t i = 0; i < samples; ++i)
        out.append(static_cast<char>(128 + ((i / 8) % 2 ? 4 : -4)));
    return out;
}

std::string Write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    QFile file(dir.filePath(QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName().toStdString();
}

// Calls the player and checks that it came back without waiting on the sound.
void PlayAndReturn(CQtSoundPlayer& player, const std::string& path) {
    QElapsedTimer elapsed;
    elapsed.start();
    player.PlayFileAsync(path);
    // Far below the ten seconds that waiting on playback would take.
    EXPECT_LT(elapsed.elapsed(), 5000);
}

// A PulseAudio server of the test's own with one null sink, on a socket in a folder of
// its own; stopped when the object goes, also when the test fails.
class NullSinkServer {
public:
    explicit NullSinkServer(const QString& folder) : socket_(folder + QStringLiteral("/native")) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty())
            return;
        process_.setProgram(program);
        process_.setArguments({QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                               QStringLiteral("--use-pid-file=no"), QStringLiteral("--exit-idle-time=-1"),
                               QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-target=stderr"),
                               QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=quillmere_null"),
                               QStringLiteral("-L"),
                               QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket_});
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start();
        if (!process_.waitForStarted(5000))
            return;
        running_ = QTest::qWaitFor([this] { return QFileInfo::exists(socket_); }, 10000);
    }
    ~NullSinkServer() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000)) {
                process_.kill();
                process_.waitForFinished(5000);
            }
        }
    }
    NullSinkServer(const NullSinkServer&) = delete;
    NullSinkServer& operator=(const NullSinkServer&) = delete;

    bool Running() const { return running_; }
    QString Address() const { return QStringLiteral("unix:") + socket_; }

    // The streams playing into the server now.
    int PlayingStreams() const {
        QProcess pactl;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), Address());
        pactl.setProcessEnvironment(env);
        pactl.start(QStringLiteral("pactl"),
                    {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
        if (!pactl.waitForFinished(5000))
            return -1;
        int streams = 0;
        for (const QByteArray& line : pactl.readAllStandardOutput().split('\n'))
            streams += line.trimmed().isEmpty() ? 0 : 1;
        return streams;
    }

private:
    QString socket_;
    QProcess process_;
    bool running_ = false;
};

// Whether Qt Multimedia is mapped into this process.
bool MultimediaMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

}  // namespace

// Without its module (gone, or not a library) the player plays nothing: each call comes
// back at once, and Qt Multimedia is never loaded.
TEST(QtSoundPlayerTest, WithoutItsModuleEveryCallComesBackAndNothingLoads) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const bool mappedBefore = MultimediaMapped();
    const std::string tone = Write(dir, "tone.wav", Wav(10));
    const struct {
        const char* name;
        QString module;
    } cases[] = {
        {"no module there", dir.filePath(QStringLiteral("quillmere_sound.so"))},
        {"not a library", QString::fromStdString(Write(dir, "broken.so", QByteArray(4096, 'x')))},
        {"a folder", dir.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQtSoundPlayer player(c.module);
        PlayAndReturn(player, tone);
        PlayAndReturn(player, tone);
        QTest::qWait(50);
    }
    if (!mappedBefore) {
        EXPECT_FALSE(MultimediaMapped());
    }
}

// With a sound server (when one can be started here) the sound reaches it while the call
// has long returned; without one, or once it has gone, every call still comes back at
// once and nothing crashes, whatever the file.
TEST(QtSoundPlayerTest, StartsTheSoundAndNeverWaitsOnIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The test's own server or none: the client must never start one for itself.
    const QString clientConfig = dir.filePath(QStringLiteral("client.conf"));
    {
        QFile config(clientConfig);
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("autospawn = no\n");
    }
    ::setenv("PULSE_CLIENTCONFIG", QFile::encodeName(clientConfig).constData(), 1);
    const std::string tone = Write(dir, "tone.wav", Wav(10));

    auto player = std::make_unique<CQtSoundPlayer>();
    {
        QDir().mkpath(dir.filePath(QStringLiteral("pulse")));
        NullSinkServer server(dir.filePath(QStringLiteral("pulse")));
        if (server.Running()) {
            // Qt's sound service connects once, at its first use: the server has to be there first.
            ::setenv("PULSE_SERVER", server.Address().toLocal8Bit().constData(), 1);
            PlayAndReturn(*player, tone);
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.PlayingStreams() > 0; }, 10000));
            // A new sound takes the place of the one playing.
            PlayAndReturn(*player, tone);
            QTest::qWait(300);
            EXPECT_LE(server.PlayingStreams(), 1);
        } else {
            std::cout << "[ INFO     ] no PulseAudio server here: only the calls without one are tested\n";
        }
    }

    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"empty path", ""},
        {"missing file", dir.filePath(QStringLiteral("missing.wav")).toStdString()},
        {"a folder", dir.path().toStdString()},
        {"ten seconds of sound", tone},
        {"not a wav at all", Write(dir, "garbage.wav", QByteArray(300, 'x'))},
        {"the same sound again", tone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayAndReturn(*player, c.path);
        // Let loading and the device's answer come in through the event loop.
        QTest::qWait(100);
    }
    // The sound module came from the build tree beside the test, at the first sound.
    EXPECT_TRUE(MultimediaMapped());
    // The player goes with a sound that may still be loading.
    player.reset();
    QTest::qWait(100);
    ::unsetenv("PULSE_SERVER");
}
