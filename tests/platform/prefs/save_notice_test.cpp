// The player's notice about saving, in a headless engine whose store is blocked, fails to write,
// or was damaged.
#include "platform/prefs/save_notice.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/prefs/settings_store.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Every text painted, once per run of frames that showed it.
class RecordingPainter : public NoticePainter {
 public:
  explicit RecordingPainter(std::vector<std::string>& shown) : shown_(shown) {}
  void paint(std::string_view text, glm::ivec2) override {
    if (shown_.empty() || shown_.back() != text) shown_.emplace_back(text);
  }

 private:
  std::vector<std::string>& shown_;
};

class SaveNoticeTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.0625;

  SaveNotice& start(const fs::path& dataDir) {
    engine_ = std::make_unique<Engine>(EngineConfig{{1280, 720}, 1, dataDir.string(), {}, nullptr});
    SaveNotice* notice = engine_->subsystem<SaveNotice>();
    EXPECT_NE(notice, nullptr);
    notice->setPainter(std::make_unique<RecordingPainter>(painted_));
    engine_->settingsStore()->path();  // the opening has finished
    return *notice;
  }
  // The store's retries open the file on a thread of their own and are taken over at a later
  // frame; each frame leaves them a little real time.
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s / kFrame); ++i) {
      engine_->input().beginFrame();
      engine_->frame(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  test::TempFolder dir_{"notice"};  // outlives the engine, which closes the store in it
  std::unique_ptr<Engine> engine_;
  std::vector<std::string> painted_;
  LogCapture log_;
};

TEST_F(SaveNoticeTest, AStoreThatCannotOpenIsToldOnceRetriedAndToldAgainWhenItSaves) {
  std::ofstream(dir_ / "blocked") << "x";  // a file where the data folder should be
  SaveNotice& notice = start(dir_ / "blocked");
  seconds(kFrame);
  EXPECT_EQ(notice.text(), SaveNotice::kNotSaving);
  PlayerPrefs::SetInt("TotalCoins", 30);  // the session plays on with the value
  seconds(SaveNotice::kShowSeconds + 2 * SaveNotice::kRetrySeconds);
  EXPECT_EQ(notice.text(), "");  // retried in vain, and not told again
  int unopenable = 0;
  for (const std::string& line : log_.lines())
    unopenable += line.find("cannot be opened") != std::string::npos;
  EXPECT_EQ(unopenable, 1);  // nor logged again
  EXPECT_EQ(painted_, std::vector<std::string>{std::string(SaveNotice::kNotSaving)});

  fs::remove(dir_ / "blocked");
  seconds(SaveNotice::kRetrySeconds + 1);
  EXPECT_EQ(notice.text(), SaveNotice::kSavingAgain);
  EXPECT_EQ(
      SettingsStore((dir_ / "blocked" / SettingsStore::kFileName).string()).getInt("TotalCoins"),
      30);
  seconds(SaveNotice::kShowSeconds);
  EXPECT_EQ(notice.text(), "");
  EXPECT_EQ(painted_, (std::vector<std::string>{std::string(SaveNotice::kNotSaving),
                                                std::string(SaveNotice::kSavingAgain)}));
}

TEST_F(SaveNoticeTest, AFailedWriteIsToldAtTheNextFrameAndTheRetryWritesIt) {
  SaveNotice& notice = start(dir_);
  PlayerPrefs::SetInt("TotalCoins", 1);
  seconds(1);
  EXPECT_EQ(notice.text(), "");

  // A file size limit makes the next append to the log fail the way a full disk does.
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit tight = saved;
  tight.rlim_cur =
      static_cast<rlim_t>(fs::file_size(dir_ / (std::string(SettingsStore::kFileName) + "-wal")));
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  PlayerPrefs::SetInt("TotalCoins", 250);  // a run's coins banked
  seconds(kFrame);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(notice.text(), SaveNotice::kNotSaving);

  // Nothing writes again; the notice's own retry saves the coins.
  seconds(SaveNotice::kRetrySeconds + 1);
  EXPECT_EQ(notice.text(), SaveNotice::kSavingAgain);
  EXPECT_EQ(SettingsStore((dir_ / SettingsStore::kFileName).string()).getInt("TotalCoins"), 250);
}

TEST_F(SaveNoticeTest, ADamagedStoreIsToldOnce) {
  std::ofstream(dir_ / SettingsStore::kFileName) << "TotalCoins=5000\n";
  SaveNotice& notice = start(dir_);
  seconds(kFrame);
  EXPECT_EQ(notice.text(), SaveNotice::kLostSome);
  seconds(3 * SaveNotice::kShowSeconds);
  EXPECT_EQ(painted_, std::vector<std::string>{std::string(SaveNotice::kLostSome)});
}

}  // namespace
}  // namespace qm
