#pragma once
// The two app-store pages the menu opens: the maker's developer page and this app's own page.
// Which store, under what name and package they live, is a deployment matter, so the parts
// come from settings with working defaults that a build or a developer overrides through
// environment variables:
//
//   QM_STORE_BASE_URL        scheme and host of the store, "https://" only
//                            (default "https://play.google.com")
//   QM_STORE_DEVELOPER_NAME  the maker's display name on the store (default "Norrowfield Works")
//   QM_STORE_PACKAGE_ID      the app's package identifier (default "com.norrowfield.quillmarsh")
//
// A base that is not a plain https scheme and host (no path, query, credentials or spaces) is
// logged and the default kept, so a bad setting can never send the player somewhere odd.
#include <functional>
#include <string>
#include <string_view>

namespace qm {

struct StoreLinks {
  std::string baseUrl = "https://play.google.com";
  std::string developerName = "Norrowfield Works";
  std::string packageId = "com.norrowfield.quillmarsh";

  // BASE/store/apps/developer?id=NAME, the name form-encoded (spaces as '+').
  std::string developerPage() const;
  // BASE/store/apps/details?id=PACKAGE, form-encoded likewise.
  std::string appPage() const;

  static StoreLinks fromEnvironment();
  // The same with any lookup in place of the environment (nullptr: not set).
  static StoreLinks fromLookup(const std::function<const char*(const char*)>& lookup);
};

// application/x-www-form-urlencoded: letters, digits and "-._*" stay, a space becomes '+',
// every other byte becomes %XX (upper-case hex).
std::string formEncode(std::string_view text);

// True for "https://HOST" or "https://HOST:PORT" with a plain host name.
bool isSecureStoreBase(std::string_view url);

}  // namespace qm
