// A session manager of the tests' own, on the X Session Management Protocol as libSM
// serves it: it takes one client and asks it to save or to end when told so.
//
//   quillmere_test_session_manager COMMANDS
//
// COMMANDS is a FIFO the test writes lines to: "save" (a checkpoint: save, the session
// goes on), "end" (save for the end of the session), "die", "quit" (this program ends).
// Lines out: "SESSION_MANAGER <address>" once it listens, then "registered", "saved" and
// "closed" as the client does so. Only local clients are let in, and its sockets go with it
// (on "quit" and on SIGTERM).

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Set by NewClient and cleared by Forget. While it is null, main drops the commands meant for a
// client.
SmsConn g_client = nullptr;
// The accepted connection that main polls. It is set before g_client, because the session protocol
// starts only once the ICE connection stands.
IceConn g_ice = nullptr;
// The paths of the local sockets, removed at SIGTERM.
std::vector<std::string> g_sockets;

// Takes an int so that it can be a signal handler; "quit" calls it directly. It uses only unlink
// and _exit, which a handler may call, and _exit skips flushing, which loses nothing because Say
// flushes each line.
void RemoveSockets(int) {
    for (const std::string& path : g_sockets)
        ::unlink(path.c_str());
    ::_exit(0);
}

// Without the flush, output to a pipe would stay in the buffer and the test would wait for a line
// already printed.
void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Decides by the transport before the slash: "unix/host" is let in, "tcp/host" and a null name are
// not.
Bool OnlyLocal(char* hostName) {
    const bool local =
        hostName && (std::strncmp(hostName, "local/", 6) == 0 || std::strncmp(hostName, "unix/", 5) == 0);
    return local ? True : False;
}

// The previous ID is ours to free. A client gets a new ID whether or not it brought an old one.
Status RegisterClient(SmsConn connection, SmPointer, char* previousId) {
    std::free(previousId);
    SmsRegisterClientReply(connection, SmsGenerateClientID(connection));
    Say("registered");
    return 1;
}

// Granted at once: with a single client there is nobody to take turns with.
void InteractRequest(SmsConn connection, SmPointer, int) { SmsInteract(connection); }
void InteractDone(SmsConn, SmPointer, Bool) {}
// Ignored, so that a save starts only when the test's commands ask for one.
void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
// Phase 2 normally waits until the other clients have saved; here there are none.
void SaveYourselfPhase2Request(SmsConn connection, SmPointer) { SmsSaveYourselfPhase2(connection); }
// Printed whether or not the client reports success.
void SaveYourselfDone(SmsConn, SmPointer, Bool) { Say("saved"); }

// The client has gone, with its goodbye or without.
void Forget(IceConn ice) {
    // Null if the connection broke before NewClient ran.
    if (g_client)
        SmsCleanUp(g_client);
    // With negotiation off, closing does not wait for the client to agree, which one that has gone
    // could not do.
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    // Both handles are dead now; clearing them keeps main from polling or writing to them.
    g_client = nullptr;
    g_ice = nullptr;
    Say("closed");
}

void CloseConnection(SmsConn connection, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    Forget(SmsGetIceConnection(connection));
}

// Nothing is stored, but libSM hands over the properties and their array, so both are freed here.
void SetProperties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

// Answers with an empty list, in keeping with SetProperties, which keeps nothing.
void GetProperties(SmsConn connection, SmPointer) { SmsReturnProperties(connection, 0, nullptr); }

