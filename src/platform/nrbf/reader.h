#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/nrbf/graph.h"

namespace fennec::nrbf {

// Reads one MS-NRBF stream (header, records, message end) into `graph`, which is
// emptied first. On failure returns false with `error` saying what is wrong and at
// which byte, and `graph` holds nothing usable.
//
// The bytes are outside input, so the reader trusts nothing they claim: every count
// and length is checked against what is left of them before anything is read or
// kept, records nest at most kMaxDepth deep, an object id may stand once, and every
// reference must name an object the stream holds. It builds only the neutral graph;
// no type is ever looked up by the names the stream carries.
bool Read(std::string_view bytes, Graph& graph, std::string& error);

// The most memory reading may take, per byte of the stream (and 64 KiB more, for
// the smallest streams): beyond it the stream fails to read.
inline constexpr size_t kMemoryPerByte = 8;

// How deep records may nest inside one another (a genuine writer nests none).
inline constexpr int kMaxDepth = 64;

}  // namespace fennec::nrbf
