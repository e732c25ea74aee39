/*
 * Packs bytes into a zlib stream of a single deflate block, and computes CRC-32 checksums.
 * ZlibCompress finds earlier places through a hash of three bytes, takes the longest match or else
 * the plain byte, and passes it to Match or Symbol, which spell it out through BitWriter.
 * BitWriter holds back a part-filled byte, so Flush must run before the checksum is appended to
 * the same vector.
 */
#include "tools/gen/deflate.h"

#include <array>

namespace gen {

namespace {

constexpr int kWindow = 32768;
constexpr int kMaxMatch = 258;
constexpr int kMaxChain = 48;

const uint16_t kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t kDistBase[] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                              193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t kDistExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

class BitWriter {
public:
    explicit BitWriter(Bytes& out) : out_(out) {}
    void Bits(uint32_t value, int count) {  // least significant bit first
        for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
    }
    void Code(uint32_t code, int length) {  // Huffman codes go most significant bit first
        for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
    }
    // Zero bits pad a part-filled byte; with nothing pending no byte is added.
    void Flush() {
        if (used_) out_.push_back(current_);
        used_ = 0;
        current_ = 0;
    }

private:
    void Bit(uint32_t b) {
        current_ |= static_cast<uint8_t>(b << used_);
        if (++used_ == 8) Flush();
    }
    Bytes& out_;
    uint8_t current_ = 0;
    int used_ = 0;
};

// The fixed code has four ranges of differing lengths: byte 65 goes out as 0x71 in 8 bits, symbol
// 256 as seven zero bits.
void Symbol(BitWriter& w, int symbol) {
    if (symbol < 144) w.Code(0x30 + symbol, 8);
    else if (symbol < 256) w.Code(0x190 + symbol - 144, 9);
    else if (symbol < 280) w.Code(symbol - 256, 7);
    else w.Code(0xC0 + symbol - 280, 8);
}

void Match(BitWriter& w, int length, int distance) {
    // Walks down to the largest base not above the length, which must be at least 3 for the walk
    // to end. Length 20 stops at base 19, entry 12: symbol 269, then the remainder 1 in two extra
    // bits.
    int l = 28;
    while (kLengthBase[l] > length) --l;
    Symbol(w, 257 + l);
    w.Bits(length - kLengthBase[l], kLengthExtra[l]);
    int d = 29;
    while (kDistBase[d] > distance) --d;
    w.Code(d, 5);
    w.Bits(distance - kDistBase[d], kDistExtra[d]);
}

uint32_t Adler32(const Bytes& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on entry and exit lets a caller pass an earlier result as crc and carry on over
    // the next piece.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

Bytes ZlibCompress(const Bytes& data) {
    // The two bytes read as one big-endian number must be a multiple of 31: 0x7801 is 31 * 991.
    Bytes out{0x78, 0x01};
    BitWriter w(out);
    w.Bits(1, 1);  // the only block
    w.Bits(1, 2);  // fixed Huffman codes
    const int n = static_cast<int>(data.size());
    // head holds the newest position for each hash, previous the next older one with the same
    // hash; -1 ends a chain.
    std::vector<int> head(1 << 15, -1), previous(static_cast<size_t>(n), -1);
    auto hashAt = [&](int i) { return (data[i] << 10 ^ data[i + 1] << 5 ^ data[i + 2]) & 0x7FFF; };
    auto insert = [&](int i) {
        if (i + 2 >= n) return;
        int h = hashAt(i);
        previous[i] = head[h];
        head[h] = i;
    };
    int i = 0;
    while (i < n) {
        int bestLength = 0, bestDistance = 0;
        if (i + 2 < n) {
            int candidate = head[hashAt(i)];
            // Chains run from newest to oldest, so the first candidate beyond the window ends the
            // search.
            for (int chain = 0; candidate >= 0 && i - candidate <= kWindow && chain < kMaxChain; ++chain) {
                // A match may run on past i into the bytes it is itself producing: "aaaaa" becomes
                // one literal and a match of length 4 at distance 1.
                int length = 0;
                while (length < kMaxMatch && i + length < n && data[candidate + length] == data[i + length]) ++length;
                // Among equal lengths the nearest stays, as short distances need no more extra
                // bits than long ones.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = i - candidate;
                }
                candidate = previous[candidate];
            }
        }
        if (bestLength >= 3) {
            Match(w, bestLength, bestDistance);
            // Positions inside the match are entered too, so later matches can start there.
            for (int k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            Symbol(w, data[i]);
            insert(i);
            ++i;
        }
    }
    Symbol(w, 256);
    w.Flush();
    uint32_t adler = Adler32(data);
    // The checksum covers the uncompressed data and goes out high byte first.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(adler >> shift));
    return out;
}

}  // namespace gen
