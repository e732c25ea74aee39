// Finding and loading resources. A loaded resource is a global block that
// lends out the image's own bytes: nothing is copied.
#include "platform/kernel.h"
#include "platform/kernel/failure_injection.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/kernel_handles.h"
#include "platform/kernel/kernel_reset.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/resources.h"

#include <map>
#include <utility>

namespace platform {

namespace {

// One reference handle per resource, so that FindResource gives the same handle each time.
std::map<std::pair<HINSTANCE, const ModuleResource*>, HRSRC> references;

ResourceRefObject* Reference(HRSRC resource) {
    return FindKernelObjectAs<ResourceRefObject>(resource, KernelObjectKind::ResourceRef);
}

HRSRC ReferenceFor(HINSTANCE instance, const ModuleResource* resource) {
    auto key = std::make_pair(instance, resource);
    auto it = references.find(key);
    if (it != references.end()) return it->second;
    auto object = std::make_unique<ResourceRefObject>();
    object->instance = instance;
    object->resource = resource;
    HRSRC handle = AddKernelObject(std::move(object));
    if (handle) references.emplace(key, handle);
    return handle;
}

}  // namespace

void ClearResourceReferences() { references.clear(); }

const ModuleResource* ResourceOf(HINSTANCE instance, HRSRC resource) {
    ResourceRefObject* reference = Reference(resource);
    if (!reference || reference->instance != instance) return nullptr;
    return reference->resource;
}

}  // namespace platform

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    const platform::ModuleImage* image = platform::ModuleOf(instance);
    if (!image || !name || !type) return 0;
    for (size_t i = 0; i < image->resourceCount; ++i) {
        const platform::ModuleResource& resource = image->resources[i];
        if (platform::ResourceNameMatches(type, resource.type) &&
            platform::ResourceNameMatches(name, resource.name))
            return platform::ReferenceFor(instance, &resource);
    }
    return 0;
}

HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource) {
    const platform::ModuleResource* found = platform::ResourceOf(instance, resource);
    if (!found || platform::ShouldFailResourceLoad()) return 0;
    return platform::AddResourceBlock(found->bytes, found->size);
}

LPVOID LockResource(HGLOBAL resource) { return GlobalLock(resource); }

// As on Windows 3.1: zero when the resource was freed, nonzero when the handle was none.
BOOL FreeResource(HGLOBAL resource) {
    if (!platform::IsResourceBlock(resource)) return TRUE;
    GlobalFree(resource);
    return FALSE;
}

DWORD SizeofResource(HINSTANCE instance, HRSRC resource) {
    const platform::ModuleResource* found = platform::ResourceOf(instance, resource);
    return found ? static_cast<DWORD>(found->size) : 0;
}
