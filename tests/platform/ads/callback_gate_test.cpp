/*
 * Checks a gate whose close() waits for a callback already inside and turns later ones away, and
 * an event whose subscriptions drop their handler when reset or destroyed. The gate test parks a
 * second thread inside by a flag, so the order of entering, closing and releasing is fixed.
 */
#include "platform/ads/callback_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/ads/ad_event.h"
#include "platform/ads/eventually.h"

namespace qm::test {
namespace {

TEST(CallbackGate, CloseWaitsForTheCallbackInsideAndTurnsLaterOnesAway) {
  auto gate = std::make_shared<CallbackGate>();
  std::atomic<bool> inside{false}, release{false}, closed{false};
  std::thread callback([&, gate] {
    if (auto pass = gate->enter()) {
      // The pass lives until the loop ends, so the thread counts as inside until release is set.
      inside = true;
      while (!release) std::this_thread::yield();
    }
  });
  ASSERT_TRUE(eventually([&] { return inside.load(); }));
  std::thread closer([&] {
    gate->close();
    closed = true;
  });
  settle();
  EXPECT_FALSE(closed);  // the callback is still inside
  release = true;
  closer.join();
  callback.join();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(gate->enter());
}

TEST(AdEvent, HandlersRunInOrderUntilUnsubscribedEvenFromInsideARaise) {
  AdEvent<int> event;
  std::vector<int> seen;
  AdSubscription second;
  AdSubscription first = event.subscribe([&](const int& value) {
    seen.push_back(value);
    second.reset();  // a handler may drop another (or itself) while the event is raised
  });
  second = event.subscribe([&](const int& value) { seen.push_back(value * 10); });
  event.raise(1);
  event.raise(2);
  // The first handler drops the second before its turn, so neither 10 nor 20 is seen.
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(event.handlerCount(), 1u);
  {
    AdSubscription moved = std::move(first);
    EXPECT_FALSE(first.connected());
    EXPECT_TRUE(moved.connected());
  }  // goes out of scope: unsubscribed
  event.raise(3);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(event.handlerCount(), 0u);
}

}  // namespace
}  // namespace qm::test
