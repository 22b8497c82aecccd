/*
 * Decides whether text is a web address fit to open, by a scheme check, a scan of every character
 * and a look at the host. The first failed check ends the work and gives the reason.
 */
#include "platform/app/web_address.h"

#include <cctype>

namespace fennec {
namespace {

constexpr size_t kMaxLength = 2048;

// The cast matters: a negative char passed to isalnum is undefined.
bool IsAddressCharacter(char c) {
  if (std::isalnum(static_cast<unsigned char>(c)) != 0) return true;
  return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The prefix must be in lower case, as only `s` is folded.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

bool Refuse(std::string* why, const char* reason) {
  if (why != nullptr) *why = reason;
  return false;
}

}  // namespace

bool IsOpenableWebAddress(std::string_view url, std::string* why) {
  if (url.empty()) return Refuse(why, "the address is empty");
  if (url.size() > kMaxLength) return Refuse(why, "the address is too long");
  size_t rest;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return Refuse(why, "only http and https addresses are opened");
  for (size_t i = 0; i < url.size(); ++i) {
    if (!IsAddressCharacter(url[i])) return Refuse(why, "the address holds a character it may not carry");
    if (url[i] == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])))
      return Refuse(why, "a '%' in the address is not followed by two hex digits");
  }
  // The host: what comes before the path, query or fragment, without user information
  // and port.
  std::string_view authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  // A bracketed host holds colons of its own, so it ends at ']' and not at the first ':';
  // "[::1]:80" gives "[::1]".
  if (host.starts_with('[')) {
    if (host.find(']') == std::string_view::npos) return Refuse(why, "the address has a broken host");
    host = host.substr(0, host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  if (host.empty() || host == "[]") return Refuse(why, "the address has no host");
  if (host.front() == '-' || host.front() == '.') return Refuse(why, "the address has a broken host");
  return true;
}

}  // namespace fennec
