/*
 * Exercises global and local memory blocks: zeroed contents, lock counts, freeing, unique handles
 * and allocations made to fail. GlobalFree and LocalFree give 0 or null on success and hand back
 * their argument on failure, which is how the double frees are recognised.
 */
#include <set>
#include <vector>

#include "module_fixture.h"
#include "platform/kernel/failure_injection.h"

namespace kernel_test {
namespace {

using MemoryTest = KernelTest;

TEST_F(MemoryTest, GlobalBlockIsZeroedLockedAndFreed) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 300);
    ASSERT_NE(memory, 0);
    EXPECT_EQ(GlobalSize(memory), 300u);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(memory));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(bytes[i], 0) << i;
    bytes[299] = 7;
    EXPECT_EQ(GlobalFlags(memory) & GMEM_LOCKCOUNT, 1u);
    // False means the count has reached 0, not that the call failed.
    EXPECT_FALSE(GlobalUnlock(memory));
    // The contents survive being unlocked. This second lock is never released, and the free below
    // succeeds all the same.
    EXPECT_EQ(static_cast<uint8_t*>(GlobalLock(memory))[299], 7);
    EXPECT_EQ(GlobalFree(memory), 0);
    EXPECT_EQ(GlobalLock(memory), nullptr);
    EXPECT_EQ(GlobalFree(memory), memory);  // freeing twice fails
}

TEST_F(MemoryTest, NullAndUnknownHandlesGiveNothing) {
    EXPECT_EQ(GlobalLock(0), nullptr);
    EXPECT_EQ(GlobalFlags(0), 0u);
    EXPECT_EQ(GlobalSize(0), 0u);
    EXPECT_FALSE(GlobalUnlock(0));
    // The instance handle is a kernel handle too, but no memory.
    EXPECT_EQ(GlobalLock(instance), nullptr);
}

TEST_F(MemoryTest, HandlesAreNotReusedWhileAlive) {
    std::vector<HGLOBAL> live;
    for (int i = 0; i < 200; ++i) live.push_back(GlobalAlloc(GMEM_FIXED, 4));
    // Frees every other block, leaving gaps among 100 live handles.
    for (size_t i = 0; i < live.size(); i += 2) GlobalFree(live[i]);
    std::set<HGLOBAL> seen;
    for (size_t i = 1; i < live.size(); i += 2) seen.insert(live[i]);
    for (int i = 0; i < 300; ++i) {
        HGLOBAL fresh = GlobalAlloc(GMEM_FIXED, 4);
        ASSERT_NE(fresh, 0);
        // The 300 new blocks stay allocated and outnumber the 100 freed ones. A freed handle may
        // come back once, but a live one must not, and insert reports any repeat.
        EXPECT_TRUE(seen.insert(fresh).second) << "handle " << fresh << " given out twice";
    }
}

TEST_F(MemoryTest, HandlesStayUniqueAcrossWrapAround) {
    // Stays allocated throughout, so the handle search has to step over it each time it comes
    // round.
    HGLOBAL keeper = GlobalAlloc(GMEM_FIXED, 1);
    // Enough allocations to run through the whole 16-bit space more than once.
    for (int i = 0; i < 70000; ++i) {
        HGLOBAL h = GlobalAlloc(GMEM_FIXED, 1);
        ASSERT_NE(h, 0);
        ASSERT_NE(h, keeper);
        // Freed at once, so at most two of these blocks are alive and the handles cannot run out.
        GlobalFree(h);
    }
    EXPECT_NE(GlobalLock(keeper), nullptr);
}

TEST_F(MemoryTest, InjectedFailuresHitOnlyTheNextCalls) {
    // Arms one failure, which the next call uses up; the call after it succeeds.
    platform::FailNextGlobalAllocs(1);
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 8), 0);
    EXPECT_NE(GlobalAlloc(GMEM_FIXED, 8), 0);

    platform::FailNextLocalAllocs(2);
    EXPECT_EQ(LocalAlloc(LPTR, 8), nullptr);
    EXPECT_EQ(LocalAlloc(LPTR, 8), nullptr);
    HLOCAL block = LocalAlloc(LPTR, 8);
    EXPECT_NE(block, nullptr);
    LocalFree(block);
}

TEST_F(MemoryTest, LocalBlockIsZeroedAndFreedOnce) {
    // The size a palette of 256 entries asks for.
    auto* block = static_cast<uint8_t*>(LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, 1032));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 1032; ++i) ASSERT_EQ(block[i], 0) << i;
    EXPECT_EQ(LocalFree(block), nullptr);
    // Freeing again, or freeing what is no block, fails without harm.
    EXPECT_EQ(LocalFree(block), block);
    int notABlock = 0;
    // The address of an ordinary variable is handed back unchanged, as for the second free.
    EXPECT_EQ(LocalFree(&notABlock), &notABlock);
    EXPECT_EQ(LocalFree(nullptr), nullptr);
}

}  // namespace
}  // namespace kernel_test
