// The kernel's 16-bit handles: modules, resource references, global memory
// blocks and USER's icons share one space, so a handle of one kind never passes for
// another. A handle is nonzero and is not given out again while it lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/kernel/module_internal.h"
#include "platform/types.h"

namespace platform {

enum class KernelObjectKind { Module, ResourceRef, GlobalBlock, Icon };

struct KernelObject {
    KernelObjectKind kind;
    virtual ~KernelObject() = default;
    explicit KernelObject(KernelObjectKind k) : kind(k) {}
};

struct ModuleObject : KernelObject {
    ModuleObject() : KernelObject(KernelObjectKind::Module) {}
    const ModuleImage* image = nullptr;
};

struct ResourceRefObject : KernelObject {
    ResourceRefObject() : KernelObject(KernelObjectKind::ResourceRef) {}
    HINSTANCE instance = 0;
    const ModuleResource* resource = nullptr;
};

// Global memory: either owned bytes or a loaded resource's bytes in the image.
struct GlobalBlockObject : KernelObject {
    GlobalBlockObject() : KernelObject(KernelObjectKind::GlobalBlock) {}
    std::unique_ptr<uint8_t[]> owned;
    uint8_t* bytes = nullptr;
    size_t size = 0;
    UINT allocFlags = 0;
    unsigned lockCount = 0;
    bool isResource = false;
};

// Gives a fresh handle for the object; 0 when all 65535 are taken.
HANDLE AddKernelObject(std::unique_ptr<KernelObject> object);
// The object behind a handle when it is alive and of that kind, else null.
KernelObject* FindKernelObject(HANDLE handle, KernelObjectKind kind);
template <typename T>
T* FindKernelObjectAs(HANDLE handle, KernelObjectKind kind) {
    return static_cast<T*>(FindKernelObject(handle, kind));
}
void RemoveKernelObject(HANDLE handle);
void ClearKernelObjects();

}  // namespace platform
