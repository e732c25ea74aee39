/*
 * Follows resources from FindResource through LoadResource and LockResource to FreeResource, and
 * back from an address to the resource that contains it. Loading hands out a handle with its own
 * lock count, but locking gives a pointer straight into the module image, not a copy. The tests
 * can therefore compare pointers with the fixture's vectors, whose storage must stay in place
 * while the module is loaded.
 */
#include <set>

#include "module_fixture.h"
#include "platform/kernel/failure_injection.h"
#include "platform/kernel/module_internal.h"

namespace kernel_test {
namespace {

using ResourcesTest = KernelTest;

struct FindCase {
    const char* what;
    LPCSTR name;
    LPCSTR type;
    // Follows the order of the fixture's resource list, so inserting an entry there shifts these
    // numbers.
    int expectedIndex;  // into the fixture's resources; -1: not found
};

TEST_F(ResourcesTest, FindResourceByNameNumberAndType) {
    const FindCase cases[] = {
        {"name", "BILD1", RT_BITMAP, 0},
        {"name in other case", "bild2", RT_BITMAP, 1},
        {"named type", "WAVE1", "WAVE", 2},
        {"named type in other case", "wave1", "wave", 2},
        {"number", MAKEINTRESOURCE(100), RT_RCDATA, 3},
        {"number written as #100", "#100", RT_RCDATA, 3},
        {"type written as #10", MAKEINTRESOURCE(100), "#10", 3},
        {"wrong type", "BILD1", RT_RCDATA, -1},
        {"name that is no number", "#10x", RT_RCDATA, -1},
        {"missing name", "BILD3", RT_BITMAP, -1},
        {"prefix of a name", "BILD", RT_BITMAP, -1},
        {"number not there", MAKEINTRESOURCE(101), RT_RCDATA, -1},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.what);
        HRSRC found = FindResource(instance, c.name, c.type);
        if (c.expectedIndex < 0) {
            EXPECT_EQ(found, 0);
            // There is no handle to load, so the remaining checks apply only to resources that
            // were found.
            continue;
        }
        ASSERT_NE(found, 0);
        const auto& expected = module.resources[static_cast<size_t>(c.expectedIndex)];
        EXPECT_EQ(SizeofResource(instance, found), expected.size);
        HGLOBAL memory = LoadResource(instance, found);
        // Compares addresses, not contents: the lock must return the image's own bytes.
        EXPECT_EQ(LockResource(memory), expected.bytes);
        FreeResource(memory);
    }
}

TEST_F(ResourcesTest, FindResourceNeedsALoadedInstance) {
    EXPECT_EQ(FindResource(0, "BILD1", RT_BITMAP), 0);
    // A nonzero handle that belongs to no loaded module is refused just like 0.
    EXPECT_EQ(FindResource(static_cast<HINSTANCE>(instance + 1), "BILD1", RT_BITMAP), 0);
    // The resource itself is found here, so it is the missing instance that makes the load fail.
    EXPECT_EQ(LoadResource(0, FindResource(instance, "BILD1", RT_BITMAP)), 0);
}

TEST_F(ResourcesTest, LockCountRisesAndFallsAndFreeInvalidates) {
    HGLOBAL memory = LoadResource(instance, FindResource(instance, "BILD1", RT_BITMAP));
    ASSERT_NE(memory, 0);
    EXPECT_EQ(GlobalFlags(memory) & GMEM_LOCKCOUNT, 0u);
    const void* first = LockResource(memory);
    // LockResource and GlobalLock raise the same count, which is why it stands at 2 below.
    const void* second = GlobalLock(memory);
    EXPECT_EQ(first, module.bild1.data());
    EXPECT_EQ(second, first);
    EXPECT_EQ(GlobalFlags(memory) & GMEM_LOCKCOUNT, 2u);
    // Returns whether the block is still locked: the count goes from 2 to 1 here, then to 0, and a
    // further call leaves it at 0.
    EXPECT_TRUE(GlobalUnlock(memory));   // still locked once
    EXPECT_FALSE(GlobalUnlock(memory));  // now unlocked
    EXPECT_FALSE(GlobalUnlock(memory));  // does not go below zero
    EXPECT_EQ(GlobalFlags(memory) & GMEM_LOCKCOUNT, 0u);
    EXPECT_EQ(GlobalSize(memory), module.bild1.size());

    // False means success, the reverse of what the name suggests; a handle already freed gives
    // true.
    EXPECT_FALSE(FreeResource(memory));
    EXPECT_EQ(LockResource(memory), nullptr);
    EXPECT_EQ(GlobalSize(memory), 0u);
    EXPECT_TRUE(FreeResource(memory));  // a second free finds nothing
    // The bytes belong to the image and stay as they were.
    EXPECT_EQ(module.bild1[0], 0xB1);
}

TEST_F(ResourcesTest, EachLoadGivesItsOwnHandleWithItsOwnCount) {
    HRSRC found = FindResource(instance, "WAVE1", "WAVE");
    // Finding the same resource twice gives the same value, whatever the case of the name. Only
    // loading makes something new.
    EXPECT_EQ(FindResource(instance, "wave1", "WAVE"), found);
    HGLOBAL a = LoadResource(instance, found);
    HGLOBAL b = LoadResource(instance, found);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    LockResource(a);
    EXPECT_EQ(GlobalFlags(a) & GMEM_LOCKCOUNT, 1u);
    EXPECT_EQ(GlobalFlags(b) & GMEM_LOCKCOUNT, 0u);
    FreeResource(a);
    // Freeing one handle leaves the other valid, with its pointer into the same bytes.
    EXPECT_EQ(LockResource(b), module.wave1.data());
}

TEST_F(ResourcesTest, InjectedLoadFailureGivesNoHandle) {
    HRSRC found = FindResource(instance, "BILD1", RT_BITMAP);
    platform::FailNextResourceLoads(1);
    EXPECT_EQ(LoadResource(instance, found), 0);
    // The failure is used up, and the found resource can be loaded without looking it up again.
    EXPECT_NE(LoadResource(instance, found), 0);
}

TEST_F(ResourcesTest, ResourceNameAtNamesTheBytesThatContainAnAddress) {
    // The range is half open: the last byte still belongs to BILD1, while the address just past
    // BILD2 belongs to nothing. Numbered resources are reported with a # sign, the form that
    // FindResource accepts as well.
    const struct {
        const char* what;
        const void* address;
        std::string expected;
    } cases[] = {
        {"first byte", module.bild1.data(), "BILD1"},
        {"last byte", module.bild1.data() + module.bild1.size() - 1, "BILD1"},
        {"middle of a sound", module.wave1.data() + 20, "WAVE1"},
        {"numbered resource", module.numbered.data() + 3, "#100"},
        {"string block", module.strings63.data(), "#63"},
        {"one past the end", module.bild2.data() + module.bild2.size(), ""},
        {"outside any resource", &module, ""},
        {"null", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::ResourceNameAt(c.address), c.expected);
    }
}

TEST_F(ResourcesTest, ResourceExtentAtGivesTheWholeResource) {
    const uint8_t* start = nullptr;
    size_t size = 0;
    // Offset 47 is the last of the sound's 48 bytes, yet start and size describe the whole
    // resource.
    ASSERT_TRUE(platform::ResourceExtentAt(module.wave1.data() + 47, &start, &size));
    EXPECT_EQ(start, module.wave1.data());
    EXPECT_EQ(size, module.wave1.size());
    // The fixture object only holds the vectors; their bytes are stored elsewhere, so its own
    // address lies in no resource.
    EXPECT_FALSE(platform::ResourceExtentAt(&module, &start, &size));
}

TEST_F(ResourcesTest, ResourceNameAtFindsResourcesOfEveryLoadedModule) {
    ModuleFixture other;
    // Changing an entry in place does not move the vector, so the image's pointer stays valid and
    // sees the new name.
    other.resources[0].name = "OTHER1";
    ASSERT_NE(platform::LoadModuleImage(other.image), 0);
    EXPECT_EQ(platform::ResourceNameAt(other.bild1.data() + 5), "OTHER1");
    EXPECT_EQ(platform::ResourceNameAt(module.bild1.data() + 5), "BILD1");
}

TEST_F(ResourcesTest, ResetForgetsModulesAndHandles) {
    HGLOBAL memory = LoadResource(instance, FindResource(instance, "BILD1", RT_BITMAP));
    // Afterwards the old instance, the loaded handle and the addresses are all unknown, although
    // the fixture's bytes still exist.
    platform::ResetKernelState();
    EXPECT_EQ(platform::ModuleOf(instance), nullptr);
    EXPECT_EQ(GlobalLock(memory), nullptr);
    EXPECT_EQ(platform::ResourceNameAt(module.bild1.data()), "");
}

}  // namespace
}  // namespace kernel_test
