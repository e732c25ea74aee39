/*
 * Reads strings from the fixture's string blocks through LoadString and checks the text, the
 * returned length and the bytes beyond the buffer's stated size. A block holds sixteen strings,
 * each a length byte followed by its characters, and the block number is the id divided by 16,
 * plus 1. Id 1007 therefore lies in block 63 and 1009 in block 64.
 */
#include <cstring>

#include "module_fixture.h"

namespace kernel_test {
namespace {

using LoadStringTest = KernelTest;

TEST_F(LoadStringTest, CopiesAtMostCapacityLessOne) {
    const struct {
        UINT id;
        // Room including the terminator: the 18 characters of the first string need 19, and a size
        // of 18 cuts off the last one.
        int16_t size;
        const char* expected;
    } cases[] = {
        {1007, 40, "ScreenSaver.Quorin"},
        {1007, 19, "ScreenSaver.Quorin"},  // exactly fits with its terminator
        {1007, 18, "ScreenSaver.Quori"},
        {1007, 2, "S"},
        {1007, 1, ""},
        {1000, 22, "PWProtected"},
        {1001, 13, "control.ini"},
        {1009, 13, "graph.hlp"},  // first of the next block
        {1023, 10, "last"},       // last of a block
        {1002, 22, ""},           // empty slot within a block
        {2000, 22, ""},           // block missing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " size " << c.size);
        char buffer[64];
        // The filler makes a stray write visible. The largest size is 40, so the byte checked
        // after it is still inside the array.
        std::memset(buffer, 'x', sizeof buffer);
        int16_t copied = LoadString(instance, c.id, buffer, c.size);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(copied, static_cast<int16_t>(std::strlen(c.expected)));
        EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer";
    }
}

TEST_F(LoadStringTest, NoBufferOrNoRoomWritesNothing) {
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(LoadString(instance, 1007, buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(LoadString(instance, 1007, nullptr, 10), 0);
    EXPECT_EQ(LoadString(0, 1007, buffer, 4), 0);
    // With room in the buffer, a failed lookup still writes an empty string, unlike the call with
    // size 0 above.
    EXPECT_STREQ(buffer, "");
}

TEST_F(LoadStringTest, ACutOffBlockYieldsNoString) {
    // A block whose last length byte promises more bytes than follow.
    std::vector<uint8_t> broken = StringBlock(1024, {{1025, "abc"}});
    broken.back() = 90;  // the length of the block's last string, 1039
    broken.push_back('q');
    ModuleFixture other;
    // Number 65 because 1024 / 16 + 1 = 65.
    other.resources.push_back({RT_STRING, MAKEINTRESOURCE(65), broken.data(), broken.size()});
    // push_back may have moved the vector's storage, and the image holds a plain pointer and
    // count, so both are set again before loading.
    other.image.resources = other.resources.data();
    other.image.resourceCount = other.resources.size();
    HINSTANCE second = platform::LoadModuleImage(other.image);
    char buffer[16];
    // Strings ahead of the damaged one stay readable.
    EXPECT_EQ(LoadString(second, 1025, buffer, 16), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(LoadString(second, 1039, buffer, 16), 0);
    EXPECT_STREQ(buffer, "");
}

}  // namespace
}  // namespace kernel_test
