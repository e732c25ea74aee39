// What the SDL backend asks of the window system that SDL shows on, beyond
// what SDL does, or does reliably: the whole screen and the pointer as the
// server has them, pixels shared with the server, the keys read off the
// connection itself, grabs known to hold, covers of the screen held in place
// against other clients, and the other copies of the program on the display.
// The backend knows windows as SDL windows and native events as SDL's
// messages; what lies behind them is the system's alone. One implementation
// per system, in a folder of its own (x11/).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/backend.h"

namespace platform::sdl {

// What an event did to a window that covers the screen.
enum class CoverHarm {
    Unharmed,   // nothing
    PutBack,    // it had been unmapped, moved, resized or reparented, and is back
    Destroyed,  // it is gone: only a new window can take its place
};

// What a native event says about a cover, before anything is done about it.
struct CoverNews {
    bool read = false;        // false: the cover is not (or no longer) a window of the system
    bool screenGrew = false;  // the cover's screen is now `width` x `height`
    int width = 0;
    int height = 0;
    bool obscured = false;       // another window now lies over part of it
    bool sdlGrabsAgain = false;  // SDL takes its own, confined pointer grab again on this event
};

// Where the pointer is on the whole screen, from the native event behind
// SDL's next mouse event. SDL gives a place in the window, which is wrong for
// a cover that another client has just moved.
struct PointerOnScreen {
    bool known = false;
    int x = 0;
    int y = 0;
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Before SDL starts: SDL's video driver and the hints and environment the
    // system needs. After it, whether it started or not: what was meant for
    // SDL's start alone is put back.
    virtual void prepareSdl() = 0;
    virtual void sdlStarted(bool started) = 0;
    // Before SDL makes a window: a cover is to be managed by no window manager.
    virtual void prepareWindow(bool coversScreen) = 0;

    // The whole screen, every monitor of it, as the server has it now.
    virtual bool screenSize(int& width, int& height) = 0;
    // The resolution the desktop sizes its fonts for.
    virtual int dotsPerInch() = 0;
    // The monitors of the screen as the server has them now, those set by
    // hand included; none when it cannot tell.
    virtual std::vector<MonitorArea> monitors() = 0;
    // Where the pointer is, asked of the server: SDL's idea of it goes stale
    // when another client moves it.
    virtual bool pointer(int& x, int& y) = 0;

    // The window's pixels in memory shared with the server, shown without a
    // copy; no pixels when they cannot be shared, and SDL's surface serves.
    virtual PixelBuffer sharePixels(SDL_Window* window, int width, int height) = 0;
    virtual void unsharePixels(SDL_Window* window) = 0;
    // Has the server paint the window black, now and wherever it is exposed
    // later: a buffer just shared (all 0) then shows without being copied.
    virtual void showBlack(SDL_Window* window) = 0;
    // Hands the rectangles (window coordinates, inside the buffer) to the server.
    virtual void presentShared(SDL_Window* window, const SDL_Rect* rects, int count) = 0;
    // Before SDL destroys the window.
    virtual void forget(SDL_Window* window) = 0;

    // The keys, read off the connection by the system: key events for each of
    // these windows carry its id. False when they cannot be read (yet).
    virtual bool readKeys(const std::map<NativeId, SDL_Window*>& windows) = 0;
    virtual bool readsKeys() const = 0;
    // The next key, in order, or under a guard (below) the next input event
    // of any kind that the guard passed on; false when there is none.
    virtual bool nextInput(BackendEvent& event) = 0;
    // Modifier bits held now, as the key events so far leave them.
    virtual uint16_t modifiers() const = 0;
    // Reads the native event behind one of SDL's messages (keys that reached
    // SDL all the same, a new keyboard mapping, the pointer on the screen).
    virtual void takeNativeEvent(const SDL_SysWMmsg* message, PointerOnScreen& pointer) = 0;
    // While the keys are read: waits at most `timeoutMs` (negative: without
    // end) until the connection has events; false when none came.
    virtual bool waitForEvents(int timeoutMs) = 0;
    // Events are waiting that SDL is to read.
    virtual bool eventsForSdl() = 0;

    // True when another process holds keyboard and pointer for us for as long
    // as the program runs, and hands us the input (the lock's guard): then
    // nothing here grabs, SDL least of all, whose grab lets go when the focus
    // moves, and grab() only says Held.
    virtual bool guardHoldsInput() const = 0;
    enum class Grab { Held, HeldByOther, NotViewable };
    // Keyboard and pointer for the window, the pointer confined to nothing.
    // With `waitForMap`, retries for a moment while the window is still being
    // mapped; a grab that another client holds fails at once.
    virtual Grab grab(SDL_Window* window, bool waitForMap) = 0;
    virtual void ungrab(SDL_Window* window) = 0;

    // A window that covers the screen, from now on held against other
    // clients; true with the size of the screen it lies on, which may not be
    // the one measured.
    virtual bool watchCover(SDL_Window* cover, int& screenWidth, int& screenHeight) = 0;
    virtual CoverNews readCoverEvent(const SDL_SysWMmsg* message, SDL_Window* cover) = 0;
    // Then puts the cover back at `bounds` where the event shows that another
    // client moved it, and the plain covers of the other screens likewise.
    virtual CoverHarm repairCover(const SDL_SysWMmsg* message, SDL_Window* cover,
                                  const IntRect& bounds) = 0;
    virtual void resizeCover(SDL_Window* cover, const IntRect& bounds) = 0;
    // True once when the cover turned out to be gone before its event came;
    // plain covers found gone are made anew meanwhile.
    virtual bool coverLost(SDL_Window* cover) = 0;
    // The cover is gone, and its SDL window is about to be destroyed and made anew.
    virtual void coverDestroyed(SDL_Window* cover) = 0;
    // Plain black covers over the screens that the cover does not lie on.
    virtual void coverOtherScreens(SDL_Window* cover) = 0;
    virtual void uncoverOtherScreens(SDL_Window* cover) = 0;
    // The cover's picture has been handed to the server.
    virtual void coverPresented(SDL_Window* cover) = 0;

    // This copy of the program among the others on the same display; true
    // when another runs (see Backend).
    virtual bool joinRunningCopies() = 0;
    virtual void leaveRunningCopies() = 0;
};

}  // namespace platform::sdl
