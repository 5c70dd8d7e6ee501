/*
 * Gives the shared close-recording client the path of the Wayland program to run.
 */
#include "harness/WaylandTestClient.h"

namespace quillmere::test {

WaylandTestClient::WaylandTestClient(TestEnvironment& env, const QStringList& windows)
    : CloseRecordingClient(env, QStringLiteral(QUILLMERE_WAYLAND_CLIENT), windows) {}

}  // namespace quillmere::test
