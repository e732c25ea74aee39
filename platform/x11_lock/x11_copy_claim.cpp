#include "platform/x11_lock/x11_copy_claim.h"

#include <fcntl.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform::x11 {

namespace {

// More copies than this at once (configure dialogs left open) still see each
// other; only the ones beyond it hold no share.
constexpr int kSlots = 32;
// The claiming window's property that shows its proof's token.
constexpr const char* kTokenProperty = "_QUORIN_COPY_TOKEN";
constexpr uint32_t kTokenLongs = 16;  // read at most this many 32-bit units: more than a token

struct Atoms {
    xcb_atom_t slots[kSlots] = {};
    xcb_atom_t token = XCB_NONE;
};

// Here and in join, requests are sent in a batch and their replies read
// afterwards: a batch costs one round trip.
bool InternAtoms(xcb_connection_t* c, Atoms& atoms) {
    xcb_intern_atom_cookie_t asked[kSlots + 1];
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::string name = "_QUORIN_COPY_" + std::to_string(slot);
        asked[slot] = xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.c_str());
    }
    asked[kSlots] =
        xcb_intern_atom(c, 0, static_cast<uint16_t>(std::char_traits<char>::length(kTokenProperty)),
                        kTokenProperty);
    bool all = true;
    for (int i = 0; i <= kSlots; ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, asked[i], nullptr);
        all = all && reply;
        if (!reply) continue;
        (i < kSlots ? atoms.slots[i] : atoms.token) = reply->atom;
        std::free(reply);
    }
    return all;
}

const xcb_screen_t* ScreenOf(xcb_connection_t* c, int number) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; screens.rem > 0; ++i, xcb_screen_next(&screens))
        if (i == number) return screens.data;
    return nullptr;
}

// The token the window shows; empty when it shows none.
std::string TokenOf(xcb_connection_t* c, xcb_get_property_cookie_t asked) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, asked, nullptr);
    std::string token;
    if (reply && reply->format == 8 && reply->type == XCB_ATOM_STRING)
        token.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return token;
}

void SayClaimUnproven() {
    static bool said = false;
    if (said) return;
    said = true;
    std::fprintf(stderr,
                 "quorin: %s is no private folder of this user's (mode 0700), so other copies "
                 "cannot tell that this one runs\n",
                 PrivateFolderPath().c_str());
}

}  // namespace

CopiesFound X11CopyClaim::join(ClaimCover cover, void* shared, int screenNumber) {
    leave();
    CopiesFound found;
    xcb_connection_t* c =
        shared ? static_cast<xcb_connection_t*>(shared) : xcb_connect(nullptr, &screenNumber);
    connection_ = c;
    ownsConnection_ = !shared;
    const xcb_screen_t* screen = xcb_connection_has_error(c) ? nullptr : ScreenOf(c, screenNumber);
    Atoms atoms;
    if (!screen || !InternAtoms(c, atoms)) {
        leave();
        return found;
    }
    if (ownsConnection_) fcntl(xcb_get_file_descriptor(c), F_SETFD, FD_CLOEXEC);
    const xcb_window_t owner = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // The token is in place before the selection is taken: whoever sees this
    // copy's claim sees its proof.
    if (proof_.make(owner, cover)) {
        const std::string& token = proof_.token();
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, owner, atoms.token, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(token.size()), token.data());
    } else {
        SayClaimUnproven();
    }

    // Looking and taking happen with the server to ourselves, so two copies
    // that start together cannot both find themselves alone. That costs the
    // lock's start one round trip: while a slot is free, the owners alone
    // tell which to take, and their proofs are read once the server is let go.
    xcb_grab_server(c);
    xcb_get_selection_owner_cookie_t ownerAsked[kSlots];
    for (int slot = 0; slot < kSlots; ++slot)
        ownerAsked[slot] = xcb_get_selection_owner(c, atoms.slots[slot]);
    xcb_window_t owners[kSlots];
    int freeSlot = -1;
    for (int slot = 0; slot < kSlots; ++slot) {
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(c, ownerAsked[slot], nullptr);
        owners[slot] = reply ? reply->owner : XCB_NONE;
        std::free(reply);
        if (owners[slot] == XCB_NONE && freeSlot < 0) freeSlot = slot;
    }
    const auto take = [&](int slot) {
        if (slot >= 0) xcb_set_selection_owner(c, owner, atoms.slots[slot], XCB_CURRENT_TIME);
        xcb_ungrab_server(c);
    };
    if (freeSlot >= 0) take(freeSlot);
    xcb_get_property_cookie_t tokenAsked[kSlots];
    for (int slot = 0; slot < kSlots; ++slot)
        if (owners[slot] != XCB_NONE)
            tokenAsked[slot] =
                xcb_get_property(c, 0, owners[slot], atoms.token, XCB_ATOM_STRING, 0, kTokenLongs);
    // A slot held by a claim that proves nothing is taken over when no slot
    // is free: whoever squats on all of them does not hide this copy.
    int unprovenSlot = -1;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (owners[slot] == XCB_NONE) continue;
        const ClaimProof proof = CheckClaim(TokenOf(c, tokenAsked[slot]), owners[slot]);
        if (proof.real) {
            found.any = true;
            found.lockingScreen = found.lockingScreen || proof.locksScreen;
            if (proof.coversScreen && !proof.locksScreen)
                found.showsClaimedBy.push_back(owners[slot]);
        } else if (unprovenSlot < 0) {
            unprovenSlot = slot;
        }
    }
    if (freeSlot < 0) take(unprovenSlot);
    // The claim stands once the server has answered a request sent after it;
    // on a shared connection, whatever the caller asks next is such a request.
    if (ownsConnection_)
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    else
        xcb_flush(c);
    return found;
}

void X11CopyClaim::leave() {
    // The selection goes with the connection, then the proof. A shared
    // connection is its owner's to close.
    if (connection_ && ownsConnection_) xcb_disconnect(static_cast<xcb_connection_t*>(connection_));
    connection_ = nullptr;
    ownsConnection_ = false;
    proof_.withdraw();
}

}  // namespace platform::x11
