// The settings store of the browser build: every value is an entry of the page's localStorage,
// "quillmarsh:" + key -> decimal text. localStorage is synchronous, so a write is held by the
// browser when setInt returns and a reload right after it finds it; and every read asks the
// storage again, so a value another tab of the game wrote is seen at the next read instead of
// being overwritten with a copy this tab took at start (IndexedDB snapshots of a file would do
// that). A read-modify-write of one value runs inside one browser task, where no other tab's
// write can land between the read and the write of this tab's view.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/prefs/settings_store.h"

namespace qm {

namespace {

enum StorageRead { kAbsent = 0, kFound = 1, kNotANumber = -1, kNoStorage = -2 };

// clang-format off
EM_JS(int, qm_storage_read, (const char* key, int keyLength, int* value), {
  try {
    const text = localStorage.getItem("quillmarsh:" + UTF8ToString(key, keyLength));
    if (text === null) return 0;
    if (!/^-?[0-9]{1,10}$/.test(text)) return -1;
    const number = Number(text);
    if (number < -2147483648 || number > 2147483647) return -1;
    HEAP32[value >> 2] = number;
    return 1;
  } catch (e) {
    return -2;
  }
});

EM_JS(int, qm_storage_write, (const char* key, int keyLength, int value), {
  try {
    localStorage.setItem("quillmarsh:" + UTF8ToString(key, keyLength), String(value));
    return 1;
  } catch (e) {
    if (typeof Module.onStorageRefused === "function") Module.onStorageRefused(String(e));
    return 0;
  }
});

// The game's keys in the storage, each followed by '\n', in memory the caller frees.
EM_JS(char*, qm_storage_keys, (), {
  let all = "";
  try {
    for (let i = 0; i < localStorage.length; ++i) {
      const name = localStorage.key(i);
      if (name !== null && name.startsWith("quillmarsh:")) all += name.substring(11) + "\n";
    }
  } catch (e) {
  }
  const size = lengthBytesUTF8(all) + 1;
  const text = _malloc(size);
  stringToUTF8(all, text, size);
  return text;
});
// clang-format on

bool contains(const std::vector<std::string>& keys, std::string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {}

SettingsStore::~SettingsStore() { retryUnsaved(); }

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
  // A value the storage refused is newer than what the storage holds.
  if (contains(unsaved_, key)) return values_.find(key)->second;
  int value = 0;
  switch (qm_storage_read(key.data(), static_cast<int>(key.size()), &value)) {
    case kFound:
      return value;
    case kNotANumber:
      logLine("Settings store: the stored " + std::string(key) + " is not a number; using " +
              std::to_string(defaultValue));
      return defaultValue;
    case kNoStorage:
      if (auto found = values_.find(key); found != values_.end()) return found->second;
      return defaultValue;
    default:
      return defaultValue;
  }
}

void SettingsStore::setInt(std::string_view key, int value) {
  if (auto found = values_.find(key); found != values_.end())
    found->second = value;
  else
    values_.emplace(std::string(key), value);
  std::string error;
  if (!writeRow(key, value, error)) {
    if (!contains(unsaved_, key)) unsaved_.emplace_back(key);
    logLine("Settings store: cannot save " + std::string(key) + ": " + error);
    return;
  }
  std::erase(unsaved_, key);
  retryUnsaved();
}

bool SettingsStore::writeRow(std::string_view key, int value, std::string& error) {
  if (qm_storage_write(key.data(), static_cast<int>(key.size()), value)) return true;
  error = "the browser's storage refused the write";
  return false;
}

void SettingsStore::retryUnsaved() {
  std::string error;
  std::erase_if(unsaved_, [&](const std::string& key) {
    return writeRow(key, values_.find(key)->second, error);
  });
}

bool SettingsStore::hasKey(std::string_view key) const {
  int ignored = 0;
  return contains(unsaved_, key) ||
         qm_storage_read(key.data(), static_cast<int>(key.size()), &ignored) == kFound;
}

std::vector<std::pair<std::string, int>> SettingsStore::entries() const {
  std::vector<std::string> keys = unsaved_;
  char* listed = qm_storage_keys();
  std::string_view all(listed);
  for (std::size_t start = 0, end; (end = all.find('\n', start)) != std::string_view::npos;
       start = end + 1) {
    std::string_view key = all.substr(start, end - start);
    if (!contains(keys, key)) keys.emplace_back(key);
  }
  std::free(listed);
  std::sort(keys.begin(), keys.end());
  std::vector<std::pair<std::string, int>> result;
  for (const std::string& key : keys)
    if (hasKey(key)) result.emplace_back(key, getInt(key));
  return result;
}

const std::string& SettingsStore::path() const { return path_; }

std::string SettingsStore::defaultDataDir() { return "localStorage"; }

}  // namespace qm
