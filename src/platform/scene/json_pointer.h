#pragma once
// JSON pointers (RFC 6901), as bad-data messages name the place in a file: "/objects/3/name".
#include <string>
#include <string_view>

namespace qm {

// One reference token of a pointer: "~" is written "~0" and "/" is written "~1".
inline std::string escapePointerToken(std::string_view token) {
  std::string out;
  for (char c : token) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

}  // namespace qm
