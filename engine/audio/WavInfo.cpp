/*
 * Works out a WAV file's playing time by walking its RIFF chunks up to the sample data, without
 * reading the samples.
 */
#include "engine/audio/WavInfo.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

namespace {
// The top byte is made unsigned before the shift, since 128 or more shifted by 24 does not fit an
// int.
std::uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
}  // namespace

float wavDurationSeconds(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    return 0.0f;
  std::uint32_t byteRate = 0;
  // Walk the chunks: "fmt " gives the byte rate, "data" the size of the samples.
  for (int guard = 0; guard < 64; ++guard) {
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8)) return 0.0f;
    std::uint32_t size = le32(head + 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return 0.0f;
      byteRate = le32(fmt + 8);
      // Skips the rest of the chunk, plus the pad byte that follows an odd size: an 18-byte chunk
      // leaves 2 to skip.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (std::memcmp(head, "data", 4) == 0) {
      // 176400 bytes at 88200 per second give 2 s; a data chunk met before the format gives 0.
      return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0.0f;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return 0.0f;
}

}  // namespace engine
