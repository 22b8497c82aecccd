#pragma once

#include <string>

#include "platform/nrbf/graph.h"

namespace fennec::nrbf {

// Writes `graph`, from its root, as one MS-NRBF stream into `out` (replaced), the way
// a genuine formatter lays it out: the stream header; the root as record 1; every
// other object as a record of its own, breadth-first in the order it is first
// referenced, and a MemberReference wherever it is used (so an object shared in the
// graph is written once); a library record just before the first record that needs
// it; a class's layout with member names and types on its first object and a
// ClassWithId on every later one; runs of null elements merged; the message end.
// Ids are dense, from 1, shared by objects and libraries; the graph's own ids are
// not used.
//
// False with `error` set when the graph holds what the format cannot say this way
// (an array of more than one dimension, a value that does not fit its declared type,
// an index out of range); `out` is then incomplete.
bool Write(const Graph& graph, std::string& out, std::string& error);

}  // namespace fennec::nrbf
