/*
 * Turns save records into JSON text and back by walking each record class's Fields, so writer and
 * reader share the member names, and a member's C++ type picks the Value overload that handles it.
 * On the way in, negative zeros are first respelled as floats, then nlohmann's event parser feeds
 * ExactBuilder, and JsonReader maps the finished document onto the record its "class" names. The
 * reader reports trouble by throwing a Failure, which SaveRecordFromJson turns into a false return
 * and a message. A read that fails inside a record leaves the output holding a partly filled one.
 */
#include "persistence/save_file_json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/services/json_text.h"

namespace fennec {
namespace {

using ordered_json = nlohmann::ordered_json;

// Thrown from any depth of a record and caught in SaveRecordFromJson, which spares the Value
// overloads an error return. The message already starts with the path of the offending member.
struct Failure {
  std::string message;
};

// One table serves both directions, so whatever KindName writes KindNamed can read. A new kind
// needs a row here, or it would be written as "Local".
constexpr std::pair<SavedDateTime::Kind, std::string_view> kKindNames[] = {
    {SavedDateTime::Kind::Local, "Local"},
    {SavedDateTime::Kind::Utc, "Utc"},
    {SavedDateTime::Kind::Unspecified, "Unspecified"},
};

std::string_view KindName(SavedDateTime::Kind kind) {
  for (const auto& [k, name] : kKindNames) {
    if (k == kind) return name;
  }
  return "Local";
}

// The match is exact and case-sensitive: "local" gives nullopt, which the date reader turns into a
// failure.
std::optional<SavedDateTime::Kind> KindNamed(std::string_view name) {
  for (const auto& [k, n] : kKindNames) {
    if (n == name) return k;
  }
  return std::nullopt;
}

// ---- records -> text ----

class JsonWriter {
 public:
  // Fields is walked twice, first to count the members and then to write them, because JSON allows
  // no comma after the last one. The caller has already placed the start of the line, so the
  // opening brace gets no indent, and no newline follows the closing one because a comma may have
  // to.
  template <class T>
  void Record(const T& record, int depth) {
    out_ += "{\n";
    Indent(depth + 1);
    out_ += "\"class\": \"";
    out_ += T::kClassName;
    out_ += "\",\n";
    Indent(depth + 1);
    out_ += "\"fields\": {\n";
    size_t count = 0;
    T::Fields(record, [&](std::string_view, const auto&) { ++count; });
    size_t i = 0;
    T::Fields(record, [&](std::string_view name, const auto& field) {
      Indent(depth + 2);
      out_ += '"';
      out_ += name;
      out_ += "\": ";
      Value(field, depth + 2);
      out_ += ++i < count ? ",\n" : "\n";
    });
    Indent(depth + 1);
    out_ += "}\n";
    Indent(depth);
    out_ += '}';
  }

  // Moves the text out, so the writer is spent afterwards. The final newline is added here because
  // Record stops right at its closing brace.
  std::string Take() { return std::move(out_) + "\n"; }

 private:
  void Indent(int depth) { out_.append(2 * static_cast<size_t>(depth), ' '); }

  void Value(int32_t v, int) { out_ += std::to_string(v); }
  void Value(bool v, int) { out_ += v ? "true" : "false"; }
  void Value(float v, int) {
    if (std::isnan(v)) {
      out_ += "\"NaN\"";
    } else if (std::isinf(v)) {
      out_ += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    } else {
      char b[32];
      // Without a precision to_chars gives the shortest text that reads back as the same float,
      // and 32 bytes are ample for it, so the error code needs no check. A negative zero comes out
      // as "-0", which is why reading goes through NegativeZeroAsFloat.
      const auto r = std::to_chars(b, b + sizeof b, v);
      out_.append(b, r.ptr);
    }
  }
  void Value(const std::optional<SavedDateTime>& v, int) {
    if (!v) {
      out_ += "null";
      return;
    }
    out_ += "{\"ticks\": " + std::to_string(v->time.ticks) + ", \"kind\": \"";
    out_ += KindName(v->kind);
    out_ += "\"}";
  }
  // The nested record opens on its member's own line and so keeps the member's depth; list
  // elements start new lines and go one deeper.
  void Value(const std::optional<SavedEnigma>& v, int depth) {
    if (v)
      Record(*v, depth);
    else
      out_ += "null";
  }
  void Value(const SavedList<int32_t>& v, int) {
    if (!v) {
      out_ += "null";
      return;
    }
    out_ += '[';
    for (size_t i = 0; i < v->size(); ++i) {
      if (i > 0) out_ += ", ";
      out_ += std::to_string((*v)[i]);
    }
    out_ += ']';
  }
  template <class T>
  void Value(const SavedRecordList<T>& v, int depth) {
    // An absent list and an empty one are different states. They are written as null and [], and
    // the reader restores each as it was.
    if (!v) {
      out_ += "null";
      return;
    }
    if (v->empty()) {
      out_ += "[]";
      return;
    }
    out_ += "[\n";
    for (size_t i = 0; i < v->size(); ++i) {
      Indent(depth + 1);
      if (const auto& record = (*v)[i])
        Record(*record, depth + 1);
      else
        out_ += "null";
      out_ += i + 1 < v->size() ? ",\n" : "\n";
    }
    Indent(depth);
    out_ += ']';
  }

