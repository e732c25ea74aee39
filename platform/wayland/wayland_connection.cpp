/*
 * Connects to the compositor, binds what the backend needs and keeps the list of outputs current.
 * Registry events go to announce() and withdraw(). Output events first fill raw fields of a
 * WaylandOutput, and its "done" turns them into width and height and calls outputChanged(). The
 * listeners hold raw pointers to the connection and to each output, so neither may move in memory
 * while its proxies live.
 */
#include "platform/wayland/wayland_connection.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/wayland/compositor_globals.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace platform::wayland {

namespace {

// damage_buffer came with version 4 of wl_compositor; repeat_info with 4 of
// wl_seat; wl_output's "done" and scale with 2.
constexpr uint32_t kCompositorVersion = 4;
constexpr uint32_t kSeatVersion = 5;
constexpr uint32_t kShmVersion = 1;
// The listener below has the four handlers this version needs. Version 4 adds name and description
// events, and libwayland aborts on an event whose handler is null, so raise this only together
// with the listener.
constexpr uint32_t kOutputVersion = 2;
// Version 2 still sends its own "done"; the position comes before wl_output's.
constexpr uint32_t kXdgOutputVersion = 2;
// Given to each of the three round trips in open(), so the limits add up to 6000 ms.
constexpr int kAnswerMs = 2000;

void OnGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
    static_cast<WaylandConnection*>(data)->announce(name, interface, version);
}

void OnGlobalRemoved(void* data, wl_registry*, uint32_t name) {
    static_cast<WaylandConnection*>(data)->withdraw(name);
}

const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemoved};

void OnGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                const char*, const char*, int32_t transform) {
    auto* output = static_cast<WaylandOutput*>(data);
    // Once an xdg_output has been asked for, only its position counts; a later geometry event must
    // not overwrite it.
    if (!output->xdgOutput) {
        output->x = x;
        output->y = y;
    }
    output->turned = transform == WL_OUTPUT_TRANSFORM_90 || transform == WL_OUTPUT_TRANSFORM_270 ||
                     transform == WL_OUTPUT_TRANSFORM_FLIPPED_90 ||
                     transform == WL_OUTPUT_TRANSFORM_FLIPPED_270;
}

void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    // A compositor may list modes that are not in use; only the current one gives the size.
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    auto* output = static_cast<WaylandOutput*>(data);
    output->modeWidth = width;
    output->modeHeight = height;
}

void OnDone(void* data, wl_output*) {
    auto* output = static_cast<WaylandOutput*>(data);
    // Worked out here because mode and transform come as separate events, and either may change
    // alone. A 1920x1080 mode turned by 90 degrees gives width 1080 and height 1920; a half turn
    // keeps 1920x1080.
    output->width = output->turned ? output->modeHeight : output->modeWidth;
    output->height = output->turned ? output->modeWidth : output->modeHeight;
    output->described = true;
    output->connection->outputChanged();
}

void OnScale(void* data, wl_output*, int32_t factor) {
    static_cast<WaylandOutput*>(data)->scale = std::max(1, factor);
}

const wl_output_listener OutputListener = {OnGeometry, OnMode, OnDone, OnScale};

// The output's place in the compositor's layout, which wl_output's geometry
// does not give on every compositor (sway gives 0,0 for every output).
void OnLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    auto* output = static_cast<WaylandOutput*>(data);
    output->x = x;
    output->y = y;
}
// Unused, as sizes are taken from the mode in pixels, but the handler has to exist for libwayland
// to call.
void OnLogicalSize(void*, zxdg_output_v1*, int32_t, int32_t) {}
void OnXdgDone(void* data, zxdg_output_v1*) {
    auto* output = static_cast<WaylandOutput*>(data);
    // Before wl_output's first "done" there is no size to report, and OnDone will give the notice
    // then. Afterwards this passes on a change of position alone.
    if (output->described) output->connection->outputChanged();
}
void OnXdgName(void*, zxdg_output_v1*, const char*) {}
void OnXdgDescription(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener XdgOutputListener = {OnLogicalPosition, OnLogicalSize, OnXdgDone,
                                                   OnXdgName, OnXdgDescription};

}  // namespace

std::unique_ptr<WaylandConnection> WaylandConnection::open() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    // A null name would make libwayland fall back to its default socket, so an unset variable ends
    // here.
    if (!name || !*name) return nullptr;
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection);
    connection->socketName_ = name;
    connection->display_ = wl_display_connect(name);
    if (!connection->display_) return nullptr;
    connection->registry_ = wl_display_get_registry(connection->display_);
    wl_registry_add_listener(connection->registry_, &RegistryListener, connection.get());
    // The globals, then the outputs' descriptions that binding them asked
    // for, then where each lies, asked once the manager of that is known.
    if (!connection->roundTrip(kAnswerMs) || !connection->roundTrip(kAnswerMs) ||
        !connection->roundTrip(kAnswerMs))
        return nullptr;
    // The output manager is optional, and having no outputs is no failure either.
    if (!connection->compositor_ || !connection->shm_ || !connection->seat_) return nullptr;
    return connection;
}

