// Copies of the program on one X display know of each other through the X
// server itself, so every name of the display (":43", ":43.0", "unix:43",
// "localhost/unix:43") gives the same answer. Each running copy owns one of
// a row of selections, the way X managers announce themselves; the server
// lets go of it when the copy's connection ends, whether it ended well or not.
// Any client may own a selection, so an owner counts as a copy only when its
// claim proves itself (platform/x11_lock/claim_proof.h).
#pragma once

#include <vector>

#include "platform/x11_lock/claim_proof.h"

namespace platform::x11 {

// The real copies of ours that own a selection, as a joining copy found them.
struct CopiesFound {
    bool any = false;
    bool lockingScreen = false;  // one of them is a lock
    // The windows that claim for shows without protection: each was made on
    // its show's connection.
    std::vector<unsigned long> showsClaimedBy;
};

class X11CopyClaim {
public:
    X11CopyClaim() = default;
    ~X11CopyClaim() { leave(); }
    X11CopyClaim(const X11CopyClaim&) = delete;
    X11CopyClaim& operator=(const X11CopyClaim&) = delete;

    // Takes a selection for this copy on a connection of its own, with its
    // proof, and tells which other copies hold one. Nothing is found when
    // the display cannot be reached.
    CopiesFound join(ClaimCover cover) { return join(cover, nullptr, 0); }
    // The same on `shared` (an xcb_connection_t*, with its default screen)
    // that the caller keeps open, and closes, itself: the selection then goes
    // with that connection. What the caller asks of the server after this
    // comes after the claim.
    CopiesFound join(ClaimCover cover, void* shared, int screenNumber);
    // This copy has begun to cover the screen: later copies learn it.
    void nowCoversScreen() { proof_.nowCoversScreen(); }
    void leave();

private:
    void* connection_ = nullptr;  // xcb_connection_t*, kept out of this header
    bool ownsConnection_ = false;
    OwnClaimProof proof_;
};

}  // namespace platform::x11
