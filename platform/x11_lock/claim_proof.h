// A running copy of the program claims its place where any client of the
// display may claim one (an X selection, which every client can own), so the
// claim must prove that a copy of ours made it. It does so with a file in the
// user's private folder:
//  - the claim shows a random token (on X, a property of the claiming window,
//    which every client can read);
//  - the file named after the token says which window made the claim and
//    whether that copy covers the screen;
//  - the copy holds a lock on the file for as long as it runs.
// Another user can neither write in the folder nor read it; a token copied
// off a real claim names a file that names another window; the file of a
// copy that crashed is held by no one and goes when it is next looked at.
// The user's own programs can forge all of it, as they can anything else of
// the user's.
#pragma once

#include <string>

namespace platform {

// $XDG_RUNTIME_DIR/quorin, or /tmp/quorin-UID when XDG_RUNTIME_DIR is unset
// or names no folder. It is made with mode 0700, and refused unless it is a
// folder (not a link) of this user's that no one else may enter.
std::string PrivateFolderPath();
// That folder, made where it is missing and opened; -1 when it cannot be
// made or is not private.
int OpenPrivateFolder();

// What a copy of ours does with the screen, as its claim's file says.
enum class ClaimCover : char {
    Nothing = 'n',  // a configure dialog, say
    Shows = 'y',    // a show without protection covers it
    Locks = 'l',    // a lock, or a show under it, covers it
};

// What a claim's file says of the claim.
struct ClaimProof {
    bool real = false;          // a running copy of ours made the claim
    bool coversScreen = false;  // and that copy covers the screen
    bool locksScreen = false;   // and locks it
};

// Checks the claim that `window` made with `token`. The file of a copy that
// has ended is removed.
ClaimProof CheckClaim(const std::string& token, unsigned long window);

// This copy's own proof, for one claim at a time.
class OwnClaimProof {
public:
    OwnClaimProof() = default;
    ~OwnClaimProof() { withdraw(); }
    OwnClaimProof(const OwnClaimProof&) = delete;
    OwnClaimProof& operator=(const OwnClaimProof&) = delete;

    // Writes and holds the file for a claim of `window`, after removing the
    // files of copies that have ended. False when the private folder or the
    // file cannot be had: the claim then proves nothing.
    bool make(unsigned long window, ClaimCover cover);
    // From now on the file says that this copy covers the screen (a lock's
    // file goes on saying that it locks).
    void nowCoversScreen();
    // The token the claim shows; empty without a proof.
    const std::string& token() const { return token_; }
    void withdraw();

private:
    int folder_ = -1;
    int file_ = -1;
    std::string token_;
    ClaimCover cover_ = ClaimCover::Nothing;
};

}  // namespace platform
