// Resources made from files: bitmaps lose their file header, icons split into
// images and a group directory, other kinds keep their bytes.
#include "tests/unit/rc/script_fixture.h"

namespace {

using rc::ResourceId;

// Low byte first, as BMP and ICO files store numbers: 0x0102 becomes 02 01. Bits above the
// sixteenth are dropped.
std::string Le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string Le32(unsigned v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// A 40-byte bitmap header for a 32 x 32 icon image at `bits` bits per pixel.
std::string IconImage(unsigned bits, char fill) {
    // The height is 64 for a 32-line icon because it counts the colour rows and the mask rows
    // together. The fields add up to 16 bytes and the 24 zeros complete the header; with 20 bytes
    // of fill an image is 60 bytes long.
    return Le32(40) + Le32(32) + Le32(64) + Le16(1) + Le16(bits) + std::string(24, '\0') +
           std::string(20, fill);
}

// ICO directory entry: size, colours, reserved, planes, bit count, bytes, offset.
std::string IcoEntry(unsigned colours, unsigned planes, unsigned bits, unsigned size,
                     unsigned offset) {
    return std::string{32, 32, static_cast<char>(colours), 0} + Le16(planes) + Le16(bits) +
           Le32(size) + Le32(offset);
}

TEST_F(ScriptTest, BitmapLosesItsFileHeader) {
    const std::string info =
        Le32(40) + Le32(1) + Le32(1) + Le16(1) + Le16(24) + std::string(24, '\0');
    const std::string pixels = "\x11\x22\x33\x00";
    // The file header is "BM" and three 32-bit fields, 14 bytes in all. The last field, 54, is
    // where the pixels start: 14 + 40.
    write("pictures/one.bmp", "BM" + Le32(14 + 40 + 4) + Le32(0) + Le32(54) + info + pixels);
    const auto resources = compile("ONE BITMAP MOVEABLE PURE \"pictures/one.bmp\"\n");
    const rc::Resource* bitmap =
        find(resources, ResourceId::Number(rc::TypeBitmap), ResourceId::Name("ONE"));
    ASSERT_NE(bitmap, nullptr);
    // The resource starts at the info header, so the first 14 bytes of the file must be gone and
    // the rest unchanged.
    EXPECT_EQ(bitmap->bytes, Bytes(info + pixels));
    EXPECT_EQ(bitmap->memoryOptions, "MOVEABLE PURE");
}

TEST_F(ScriptTest, IconBecomesImagesAndAGroupDirectory) {
    // Two images; the first entry leaves planes and bit count 0, as many writers do.
    const std::string first = IconImage(4, 'a');
    const std::string second = IconImage(8, 'b');
    // The directory is a 6-byte header and two 16-byte entries, so the first image starts at 38
    // and the second, 60 bytes later, at 98.
    const unsigned offset1 = 6 + 2 * 16;
    const unsigned offset2 = offset1 + static_cast<unsigned>(first.size());
    write("two.ico", Le16(0) + Le16(1) + Le16(2) +
                         IcoEntry(16, 0, 0, static_cast<unsigned>(first.size()), offset1) +
                         IcoEntry(0, 1, 8, static_cast<unsigned>(second.size()), offset2) + first +
                         second);
    write("one.ico", Le16(0) + Le16(1) + Le16(1) +
                         IcoEntry(16, 1, 4, static_cast<unsigned>(first.size()), 22) + first);
    // Image numbers run on through the whole script: two.ico takes 1 and 2, and one.ico goes on
    // with 3. The names given in the script belong to the groups, not to the images.
    const auto resources = compile("100 ICON \"two.ico\"\nLATER ICON \"one.ico\"\n");

    const rc::Resource* image1 =
        find(resources, ResourceId::Number(rc::TypeIcon), ResourceId::Number(1));
    const rc::Resource* image2 =
        find(resources, ResourceId::Number(rc::TypeIcon), ResourceId::Number(2));
    const rc::Resource* image3 =
        find(resources, ResourceId::Number(rc::TypeIcon), ResourceId::Number(3));
    ASSERT_TRUE(image1 && image2 && image3);
    EXPECT_EQ(image1->bytes, Bytes(first));
    EXPECT_EQ(image2->bytes, Bytes(second));
    EXPECT_EQ(image3->bytes, Bytes(first));

    const rc::Resource* group =
        find(resources, ResourceId::Number(rc::TypeGroupIcon), ResourceId::Number(100));
    ASSERT_NE(group, nullptr);
    const std::string size = Le32(static_cast<unsigned>(first.size()));
    // A group entry ends in the 16-bit number of the image where the file has a 32-bit offset, so
    // it is 14 bytes long instead of 16. The first entry had 0 for planes and bit count; the 1 and
    // 4 expected here come from the image's own header.
    EXPECT_EQ(group->bytes, Bytes(Le16(0) + Le16(1) + Le16(2) + std::string{32, 32, 16, 0} +
                                  Le16(1) + Le16(4) + size + Le16(1) + std::string{32, 32, 0, 0} +
                                  Le16(1) + Le16(8) + size + Le16(2)));
    const rc::Resource* later =
        find(resources, ResourceId::Number(rc::TypeGroupIcon), ResourceId::Name("LATER"));
    ASSERT_NE(later, nullptr);
    // The single entry points to image 3, not 1, which ties this group to its own picture.
    EXPECT_EQ(later->bytes, Bytes(Le16(0) + Le16(1) + Le16(1) + std::string{32, 32, 16, 0} +
                                  Le16(1) + Le16(4) + size + Le16(3)));
}

TEST_F(ScriptTest, ResourcesOfTheirOwnKindKeepTheirBytesAndNamesInCapitals) {
    // The length is given because of the null bytes: 4 + 4 + 4 = 12.
    const std::string wave = std::string("RIFF\x04\0\0\0WAVE", 12);
    write("sounds/ding.wav", wave);
    // The first line uses lower case for both type and name, and both are looked up in capitals
    // below. The second gives the type as a number, 300, which must stay a number and not become
    // the text "300".
    const auto resources = compile("ding1 wave \"sounds/ding.wav\"\n7 300 \"sounds/ding.wav\"\n");
    const rc::Resource* named =
        find(resources, ResourceId::Name("WAVE"), ResourceId::Name("DING1"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->bytes, Bytes(wave));
    const rc::Resource* numbered = find(resources, ResourceId::Number(300), ResourceId::Number(7));
    ASSERT_NE(numbered, nullptr);
    EXPECT_EQ(numbered->bytes, Bytes(wave));
}

}  // namespace
