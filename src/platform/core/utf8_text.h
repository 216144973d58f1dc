#pragma once
// Text that came from outside (a stored key, a file) may not be valid UTF-8; JSON and the
// screen need it to be.
#include <string>
#include <string_view>

namespace qm {

bool isValidUtf8(std::string_view text);
// `text` unchanged when it is valid UTF-8; otherwise every byte that is not part of a valid
// sequence becomes the four characters \xNN (and a backslash is doubled, so nothing reads twice).
std::string escapedUtf8(std::string_view text);

}  // namespace qm
