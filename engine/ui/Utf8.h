#pragma once
// Small UTF-8 helpers for the interface: limits and backspace count characters, not bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

/// Number of characters (code points) in a UTF-8 string.
std::size_t length(std::string_view s);
/// The first `count` characters of `s`.
std::string_view prefix(std::string_view s, std::size_t count);
/// Removes the last character (does nothing on an empty string).
void popBack(std::string& s);
/// Decodes the code point starting at s[i] and moves i past it; malformed bytes read as
/// U+FFFD one byte at a time.
char32_t next(std::string_view s, std::size_t& i);

}  // namespace engine::utf8
