#pragma once
// A folder of the test's own in the system's temporary folder: made fresh (mkdtemp picks a name
// no other process holds) and removed with all it holds when the helper goes out of scope,
// however the test leaves. A fixed name would be shared by two checkouts running their tests
// at once, each clearing or reading what the other wrote.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace qm::test {

class TempFolder {
 public:
  // `label` starts the folder's name, to tell whose it is.
  explicit TempFolder(const std::string& label = "test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("qm-" + label + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder from " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    // A test that took its own rights away from the folder still gets it removed.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  operator const std::filesystem::path&() const { return path_; }  // NOLINT: stands in for it
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
  std::string string() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace qm::test
