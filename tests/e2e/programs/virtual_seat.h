// What the test programs' virtual devices share: the seat of the compositor
// at WAYLAND_DISPLAY and the manager that makes their kind of device, the
// time stamp of their events, and the wait for a device the seat had none of.
#pragma once

#include <unistd.h>
#include <wayland-client.h>

#include <cstring>
#include <ctime>

class VirtualSeat {
public:
    // Connects and binds the seat and the manager of `managerInterface`;
    // false when the compositor is not there or lacks either.
    bool connect(const wl_interface* managerInterface) {
        managerInterface_ = managerInterface;
        display_ = wl_display_connect(nullptr);
        if (!display_) return false;
        wl_registry* registry = wl_display_get_registry(display_);
        wl_registry_add_listener(registry, &kRegistryListener, this);
        wl_display_roundtrip(display_);
        wl_display_roundtrip(display_);  // the seat's capabilities
        return seat_ && manager_;
    }
    ~VirtualSeat() {
        if (display_) wl_display_disconnect(display_);
    }

    wl_display* display() const { return display_; }
    wl_seat* seat() const { return seat_; }
    template <typename Manager>
    Manager* manager() const {
        return static_cast<Manager*>(manager_);
    }
    bool has(uint32_t capability) const { return (capabilities_ & capability) != 0; }

    // A device of a kind the seat had none of, as one just plugged in:
    // clients ask for it only once they hear of it, and what it sends before
    // that reaches no one. Waits for the news, then a moment for them to act
    // on it, as no person is quicker.
    void awaitNewDevice(uint32_t capability, bool seatHadOne) {
        if (seatHadOne) return;
        while (!has(capability) && wl_display_dispatch(display_) >= 0) {}
        usleep(300 * 1000);
        wl_display_roundtrip(display_);
    }

    static uint32_t nowMs() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
    }

private:
    static void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t /*version*/) {
        auto* self = static_cast<VirtualSeat*>(data);
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat_) {
            self->seat_ =
                static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
            wl_seat_add_listener(self->seat_, &kSeatListener, self);
        } else if (std::strcmp(interface, self->managerInterface_->name) == 0) {
            self->manager_ = wl_registry_bind(registry, name, self->managerInterface_, 1);
        }
    }
    static void onGlobalRemove(void*, wl_registry*, uint32_t) {}
    static void onCapabilities(void* data, wl_seat*, uint32_t capabilities) {
        static_cast<VirtualSeat*>(data)->capabilities_ = capabilities;
    }
    static void onSeatName(void*, wl_seat*, const char*) {}

    static constexpr wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};
    static constexpr wl_seat_listener kSeatListener = {onCapabilities, onSeatName};

    const wl_interface* managerInterface_ = nullptr;
    wl_display* display_ = nullptr;
    wl_seat* seat_ = nullptr;
    void* manager_ = nullptr;
    uint32_t capabilities_ = 0;
};
