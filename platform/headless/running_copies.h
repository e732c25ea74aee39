// How copies of the program on the headless backend know of each other: by
// locks on files in the user's runtime folder, which die with their process.
#pragma once

#include <string>

namespace platform::headless {

class RunningCopyFiles {
public:
    RunningCopyFiles() = default;
    ~RunningCopyFiles() { leave(); }
    RunningCopyFiles(const RunningCopyFiles&) = delete;
    RunningCopyFiles& operator=(const RunningCopyFiles&) = delete;

    // Takes this copy's share; true when another copy holds one.
    bool join();
    void leave();

private:
    int share_ = -1;
};

}  // namespace platform::headless
