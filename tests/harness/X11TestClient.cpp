#include "harness/X11TestClient.h"

#include <stdexcept>

namespace quillmere::test {

X11TestClient::X11TestClient(TestEnvironment& env, const QStringList& windows)
    : CloseRecordingClient(env, QStringLiteral(QUILLMERE_X11_CLIENT), windows) {}

std::uint32_t X11TestClient::Id(const std::string& label) const {
    const QString prefix = QStringLiteral("window %1 ").arg(QString::fromStdString(label));
    for (const QString& line : StartLines()) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).toUInt();
    }
    throw std::runtime_error("the X test client has no window " + label);
}

}  // namespace quillmere::test
