// The guardian's own hold on the X display: a black override-redirect window
// over each X screen, kept mapped, in place, as large as its root and in the
// Composite overlay (else on the root) whatever other clients do, and the keyboard and pointer
// grabs that the guardian holds for the whole lock.
#pragma once

#include <vector>

#include "platform/x11_lock/guardian_input_queue.h"

namespace platform::x11 {

class GuardianCover {
public:
    GuardianCover() = default;
    ~GuardianCover();
    GuardianCover(const GuardianCover&) = delete;
    GuardianCover& operator=(const GuardianCover&) = delete;

    // Connects; false when the display cannot be opened. The copy claim
    // goes on this connection (xcbConnection, defaultScreen) before the covers.
    bool connect();
    void* xcbConnection() const;  // xcb_connection_t*
    int defaultScreen() const;
    // Maps the covers; false on XWayland, where no grab holds against the
    // compositor (before anything is mapped).
    // The input the grabs bring goes into `input` as Xlib reads it, never
    // into Xlib's own queue, which would hold all the server sends.
    bool cover(bool onTop, GuardianInputQueue& input);
    int connection() const;
    // True once the connection is gone (another client killed it): this
    // cover is then of no more use, and a new one must be opened.
    bool lost() const { return lost_; }

    // While `onTop`, the covers are the topmost windows (no show runs): any
    // window raised over one is answered by raising it again.
    void setOnTop(bool onTop);
    // Answers what other clients did to the covers since the last call, and
    // reads the input the grabs brought meanwhile.
    void handleEvents();

    // Ends the connections of the clients that made these windows, in the
    // next batch of requests (the next grab's).
    void endClientsOf(const std::vector<unsigned long>& windows);
    // Both grabs, on the default screen's root window: unlike any window of
    // ours, no client can make it unviewable, which would end them. True
    // when the server granted both; what was granted is kept either way.
    bool grab();
    void ungrab();
    bool grabbed() const { return grabbed_; }
    // True when the last grab found the keyboard held by another client.
    bool keyboardHeldByOther() const { return keyboardHeldByOther_; }

    // Takes the covers (and the overlay) off the screen, and waits until the
    // server has done so.
    void uncover();

private:
    struct Cover {
        int screen = 0;
        unsigned long window = 0;  // Window
        unsigned long root = 0;
        unsigned long parent = 0;  // the Composite overlay, or the root
        int width = 0;             // the root's size, followed as it changes
        int height = 0;
    };
    void make(Cover& cover);
    void putBack(const Cover& cover);
    Cover* coverOf(unsigned long window);
    Cover* coverOnRoot(unsigned long root);

    void* display_ = nullptr;  // Display*, kept out of this header
    std::vector<Cover> covers_;
    unsigned long blankCursor_ = 0;
    unsigned pidAtomAsked_ = 0;  // the sequence numbers of requests sent by connect
    unsigned xwaylandAsked_ = 0;
    unsigned long pidAtom_ = 0;  // Atom _NET_WM_PID
    bool repeatsDetectable_ = false;
    bool onTop_ = true;
    bool grabbed_ = false;
    bool keyboardHeldByOther_ = false;
    bool lost_ = false;
};

}  // namespace platform::x11
