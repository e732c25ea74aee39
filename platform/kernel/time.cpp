#include <chrono>

#include "platform/backend.h"
#include "platform/kernel.h"

DWORD GetTickCount() {
    if (platform::HasBackend()) return platform::CurrentBackend().milliseconds();
    // Before a backend is installed, a monotonic clock stands in.
    using namespace std::chrono;
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

DWORD GetCurrentTime() { return GetTickCount(); }
