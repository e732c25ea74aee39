// The SDL backend's window system on X11: SDL's own connection for the keys,
// the grabs and the covers, one of our own for the pointer and the screen's
// size, one more for the copy claim.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/window_system.h"
#include "platform/x11_lock/x11_copy_claim.h"
#include "platform/sdl/x11/x11_framebuffer.h"
#include "platform/sdl/x11/x11_keyboard.h"
#include "platform/sdl/x11/x11_session.h"

namespace platform::sdl {

class X11WindowSystem final : public WindowSystem {
public:
    X11WindowSystem() = default;
    X11WindowSystem(const X11WindowSystem&) = delete;
    X11WindowSystem& operator=(const X11WindowSystem&) = delete;

    void prepareSdl() override;
    void sdlStarted(bool started) override;
    void prepareWindow(bool coversScreen) override;

    bool screenSize(int& width, int& height) override;
    int dotsPerInch() override;
    std::vector<MonitorArea> monitors() override;
    bool pointer(int& x, int& y) override;

    PixelBuffer sharePixels(SDL_Window* window, int width, int height) override;
    void unsharePixels(SDL_Window* window) override;
    void showBlack(SDL_Window* window) override;
    void presentShared(SDL_Window* window, const SDL_Rect* rects, int count) override;
    void forget(SDL_Window* window) override { windows_.erase(window); }

    bool readKeys(const std::map<NativeId, SDL_Window*>& windows) override;
    bool readsKeys() const override { return keyboard_.isOpen(); }
    bool nextInput(BackendEvent& event) override;
    uint16_t modifiers() const override { return keyboard_.modifiers(); }
    void takeNativeEvent(const SDL_SysWMmsg* message, PointerOnScreen& pointer) override;
    bool waitForEvents(int timeoutMs) override;
    bool eventsForSdl() override;

    bool guardHoldsInput() const override;
    Grab grab(SDL_Window* window, bool waitForMap) override;
    void ungrab(SDL_Window* window) override { X11Session::ungrab(window); }

    // The covers (x11_covers.cpp).
    bool watchCover(SDL_Window* cover, int& screenWidth, int& screenHeight) override;
    CoverNews readCoverEvent(const SDL_SysWMmsg* message, SDL_Window* cover) override;
    CoverHarm repairCover(const SDL_SysWMmsg* message, SDL_Window* cover,
                          const IntRect& bounds) override;
    void resizeCover(SDL_Window* cover, const IntRect& bounds) override;
    bool coverLost(SDL_Window* cover) override;
    void coverDestroyed(SDL_Window* cover) override;
    void coverOtherScreens(SDL_Window* cover) override;
    void uncoverOtherScreens(SDL_Window* cover) override;
    void coverPresented(SDL_Window* cover) override;

    bool joinRunningCopies() override;
    void leaveRunningCopies() override { copies_.leave(); }

private:
    // What the system keeps of one SDL window.
    struct Shown {
        X11Framebuffer shared;  // the pixels, when the server can share them
        int screen = 0;         // of a cover: the X screen it lies on
    };
    // A black window over a screen that the show does not run on.
    struct ScreenCover {
        int screen = 0;
        unsigned long window = 0;
        IntRect bounds;
    };

    Shown* find(SDL_Window* window);
    int screenOf(SDL_Window* cover);
    // Where the covers of the screen lie (cover_watch.h), asked once.
    unsigned long coverParent(_XDisplay* display, int screen);

    std::string userModifiers_;  // XMODIFIERS as the user set it, while SDL starts
    bool userSetModifiers_ = false;
    std::unique_ptr<X11Session> session_;  // opened once SDL has its connection
    X11CopyClaim copies_;
    std::vector<ScreenCover> screenCovers_;
    std::map<SDL_Window*, Shown> windows_;
    std::map<int, unsigned long> coverParents_;  // by screen
    // Last, so that it closes first: it reads SDL's connection.
    X11Keyboard keyboard_;
};

}  // namespace platform::sdl
