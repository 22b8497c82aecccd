/*
 * Builds a WAV file in memory, joining the chunks first so that the RIFF size can be taken from
 * the finished body.
 */
#include "support/wav_file.h"

namespace fennec::test {
namespace {

// Low byte first: Le(0x1234, 2) gives the bytes 34 12.
std::string Le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
  return s;
}

}  // namespace

std::string WavBytes(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t dataBytes, bool listChunk,
                     int64_t claimed) {
  // For 44100 Hz, 2 channels and 16 bits this is 176400.
  const uint32_t byteRate = rate * channels * bits / 8;
  std::string fmt = "fmt " + Le(16, 4) + Le(1, 2) + Le(channels, 2) + Le(rate, 4) + Le(byteRate, 4) +
                    Le(channels * bits / 8, 2) + Le(bits, 2);
  // The stated size, 5, covers "INFOx" but not the pad byte after it.
  std::string list = listChunk ? "LIST" + Le(5, 4) + "INFOx" + std::string(1, '\0') : "";
  // `claimed` changes only the stated size; `dataBytes` zeros follow either way.
  std::string data = "data" + Le(claimed >= 0 ? static_cast<uint32_t>(claimed) : dataBytes, 4) +
                     std::string(dataBytes, '\0');
  std::string body = "WAVE" + fmt + list + data;
  return "RIFF" + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

}  // namespace fennec::test