  std::string out_;
};

// ---- text -> records ----

class JsonReader {
 public:
  // Checks the shape first, then fills the members. A member missing from the JSON leaves its
  // field untouched, so `out` has to arrive freshly constructed for the defaults to hold.
  template <class T>
  void Record(const ordered_json& j, T& out, const std::string& where) {
    if (!j.is_object()) Fail(where, "expects a record");
    for (const auto& [key, value] : j.items()) {
      if (key != "class" && key != "fields")
        Fail(where, "a record has only \"class\" and \"fields\", not \"" + key + "\"");
    }
    const auto cls = j.find("class");
    // The order of these tests matters: get_ref throws nlohmann's own exception on a value that is
    // not a string, and SaveRecordFromJson catches only Failure.
    if (cls == j.end() || !cls->is_string() || cls->get_ref<const std::string&>() != T::kClassName)
      Fail(where, "expects a record of class " + std::string(T::kClassName));
    const auto fields = j.find("fields");
    if (fields == j.end() || !fields->is_object()) Fail(where, "has no \"fields\" object");
    // The last walk looks up only names the class has, so without this pass a misspelt member
    // would silently leave its default in place.
    for (auto member = fields->begin(); member != fields->end(); ++member) {
      const std::string& key = member.key();
      bool known = false;
      T::Fields(out, [&](std::string_view name, auto&) { known = known || name == key; });
      if (!known) Fail(where, std::string(T::kClassName) + " has no member \"" + key + "\"");
    }
    T::Fields(out, [&](std::string_view name, auto& field) {
      const auto it = fields->find(std::string(name));
      // The path grows on the way down, as in "GameData.AdventureLevels[2]" for the third element,
      // so that a failure names its exact place.
      if (it != fields->end()) Value(*it, field, where + "." + std::string(name));
    });
  }

 private:
  [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
    throw Failure{where + ": " + what};
  }

