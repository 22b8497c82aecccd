#pragma once

#include <cstdint>
#include <string>

namespace fennec::test {

// The bytes of a PCM WAV file holding `dataBytes` of silence. `listChunk` puts an
// odd-sized chunk before the data (padded to even, as the format wants); `claimed`,
// when 0 or more, is the data size the header states instead of the real one.
std::string WavBytes(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t dataBytes,
                     bool listChunk = false, int64_t claimed = -1);

}  // namespace fennec::test
