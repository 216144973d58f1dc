/*
 * Walks text one UTF-8 sequence at a time, to check it or to rewrite the bytes that fail. Both
 * public functions step by the length sequenceLength gives and take 0 as a bad byte.
 */
#include "platform/core/utf8_text.h"

#include <cstddef>

namespace qm {

namespace {

// The length of the valid UTF-8 sequence starting at `at`, or 0 (overlong forms, surrogates
// and code points above U+10FFFF are not valid).
std::size_t sequenceLength(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // After E0, a second byte below A0 would encode a value under U+0800, which fits in two bytes;
    // after ED, one above 9F would give a surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Comes before the reads below, so a sequence cut short by the end of the text is refused
  // without reading past it.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = sequenceLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string escapedUtf8(std::string_view text) {
  if (isValidUtf8(text)) return std::string(text);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = sequenceLength(text, at);
    if (length == 0) {
      auto c = static_cast<unsigned char>(text[at]);
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
      // Only the one byte is skipped, so a valid character after a broken lead survives: the bytes
      // C3 41 become \xc3A.
      ++at;
      continue;
    }
    if (text[at] == '\\') out += '\\';
    out.append(text.substr(at, length));
    at += length;
  }
  return out;
}

}  // namespace qm
