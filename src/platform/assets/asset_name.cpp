/*
 * Splits an asset name at its slashes and refuses a leading slash or a ".." part; the verdict
 * comes back as text, or is thrown as a FieldError.
 */
#include "platform/assets/asset_name.h"

#include "platform/core/field.h"

namespace qm {

namespace {

bool staysInAssetFolders(std::string_view name) {
  if (name.starts_with('/')) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    // The last part has no slash after it; ending it at size() makes the next start size() + 1,
    // which ends the loop. "a/../b" is refused at its second part, "a..b" passes.
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::string assetNameProblem(std::string_view name) {
  if (staysInAssetFolders(name)) return {};
  return "asset name \"" + std::string(name) +
         "\" leaves the asset folders (names are relative, without \"..\")";
}

void requireNameInAssetFolders(std::string_view name) {
  if (std::string problem = assetNameProblem(name); !problem.empty()) throw FieldError(problem);
}

}  // namespace qm
