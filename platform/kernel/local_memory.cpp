// Fixed local blocks: the handle is the address. Live blocks are tracked so
// that freeing something that is no block fails instead of corrupting the heap.
#include <cstdlib>
#include <unordered_set>

#include "platform/kernel.h"
#include "platform/kernel/failure_injection.h"
#include "platform/kernel/kernel_reset.h"

namespace platform {

namespace {

std::unordered_set<void*> liveBlocks;

}  // namespace

void ClearLocalBlocks() {
    for (void* block : liveBlocks) std::free(block);
    liveBlocks.clear();
}

}  // namespace platform

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
    if (platform::ShouldFailLocalAlloc()) return nullptr;
    size_t size = bytes ? bytes : 1;
    void* block = (flags & LMEM_ZEROINIT) ? std::calloc(1, size) : std::malloc(size);
    if (block) platform::liveBlocks.insert(block);
    return block;
}

HLOCAL LocalFree(HLOCAL memory) {
    if (!memory) return nullptr;
    if (!platform::liveBlocks.erase(memory)) return memory;  // not a block: the call fails
    std::free(memory);
    return nullptr;
}
