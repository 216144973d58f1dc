#include "platform/core/background_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace qm::test {
namespace {

// What callers rely on in both kinds of build: work on a thread is ready only once it finished,
// and deferred work (the form without threads) counts as ready at once and runs where it is taken.
TEST(BackgroundWork, ReadyMeansTakingTheResultDoesNotWaitForAnotherThread) {
  std::atomic<bool> release{false};
  auto running = std::async(std::launch::async, [&] {
    while (!release) std::this_thread::yield();
    return 1;
  });
  EXPECT_FALSE(backgroundReady(running));
  release = true;
  running.wait();
  EXPECT_TRUE(backgroundReady(running));
  EXPECT_EQ(running.get(), 1);

  std::thread::id ranOn;
  auto deferred = std::async(std::launch::deferred, [&] {
    ranOn = std::this_thread::get_id();
    return 2;
  });
  EXPECT_TRUE(backgroundReady(deferred));
  EXPECT_EQ(deferred.get(), 2);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(BackgroundWork, TheDesktopBuildStartsWorkOnAThreadOfItsOwn) {
  ASSERT_TRUE(backgroundThreadsAvailable());
  auto work = startBackground([] { return std::this_thread::get_id(); });
  EXPECT_NE(work.get(), std::this_thread::get_id());
}

}  // namespace
}  // namespace qm::test
