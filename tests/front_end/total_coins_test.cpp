// The wallet: its text, and changes that go straight to the settings store.
#include "front_end/total_coins.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/engine/engine.h"
#include "platform/render/text_mesh.h"
#include "support/frame_steps.h"

namespace qm {
namespace {

class Wallet : public ::testing::Test {
 protected:
  // The amount is stored and the text attached before the frame runs, because the component's
  // start reads the one and writes to the other. Each call adds another wallet object to the same
  // engine and points text_ at the newest, so earlier wallets should not be checked afterwards.
  TotalCoins& wallet(int stored) {
    engine_.setInt("TotalCoins", stored);
    GameObject& object = engine_.world().createObject("Wallet");
    text_ = &object.addComponent<TextMesh>();
    TotalCoins& made = object.addComponent<TotalCoins>();
    made.TotalCoinstext = text_;
    engine_.frame(test::kFrame);
    return made;
  }
  Engine engine_{EngineConfig{}};
  TextMesh* text_ = nullptr;
};

TEST_F(Wallet, AFreshInstallShowsColonZeroAndStartPublishesTheWallet) {
  // Built by hand because wallet() would store an amount, and a fresh install has no such key.
  TotalCoins& made = [&]() -> TotalCoins& {
    GameObject& object = engine_.world().createObject("Wallet");
    text_ = &object.addComponent<TextMesh>();
    TotalCoins& w = object.addComponent<TotalCoins>();
    w.TotalCoinstext = text_;
    return w;
  }();
  engine_.frame(test::kFrame);
  EXPECT_EQ(text_->text(), ":0");
  EXPECT_EQ(TotalCoins::Static.get(), &made);
  EXPECT_EQ(made.getCoinCount(), 0);
}

TEST_F(Wallet, ChangesAreStoredAtOnceAndShownWithoutSpacesOrGrouping) {
  struct Case {
    int stored;
    int add;  // negative: subtract its magnitude
    int result;
    const char* text;
  };
  const Case cases[] = {
      {0, 1250000, 1250000, ":1250000"},
      {500, -500, 0, ":0"},
      {100, -150, -50, ":-50"},  // the wallet itself never refuses
      {7, 0, 7, ":7"},
      {INT_MAX - 5, 10, INT_MAX, ":2147483647"},  // the sum stops at the top, never wraps
      {INT_MAX, INT_MAX, INT_MAX, ":2147483647"},
      {INT_MIN + 5, -10, INT_MIN, ":-2147483648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TotalCoins& w = wallet(c.stored);
    // An add of -150 becomes SubtractCoins(150), so 100 ends at -50. The negation would overflow
    // for INT_MIN, so the table must not use that as an add.
    if (c.add >= 0)
      w.AddCoins(c.add);
    else
      w.SubtractCoins(-c.add);
    // The fallback 12345 is no case's result, so a missing key cannot pass.
    EXPECT_EQ(engine_.getInt("TotalCoins", 12345), c.result);
    EXPECT_EQ(w.getCoinCount(), c.result);
    EXPECT_EQ(text_->text(), c.text);
  }
}

TEST_F(Wallet, SubtractingANegativeAmountAdds) {
  TotalCoins& w = wallet(10);
  w.SubtractCoins(-5);
  EXPECT_EQ(text_->text(), ":15");
  // The magnitude of INT_MIN does not fit in an int, so the amount cannot simply be negated as
  // one.
  w.SubtractCoins(INT_MIN);  // well defined: adds 2^31, stopping at the top
  EXPECT_EQ(w.getCoinCount(), INT_MAX);
}

TEST_F(Wallet, UpdateCoinsShowsAValueWrittenBehindItsBack) {
  TotalCoins& w = wallet(3);
  EXPECT_EQ(text_->text(), ":3");
  engine_.setInt("TotalCoins", 42);  // as the run's tally writes it
  // The write went past the component, so it has to read the store again here instead of trusting
  // an amount it remembers.
  w.UpdateCoins();
  EXPECT_EQ(text_->text(), ":42");
}

}  // namespace
}  // namespace qm
