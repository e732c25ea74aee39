// Global memory. Blocks never move, so a moveable block is a fixed one
// with a lock count; the count is all GlobalFlags reports.
#include "platform/kernel/global_memory.h"

#include <cstring>
#include <new>

#include "platform/kernel.h"
#include "platform/kernel/failure_injection.h"
#include "platform/kernel/kernel_handles.h"

namespace platform {

namespace {

GlobalBlockObject* Block(HGLOBAL memory) {
    return FindKernelObjectAs<GlobalBlockObject>(memory, KernelObjectKind::GlobalBlock);
}

}  // namespace

HGLOBAL AddResourceBlock(const uint8_t* bytes, size_t size) {
    auto block = std::make_unique<GlobalBlockObject>();
    // The image is read-only for the program; the pointer type is Windows'.
    block->bytes = const_cast<uint8_t*>(bytes);
    block->size = size;
    block->isResource = true;
    return AddKernelObject(std::move(block));
}

bool IsResourceBlock(HGLOBAL memory) {
    GlobalBlockObject* block = Block(memory);
    return block && block->isResource;
}

}  // namespace platform

using platform::Block;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    if (platform::ShouldFailGlobalAlloc()) return 0;
    auto block = std::make_unique<platform::GlobalBlockObject>();
    // A zero-byte block still gets storage of its own so that its pointer is unique.
    block->owned.reset(new (std::nothrow) uint8_t[bytes ? bytes : 1]);
    if (!block->owned) return 0;
    if (flags & GMEM_ZEROINIT) std::memset(block->owned.get(), 0, bytes ? bytes : 1);
    block->bytes = block->owned.get();
    block->size = bytes;
    block->allocFlags = flags;
    return platform::AddKernelObject(std::move(block));
}

LPVOID GlobalLock(HGLOBAL memory) {
    platform::GlobalBlockObject* block = Block(memory);
    if (!block) return nullptr;
    if (block->lockCount < GMEM_LOCKCOUNT) ++block->lockCount;
    return block->bytes;
}

BOOL GlobalUnlock(HGLOBAL memory) {
    platform::GlobalBlockObject* block = Block(memory);
    if (!block) return FALSE;
    if (block->lockCount > 0) --block->lockCount;
    // Nonzero while the block is still locked.
    return block->lockCount > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
    if (!Block(memory)) return memory;
    platform::RemoveKernelObject(memory);
    return 0;
}

UINT GlobalFlags(HGLOBAL memory) {
    platform::GlobalBlockObject* block = Block(memory);
    if (!block) return 0;
    return static_cast<UINT>(block->lockCount & GMEM_LOCKCOUNT);
}

DWORD GlobalSize(HGLOBAL memory) {
    platform::GlobalBlockObject* block = Block(memory);
    return block ? static_cast<DWORD>(block->size) : 0;
}