  void Value(const ordered_json& j, int32_t& out, const std::string& where) {
    if (j.is_number_integer()) {
      const auto v = j.get<int64_t>();
      // nlohmann holds a non-negative integer as unsigned 64-bit, and reading that as int64_t can
      // wrap: 18446744073709551615 turns into -1 and passes the first two tests. The unsigned test
      // refuses it. A value written as 3.0 is a float and fails as well.
      if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max() &&
          (!j.is_number_unsigned() || j.get<uint64_t>() <= uint64_t{INT32_MAX})) {
        out = static_cast<int32_t>(v);
        return;
      }
    }
    Fail(where, "expects a whole number from -2147483648 to 2147483647");
  }
  void Value(const ordered_json& j, float& out, const std::string& where) {
    if (j.is_string()) {
      const std::string& s = j.get_ref<const std::string&>();
      if (s == "NaN")
        out = std::numeric_limits<float>::quiet_NaN();
      else if (s == "Infinity")
        out = std::numeric_limits<float>::infinity();
      else if (s == "-Infinity")
        out = -std::numeric_limits<float>::infinity();
      else
        Fail(where, "expects a number (or \"NaN\", \"Infinity\", \"-Infinity\")");
      return;
    }
    if (!j.is_number()) Fail(where, "expects a number");
    // Integers reach this point too and are rounded to the nearest float, 16777217 becoming
    // 16777216. The range test must come before the cast, because converting a finite double
    // beyond float's range is undefined.
    const double d = j.get<double>();
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
      Fail(where, "is beyond single precision");
    out = static_cast<float>(d);
  }
  void Value(const ordered_json& j, bool& out, const std::string& where) {
    if (!j.is_boolean()) Fail(where, "expects true or false");
    out = j.get<bool>();
  }
  void Value(const ordered_json& j, std::optional<SavedDateTime>& out, const std::string& where) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    // Two keys in all, with both names present, leaves no room for a third. It also makes the
    // lookups below valid, since operator[] on a const object requires the key to exist.
    if (!j.is_object() || j.size() != 2 || !j.contains("ticks") || !j.contains("kind"))
      Fail(where, "expects null or {\"ticks\": N, \"kind\": \"Local\"} (or \"Utc\", \"Unspecified\")");
    const ordered_json& ticks = j["ticks"];
    const ordered_json& kind = j["kind"];
    constexpr int64_t kMaxTicks = (int64_t{1} << 62) - 1;
    if (!ticks.is_number_integer() || ticks.get<int64_t>() < 0 || ticks.get<int64_t>() > kMaxTicks ||
        (ticks.is_number_unsigned() && ticks.get<uint64_t>() > uint64_t{kMaxTicks}))
      Fail(where, "ticks must be a whole number from 0 to 2^62 - 1");
    const std::optional<SavedDateTime::Kind> k =
        kind.is_string() ? KindNamed(kind.get_ref<const std::string&>()) : std::nullopt;
    if (!k) Fail(where, "the kind of a date is \"Local\", \"Utc\" or \"Unspecified\"");
    out = SavedDateTime{DateTime{ticks.get<int64_t>()}, *k};
  }
  // emplace starts from a default record, so nothing of an earlier value survives in members the
  // JSON leaves out.
  void Value(const ordered_json& j, std::optional<SavedEnigma>& out, const std::string& where) {
    if (j.is_null())
      out.reset();
    else
      Record(j, out.emplace(), where);
  }
  void Value(const ordered_json& j, SavedList<int32_t>& out, const std::string& where) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    if (!j.is_array()) Fail(where, "expects null or an array");
    std::vector<int32_t>& list = out.emplace();
    for (size_t i = 0; i < j.size(); ++i)
      Value(j[i], list.emplace_back(), where + "[" + std::to_string(i) + "]");
  }
  template <class T>
  void Value(const ordered_json& j, SavedRecordList<T>& out, const std::string& where) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    if (!j.is_array()) Fail(where, "expects null or an array");
    std::vector<std::optional<T>>& list = out.emplace();
    for (size_t i = 0; i < j.size(); ++i) {
      // A null still takes its slot, because levels are found by their position in the list. The
      // reference stays good while the element is read, as the vector grows only on the next turn.
      std::optional<T>& element = list.emplace_back();
      if (!j[i].is_null()) Record(j[i], element.emplace(), where + "[" + std::to_string(i) + "]");
    }
  }
};

// ---- exact parsing ----

// nlohmann reads "-0" as the integer 0; written "-0.0" it stays a negative zero.
std::string NegativeZeroAsFloat(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    out += c;
    if (inString) {
      // The character after a backslash is copied along with it, so an escaped quote does not end
      // the string. A "-0" inside a string stays as it is.
      if (c == '\\' && i + 1 < text.size())
        out += text[++i];
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '0') {
      // "[-0]" becomes "[-0.0]", while -0.5 and -0e1 already parse as floats and -01 stays the
      // invalid JSON it was. At the end of the text a space stands in for the next character.
      const char after = i + 2 < text.size() ? text[i + 2] : ' ';
      const bool more = (after >= '0' && after <= '9') || after == '.' || after == 'e' || after == 'E';
      if (!more) {
        out += "0.0";
        ++i;
      }
    }
  }
  return out;
}

// Builds the document from nlohmann's parse events, reading floats from their text.
// The linter follows the json default constructor into branches for other kinds of
// value, which allocate or throw; a null value takes none of them.
class ExactBuilder {  // NOLINT(bugprone-exception-escape)
 public:
  using number_integer_t = ordered_json::number_integer_t;
  using number_unsigned_t = ordered_json::number_unsigned_t;
  using number_float_t = ordered_json::number_float_t;
  using string_t = ordered_json::string_t;
  using binary_t = ordered_json::binary_t;

