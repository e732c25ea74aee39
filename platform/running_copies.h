// How copies of the program know of each other where the display system has
// no place of its own for it (the headless screen, a Wayland compositor): by
// locks on files, which die with their process.
#pragma once

#include <string>
#include <utility>

namespace platform {

class RunningCopyFiles {
public:
    // The files are `stem` with ".lock" and ".copies" after it, in a folder
    // that only this user may write in.
    explicit RunningCopyFiles(std::string stem) : stem_(std::move(stem)) {}
    ~RunningCopyFiles() { leave(); }
    RunningCopyFiles(const RunningCopyFiles&) = delete;
    RunningCopyFiles& operator=(const RunningCopyFiles&) = delete;

    // Takes this copy's share; true when another copy holds one.
    bool join();
    void leave();

private:
    std::string stem_;
    int share_ = -1;
};

}  // namespace platform
