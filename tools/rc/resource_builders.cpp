/*
 * Turns image files, string tables and dialog descriptions into the byte blocks stored as
 * resources. The two image functions check the input's sizes and offsets before reading fields
 * through Word and Dword, which check nothing themselves. The string and dialog functions go
 * straight to output, so the caller must keep their lengths and counts within the field sizes.
 * Newly laid out blocks go through ByteWriter, while image data is copied unchanged.
 */
#include "tools/rc/resource_builders.h"

namespace rc {

namespace {

// Appends values low byte first and without padding: the word 0x1234 becomes 34 12 in hexadecimal.
class ByteWriter {
public:
    void byte(uint8_t value) { bytes_.push_back(value); }
    void word(uint16_t value) {
        byte(static_cast<uint8_t>(value));
        byte(static_cast<uint8_t>(value >> 8));
    }
    void dword(uint32_t value) {
        word(static_cast<uint16_t>(value));
        word(static_cast<uint16_t>(value >> 16));
    }
    // Ends the text with a zero byte, so an empty text is that one byte. A zero inside the value
    // would look like its end to a reader.
    void text(const std::string& value) {
        for (const char c : value) byte(static_cast<uint8_t>(c));
        byte(0);
    }
    // Moves the bytes out, so this is the last call on a writer.
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// The caller must make sure that at + 1 lies within the bytes, or at + 3 for Dword.
uint16_t Word(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
uint32_t Dword(const std::vector<uint8_t>& bytes, size_t at) {
    // Without the cast the upper half would be shifted as a signed int and could overflow.
    return Word(bytes, at) | (static_cast<uint32_t>(Word(bytes, at + 2)) << 16);
}

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kIcoHeaderSize = 6;
constexpr size_t kIcoEntrySize = 16;

}  // namespace

std::vector<uint8_t> PackedDibFromBmpFile(const std::vector<uint8_t>& file, const SourcePos& pos) {
    if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M')
        Fail(pos, "not a BMP file (no 'BM' file header and bitmap header)");
    // The bitmap header follows the file header and begins with its own size, which tells its
    // variant.
    if (Dword(file, kFileHeaderSize) != kInfoHeaderSize)
        Fail(pos, "BMP file without the 40-byte bitmap header (header size " +
                      std::to_string(Dword(file, kFileHeaderSize)) + ")");
    const uint32_t bitsOffset = Dword(file, 10);
    if (bitsOffset < kFileHeaderSize + kInfoHeaderSize || bitsOffset > file.size())
        Fail(pos, "BMP file whose pixel offset " + std::to_string(bitsOffset) + " lies outside it");
    return std::vector<uint8_t>(file.begin() + kFileHeaderSize, file.end());
}

IconGroup IconGroupFromIcoFile(const std::vector<uint8_t>& file, uint16_t firstImageId,
                               const SourcePos& pos) {
    if (file.size() < kIcoHeaderSize || Word(file, 0) != 0 || Word(file, 2) != 1)
        Fail(pos, "not an ICO file (its header does not read 0, 1)");
    const uint16_t count = Word(file, 4);
    if (count == 0) Fail(pos, "ICO file without images");
    // Two images need 6 + 2 * 16 = 38 bytes. Past this test the entry fields can be read without
    // further checks.
    if (file.size() < kIcoHeaderSize + count * kIcoEntrySize)
        Fail(pos, "ICO file shorter than its directory of " + std::to_string(count) + " images");

    IconGroup group;
    ByteWriter directory;
    directory.word(0);
    directory.word(1);
    directory.word(count);
    for (uint16_t i = 0; i < count; ++i) {
        const size_t entry = kIcoHeaderSize + i * kIcoEntrySize;
        const uint32_t size = Dword(file, entry + 8);
        const uint32_t offset = Dword(file, entry + 12);
        // Written as a subtraction because offset + size could wrap in 32 bits; the first test
        // keeps the subtraction from wrapping. In a 100-byte file an image at 60 may have 40
        // bytes, not 41.
        if (offset > file.size() || size > file.size() - offset)
            Fail(pos, "ICO image " + std::to_string(i + 1) + " lies outside the file");
        // The size test comes first, so that the header reads here and below stay inside the
        // image.
        if (size < kInfoHeaderSize || Dword(file, offset) != kInfoHeaderSize)
            Fail(pos, "ICO image " + std::to_string(i + 1) + " has no 40-byte bitmap header");
        // Images are numbered in file order: from 5, three images get 5, 6 and 7. The sum is cut
        // to 16 bits, so the caller must leave room below 65536.
        const auto id = static_cast<uint16_t>(firstImageId + i);
        group.images.push_back(
            {id, std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + size)});
        // Many ICO writers leave planes and bit count 0; the image's own header has them.
        uint16_t planes = Word(file, entry + 4);
        uint16_t bitCount = Word(file, entry + 6);
        if (planes == 0) planes = Word(file, offset + 12);
        if (bitCount == 0) bitCount = Word(file, offset + 14);
        // The group entry is 14 bytes against 16 in the file, as the 4-byte file offset gives way
        // to the 2-byte resource id.
        directory.byte(file[entry]);
        directory.byte(file[entry + 1]);
        directory.byte(file[entry + 2]);
        directory.byte(0);
        directory.word(planes);
        directory.word(bitCount);
        directory.dword(size);
        directory.word(id);
    }
    group.directory = directory.take();
    return group;
}

std::map<uint16_t, std::vector<uint8_t>> StringBlocks(
    const std::map<uint16_t, std::string>& strings) {
    std::map<uint16_t, std::vector<uint8_t>> blocks;
    for (const auto& [id, text] : strings) {
        // Ids 0 to 15 fall in block 1; id 35 gives 35 / 16 + 1 = 3, whose slots are ids 32 to 47.
        const auto block = static_cast<uint16_t>(id / 16 + 1);
        // The first id met in a block writes all 16 slots, so the others of that block have
        // nothing left to do.
        if (blocks.count(block)) continue;
        ByteWriter writer;
        // The slot is 32 bits wide because the last block, 4096, ends at 65536, a bound a 16-bit
        // counter could never reach.
        for (uint32_t slot = (block - 1u) * 16u; slot < block * 16u; ++slot) {
            const auto found = strings.find(static_cast<uint16_t>(slot));
            const std::string value = found == strings.end() ? std::string() : found->second;
            // A length byte and then the text, with no closing zero. An absent id takes a lone 0,
            // which keeps later strings in their places and makes it look like an empty text.
            writer.byte(static_cast<uint8_t>(value.size()));
            for (const char c : value) writer.byte(static_cast<uint8_t>(c));
        }
        blocks[block] = writer.take();
    }
    return blocks;
}

std::vector<uint8_t> DialogTemplateBytes(const DialogTemplate& dialog) {
    ByteWriter writer;
    writer.dword(dialog.style);
    // The count has one byte, so a dialog can hold at most 255 items.
    writer.byte(static_cast<uint8_t>(dialog.items.size()));
    writer.word(dialog.x);
    writer.word(dialog.y);
    writer.word(dialog.cx);
    writer.word(dialog.cy);
    writer.text(dialog.menu);
    writer.text(dialog.className);
    writer.text(dialog.caption);
    // Without a font these fields are left out whole, with no filler, and the items follow the
    // caption directly.
    if (dialog.hasFont) {
        writer.word(dialog.pointSize);
        writer.text(dialog.face);
    }
    for (const DialogItem& item : dialog.items) {
        writer.word(item.x);
        writer.word(item.y);
        writer.word(item.cx);
        writer.word(item.cy);
        writer.word(item.id);
        writer.dword(item.style);
        // A predefined class is one byte with no closing zero; a class name is zero-terminated
        // text.
        if (item.classByte != 0)
            writer.byte(item.classByte);
        else
            writer.text(item.className);
        writer.text(item.text);
        // A zero besides the one that ends the text: in 16-bit Windows templates it is the length
        // of the item's creation data, here none.
        writer.byte(0);
    }
    return writer.take();
}

}  // namespace rc
