// Module images: loading, lookup by instance and name, exported entries.
#include "platform/kernel/modules.h"

#include <string>

#include "platform/kernel.h"
#include "platform/kernel/failure_injection.h"
#include "platform/kernel/kernel_handles.h"
#include "platform/kernel/resource_index.h"

namespace platform {

namespace {

// Handles only, in load order; the module objects themselves belong to the kernel handle table.
std::vector<HINSTANCE> instances;

// "#123" names the resource numbered 123; gives -1 for anything else.
long NumberInName(LPCSTR name) {
    if (name[0] != '#' || name[1] == '\0') return -1;
    long value = 0;
    for (const char* p = name + 1; *p; ++p) {
        if (*p < '0' || *p > '9') return -1;
        value = value * 10 + (*p - '0');
        // Tested after every digit, so value never passes 655359 and cannot overflow, however long
        // the text is.
        if (value > 0xFFFF) return -1;
    }
    return value;
}

long NumberOf(LPCSTR name) {
    // This test must come first: a numbered resource is an integer in a pointer's clothing, and
    // NumberInName would read through it.
    if (IS_INTRESOURCE(name)) return static_cast<long>(reinterpret_cast<uintptr_t>(name));
    return NumberInName(name);
}

}  // namespace

const std::vector<HINSTANCE>& LoadedInstances() { return instances; }

void ClearModules() { instances.clear(); }

bool ResourceNameMatches(LPCSTR wanted, LPCSTR actual) {
    long wantedNumber = NumberOf(wanted);
    long actualNumber = NumberOf(actual);
    // One number is enough to settle it by value: "#100" matches the number 100, but against
    // "BILD1" it compares 100 with -1 and fails. Past this line both are plain text.
    if (wantedNumber >= 0 || actualNumber >= 0) return wantedNumber == actualNumber;
    return lstrcmpi(wanted, actual) == 0;
}

std::string ResourceNameText(LPCSTR name) {
    if (IS_INTRESOURCE(name))
        return std::string("#").append(std::to_string(reinterpret_cast<uintptr_t>(name)));
    return name;
}

// Only the image's address is kept, so the image must outlive the module. Loading it twice gives
// two instances.
HINSTANCE LoadModuleImage(const ModuleImage& image) {
    auto module = std::make_unique<ModuleObject>();
    module->image = &image;
    HINSTANCE instance = AddKernelObject(std::move(module));
    // With no handle left, the instance list and the resource index stay untouched.
    if (instance == 0) return 0;
    instances.push_back(instance);
    IndexModuleResources(image);
    return instance;
}

// The lookup checks the handle's kind, so a live handle of a global block or an icon also gives
// null.
const ModuleImage* ModuleOf(HINSTANCE instance) {
    auto* module = FindKernelObjectAs<ModuleObject>(instance, KernelObjectKind::Module);
    return module ? module->image : nullptr;
}

}  // namespace platform

HINSTANCE GetModuleHandle(LPCSTR name) {
    if (!name || IS_INTRESOURCE(name)) return 0;
    // Load order decides between modules of the same name: the earliest one wins.
    for (HINSTANCE instance : platform::LoadedInstances()) {
        const platform::ModuleImage* image = platform::ModuleOf(instance);
        if (image && image->name && lstrcmpi(image->name, name) == 0) return instance;
    }
    return 0;
}

FARPROC GetProcAddress(HINSTANCE module, LPCSTR name) {
    const platform::ModuleImage* image = platform::ModuleOf(module);
    // Entries are found by name only: the image records no ordinals.
    if (!image || !name || IS_INTRESOURCE(name)) return nullptr;
    for (size_t i = 0; i < image->exportCount; ++i) {
        const platform::ModuleExport& entry = image->exports[i];
        if (entry.name && lstrcmpi(entry.name, name) == 0) return entry.entry;
    }
    return nullptr;
}

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
    // A null proc returns before the query, so it does not use up a pending failure.
    if (!proc || platform::ShouldFailProcInstance()) return nullptr;
    // No data segment to bind: the entry itself is callable as it is.
    return proc;
}

// MakeProcInstance hands back the entry itself and allocates nothing, so there is nothing to
// release.
void FreeProcInstance(FARPROC) {}
