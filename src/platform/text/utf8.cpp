/*
 * Converts between UTF-8 bytes and code points, appending to the caller's string in both
 * directions. Neither direction reports failure: bad input turns into the replacement character
 * and the walk goes on behind it.
 */
#include "platform/text/utf8.h"

namespace fennec {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

void DecodeUtf8(std::string_view text, std::u32string& out) {
  // Each pass of the loop consumes at least one byte and adds one code point, so the byte count is
  // an upper bound.
  out.reserve(out.size() + text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length;
    char32_t c;
    char32_t least;  // the smallest code point that needs this many bytes
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, c = lead & 0x07, least = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Tested before any continuation byte is read, so a sequence cut off by the end of the text
    // never reads past it.
    bool ok = i + length <= text.size();
    for (size_t k = 1; ok && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      ok = IsContinuation(next);
      // Each byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
      c = (c << 6) | (next & 0x3F);
    }
    // C0 AF decodes to 0x2F, below the least of 0x80, and is refused as overlong; the AF is then
    // looked at again as a lead.
    if (!ok || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(c);
    i += length;
  }
}

void EncodeUtf8(std::u32string_view text, std::string& out) {
  out.reserve(out.size() + text.size());
  for (char32_t c : text) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
}

}  // namespace fennec
