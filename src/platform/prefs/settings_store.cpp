#include "platform/prefs/settings_store.h"

#include <SDL.h>

#include <cstdlib>
#include <future>

#include "platform/core/background_work.h"
#include "platform/core/log.h"
#include "platform/prefs/store_file.h"

namespace qm {

struct SettingsStore::State {
  std::unique_ptr<StoreFile> file;  // null while nothing can be read
  StoreValues fileValues;           // the file's rows as last read
  PendingChanges pending;           // changes not on disk yet, in the order they were made
  StoreValues values;               // fileValues with pending applied: what the game sees
  bool lostProgress = false;
  std::string failure;                 // why the file cannot be written; empty when it can
  std::future<StoreOpening> opening;   // the first opening, until waited for
  std::future<StoreOpening> retrying;  // a retry's opening, until taken over
};

namespace {

using State = SettingsStore::State;

// A retry that finds the file free writes the kept changes at once, or leaves them to the next
// retry: it never waits for a lock on the main thread.
constexpr int kNoPatience = 0;
constexpr int kUsualPatience = -1;

std::string keysOf(const StoreValues& values) {
  std::string keys;
  for (const auto& [key, value] : values) keys += (keys.empty() ? "" : ", ") + key;
  return keys;
}

std::string describe(const StoreValues& values) {
  std::string what;
  for (const auto& [key, value] : values)
    what += (what.empty() ? "" : ", ") + key + " = " + std::to_string(value);
  return what;
}

bool writable(const State& state) { return state.file && state.file->writable(); }

void adopt(State& state, StoreOpening opening) {
  state.file = std::move(opening.file);  // the connection it replaces closes here
  state.fileValues = std::move(opening.values);
  state.failure = std::move(opening.failure);
  state.lostProgress = state.lostProgress || opening.lostProgress;
  state.values = state.pending.applied(state.fileValues);
}

void waitUntilOpen(State& state) {
  if (state.opening.valid()) adopt(state, state.opening.get());
}

void refreshIfChanged(State& state, const std::string& path) {
  if (!state.file || !state.file->changedSinceRead()) return;
  StoreValues fresh;
  std::string reason;
  if (!state.file->readValues(fresh, reason)) {
    // The copy read before stays in use; the file's trouble shows again at the next write.
    logLine("Settings store " + path + ": cannot read the values again (" + reason + ")");
    return;
  }
  state.fileValues = std::move(fresh);
  state.values = state.pending.applied(state.fileValues);
}

// Another copy of the game may have set the file aside and put a fresh one in its place; this
// connection would go on writing into the file set aside.
void reopenIfReplaced(State& state, const std::string& path) {
  if (!state.file || state.file->stillTheStore()) return;
  logLine("Settings store " + path + " was replaced by another copy of the game; opening it again");
  adopt(state, openStore(path, false));
}

// Writes every kept change, run again against the file's values under its write lock, as one
// transaction. `outcome` is what the changes did.
bool writeChanges(State& state, const std::string& path, PendingChanges::Outcome& outcome,
                  std::string& error) {
  reopenIfReplaced(state, path);
  if (!writable(state)) {
    error = state.failure.empty() ? "the store is not open" : state.failure;
    return false;
  }
  StoreFile& file = *state.file;
  if (!file.begin(error)) return false;
  StoreValues current;
  if (!file.readValues(current, error)) {
    file.rollback();
    return false;
  }
  state.fileValues = std::move(current);
  outcome = state.pending.replay(state.fileValues);
  for (const auto& [key, value] : outcome.set) {
    if (!file.write(key, value, error)) {
      file.rollback();
      return false;
    }
  }
  if (!file.commit(error)) return false;
  for (const auto& [key, value] : outcome.set) state.fileValues[key] = value;
  state.pending.clear();
  state.values = state.fileValues;
  return true;
}

// A retry that could read nothing leaves the connection the store has (one that reads, or
// none); any other takes its place.
void takeOver(State& state, StoreOpening opening) {
  if (!opening.file && state.file) {
    state.lostProgress = state.lostProgress || opening.lostProgress;
    return;
  }
  adopt(state, std::move(opening));
}

void takeFinishedRetry(State& state, const std::string& path) {
  if (!state.retrying.valid() || !backgroundReady(state.retrying)) return;
  takeOver(state, state.retrying.get());
  if (!writable(state)) return;
  if (!state.pending.empty()) {
    PendingChanges::Outcome outcome;
    std::string error;
    state.file->setPatience(kNoPatience);
    bool written = writeChanges(state, path, outcome, error);
    if (state.file) state.file->setPatience(kUsualPatience);
    if (!written) return;
  }
  logLine("Settings store " + path + ": progress is saved again");
}

}  // namespace

// Opening checks the file and, for a new one, creates it with several fsyncs; the first
// screens read no progress, so the app need not wait for the disk before it shows them.
SettingsStore::SettingsStore(std::string path, Opening opening)
    : path_(std::move(path)), state_(std::make_unique<State>()) {
  if (opening == Opening::InPlace)
    adopt(*state_, openStore(path_, false));
  else
    state_->opening = startBackground([path = path_] { return openStore(path, false); });
}

SettingsStore::~SettingsStore() {
  State& state = *state_;
  waitUntilOpen(state);
  if (state.retrying.valid()) takeOver(state, state.retrying.get());
  if (state.pending.empty()) return;
  PendingChanges::Outcome outcome;
  std::string error;
  if (writeChanges(state, path_, outcome, error)) return;
  logLine("Settings store " + path_ +
          ": these values were never saved: " + keysOf(state.pending.replay(state.fileValues).set));
}

bool SettingsStore::ready() const {
  return !state_->opening.valid() || backgroundReady(state_->opening);
}

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
  State& state = *state_;
  waitUntilOpen(state);
  takeFinishedRetry(state, path_);
  refreshIfChanged(state, path_);
  auto it = state.values.find(key);
  return it == state.values.end() ? defaultValue : it->second;
}

