#pragma once

#include <string>
#include <string_view>

namespace fennec {

// Appends the code points of UTF-8 `text` to `out`; a malformed or truncated sequence,
// an overlong form or a surrogate becomes one U+FFFD per bad byte, so that bad content
// shows up as boxes instead of stopping anything.
void DecodeUtf8(std::string_view text, std::u32string& out);
// Appends `text` to `out` as UTF-8; code points that cannot be encoded become U+FFFD.
void EncodeUtf8(std::u32string_view text, std::string& out);

}  // namespace fennec
