// A small PNG encoder for screenshots: RGB, 8 bits, one deflate stream with fixed Huffman
// codes and a short-chain LZ77 matcher (flat pixel art shrinks well with that alone).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sd {

// `argb` holds 0xAARRGGBB pixels, `pitch` pixels per row (>= w); alpha is dropped.
std::vector<std::uint8_t> EncodePng(int w, int h, const std::uint32_t* argb, std::size_t pitch);
bool WritePng(const std::string& path, int w, int h, const std::uint32_t* argb, std::size_t pitch,
              std::string& err);

std::uint32_t Crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t n);

}  // namespace sd