Status NewClient(SmsConn connection, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
    g_client = connection;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    // Each callback set here needs its bit in the mask above. The handlers ignore their data
    // pointer, so it is not filled in.
    callbacks->register_client.callback = RegisterClient;
    callbacks->interact_request.callback = InteractRequest;
    callbacks->interact_done.callback = InteractDone;
    callbacks->save_yourself_request.callback = SaveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = SaveYourselfDone;
    callbacks->close_connection.callback = CloseConnection;
    callbacks->set_properties.callback = SetProperties;
    callbacks->delete_properties.callback = DeleteProperties;
    callbacks->get_properties.callback = GetProperties;
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s COMMANDS-FIFO\n", argv[0]);
        return 2;
    }
    // Read and write, so that the FIFO never reads as ended between two writers.
    const int commands = ::open(argv[1], O_RDWR | O_CLOEXEC);
    if (commands < 0) {
        std::perror(argv[1]);
        return 2;
    }
    char error[256] = "";
    // Registers NewClient with libSM, which has to happen before a client can connect.
    if (!SmsInitialize("quillmere-test", "1.0", NewClient, nullptr, OnlyLocal, sizeof error, error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 2;
    }
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 2;
    }
    std::string address;
    for (int i = 0; i < count; ++i) {
        IceSetHostBasedAuthProc(listeners[i], OnlyLocal);
        char* id = IceGetListenConnectionString(listeners[i]);
        // Other transports are left out of the address, so clients are not told of them.
        if (id && (std::strncmp(id, "local/", 6) == 0 || std::strncmp(id, "unix/", 5) == 0)) {
            address += (address.empty() ? "" : ",") + std::string(id);
            // "unix/host:/tmp/.ICE-unix/123"; the local one is abstract ("@/...").
            const char* path = std::strchr(id, ':');
            // Only a path that begins with a slash is a file to remove; an abstract one has "@"
            // after the colon.
            if (path && path[1] == '/')
                g_sockets.emplace_back(path + 1);
        }
        std::free(id);
    }
    // Installed once the list is complete, so the handler never meets it half changed.
    std::signal(SIGTERM, RemoveSockets);
    Say("SESSION_MANAGER " + address);

    std::string input;
    for (;;) {
        // Rebuilt each round in a fixed order: the FIFO, the listeners, then the client if there
        // is one. With two listeners these are entries 0, 1 and 2, and 3.
        std::vector<pollfd> watched{{commands, POLLIN, 0}};
        for (int i = 0; i < count; ++i)
            watched.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        if (g_ice)
            watched.push_back({IceConnectionNumber(g_ice), POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        for (int i = 0; i < count; ++i) {
            if (!(watched[static_cast<size_t>(i) + 1].revents & POLLIN))
                continue;
            IceAcceptStatus status;
            IceConn ice = IceAcceptConnection(listeners[i], &status);
            if (!ice)
                continue;
            IceConnectStatus state;
            // Carries the ICE handshake through on the spot; the other descriptors wait until it
            // is accepted or has failed.
            while ((state = IceConnectionStatus(ice)) == IceConnectPending)
                if (IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError)
                    break;
            if (state == IceConnectAccepted)
                g_ice = ice;
            else
                IceCloseConnection(ice);
        }
        // The size check makes sure that the last entry is the client's. One accepted just above
        // is not in the list yet, and the last entry would be a listener. An orderly goodbye goes
        // through CloseConnection instead, so Forget is not called twice.
        if (g_ice && watched.size() > static_cast<size_t>(count) + 1 && (watched.back().revents & (POLLIN | POLLHUP)) &&
            IceProcessMessages(g_ice, nullptr, nullptr) == IceProcessMessagesIOError)
            Forget(g_ice);
        if (watched[0].revents & (POLLIN | POLLHUP)) {
            char buffer[256];
            const ssize_t got = ::read(commands, buffer, sizeof buffer);
            if (got <= 0)
                continue;
            input.append(buffer, static_cast<size_t>(got));
            // A read may end inside a line: "save\nen" runs "save" and keeps "en" for the next
            // read.
            for (size_t end; (end = input.find('\n')) != std::string::npos; input.erase(0, end + 1)) {
                const std::string command = input.substr(0, end);
                if (command == "quit") {
                    IceFreeListenObjs(count, listeners);
                    // Does not return: it removes the socket files and ends the program with
                    // status 0.
                    RemoveSockets(0);
                }
                // Commands that come before a client are dropped, not kept for it.
                if (!g_client)
                    continue;
                // "save" and "end" differ only in the shutdown argument. The client's answer
                // arrives through the callbacks in a later round.
                if (command == "save")
                    SmsSaveYourself(g_client, SmSaveBoth, False, SmInteractStyleNone, False);
                else if (command == "end")
                    SmsSaveYourself(g_client, SmSaveBoth, True, SmInteractStyleNone, False);
                else if (command == "die")
                    SmsDie(g_client);
            }
        }
    }
}
