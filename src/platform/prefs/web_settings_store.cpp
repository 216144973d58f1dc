// The settings store of the browser build: every value is an entry of the page's localStorage,
// "quillmarsh:" + key -> decimal text. localStorage is synchronous, so a write is held by the
// browser when setInt returns and a reload right after it finds it; and every read asks the
// storage again, so a value another tab of the game wrote is seen at the next read instead of
// being overwritten with a copy this tab took at start (IndexedDB snapshots of a file would do
// that). update()'s read-modify-write runs inside one task of the page, and another tab's writes
// reach this page's storage only between tasks. A write the storage refuses (its quota) is kept
// for the session, retried after the next write that succeeds, and saving() turns false, which
// the save notice tells the player; the page also says so.
#include <emscripten.h>

#include <cstdlib>
#include <iterator>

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

}  // namespace

// One update()'s view: what it set so far over what the storage holds now.
class SettingsStore::Staged final : public PrefsEdit {
 public:
  explicit Staged(const SettingsStore& store) : store_(store) {}
  int getInt(std::string_view key, int defaultValue) const override {
    if (auto found = sets.find(key); found != sets.end()) return found->second;
    return store_.getInt(key, defaultValue);
  }
  void setInt(std::string_view key, int value) override {
    sets.insert_or_assign(std::string(key), value);
  }

  Values sets;

 private:
  const SettingsStore& store_;
};

SettingsStore::SettingsStore(std::string path, Opening) : path_(std::move(path)) {}

SettingsStore::~SettingsStore() { retryUnsaved(); }

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
  // A value the storage refused is newer than what the storage holds.
  if (auto found = unsaved_.find(key); found != unsaved_.end()) return found->second;
  int value = 0;
  switch (qm_storage_read(key.data(), static_cast<int>(key.size()), &value)) {
    case kFound:
      return value;
    case kNotANumber:
      logLine("Settings store: the stored " + std::string(key) + " is not a number; using " +
              std::to_string(defaultValue));
      return defaultValue;
    default:
      return defaultValue;
  }
}

void SettingsStore::setInt(std::string_view key, int value) {
  std::string error;
  if (!writeRow(key, value, error)) {
    keepUnsaved(Values{{std::string(key), value}}, error);
    return;
  }
  if (auto found = unsaved_.find(key); found != unsaved_.end()) unsaved_.erase(found);
  retryUnsaved();
}

bool SettingsStore::update(const std::function<bool(PrefsEdit&)>& change) {
  // The reads and the writes run in this one task of the page: no other tab's write is applied
  // to this page's storage between them.
  Staged staged(*this);
  if (!change(staged)) return false;
  for (const auto& [key, value] : staged.sets) setInt(key, value);
  return true;
}

bool SettingsStore::writeRow(std::string_view key, int value, std::string& error) {
  if (qm_storage_write(key.data(), static_cast<int>(key.size()), value)) return true;
  error = "the browser's storage refused the write";
  return false;
}

void SettingsStore::keepUnsaved(const Values& rows, const std::string& error) {
  for (const auto& [key, value] : rows) {
    unsaved_.insert_or_assign(key, value);
    logLine("Settings store: cannot save " + key + ": " + error);
  }
}

void SettingsStore::retryUnsaved() {
  std::string error;
  for (auto it = unsaved_.begin(); it != unsaved_.end();)
    it = writeRow(it->first, it->second, error) ? unsaved_.erase(it) : std::next(it);
}

bool SettingsStore::hasKey(std::string_view key) const {
  int ignored = 0;
  return unsaved_.count(key) ||
         qm_storage_read(key.data(), static_cast<int>(key.size()), &ignored) == kFound;
}

std::vector<std::pair<std::string, int>> SettingsStore::entries() const {
  Values all = unsaved_;
  char* listed = qm_storage_keys();
  std::string_view names(listed);
  for (std::size_t start = 0, end; (end = names.find('\n', start)) != std::string_view::npos;
       start = end + 1) {
    std::string key(names.substr(start, end - start));
    if (!all.count(key) && hasKey(key)) all.emplace(key, getInt(key));
  }
  std::free(listed);
  return {all.begin(), all.end()};  // a map: sorted by key
}

const std::string& SettingsStore::path() const { return path_; }

// The storage is there from the page's start: nothing to wait for, nothing set aside.
bool SettingsStore::ready() const { return true; }
bool SettingsStore::saving() const { return unsaved_.empty(); }
bool SettingsStore::lostProgress() const { return false; }
void SettingsStore::retry() { retryUnsaved(); }

std::string SettingsStore::defaultDataDir() { return "localStorage"; }

}  // namespace qm
