// Feeds arbitrary bytes to the save-file reader. Besides the sanitizers' findings it
// stops on a broken promise: a failure without a message, or a file that decodes but
// does not come back to the same values once written again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "persistence/save_file_codec.h"
#include "persistence/save_file_json.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

namespace {

void Check(bool promise) {
  if (!promise) __builtin_trap();
}

// The neutral graph: what reads must write, and what is written must read.
void RoundTripGraph(std::string_view bytes) {
  fennec::nrbf::Graph graph, again;
  std::string error, written;
  if (!fennec::nrbf::Read(bytes, graph, error)) {
    Check(!error.empty());
    return;
  }
  // Arrays of more than one dimension are read but not written.
  if (!fennec::nrbf::Write(graph, written, error)) return;
  Check(fennec::nrbf::Read(written, again, error));
  Check(again.objects.size() <= graph.objects.size());
}

// The records: what decodes encodes, decodes again to the same values, and goes
// through the JSON form unchanged.
void RoundTripRecords(std::string_view bytes) {
  fennec::SaveRecord record, again, fromJson;
  std::string error, written;
  if (!fennec::DecodeSaveFile(bytes, record, error)) {
    Check(!error.empty());
    return;
  }
  Check(std::visit([&](const auto& r) { return fennec::EncodeSaveFile(r, written, error); }, record));
  Check(fennec::DecodeSaveFile(written, again, error));
  const std::string json = fennec::SaveRecordToJson(record);
  Check(fennec::SaveRecordToJson(again) == json);
  Check(fennec::SaveRecordFromJson(json, fromJson, error));
  Check(fennec::SaveRecordToJson(fromJson) == json);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RoundTripGraph(bytes);
  RoundTripRecords(bytes);
  return 0;
}
