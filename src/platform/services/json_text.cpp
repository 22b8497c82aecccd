#include "platform/services/json_text.h"

#include <utility>
#include <vector>

namespace fennec {
namespace {

using nlohmann::json;

// Builds the value from the parser's events, checking the limits as each value comes.
// (nlohmann's own parser with a callback looks through a list each time one of its
// objects ends, which takes time in the square of the list's length.)
class LimitedBuilder {
 public:
  explicit LimitedBuilder(const JsonLimits& limits) : limits_(limits) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(json::number_integer_t v) { return Put(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return Put(v); }
  bool string(json::string_t& v) { return Text(v) && Put(std::move(v)); }
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool key(json::string_t& k) {
    if (!Text(k)) return false;
    key_ = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const json::exception& e) {
    error = std::string("not valid JSON: ") + e.what();
    return false;
  }

  json root;
  std::string error;
  size_t values = 0;

 private:
  bool Text(const json::string_t& s) {
    if (s.size() <= limits_.maxStringBytes) return true;
    error = "it holds a text longer than " + std::to_string(limits_.maxStringBytes) + " bytes";
    return false;
  }
  // Adds `v` where the parser is: the root, the next element of the open list, or the
  // open object's member under the last key.
  json* Add(json v) {
    if (++values > limits_.maxValues) {
      error = "it holds more than " + std::to_string(limits_.maxValues) + " values";
      return nullptr;
    }
    if (open_.empty()) {
      root = std::move(v);
      return &root;
    }
    json& top = *open_.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
      return &top.back();
    }
    return &(top[key_] = std::move(v));
  }
  bool Put(json v) { return Add(std::move(v)) != nullptr; }
  // The open containers are each the last element of their parent, so their addresses
  // hold until they close.
  bool Open(json v) {
    if (open_.size() >= limits_.maxDepth) {
      error = "its lists and objects nest more than " + std::to_string(limits_.maxDepth) + " deep";
      return false;
    }
    json* opened = Add(std::move(v));
    if (opened == nullptr) return false;
    open_.push_back(opened);
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  const JsonLimits& limits_;
  std::vector<json*> open_;
  std::string key_;
};

}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error,
                                            const JsonLimits& limits, size_t* valueCount) {
  LimitedBuilder builder(limits);
  if (!json::sax_parse(text, &builder)) {
    error = builder.error.empty() ? "not valid JSON" : builder.error;
    return std::nullopt;
  }
  if (valueCount != nullptr) *valueCount = builder.values;
  return std::move(builder.root);
}

}  // namespace fennec
