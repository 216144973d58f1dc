/*
 * Builds store page addresses from a base, a developer name and a package id. fromEnvironment()
 * hands std::getenv to fromLookup(), which starts from the defaults and replaces a part only when
 * it gets a usable value. The base is checked there and nowhere later: the page methods simply
 * append a path and the form-encoded id.
 */
#include "front_end/store_links.h"

#include <cctype>
#include <cstdlib>

#include "platform/core/log.h"

namespace qm {

namespace {

constexpr std::string_view kSecureScheme = "https://";

bool isHostChar(char c) {
  // The cast matters where char is signed: isalnum is undefined for negative values other than
  // EOF.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// Five digits is the length of the highest port number, 65535. Empty text fails, so a base ending
// in a bare colon is refused.
bool isDigits(std::string_view text) {
  if (text.empty() || text.size() > 5) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::string formEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '*') {
      out += c;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      // High four bits first, then the low four: '&' is 0x26 and becomes "%26".
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

bool isSecureStoreBase(std::string_view url) {
  if (url.substr(0, kSecureScheme.size()) != kSecureScheme) return false;
  std::string_view rest = url.substr(kSecureScheme.size());
  // With no colon, find() gives npos and the host is all of `rest`. A slash stays in the host part
  // and fails the character check, so even a trailing "/" is refused.
  std::string_view host = rest.substr(0, rest.find(':'));
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  for (char c : host)
    if (!isHostChar(c)) return false;
  if (host.size() == rest.size()) return true;
  return isDigits(rest.substr(host.size() + 1));
}

std::string StoreLinks::developerPage() const {
  return baseUrl + "/store/apps/developer?id=" + formEncode(developerName);
}

std::string StoreLinks::appPage() const {
  return baseUrl + "/store/apps/details?id=" + formEncode(packageId);
}

StoreLinks StoreLinks::fromLookup(const std::function<const char*(const char*)>& lookup) {
  StoreLinks links;
  if (const char* base = lookup("QM_STORE_BASE_URL")) {
    if (isSecureStoreBase(base))
      links.baseUrl = base;
    else
      logLine(std::string("Store links: QM_STORE_BASE_URL=\"") + base +
              "\" is not an https scheme and host; keeping " + links.baseUrl);
  }
  // An empty name or id counts as not set, whereas an empty base fails its check and is logged.
  if (const char* name = lookup("QM_STORE_DEVELOPER_NAME"); name && *name)
    links.developerName = name;
  if (const char* id = lookup("QM_STORE_PACKAGE_ID"); id && *id) links.packageId = id;
  return links;
}

StoreLinks StoreLinks::fromEnvironment() {
  return fromLookup([](const char* name) -> const char* { return std::getenv(name); });
}

}  // namespace qm
