// The guardian's own hold on the X display: a black override-redirect window
// over each X screen, kept mapped, in place, as large as its root and a child
// of it whatever other clients do, and the keyboard and pointer grabs that the
// guardian holds while no show holds them.
#pragma once

#include <vector>

namespace platform::sdl {

class GuardianCover {
public:
    GuardianCover() = default;
    ~GuardianCover();
    GuardianCover(const GuardianCover&) = delete;
    GuardianCover& operator=(const GuardianCover&) = delete;

    // Connects and maps the covers; false when the display cannot be opened.
    bool open(bool onTop);
    int connection() const;
    // True once the connection is gone (another client killed it): this
    // cover is then of no more use, and a new one must be opened.
    bool lost() const { return lost_; }

    // While `onTop`, the covers are the topmost windows (no show runs): any
    // window raised over one is answered by raising it again.
    void setOnTop(bool onTop);
    // Answers what other clients did to the covers since the last call.
    void handleEvents();

    // Both grabs, on the default screen's cover; true when the server granted
    // both. They end when that cover is unmapped, which is how a show takes
    // them over without a moment in which no one holds them (guardian_link.h).
    bool grab();
    void ungrab();
    bool grabbed() const { return grabbed_; }
    unsigned long grabWindow() const;

private:
    struct Cover {
        int screen = 0;
        unsigned long window = 0;  // Window
        unsigned long root = 0;
        int width = 0;  // the root's size, followed as it changes
        int height = 0;
    };
    void make(Cover& cover);
    void putBack(const Cover& cover);
    Cover* coverOf(unsigned long window);
    Cover* coverOnRoot(unsigned long root);

    void* display_ = nullptr;  // Display*, kept out of this header
    std::vector<Cover> covers_;
    unsigned long blankCursor_ = 0;
    bool onTop_ = true;
    bool grabbed_ = false;
    bool lost_ = false;
};

}  // namespace platform::sdl
