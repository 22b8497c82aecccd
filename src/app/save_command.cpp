#include <cstdio>
#include <string>
#include <variant>

#include "app/command_line.h"
#include "persistence/save_file_codec.h"
#include "persistence/save_file_json.h"
#include "platform/services/file_system.h"

namespace fennec::app {
namespace {

// Decodes FILE as the game would before its load repairs; prints why not on failure.
bool DecodeFile(const std::string& file, SaveRecord& record) {
  const FileRead read = ReadSaveFile(file);
  if (read.status != FileRead::Status::Read) {
    std::fprintf(stderr, "fennec: %s\n", read.error.c_str());
    return false;
  }
  std::string error;
  if (!DecodeSaveFile(read.bytes, record, error)) {
    std::fprintf(stderr, "fennec: %s: %s\n", file.c_str(), error.c_str());
    return false;
  }
  return true;
}

int Dump(const std::string& file) {
  SaveRecord record;
  if (!DecodeFile(file, record)) return 1;
  std::fputs(SaveRecordToJson(record).c_str(), stdout);
  return 0;
}

int Check(const std::string& file) {
  SaveRecord record;
  if (!DecodeFile(file, record)) return 1;
  std::printf("%s: a %s save file that decodes cleanly\n", file.c_str(),
              std::holds_alternative<PlayerData>(record) ? "PlayerData" : "GameData");
  return 0;
}

int Write(const std::string& jsonFile, const std::string& out) {
  std::string error;
  // Before anything is read: only a regular file or a new name in a folder is written,
  // never a device, a pipe or a folder that is not there.
  if (!CheckOutputFile(out, false, error)) throw UsageError{"save write: " + error};
  // The JSON of the largest save file the game reads is a few MiB.
  constexpr size_t kMaxJsonBytes = 16 * kMaxSaveFileBytes;
  const std::optional<std::string> text = ReadFile(jsonFile, &error, kMaxJsonBytes);
  if (!text) {
    std::fprintf(stderr, "fennec: %s\n", error.c_str());
    return 1;
  }
  SaveRecord record;
  if (!SaveRecordFromJson(*text, record, error)) {
    std::fprintf(stderr, "fennec: %s: %s\n", jsonFile.c_str(), error.c_str());
    return 1;
  }
  std::string bytes;
  const bool encoded = std::visit([&](const auto& r) { return EncodeSaveFile(r, bytes, error); }, record);
  if (!encoded) {
    std::fprintf(stderr, "fennec: %s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  // A file the game would refuse to load is no save file: nothing is written.
  if (bytes.size() > kMaxSaveFileBytes) {
    std::fprintf(
        stderr,
        "fennec: %s: not written: the save file would be %zu bytes, more than the %s the game reads\n",
        out.c_str(), bytes.size(), DescribeBytes(kMaxSaveFileBytes).c_str());
    return 1;
  }
  if (SaveRecord back; !DecodeSaveFile(bytes, back, error)) {
    std::fprintf(stderr, "fennec: %s: not written: the game could not read it back: %s\n", out.c_str(),
                 error.c_str());
    return 1;
  }
  if (!WriteOutputFile(out, bytes, false, error)) {
    std::fprintf(stderr, "fennec: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

// save dump FILE | save write JSON OUT | save check FILE: the save files without a game.
int RunSave(Arguments args) {
  constexpr const char* kForms =
      "save: expected 'save dump FILE', 'save write JSON OUT' or 'save check FILE'";
  if (args.empty()) throw UsageError{kForms};
  const std::string what = args.Take();
  if (IsHelp(what)) throw HelpRequest{"save"};
  std::vector<std::string> files;
  while (!args.empty()) {
    std::string w = args.Take();
    if (IsHelp(w)) throw HelpRequest{"save"};
    if (w.starts_with("-")) throw UsageError{"save " + what + ": unknown option " + w};
    files.push_back(std::move(w));
  }
  if ((what == "dump" || what == "check") && files.size() == 1)
    return what == "dump" ? Dump(files[0]) : Check(files[0]);
  if (what == "write" && files.size() == 2) return Write(files[0], files[1]);
  throw UsageError{kForms};
}

}  // namespace fennec::app