  // Each handler answers the parser, and false stops the parse at once.
  bool null() { return Put(nullptr) != nullptr; }
  bool boolean(bool v) { return Put(v) != nullptr; }
  bool number_integer(number_integer_t v) { return Put(v) != nullptr; }
  bool number_unsigned(number_unsigned_t v) { return Put(v) != nullptr; }
  bool number_float(number_float_t v, const string_t& text) {
    float f = 0;
    // When the text is out of range for a float, the parser's double is kept instead: 1e40 stays
    // 1e40, and a float member then refuses it as beyond single precision.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), f);
    return Put(r.ec == std::errc() ? static_cast<double>(f) : v) != nullptr;
  }
  bool string(string_t& v) { return Put(v) != nullptr; }
  bool binary(binary_t&) { return false; }
  bool start_object(std::size_t) { return Open(ordered_json::object()); }
  bool key(string_t& k) {
    // nlohmann's own document builder would let the later of two equal keys win; here a repeat
    // ends the parse.
    if (stack_.back()->contains(k)) {
      error = "the key \"" + k + "\" stands twice in one object";
      return false;
    }
    // The key waits here for the event of its value. A nested object may overwrite it, since by
    // then Put has stored that object under its own key.
    key_ = k;
    return true;
  }
  bool end_object() {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) { return Open(ordered_json::array()); }
  bool end_array() {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const ordered_json::exception& e) {
    error = e.what();
    return false;
  }

  ordered_json root;
  std::string error;

 private:
  // The open containers are each the last element of their parent, so their
  // addresses hold until they close.
  ordered_json* Put(ordered_json v) {
    // Containers count as well as plain values, so [1, 2] uses up three.
    if (++values_ > limits_.maxValues) {
      error = "it holds more than " + std::to_string(limits_.maxValues) + " values";
      return nullptr;
    }
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    ordered_json& top = *stack_.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
      return &top.back();
    }
    return &(top[key_] = std::move(v));
  }
  bool Open(ordered_json v) {
    // Copies and comparisons of a value recurse once for each level.
    if (stack_.size() >= limits_.maxDepth) {
      error = "its lists and objects nest more than " + std::to_string(limits_.maxDepth) + " deep";
      return false;
    }
    // The stack needs the address of the stored container inside its parent, not that of the local
    // v, which is gone when this call returns.
    ordered_json* opened = Put(std::move(v));
    if (opened == nullptr) return false;
    stack_.push_back(opened);
    return true;
  }

  const JsonLimits limits_{};
  size_t values_ = 0;
  std::vector<ordered_json*> stack_;
  std::string key_;
};

}  // namespace

std::string SaveRecordToJson(const SaveRecord& record) {
  JsonWriter w;
  std::visit([&](const auto& r) { w.Record(r, 0); }, record);
  return w.Take();
}

std::optional<ordered_json> ParseSaveJson(std::string_view text, std::string& error) {
  ExactBuilder builder;
  const std::string fixed = NegativeZeroAsFloat(text);
  if (!ordered_json::sax_parse(fixed, &builder)) {
    // The builder's message may be a syntax error or one of its own limits; the fallback covers a
    // stop that left no message.
    error = builder.error.empty() ? "not valid JSON" : builder.error;
    return std::nullopt;
  }
  return std::move(builder.root);
}

bool SaveRecordFromJson(std::string_view text, SaveRecord& out, std::string& error) {
  const std::optional<ordered_json> j = ParseSaveJson(text, error);
  if (!j) return false;
  try {
    // The class is looked up ahead of the record because it decides which alternative to emplace.
    // A root that is not an object ends in the same message as an unknown class, and in both cases
    // `out` keeps what it held.
    const auto cls = j->is_object() ? j->find("class") : j->end();
    JsonReader reader;
    if (cls != j->end() && *cls == PlayerData::kClassName) {
      reader.Record(*j, out.emplace<PlayerData>(), std::string(PlayerData::kClassName));
    } else if (cls != j->end() && *cls == GameData::kClassName) {
      reader.Record(*j, out.emplace<GameData>(), std::string(GameData::kClassName));
    } else {
      error = "expects a record of class PlayerData or GameData";
      return false;
    }
    return true;
  } catch (const Failure& f) {
    error = f.message;
    return false;
  }
}

}  // namespace fennec
