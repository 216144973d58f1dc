#include "platform/app/frame_stats.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

namespace qm::test {
namespace {

nlohmann::json statsOf(const std::vector<std::int64_t>& micros) {
  FrameStats stats;
  for (std::int64_t us : micros) stats.record(us, 1);
  return nlohmann::json::parse(stats.jsonLine())["frame_us"];
}

std::vector<std::int64_t> repeated(std::int64_t us, int count) {
  return std::vector<std::int64_t>(static_cast<std::size_t>(count), us);
}

TEST(FrameStats, PercentilesAreExactForOrdinaryFramesAndCloseForLongOnes) {
  std::vector<std::int64_t> oneToHundred;
  for (int us = 100; us >= 1; --us) oneToHundred.push_back(us);  // order does not matter
  nlohmann::json ordinary = statsOf(oneToHundred);
  EXPECT_EQ(ordinary["p50"], 51);
  EXPECT_EQ(ordinary["p99"], 99);
  EXPECT_EQ(ordinary["max"], 100);

  // One very long frame among short ones: the maximum is exact, the median untouched.
  std::vector<std::int64_t> hitch = repeated(100, 99);
  hitch.push_back(2'500'000);
  nlohmann::json withHitch = statsOf(hitch);
  EXPECT_EQ(withHitch["p50"], 100);
  EXPECT_EQ(withHitch["max"], 2'500'000);

  // Long frames throughout read to within a millisecond, never above the longest.
  std::vector<std::int64_t> slow = repeated(90'000, 51);
  std::vector<std::int64_t> slower = repeated(150'000, 49);
  slow.insert(slow.end(), slower.begin(), slower.end());
  nlohmann::json allSlow = statsOf(slow);
  EXPECT_GE(allSlow["p50"].get<std::int64_t>(), 90'000);
  EXPECT_LT(allSlow["p50"].get<std::int64_t>(), 91'024);
  EXPECT_EQ(allSlow["p99"], 150'000);
  EXPECT_EQ(allSlow["max"], 150'000);
}

TEST(FrameStats, NothingRecordedReadsAsZeros) {
  FrameStats stats(4'000'000'000'000ULL);  // the length asked for costs no memory of its own
  nlohmann::json line = nlohmann::json::parse(stats.jsonLine());
  EXPECT_EQ(line["frames"], 0);
  EXPECT_EQ(line["frame_us"]["p50"], 0);
  EXPECT_EQ(line["frame_us"]["max"], 0);
}

}  // namespace
}  // namespace qm::test
