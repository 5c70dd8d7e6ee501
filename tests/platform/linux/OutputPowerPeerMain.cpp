// A Wayland compositor of the test's own that offers outputs and their power management
// (zwlr_output_power_manager_v1) and nothing else: the turning off and on that a headless
// sway cannot do (its outputs cannot be powered down), answered as the test scripts it.
//   output-power-peer SOCKET NAME:ANSWER...
// listens on SOCKET (below XDG_RUNTIME_DIR) with one output per argument; ANSWER is
//   obey    reports every new mode asked for
//   refuse  gives no control of the output (the failed event)
//   silent  takes the requests and never reports a change
// It prints "ready", then "set NAME on|off" for every mode asked for, and runs until ended.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <wayland-server.h>

#include "wlr-output-power-management-unstable-v1-server.h"

namespace {

struct Output {
    std::string name;
    std::string answer;
    std::uint32_t mode = ZWLR_OUTPUT_POWER_V1_MODE_ON;
    std::vector<wl_resource*> powers;
};

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void ReleaseResource(wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }

const struct wl_output_interface kOutputImplementation = {ReleaseResource};

void BindOutput(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    auto* output = static_cast<Output*>(data);
    wl_resource* resource = wl_resource_create(client, &wl_output_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(resource, &kOutputImplementation, output, nullptr);
    wl_output_send_geometry(resource, 0, 0, 300, 200, WL_OUTPUT_SUBPIXEL_UNKNOWN, "test", "test",
                            WL_OUTPUT_TRANSFORM_NORMAL);
    wl_output_send_mode(resource, WL_OUTPUT_MODE_CURRENT | WL_OUTPUT_MODE_PREFERRED, 1280, 1024, 60000);
    if (version >= WL_OUTPUT_SCALE_SINCE_VERSION)
        wl_output_send_scale(resource, 1);
    if (version >= WL_OUTPUT_NAME_SINCE_VERSION)
        wl_output_send_name(resource, output->name.c_str());
    if (version >= WL_OUTPUT_DONE_SINCE_VERSION)
        wl_output_send_done(resource);
}

void ForgetPower(wl_resource* resource) {
    auto* output = static_cast<Output*>(wl_resource_get_user_data(resource));
    if (!output)
        return;
    auto& powers = output->powers;
    for (auto it = powers.begin(); it != powers.end(); ++it) {
        if (*it == resource) {
            powers.erase(it);
            return;
        }
    }
}

void SetMode(wl_client*, wl_resource* resource, std::uint32_t mode) {
    auto* output = static_cast<Output*>(wl_resource_get_user_data(resource));
    if (!output)
        return;
    Say("set " + output->name + (mode == ZWLR_OUTPUT_POWER_V1_MODE_ON ? " on" : " off"));
    if (output->answer != "obey")
        return;
    output->mode = mode;
    for (wl_resource* power : output->powers)
        zwlr_output_power_v1_send_mode(power, mode);
}

const struct zwlr_output_power_v1_interface kPowerImplementation = {SetMode, ReleaseResource};

void GetOutputPower(wl_client* client, wl_resource* manager, std::uint32_t id, wl_resource* outputResource) {
    auto* output = static_cast<Output*>(wl_resource_get_user_data(outputResource));
    wl_resource* power =
        wl_resource_create(client, &zwlr_output_power_v1_interface, wl_resource_get_version(manager), id);
    if (output->answer == "refuse") {
        // An inert object: its requests go nowhere.
        wl_resource_set_implementation(power, &kPowerImplementation, nullptr, nullptr);
        zwlr_output_power_v1_send_failed(power);
        return;
    }
    wl_resource_set_implementation(power, &kPowerImplementation, output, ForgetPower);
    output->powers.push_back(power);
    zwlr_output_power_v1_send_mode(power, output->mode);
}

const struct zwlr_output_power_manager_v1_interface kManagerImplementation = {GetOutputPower, ReleaseResource};

void BindManager(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    wl_resource* resource =
        wl_resource_create(client, &zwlr_output_power_manager_v1_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(resource, &kManagerImplementation, nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SOCKET NAME:ANSWER...\n", argv[0]);
        return 2;
    }
    wl_display* display = wl_display_create();
    if (wl_display_add_socket(display, argv[1]) != 0) {
        std::fprintf(stderr, "cannot listen on %s\n", argv[1]);
        return 1;
    }
    std::vector<std::unique_ptr<Output>> outputs;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::string::size_type colon = arg.find(':');
        auto output = std::make_unique<Output>();
        output->name = arg.substr(0, colon);
        output->answer = colon == std::string::npos ? "obey" : arg.substr(colon + 1);
        wl_global_create(display, &wl_output_interface, 4, output.get(), BindOutput);
        outputs.push_back(std::move(output));
    }
    wl_global_create(display, &zwlr_output_power_manager_v1_interface, 1, nullptr, BindManager);
    Say("ready");
    wl_display_run(display);
    wl_display_destroy(display);
    return 0;
}
