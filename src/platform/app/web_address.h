#pragma once

#include <string>
#include <string_view>

namespace fennec {

// Whether `url` may be handed to the desktop's opener: an absolute http or https address
// with a host, at most 2048 characters, made only of the characters an address may
// carry unescaped (RFC 3986: letters, digits, -._~:/?#[]@!$&'()*+,;= and %-escapes).
// Anything else (other schemes such as file: or javascript:, spaces, quotes, control
// characters, non-ASCII) is refused; `why` says what was wrong.
bool IsOpenableWebAddress(std::string_view url, std::string* why = nullptr);

}  // namespace fennec
