// What one committed progress write costs (it runs on the main thread, inside a frame), next to
// a read, which is served from memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/prefs/settings_store.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// A store in a fresh folder under the temp dir (set TMPDIR to measure another disk).
class ScratchStore {
 public:
  ScratchStore() {
    std::string pattern = (fs::temp_directory_path() / "qm-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    store_.emplace((dir_ / SettingsStore::kFileName).string());
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  SettingsStore& store() { return *store_; }
  std::string folder() const { return dir_.string(); }

 private:
  fs::path dir_;
  std::optional<SettingsStore> store_;
};

void BM_SettingsStoreCommittedSetInt(benchmark::State& state) {
  ScratchStore scratch;
  int value = 0;
  for (auto _ : state) scratch.store().setInt("TotalCoins", ++value);
  state.SetLabel(scratch.folder());
}
BENCHMARK(BM_SettingsStoreCommittedSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SettingsStoreGetInt(benchmark::State& state) {
  ScratchStore scratch;
  for (const char* key : {"TotalCoins", "bestDistance", "ShieldCount", "MagnetCount"}) {
    scratch.store().setInt(key, 3);
  }
  for (auto _ : state) benchmark::DoNotOptimize(scratch.store().getInt("ShieldCount"));
}
BENCHMARK(BM_SettingsStoreGetInt);

}  // namespace
}  // namespace qm
