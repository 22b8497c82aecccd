/*
 * Compares two save documents and describes the first mismatch with its path. Texts are parsed
 * first; both entry points then share one recursive, depth-first walk that stops at the first
 * difference. `where` has a meaning only after a false result.
 */
#include "support/save_json_compare.h"

#include <bit>
#include <cstdint>

#include "persistence/save_file_json.h"

namespace fennec::test {
namespace {

using ordered_json = nlohmann::ordered_json;

// `at` is the path walked so far, such as ".a[2].b", and is empty at the root.
bool Same(const ordered_json& a, const ordered_json& b, const std::string& at, std::string& where) {
  auto differ = [&](const std::string& what) {
    where = (at.empty() ? "(root)" : at) + ": " + what + ": " + a.dump().substr(0, 80) + " vs " +
            b.dump().substr(0, 80);
    return false;
  };
  // Numbers are handled before the type check because the library gives 5 and 5.0 different types.
  // That pair is compared as floats here, and matches.
  if (a.is_number() && b.is_number()) {
    if (a.is_number_integer() && b.is_number_integer()) {
      return a.get<int64_t>() == b.get<int64_t>() ? true : differ("integers differ");
    }
    // Bits are compared because == would call 0 and -0 equal, and a NaN unequal to itself.
    const auto bitsA = std::bit_cast<uint32_t>(static_cast<float>(a.get<double>()));
    const auto bitsB = std::bit_cast<uint32_t>(static_cast<float>(b.get<double>()));
    return bitsA == bitsB ? true : differ("floats differ");
  }
  if (a.type() != b.type()) return differ("types differ");
  if (a.is_object()) {
    if (a.size() != b.size()) return differ("member counts differ");
    // Both iterators advance together, which makes key order count. The size check above keeps
    // `ib` from passing the end.
    auto ib = b.begin();
    for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib) {
      if (ia.key() != ib.key()) return differ("member '" + ia.key() + "' where '" + ib.key() + "' stands");
      if (!Same(ia.value(), ib.value(), at + "." + ia.key(), where)) return false;
    }
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return differ("lengths differ");
    for (size_t i = 0; i < a.size(); ++i) {
      if (!Same(a[i], b[i], at + "[" + std::to_string(i) + "]", where)) return false;
    }
    return true;
  }
  return a == b ? true : differ("values differ");
}

}  // namespace

bool SameJsonValues(const ordered_json& a, const ordered_json& b, std::string& where) {
  return Same(a, b, "", where);
}

bool SameJsonText(std::string_view a, std::string_view b, std::string& where) {
  const auto ja = ParseSaveJson(a, where);
  if (!ja) return false;
  const auto jb = ParseSaveJson(b, where);
  if (!jb) return false;
  return SameJsonValues(*ja, *jb, where);
}

}  // namespace fennec::test
