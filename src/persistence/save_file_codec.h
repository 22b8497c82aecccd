#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "persistence/game_data.h"
#include "persistence/player_data.h"
#include "platform/services/file_system.h"

namespace fennec {

// Either root a save file may hold.
using SaveRecord = std::variant<PlayerData, GameData>;

// The library name the files carry for the record classes, as a genuine .NET
// program of the game names its own.
inline constexpr std::string_view kSaveLibraryName =
    "FennecSaves, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// A full game is some 20 KiB; a file fifty times that is not one of ours, and
// refusing it keeps a hostile one from costing more memory than it should.
inline constexpr size_t kMaxSaveFileBytes = size_t{1} << 20;

// The save files' bytes: MS-NRBF object graphs of the record classes.
//
// Decoding maps the graph onto the records by class and member name. The library
// name does not matter, members the records lack are skipped and members the file
// lacks keep the records' defaults (older files have no BoosterChests or
// AdventureLevels). Of a list exactly its count of elements is taken from the element
// array, whatever stands past them; a null element stays null, and a date keeps its
// kind. A member of the wrong type, a list count beyond its array, an object of the
// wrong class where a record belongs, or records that would take more than 16 times
// the file's size in memory or more than a save file holds once written again
// (shared references and runs of nulls can multiply a file) make the whole file fail
// with a message naming the member.
//
// Encoding writes one library record, each record class with its member names and
// types, every list as a generic list (element array of exactly its count, the count,
// a change counter), FirstCompletionTime as a nullable date of its kind, and absent
// lists, records and list elements as nulls. Empty lists of one element type share
// one empty array, as a genuine writer's do.
bool DecodeSaveFile(std::string_view bytes, SaveRecord& out, std::string& error);
// As above, failing unless the root is a PlayerData (or a GameData).
bool DecodeSaveFile(std::string_view bytes, PlayerData& out, std::string& error);
bool DecodeSaveFile(std::string_view bytes, GameData& out, std::string& error);

bool EncodeSaveFile(const PlayerData& record, std::string& out, std::string& error);
bool EncodeSaveFile(const GameData& record, std::string& out, std::string& error);

// The whole of `path`, refused unread when it is larger than kMaxSaveFileBytes.
FileRead ReadSaveFile(const std::filesystem::path& path);

}  // namespace fennec
