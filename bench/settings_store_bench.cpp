// What one committed progress write costs (it runs on the main thread, inside a frame), next to
// a read (a copy in memory, checked against the file's data version on every read), and a
// read-modify-write of the wallet as one transaction.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

// Each write is timed on its own: a frame that writes waits for that one write, so the tail
// (p99) matters as much as the mean.
void BM_SettingsStoreCommittedSetInt(benchmark::State& state) {
  ScratchStore scratch;
  int value = 0;
  std::vector<double> micros;
  micros.reserve(1 << 16);
  for (auto _ : state) {
    auto began = std::chrono::steady_clock::now();
    scratch.store().setInt("TotalCoins", ++value);
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began)
            .count());
  }
  std::sort(micros.begin(), micros.end());
  auto at = [&](double p) {
    return micros[static_cast<std::size_t>(
        std::llround(p * static_cast<double>(micros.size() - 1)))];
  };
  if (!micros.empty()) {
    state.counters["write_p50_us"] = at(0.50);
    state.counters["write_p99_us"] = at(0.99);
    state.counters["write_max_us"] = micros.back();
  }
  state.SetLabel(scratch.folder());
}
BENCHMARK(BM_SettingsStoreCommittedSetInt)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(1.0);  // enough writes for a p99 even in a quick run

void BM_SettingsStoreGetInt(benchmark::State& state) {
  ScratchStore scratch;
  for (const char* key : {"TotalCoins", "bestDistance", "ShieldCount", "MagnetCount"}) {
    scratch.store().setInt(key, 3);
  }
  for (auto _ : state) benchmark::DoNotOptimize(scratch.store().getInt("ShieldCount"));
}
BENCHMARK(BM_SettingsStoreGetInt);

// A purchase: the wallet and the item read and written under the file's write lock.
void BM_SettingsStoreUpdate(benchmark::State& state) {
  ScratchStore scratch;
  scratch.store().setInt("TotalCoins", 1 << 30);
  for (auto _ : state)
    scratch.store().update([](PrefsEdit& prefs) {
      prefs.setInt("ShieldCount", prefs.getInt("ShieldCount") + 1);
      prefs.setInt("TotalCoins", prefs.getInt("TotalCoins") - 1);
      return true;
    });
}
BENCHMARK(BM_SettingsStoreUpdate)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace qm
