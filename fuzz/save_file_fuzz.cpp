// Feeds arbitrary bytes to the save-file reader. Besides the sanitizers' findings it
// stops on a broken promise: a failure without a message, or a file that decodes but
// does not come back to the same values once written again.
//
// Inputs may be as large as a save file may be (-max_len=1048576) and are meant to
// stay within -rss_limit_mb=64: reading holds at most 8 bytes per byte of a file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "persistence/save_file_codec.h"
#include "persistence/save_file_json.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

// AddressSanitizer keeps freed memory aside for a while (256 MB by default) to catch
// late uses of it; a few MB catch them here as well and leave the memory limit to
// measure what the code under test holds. ASAN_OPTIONS still overrides this.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=4"; }

namespace {

// The JSON form is checked on records that take at most this much written out: their
// text is up to some 16 times as long, and the parser's document of it more again.
// Larger records take no other way through it.
constexpr size_t kMaxWrittenForJson = size_t{256} << 10;

void Check(bool promise) {
  if (!promise) __builtin_trap();
}

// The neutral graph: what reads must write, and what is written must read. False when
// the bytes do not read, and so cannot decode either.
bool RoundTripGraph(std::string_view bytes) {
  fennec::nrbf::Graph graph, again;
  std::string error, written;
  if (!fennec::nrbf::Read(bytes, graph, error)) {
    Check(!error.empty());
    return false;
  }
  // Arrays of more than one dimension are read but not written.
  if (!fennec::nrbf::Write(graph, written, error)) return true;
  Check(fennec::nrbf::Read(written, again, error));
  Check(again.objects.size() <= graph.objects.size());
  return true;
}

bool Encode(const fennec::SaveRecord& record, std::string& out) {
  std::string error;
  return std::visit([&](const auto& r) { return fennec::EncodeSaveFile(r, out, error); }, record);
}

// The records: what decodes encodes into a file the game reads, which decodes again to
// the same values (written out, the same bytes), and goes through the JSON form
// unchanged.
void RoundTripRecords(std::string_view bytes) {
  fennec::SaveRecord record, again, fromJson;
  std::string error, written, rewritten;
  if (!fennec::DecodeSaveFile(bytes, record, error)) {
    Check(!error.empty());
    return;
  }
  Check(Encode(record, written));
  Check(written.size() <= fennec::kMaxSaveFileBytes);
  Check(fennec::DecodeSaveFile(written, again, error));
  Check(Encode(again, rewritten));
  Check(rewritten == written);
  if (written.size() > kMaxWrittenForJson) return;
  const std::string json = fennec::SaveRecordToJson(record);
  Check(fennec::SaveRecordFromJson(json, fromJson, error));
  Check(fennec::SaveRecordToJson(fromJson) == json);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (RoundTripGraph(bytes)) RoundTripRecords(bytes);
  return 0;
}
