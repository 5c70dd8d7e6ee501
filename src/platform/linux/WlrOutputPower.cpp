/*
 * Switches all outputs through one short-lived connection: Set binds the manager and each output,
 * learns their names and modes in a round trip, requests the change where needed and waits for the
 * reports. Listener callbacks only record what arrives in the Output objects; the result is read
 * from those records afterwards. Proxies are destroyed before the connection closes.
 */
#include "platform/linux/WlrOutputPower.h"

#include <memory>
#include <vector>

#include <wayland-client.h>

#include "platform/linux/DBusErrorCodes.h"
#include "platform/linux/WaylandConnection.h"
#include "wlr-output-power-management-unstable-v1-client.h"

namespace quillmere {
namespace {

constexpr const char* kManager = "zwlr_output_power_manager_v1";
constexpr const char* kLost = "The connection to the compositor was lost.";
// wl_output's name event came with version 4.
constexpr std::uint32_t kOutputVersion = 4;

// One monitor with its power control. Its address is the listener data of both proxies, so it must
// not move while they live.
struct Output {
    wl_output* output = nullptr;
    std::string name;
    zwlr_output_power_v1* power = nullptr;
    // The mode the compositor last reported; none before its first report.
    std::optional<std::uint32_t> mode;
    bool failed = false;

    // The power control goes before the output it belongs to. Release tells the compositor that
    // the output is no longer used; versions without that request can only free the proxy on this
    // side.
    ~Output() {
        if (power)
            zwlr_output_power_v1_destroy(power);
        if (output) {
            if (wl_output_get_version(output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
                wl_output_release(output);
            else
                wl_output_destroy(output);
        }
    }
};

// The events of no interest still need a handler, since libwayland aborts on an event whose
// listener entry is null.
void OnGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {}
void OnMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void OnDone(void*, wl_output*) {}
void OnScale(void*, wl_output*, int32_t) {}
void OnName(void* data, wl_output*, const char* name) { static_cast<Output*>(data)->name = name; }
void OnDescription(void*, wl_output*, const char*) {}

const wl_output_listener kOutputListener = {OnGeometry, OnMode, OnDone, OnScale, OnName, OnDescription};

void OnPowerMode(void* data, zwlr_output_power_v1*, uint32_t mode) { static_cast<Output*>(data)->mode = mode; }
void OnPowerFailed(void* data, zwlr_output_power_v1*) { static_cast<Output*>(data)->failed = true; }

const zwlr_output_power_v1_listener kPowerListener = {OnPowerMode, OnPowerFailed};

// The name stays empty when the compositor offers wl_output below version 4, and the message then
// says just "the output".
std::string OutputName(const Output& output) {
    return output.name.empty() ? std::string("the output") : "output " + output.name;
}

}  // namespace

bool CWlrOutputPower::Offered() {
    const CWaylandConnection connection;
    return connection.Offered(kManager) != 0 && connection.Offered(wl_output_interface.name) != 0;
}

std::optional<CWlrOutputPower::Outcome> CWlrOutputPower::Set(bool on) {
    CWaylandConnection connection;
    // A failed connection has no globals, so it ends here too, as not offered.
    if (!connection.Offered(kManager))
        return std::nullopt;
    auto* manager =
        static_cast<zwlr_output_power_manager_v1*>(connection.Bind(zwlr_output_power_manager_v1_interface, 1));
    std::vector<std::unique_ptr<Output>> outputs;
    for (void* bound : connection.BindAll(wl_output_interface, kOutputVersion)) {
        // Allocated one by one so that the growing vector moves only the pointers, not the objects
        // the listeners write to.
        auto output = std::make_unique<Output>();
        output->output = static_cast<wl_output*>(bound);
        wl_output_add_listener(output->output, &kOutputListener, output.get());
        output->power = zwlr_output_power_manager_v1_get_output_power(manager, output->output);
        zwlr_output_power_v1_add_listener(output->power, &kPowerListener, output.get());
        outputs.push_back(std::move(output));
    }
    const std::uint32_t wanted = on ? ZWLR_OUTPUT_POWER_V1_MODE_ON : ZWLR_OUTPUT_POWER_V1_MODE_OFF;
    const std::string doing = on ? "on" : "off";

    Outcome outcome;
    // Every output's name and present mode (or its refusal) come first.
    if (outputs.empty()) {
        outcome = {dbuserror::kNotSupported, "The compositor has no output to turn " + doing + "."};
    } else if (!connection.Roundtrip()) {
        outcome = connection.Connected() ? Outcome{dbuserror::kTimeout, "The compositor did not answer."}
                                         : Outcome{dbuserror::kServerUnavailable, kLost};
    } else {
        // A mode not yet reported compares unequal to the wanted one, so such an output is sent
        // the request as well.
        for (const auto& output : outputs) {
            // An output already in that mode is left alone: the compositor reports no change.
            if (!output->failed && output->mode != wanted)
                zwlr_output_power_v1_set_mode(output->power, wanted);
        }
        // A refusal counts as settled, because no mode report is to be expected from that output;
        // otherwise one refusal would use up the whole time limit.
        const auto settled = [&] {
            for (const auto& output : outputs) {
                if (!output->failed && output->mode != wanted)
                    return false;
            }
            return true;
        };
        // The result is not needed: the loop below tells success, refusal, timeout and a lost
        // connection apart from the recorded state. The queued mode requests are also sent from in
        // here.
        connection.DispatchUntil(settled, kModeTimeoutMs);
        // The first output that falls short decides the answer. If the first is in the wanted mode
        // and the second refused, the error names the second; if none falls short, error keeps its
        // 0.
        for (const auto& output : outputs) {
            if (output->failed) {
                outcome = {dbuserror::kNotSupported,
                           "The compositor refused to turn " + OutputName(*output) + " " + doing + "."};
                break;
            }
            if (output->mode != wanted) {
                outcome = connection.Connected()
                              ? Outcome{dbuserror::kTimeout, "The compositor did not turn " + OutputName(*output) +
                                                                 " " + doing + " within " +
                                                                 std::to_string(kModeTimeoutMs / 1000) + " seconds."}
                              : Outcome{dbuserror::kServerUnavailable, kLost};
                break;
            }
        }
    }
    // The order matters: proxies must be gone before the display they belong to is closed, so the
    // outputs and the manager go ahead of Disconnect.
    outputs.clear();
    if (manager)
        zwlr_output_power_manager_v1_destroy(manager);
    connection.Disconnect();
    return outcome;
}

}  // namespace quillmere
