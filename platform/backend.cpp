/*
 * Owns the installed backend and guards the way to it. The ordinary access writes waiting fills
 * and moves the call count first; the access for pixels does neither, so asking for a buffer does
 * not make buffers already held look outdated.
 */
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>

#include "platform/gdi/pending_fills.h"

namespace platform {

namespace {
std::unique_ptr<Backend> installed;
uint32_t callsSoFar = 0;
}  // namespace

std::unique_ptr<Backend> CreateFirstBackend(const std::vector<CreateBackendFunction>& candidates) {
    for (CreateBackendFunction create : candidates) {
        if (std::unique_ptr<Backend> backend = create()) return backend;
    }
    return nullptr;
}

void InstallBackend(std::unique_ptr<Backend> backend) {
    WritePendingFills();  // into the buffers of the backend that goes
    // Buffers held from the old backend must count as outdated too.
    ++callsSoFar;
    installed = std::move(backend);
}

Backend& BackendForPixels() {
    if (!installed) {
        std::fprintf(stderr, "quorin: no backend installed\n");
        std::abort();
    }
    return *installed;
}

Backend& CurrentBackend() {
    WritePendingFills();
    ++callsSoFar;
    return BackendForPixels();
}

uint32_t BackendCallCount() { return callsSoFar; }

bool HasBackend() { return installed != nullptr; }

}  // namespace platform
