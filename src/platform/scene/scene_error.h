#pragma once
// Bad scene or template data: one message naming the file and the JSON pointer of the fault.
// The app reports it and exits with status 2.
#include <stdexcept>
#include <string>

namespace qm {

class SceneError : public std::runtime_error {
 public:
  SceneError(const std::string& file, const std::string& pointer, const std::string& message)
      : std::runtime_error(file + ": " + (pointer.empty() ? "" : pointer + ": ") + message) {}
};

}  // namespace qm
