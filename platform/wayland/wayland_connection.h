// The connection to the compositor named by $WAYLAND_DISPLAY (a socket name
// in $XDG_RUNTIME_DIR, or a full path): its registry, the globals the backend
// needs, bound at the versions it speaks, and the outputs as they stand.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct wl_compositor;
struct wl_display;
struct wl_interface;
struct wl_output;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace platform::wayland {

struct WaylandOutput {
    uint32_t name = 0;  // the registry's
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;  // where the compositor says where the output lies
    int x = 0;  // in the compositor's space (wl_output's geometry gives 0,0 on some)
    int y = 0;
    int width = 0;  // the current mode, in pixels, turned as the output is
    int height = 0;
    int scale = 1;
    bool described = false;  // its first "done" came
    // As the events come, until "done" makes them width and height.
    int modeWidth = 0;
    int modeHeight = 0;
    bool turned = false;  // a quarter turn swaps the mode's sides
    class WaylandConnection* connection = nullptr;
};

class WaylandConnection {
public:
    // Null when $WAYLAND_DISPLAY is unset, its compositor does not answer,
    // or lacks wl_compositor, wl_shm or wl_seat.
    static std::unique_ptr<WaylandConnection> open();
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* display() const { return display_; }
    wl_compositor* compositor() const { return compositor_; }
    wl_shm* shm() const { return shm_; }
    wl_seat* seat() const { return seat_; }
    // What $WAYLAND_DISPLAY named, for telling compositors apart.
    const std::string& socketName() const { return socketName_; }
    // Described outputs, in the order the compositor announced them.
    std::vector<const WaylandOutput*> outputs() const;

    // A global by its interface, at `version` or the compositor's own where
    // that is lower; null when it is not offered.
    void* bind(const wl_interface* interface, uint32_t version);
    bool roundTrip(int timeoutMs);

    // Told after an output was added, described or removed.
    std::function<void()> onOutputsChanged;

    // For the registry's listener.
    void announce(uint32_t name, const char* interface, uint32_t version);
    void withdraw(uint32_t name);
    void outputChanged() {
        if (onOutputsChanged) onOutputsChanged();
    }

private:
    WaylandConnection() = default;
    struct Global {
        uint32_t name;
        std::string interface;
        uint32_t version;
    };
    void bindOutput(uint32_t name, uint32_t version);
    void askWhereItLies(WaylandOutput& output);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_seat* seat_ = nullptr;
    zxdg_output_manager_v1* xdgOutputs_ = nullptr;
    std::string socketName_;
    std::vector<Global> globals_;
    std::vector<std::unique_ptr<WaylandOutput>> outputs_;
};

}  // namespace platform::wayland
