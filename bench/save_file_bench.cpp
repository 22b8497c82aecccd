/*
 * Times decoding and encoding of one large save file held in memory. Both benchmarks take their
 * input from BigGame, and the encoder first decodes it to have a game to write.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "persistence/save_file_codec.h"
#include "platform/services/file_system.h"

namespace {

// game_big.db: 10 story and 16 adventure records, written by a genuine formatter.
const std::string& BigGame() {
  // Read once, on the first call, and shared afterwards; without the file there is nothing to
  // measure, so the program aborts.
  static const std::string bytes = [] {
    auto b = fennec::ReadFile(std::string(FENNEC_TEST_DATA_DIR) + "/nrbf/game_big.db");
    if (!b) std::abort();
    return *b;
  }();
  return bytes;
}

void BM_DecodeBigGame(benchmark::State& state) {
  std::string error;
  for (auto _ : state) {
    // A new object each time, so no decode starts from the previous one's contents.
    fennec::GameData game;
    if (!fennec::DecodeSaveFile(BigGame(), game, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(game);
  }
}
BENCHMARK(BM_DecodeBigGame)->Unit(benchmark::kMicrosecond);

void BM_EncodeBigGame(benchmark::State& state) {
  fennec::GameData game;
  std::string bytes, error;
  if (!fennec::DecodeSaveFile(BigGame(), game, error)) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    if (!fennec::EncodeSaveFile(game, bytes, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_EncodeBigGame)->Unit(benchmark::kMicrosecond);

}  // namespace