void SettingsStore::setInt(std::string_view key, int value) {
  update(setValue(std::string(key), value));
}

bool SettingsStore::update(StoreChange change) {
  State& state = *state_;
  waitUntilOpen(state);
  takeFinishedRetry(state, path_);
  state.pending.add(std::move(change));
  PendingChanges::Outcome outcome;
  std::string error;
  if (writeChanges(state, path_, outcome, error)) return outcome.lastKept;
  // Not written: the change is kept, and what the game sees is what it does over the values
  // the file held when last read.
  refreshIfChanged(state, path_);
  outcome = state.pending.replay(state.fileValues);
  if (!outcome.lastKept || outcome.setLast.empty()) state.pending.dropLast();
  state.values = state.fileValues;
  for (const auto& [key, value] : outcome.set) state.values[key] = value;
  if (outcome.lastKept && !outcome.setLast.empty())
    logLine("Settings store " + path_ + ": could not save " + describe(outcome.setLast) + " (" +
            error + "); keeping the change for this session");
  return outcome.lastKept;
}

bool SettingsStore::hasKey(std::string_view key) const {
  State& state = *state_;
  waitUntilOpen(state);
  takeFinishedRetry(state, path_);
  refreshIfChanged(state, path_);
  return state.values.find(key) != state.values.end();
}

std::vector<std::pair<std::string, int>> SettingsStore::entries() const {
  State& state = *state_;
  waitUntilOpen(state);
  takeFinishedRetry(state, path_);
  refreshIfChanged(state, path_);
  return {state.values.begin(), state.values.end()};
}

const std::string& SettingsStore::path() const {
  waitUntilOpen(*state_);  // so that the file exists once its path is asked for
  return path_;
}

bool SettingsStore::saving() const {
  State& state = *state_;
  waitUntilOpen(state);
  takeFinishedRetry(state, path_);
  return writable(state) && state.pending.empty();
}

bool SettingsStore::lostProgress() const {
  waitUntilOpen(*state_);
  return state_->lostProgress;
}

void SettingsStore::retry() {
  State& state = *state_;
  if (saving() || state.retrying.valid()) return;
  // Said once already, when it first failed; retries come every few seconds.
  state.retrying = startBackground([path = path_] { return openStore(path, true); });
}

std::string SettingsStore::defaultDataDir() {
  // SDL documents SDL_GetPrefPath as safe before SDL_Init; it also creates the folder.
  if (char* pref = SDL_GetPrefPath("quillmarsh", "quillmarsh")) {
    std::string dir = pref;
    SDL_free(pref);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
  }
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::string(xdg) + "/quillmarsh";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::string(home) + "/.local/share/quillmarsh";
  }
  logLine("No per-user data folder (neither XDG_DATA_HOME nor HOME is set); using the current one");
  return ".";
}

}  // namespace qm
