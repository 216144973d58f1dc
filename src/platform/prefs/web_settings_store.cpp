// The settings store of the browser build: every value is an entry of the page's localStorage,
// "quillmarsh:" + key -> decimal text. localStorage is synchronous, so a write is held by the
// browser when setInt returns and a reload right after it finds it; and every read asks the
// storage again, so a value another tab of the game wrote is seen at the next read instead of
// being overwritten with a copy this tab took at start (IndexedDB snapshots of a file would do
// that). update()'s read-modify-write runs inside one task of the page, and another tab's writes
// reach this page's storage only between tasks. One update is all or nothing: its entries are
// written together, and when the storage refuses one (its quota, which portals serving many
// games from one origin share), those already written are put back as they were. A refused
// change is kept as a change for the session and run again, against what the storage holds
// then, at the next write or retry; saving() turns false, which the save notice tells the
// player; the page also says so.
#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/settings_store.h"

namespace qm {

struct SettingsStore::State {
  PendingChanges pending;  // changes the storage refused, in the order they were made
};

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

// Writes every [key, value] of the JSON array, or none: on a refusal the entries written so far
// get their old text back (or go again), which always fits, since it is what the storage held.
EM_JS(int, qm_storage_write_all, (const char* entriesJson), {
  const entries = JSON.parse(UTF8ToString(entriesJson));
  const names = [];
  const before = [];
  try {
    for (let i = 0; i < entries.length; ++i) {
      const name = "quillmarsh:" + entries[i][0];
      const text = localStorage.getItem(name);
      names.push(name);
      before.push(text);
      localStorage.setItem(name, String(entries[i][1]));
    }
    return 1;
  } catch (e) {
    for (let i = names.length - 1; i >= 0; --i) {
      try {
        if (before[i] === null) localStorage.removeItem(names[i]);
        else localStorage.setItem(names[i], before[i]);
      } catch (ignored) {
      }
    }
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

// The stored value of `key`, as the storage holds it now.
std::optional<int> storedInt(std::string_view key) {
  int value = 0;
  switch (qm_storage_read(key.data(), static_cast<int>(key.size()), &value)) {
    case kFound:
      return value;
    case kNotANumber:
      logLine("Settings store: the stored " + std::string(key) +
              " is not a number; it reads as absent");
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// Every game entry the storage holds now.
StoreValues storedValues() {
  StoreValues values;
  char* listed = qm_storage_keys();
  std::string_view names(listed);
  for (std::size_t start = 0, end; (end = names.find('\n', start)) != std::string_view::npos;
       start = end + 1) {
    std::string_view key = names.substr(start, end - start);
    if (auto value = storedInt(key)) values.emplace(key, *value);
  }
  std::free(listed);
  return values;
}

// Runs the kept changes against what the storage holds and writes what they set, all or
// nothing. `outcome` is what the changes did.
bool writeChanges(PendingChanges& pending, PendingChanges::Outcome& outcome) {
  outcome = pending.replay(storedValues());
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& [key, value] : outcome.set) entries.push_back({key, value});
  std::string text = entries.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!outcome.set.empty() && !qm_storage_write_all(text.c_str())) return false;
  pending.clear();
  return true;
}

std::string describe(const StoreValues& values) {
  std::string what;
  for (const auto& [key, value] : values)
    what += (what.empty() ? "" : ", ") + key + " = " + std::to_string(value);
  return what;
}

}  // namespace

SettingsStore::SettingsStore(std::string path, Opening)
    : path_(std::move(path)), state_(std::make_unique<State>()) {}

SettingsStore::~SettingsStore() {
  PendingChanges::Outcome outcome;
  if (!state_->pending.empty()) writeChanges(state_->pending, outcome);
}

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
  if (state_->pending.empty()) return storedInt(key).value_or(defaultValue);
  // A change the storage refused is newer than what the storage holds.
  StoreValues values = state_->pending.applied(storedValues());
  auto found = values.find(key);
  return found == values.end() ? defaultValue : found->second;
}

void SettingsStore::setInt(std::string_view key, int value) {
  update(setValue(std::string(key), value));
}

bool SettingsStore::update(StoreChange change) {
  // The reads and the writes run in this one task of the page: no other tab's write is applied
  // to this page's storage between them.
  PendingChanges& pending = state_->pending;
  pending.add(std::move(change));
  PendingChanges::Outcome outcome;
  if (writeChanges(pending, outcome)) return outcome.lastKept;
  if (!outcome.lastKept || outcome.setLast.empty()) {
    pending.dropLast();
  } else {
    logLine("Settings store: cannot save " + describe(outcome.setLast) +
            ": the browser's storage refused the write; keeping the change for this session");
  }
  return outcome.lastKept;
}

bool SettingsStore::hasKey(std::string_view key) const {
  if (state_->pending.empty()) return storedInt(key).has_value();
  return state_->pending.applied(storedValues()).count(key) > 0;
}

std::vector<std::pair<std::string, int>> SettingsStore::entries() const {
  StoreValues values = state_->pending.applied(storedValues());
  return {values.begin(), values.end()};  // a map: sorted by key
}

const std::string& SettingsStore::path() const { return path_; }

// The storage is there from the page's start: nothing to wait for, nothing set aside.
bool SettingsStore::ready() const { return true; }
bool SettingsStore::saving() const { return state_->pending.empty(); }
bool SettingsStore::lostProgress() const { return false; }
void SettingsStore::retry() {
  PendingChanges::Outcome outcome;
  if (!state_->pending.empty()) writeChanges(state_->pending, outcome);
}

std::string SettingsStore::defaultDataDir() { return "localStorage"; }

}  // namespace qm
