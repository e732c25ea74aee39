#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
std::unique_ptr<Backend> installed;
}

std::unique_ptr<Backend> CreateFirstBackend(const std::vector<CreateBackendFunction>& candidates) {
    for (CreateBackendFunction create : candidates) {
        if (std::unique_ptr<Backend> backend = create()) return backend;
    }
    return nullptr;
}

void InstallBackend(std::unique_ptr<Backend> backend) { installed = std::move(backend); }

Backend& CurrentBackend() {
    if (!installed) {
        std::fprintf(stderr, "quorin: no backend installed\n");
        std::abort();
    }
    return *installed;
}

bool HasBackend() { return installed != nullptr; }

}  // namespace platform
