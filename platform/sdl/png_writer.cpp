/*
 * Turns ARGB pixels into an RGB PNG and writes it to disk. EncodePng lays the rows out as filter
 * byte plus RGB, packs them with Deflate into a zlib stream, and wraps that in chunks with their
 * checksums. Deflate emits a single block with the fixed codes, finding repeats through hash
 * chains and sending literals and matches through one BitWriter. WritePng stores the finished
 * bytes and reports a failure in err.
 */
#include "platform/sdl/png_writer.h"

#include <array>
#include <cstdio>

namespace sd {

namespace {

// Deflate writes bits least significant first; Huffman codes go most significant first.
class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    // Value must have no bits set above count, or they would spill into what is written next.
    // Fewer than 8 bits stay in acc_ between calls: after Bits(1, 1) and Bits(1, 2) it holds
    // binary 011 with fill_ = 3.
    void Bits(std::uint32_t value, int count) {
        acc_ |= std::uint64_t(value) << fill_;
        fill_ += count;
        while (fill_ >= 8) {
            out_.push_back(std::uint8_t(acc_));
            acc_ >>= 8;
            fill_ -= 8;
        }
    }
    // Reverses the code so that Bits sends its top bit first: 00110000 goes in as 00001100.
    void Code(std::uint32_t code, int len) {
        std::uint32_t rev = 0;
        for (int i = 0; i < len; ++i)
            rev |= ((code >> i) & 1u) << (len - 1 - i);
        Bits(rev, len);
    }
    // Pads the last partial byte with zero bits; without this call up to 7 bits of the stream
    // would be lost.
    void Flush() {
        if (fill_ > 0) out_.push_back(std::uint8_t(acc_));
        acc_ = 0;
        fill_ = 0;
    }

  private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t acc_ = 0;
    int fill_ = 0;
};

constexpr std::uint16_t kLenBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                        15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                        67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The fixed literal/length code of deflate.
void Literal(BitWriter& bw, unsigned v) {
    if (v < 144)
        bw.Code(0x30 + v, 8);
    else if (v < 256)
        bw.Code(0x190 + (v - 144), 9);
    else if (v < 280)
        bw.Code(v - 256, 7);
    else
        bw.Code(0xC0 + (v - 280), 8);
}

// Takes len 3 to 258 and dist 1 to 32768; anything smaller would run the searches below index 0.
// Len 20 picks base 19, so symbol 269 and 2 extra bits holding 1; dist 100 picks base 97, so code
// 13 and 5 extra bits holding 3. Codes go through Code, extra bits through Bits, as their bit
// orders differ.
void Match(BitWriter& bw, unsigned len, unsigned dist) {
    // Searching from the top gives length 258 its own symbol, 285, with no extra bits.
    int li = 28;
    while (kLenBase[li] > len)
        --li;
    Literal(bw, 257u + unsigned(li));
    if (kLenExtra[li]) bw.Bits(len - kLenBase[li], kLenExtra[li]);
    int di = 29;
    while (kDistBase[di] > dist)
        --di;
    bw.Code(unsigned(di), 5);
    if (kDistExtra[di]) bw.Bits(dist - kDistBase[di], kDistExtra[di]);
}

void Deflate(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) {
    constexpr int kHashBits = 15;
    constexpr std::size_t kWindow = 32768, kMaxChain = 8, kMaxLen = 258;
    // head holds the newest position for each hash and prev links each position to the one before
    // it with the same hash; -1 ends a chain.
    std::vector<std::int32_t> head(std::size_t(1) << kHashBits, -1);
    std::vector<std::int32_t> prev(in.size(), -1);
    auto hash = [&](std::size_t i) {
        std::uint32_t v =
            std::uint32_t(in[i]) | std::uint32_t(in[i + 1]) << 8 | std::uint32_t(in[i + 2]) << 16;
        return (v * 2654435761u) >> (32 - kHashBits);
    };
    auto insert = [&](std::size_t i) {
        // The hash reads three bytes, so the last two positions are never entered.
        if (i + 2 >= in.size()) return;
        std::uint32_t h = hash(i);
        prev[i] = head[h];
        head[h] = std::int32_t(i);
    };
    BitWriter bw(out);
    bw.Bits(1, 1);  // the last block
    bw.Bits(1, 2);  // fixed codes
    std::size_t i = 0, n = in.size();
    while (i < n) {
        std::size_t bestLen = 0, bestDist = 0;
        if (i + 2 < n) {
            std::int32_t cand = head[hash(i)];
            std::size_t limit = std::min(kMaxLen, n - i);
            // Looking at no more than 8 candidates bounds the time spent on repetitive input, at
            // the cost of some longer matches.
            for (std::size_t chain = 0; cand >= 0 && chain < kMaxChain; ++chain) {
                std::size_t c = std::size_t(cand);
                // Chains run from newer to older, so once one candidate is too far back the rest
                // are too.
                if (i - c > kWindow) break;
                std::size_t len = 0;
                // The bytes are compared because different triples can share a hash. The match may
                // run past i into itself: ten equal bytes become one literal and a match of length
                // 9 at distance 1.
                while (len < limit && in[c + len] == in[i + len])
                    ++len;
                // Strictly longer, so among equal lengths the nearest one stays, which needs no
                // more distance bits.
                if (len > bestLen) {
                    bestLen = len;
                    bestDist = i - c;
                    if (len == limit) break;
                }
                cand = prev[c];
            }
        }
        if (bestLen >= 3) {
            Match(bw, unsigned(bestLen), unsigned(bestDist));
            // Every position inside the match is entered as well, so later matches can start in
            // its middle.
            for (std::size_t k = 0; k < bestLen; ++k)
                insert(i + k);
            i += bestLen;
        } else {
            Literal(bw, in[i]);
            insert(i);
            ++i;
        }
    }
    // Symbol 256 ends the block; a decoder would read on without it.
    Literal(bw, 256);
    bw.Flush();
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v >> 24));
    out.push_back(std::uint8_t(v >> 16));
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

