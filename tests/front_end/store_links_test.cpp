// The two app-store links: their exact text by default and with deployment settings.
#include "front_end/store_links.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/log.h"

namespace qm {
namespace {

// A name absent from the map gives nullptr, as for a setting that was never made. The pointers
// reach into the caller's map, which in these tests is a temporary gone by the next statement, so
// the returned links must hold copies of their own.
StoreLinks linksWith(const std::map<std::string, std::string>& settings) {
  return StoreLinks::fromLookup([&settings](const char* name) -> const char* {
    auto found = settings.find(name);
    return found == settings.end() ? nullptr : found->second.c_str();
  });
}

TEST(StoreLinks, DefaultsGiveTheDeveloperAndAppPages) {
  StoreLinks links = linksWith({});
  EXPECT_EQ(links.developerPage(),
            "https://play.google.com/store/apps/developer?id=Norrowfield+Works");
  EXPECT_EQ(links.appPage(),
            "https://play.google.com/store/apps/details?id=com.norrowfield.quillmarsh");
}

TEST(StoreLinks, DeploymentSettingsReplaceTheirParts) {
  // The base may carry a port. Only the developer name needs escaping: a space becomes +, &
  // becomes %26 and the apostrophe %27, while the package id's dots and underscore stay.
  StoreLinks links = linksWith({{"QM_STORE_BASE_URL", "https://store.example.test:8443"},
                                {"QM_STORE_DEVELOPER_NAME", "Tom & Jo's Games"},
                                {"QM_STORE_PACKAGE_ID", "org.example.marsh_run"}});
  EXPECT_EQ(links.developerPage(),
            "https://store.example.test:8443/store/apps/developer?id=Tom+%26+Jo%27s+Games");
  EXPECT_EQ(links.appPage(),
            "https://store.example.test:8443/store/apps/details?id=org.example.marsh_run");
}

TEST(StoreLinks, ABaseThatIsNotAPlainSecureHostIsRefusedAndLogged) {
  // The entries fail on the scheme, a missing host, a path and query, a space, user info or an
  // empty port. Each must leave the default base and exactly one log line.
  for (const char* base :
       {"http://play.google.com", "https://", "https://evil.test/phish?x=", "https://a b.test",
        "https://user@host.test", "javascript:alert(1)", "https://host.test:", "file:///etc"}) {
    SCOPED_TRACE(base);
    LogCapture log;
    StoreLinks links = linksWith({{"QM_STORE_BASE_URL", base}});
    EXPECT_EQ(links.baseUrl, "https://play.google.com");
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

TEST(StoreLinks, FormEncodingKeepsTheSafeCharactersAndEscapesTheRest) {
  EXPECT_EQ(formEncode("Az09-._*"), "Az09-._*");
  EXPECT_EQ(formEncode("a b"), "a+b");
  // Since a space is written as +, a real + has to become %2B or the two could not be told apart.
  EXPECT_EQ(formEncode("a+b/c?d=e&f#"), "a%2Bb%2Fc%3Fd%3De%26f%23");
  EXPECT_EQ(formEncode("Noël"), "No%C3%ABl");  // UTF-8 bytes
  EXPECT_EQ(formEncode(""), "");
}

}  // namespace
}  // namespace qm