// Also runs when open() gives up halfway, hence the null checks. Proxies go before the display
// they belong to.
WaylandConnection::~WaylandConnection() {
    for (auto& output : outputs_) {
        if (output->xdgOutput) zxdg_output_v1_destroy(output->xdgOutput);
        wl_output_destroy(output->output);
    }
    if (xdgOutputs_) zxdg_output_manager_v1_destroy(xdgOutputs_);
    if (seat_) wl_seat_destroy(seat_);
    if (shm_) wl_shm_destroy(shm_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (registry_) wl_registry_destroy(registry_);
    if (display_) wl_display_disconnect(display_);
}

void WaylandConnection::announce(uint32_t name, const char* interface, uint32_t version) {
    // Recorded first, because bind() looks the interface up in this list.
    globals_.push_back(Global{name, interface, version});
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !compositor_)
        compositor_ =
            static_cast<wl_compositor*>(bind(&wl_compositor_interface, kCompositorVersion));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !shm_)
        shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, kShmVersion));
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat_)
        seat_ = static_cast<wl_seat*>(bind(&wl_seat_interface, kSeatVersion));
    else if (std::strcmp(interface, wl_output_interface.name) == 0)
        bindOutput(name, version);
    else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 && !xdgOutputs_) {
        xdgOutputs_ = static_cast<zxdg_output_manager_v1*>(
            bind(&zxdg_output_manager_v1_interface, kXdgOutputVersion));
        // Catches the outputs announced before the manager; bindOutput() asks for those that come
        // after it.
        for (auto& output : outputs_) askWhereItLies(*output);
    }
}

void WaylandConnection::askWhereItLies(WaylandOutput& output) {
    if (!xdgOutputs_ || output.xdgOutput) return;
    output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputs_, output.output);
    zxdg_output_v1_add_listener(output.xdgOutput, &XdgOutputListener, &output);
}

void WaylandConnection::bindOutput(uint32_t name, uint32_t version) {
    // Version 1 has no "done", so such an output would never count as described.
    if (version < kOutputVersion) return;
    auto output = std::make_unique<WaylandOutput>();
    output->name = name;
    output->connection = this;
    // Bound by its own registry name, since bind() takes the first global of an interface and
    // would give the same output each time.
    output->output = static_cast<wl_output*>(
        wl_registry_bind(registry_, name, &wl_output_interface, kOutputVersion));
    wl_output_add_listener(output->output, &OutputListener, output.get());
    askWhereItLies(*output);
    outputs_.push_back(std::move(output));
}

void WaylandConnection::withdraw(uint32_t name) {
    std::erase_if(globals_, [&](const Global& g) { return g.name == name; });
    const auto gone = std::find_if(outputs_.begin(), outputs_.end(),
                                   [&](const auto& output) { return output->name == name; });
    if (gone == outputs_.end()) return;
    // Told first, so that a surface on it goes before the output does.
    std::unique_ptr<WaylandOutput> kept = std::move(*gone);
    // Out of the list before the notice, so outputs() no longer returns it, while `kept` holds the
    // object alive until the callback is over. Pointers to it from earlier calls dangle once this
    // method returns.
    outputs_.erase(gone);
    outputChanged();
    if (kept->xdgOutput) zxdg_output_v1_destroy(kept->xdgOutput);
    wl_output_destroy(kept->output);
}

std::vector<const WaylandOutput*> WaylandConnection::outputs() const {
    std::vector<const WaylandOutput*> described;
    // A size of zero remains when no current mode was sent. The pointers stay valid until the
    // output is withdrawn or the connection goes.
    for (const auto& output : outputs_)
        if (output->described && output->width > 0 && output->height > 0)
            described.push_back(output.get());
    return described;
}

void* WaylandConnection::bind(const wl_interface* interface, uint32_t version) {
    for (const Global& global : globals_) {
        if (global.interface != interface->name) continue;
        // The lower version wins: asking for 4 where the compositor offers 3 binds 3. The result
        // must be cast to the proxy type that matches `interface`.
        return wl_registry_bind(registry_, global.name, interface,
                                std::min(version, global.version));
    }
    return nullptr;
}

bool WaylandConnection::roundTrip(int timeoutMs) { return RoundTripWithin(display_, timeoutMs); }

}  // namespace platform::wayland