void Chunk(std::vector<std::uint8_t>& out, const char type[4],
           const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, while the CRC covers the type and the data, hence start is
    // taken after the length is written.
    Put32(out, std::uint32_t(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

// Inverting at both ends lets a result be passed back in as crc to go on with the next piece of
// data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc) {
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::uint32_t Adler32(const std::uint8_t* data, std::size_t n) {
    std::uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < n; ++i) {
        a = (a + data[i]) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

// Pitch counts pixels, not bytes. Alpha is dropped, and a 2 by 2 picture gives 2 * (2 * 3 + 1) =
// 14 raw bytes.
std::vector<std::uint8_t> EncodePng(int w, int h, const std::uint32_t* argb, std::size_t pitch) {
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    std::vector<std::uint8_t> raw;
    raw.reserve(std::size_t(h) * (std::size_t(w) * 3 + 1));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // no filter
        const std::uint32_t* row = argb + std::size_t(y) * pitch;
        for (int x = 0; x < w; ++x) {
            raw.push_back(std::uint8_t(row[x] >> 16));
            raw.push_back(std::uint8_t(row[x] >> 8));
            raw.push_back(std::uint8_t(row[x]));
        }
    }
    // The zlib header, to which Deflate appends; the Adler-32 after it is taken over the
    // uncompressed bytes.
    std::vector<std::uint8_t> z = {0x78, 0x01};
    Deflate(raw, z);
    Put32(z, Adler32(raw.data(), raw.size()));

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> ihdr;
    Put32(ihdr, std::uint32_t(w));
    Put32(ihdr, std::uint32_t(h));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

bool WritePng(const std::string& path, int w, int h, const std::uint32_t* argb, std::size_t pitch,
              std::string& err) {
    std::vector<std::uint8_t> png = EncodePng(w, h, argb, pitch);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        err = "cannot write " + path;
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose comes first in the test so the file is closed even after a short write; its result
    // counts because buffered bytes may fail only then.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) err = "cannot write " + path;
    return ok;
}

}  // namespace sd
