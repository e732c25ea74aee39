// The show process under a guardian, found through /proc.
#pragma once

#include <sys/types.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/harness/harness.h"

namespace e2e {

// The children of a process, from /proc.
inline std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                     "/children");
    std::vector<pid_t> children;
    for (pid_t pid; in >> pid;) children.push_back(pid);
    return children;
}

// The one show process under the guardian, once it is not `old`; 0 when
// there is none within `timeoutMs`.
inline pid_t WaitForShow(pid_t guardian, pid_t old, int timeoutMs) {
    pid_t show = 0;
    Poll(
        [&] {
            const std::vector<pid_t> children = ChildrenOf(guardian);
            show = children.size() == 1 && children[0] != old ? children[0] : 0;
            return show != 0;
        },
        timeoutMs, 5);
    return show;
}

}  // namespace e2e
