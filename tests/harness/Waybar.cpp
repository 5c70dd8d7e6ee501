/*
 * Runs a real waybar against the test environment and reads back what it shows. The constructor
 * checks what it needs, writes the configuration and style under the environment's root, starts
 * the process and waits until its tray counts as a host, so a constructed object is ready for
 * items. After that, state is asked for afresh: Watcher() makes a new query on the session bus,
 * and Pixels() has grim capture the strip that ReadPpm() turns into numbers.
 */
#include "harness/Waybar.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <stdexcept>

#include "harness/SwayCompositor.h"

namespace quillmere::test {
namespace {

// The bar holds the tray alone; a plain dark style, so that nothing of the bar's own is
// taken for an icon.
const char kConfiguration[] = R"({
  "layer": "top",
  "position": "top",
  "height": 30,
  "modules-left": [],
  "modules-center": [],
  "modules-right": ["tray"],
  "tray": {"icon-size": 22, "spacing": 4}
}
)";
const char kStyle[] = R"(* { border: none; border-radius: 0; min-height: 0; }
window#waybar { background-color: #202020; }
#tray { background-color: #202020; padding: 0 6px; }
)";

// The file closes when this returns, which flushes it, so both files are complete on disk before
// waybar starts and reads them.
void Write(const QString& path, const char* text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) < 0)
        throw std::runtime_error("Waybar: cannot write " + path.toStdString());
}

// A binary PPM ("P6 width height 255", then RGB triples) as grim writes it.
std::vector<std::uint32_t> ReadPpm(const QByteArray& data) {
    // Collects the four header words, whatever blanks part them. For "P6\n2 1\n255\n" and six
    // bytes of colour they are P6, 2, 1 and 255, and the loop ends with at on 10, the newline
    // after 255.
    QList<QByteArray> header;
    int at = 0;
    while (header.size() < 4 && at < data.size()) {
        while (at < data.size() && QChar::isSpace(data[at]))
            ++at;
        const int start = at;
        while (at < data.size() && !QChar::isSpace(data[at]))
            ++at;
        header << data.mid(start, at - start);
    }
    // Exactly one blank may be skipped here: the bar's own background is the bytes 0x20 0x20 0x20,
    // which are spaces, so skipping all blanks would swallow pixels.
    ++at;  // the one blank after the maximum
    if (header.size() < 4 || header[0] != "P6" || header[3] != "255")
        return {};
    // A size that is no number reads as 0 and ends in the empty result below, as does data shorter
    // than three bytes a pixel.
    const qsizetype count = static_cast<qsizetype>(header[1].toInt()) * header[2].toInt();
    if (count <= 0 || data.size() - at < count * 3)
        return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(count));
    const auto* rgb = reinterpret_cast<const unsigned char*>(data.constData() + at);
    // The bytes 0x12 0x34 0x56 become 0x123456.
    for (qsizetype i = 0; i < count; ++i, rgb += 3)
        pixels[static_cast<std::size_t>(i)] = (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
    return pixels;
}

}  // namespace

Waybar::Waybar(TestEnvironment& env) : env_(env) {
    if (!env_.Sway() || env_.SessionBusAddress().isEmpty())
        throw std::runtime_error("Waybar: call StartSway() and StartSessionBus() first");
    if (FindProgram(QStringLiteral("waybar")).isEmpty())
        throw std::runtime_error("Waybar: waybar is missing (apt-get install waybar)");
    const QString folder = env_.Root() + QStringLiteral("/waybar");
    if (!QDir().mkpath(folder))
        throw std::runtime_error("Waybar: cannot create " + folder.toStdString());
    Write(folder + QStringLiteral("/config"), kConfiguration);
    Write(folder + QStringLiteral("/style.css"), kStyle);

    // env replaces itself with waybar, so the child watched here is waybar itself and its early
    // exit ends the wait.
    ChildProcess& bar = env_.StartProcess({QStringLiteral("env"), QStringLiteral("GDK_BACKEND=wayland"),
                                           QStringLiteral("waybar"), QStringLiteral("--config"),
                                           folder + QStringLiteral("/config"), QStringLiteral("--style"),
                                           folder + QStringLiteral("/style.css")});
    if (!WaitWhileRunning(bar, [this] { return Watcher().IsHostRegistered(); }))
        throw ChildFailure(QStringLiteral("waybar's tray registered no host"), bar);
}

StatusNotifierWatcherQuery Waybar::Watcher() const { return StatusNotifierWatcherQuery(env_.SessionBusAddress()); }

// Any failure gives an empty vector, so a test that polls can simply ask again. The call blocks
// for up to ten seconds while grim runs.
std::vector<std::uint32_t> Waybar::Pixels() const {
    const QJsonArray outputs = env_.Sway()->Query(QStringLiteral("get_outputs")).toArray();
    if (outputs.isEmpty())
        return {};
    // The bar spans the output, so the first output's width is the width to capture: 1280 gives
    // the region "0,0 1280x30". This takes that output to lie at the layout's origin.
    const int width = outputs.first().toObject().value(QStringLiteral("rect")).toObject().value(QStringLiteral("width")).toInt();
    QProcess grim;
    grim.start(QStringLiteral("grim"), {QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-g"),
                                        QStringLiteral("0,0 %1x%2").arg(width).arg(kHeight), QStringLiteral("-")});
    if (!grim.waitForFinished(10000) || grim.exitCode() != 0)
        return {};
    return ReadPpm(grim.readAllStandardOutput());
}

}  // namespace quillmere::test
