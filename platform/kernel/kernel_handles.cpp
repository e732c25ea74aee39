#include "platform/kernel/kernel_handles.h"

#include <unordered_map>

namespace platform {

namespace {

// Handles start above the small numbers other parts of the core hand out
// first, so that a window or DC handle mistaken for a kernel one finds nothing.
constexpr HANDLE kFirstHandle = 0x1000;

std::unordered_map<HANDLE, std::unique_ptr<KernelObject>>& Objects() {
    static std::unordered_map<HANDLE, std::unique_ptr<KernelObject>> objects;
    return objects;
}

HANDLE nextHandle = kFirstHandle;

}  // namespace

HANDLE AddKernelObject(std::unique_ptr<KernelObject> object) {
    auto& objects = Objects();
    if (objects.size() >= 0xFFFF) return 0;
    // Walking on from the last handle keeps a freed handle unused for as long as possible.
    while (nextHandle == 0 || objects.count(nextHandle)) ++nextHandle;
    HANDLE handle = nextHandle++;
    objects.emplace(handle, std::move(object));
    return handle;
}

KernelObject* FindKernelObject(HANDLE handle, KernelObjectKind kind) {
    auto& objects = Objects();
    auto it = objects.find(handle);
    if (it == objects.end() || it->second->kind != kind) return nullptr;
    return it->second.get();
}

void RemoveKernelObject(HANDLE handle) { Objects().erase(handle); }

void ClearKernelObjects() {
    Objects().clear();
    nextHandle = kFirstHandle;
}

}  // namespace platform
