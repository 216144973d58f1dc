// The store's shelf labels in the real menu scene: what each item does at its stored level,
// buy buttons tinted while the wallet cannot pay, a MAX cover at the top level, and the
// purchase rules left as they were.
#include "front_end/store_item_status.h"

#include <gtest/gtest.h>

#include "front_end/menu_fixture.h"

namespace qm {
namespace {

TEST(StoreItemStatus, SaysWhatEachLevelDoesAndWhatTheNextGives) {
  struct Case {
    int item;  // shield, magnet, gun 2, gun 3, gun 4, gun 5
    int level;
    const char* line;
  };
  const Case cases[] = {
      {0, 0, "Tap it in a run: immune for 20 s"},   {1, 0, "Pulls coins in for 15 s, next 16 s"},
      {1, 3, "Pulls coins in for 18 s, next 19 s"}, {1, 4, "Pulls coins in for 19 s, the top"},
      {2, 0, "10 rounds a pickup, next 20"},  // an absent level buys level 2
      {3, 2, "20 rounds a pickup, next 30"},        {4, 5, "50 rounds a pickup, the top"},
      {5, 0, "Beam on 1.5 s a shot, next 3.5 s"},   {5, 4, "Beam on 5.5 s a shot, next 6.5 s"},
      {5, 5, "Beam on 6.5 s a shot, the top"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StoreItemStatus::whatItDoes(c.item, c.level, StoreItemStatus::atTop(c.item, c.level)),
              c.line)
        << c.item << " at " << c.level;
  // Only the exact top stops ammunition; a magnet stops at its top and above.
  EXPECT_FALSE(StoreItemStatus::atTop(2, 6));
  EXPECT_TRUE(StoreItemStatus::atTop(1, 7));
  EXPECT_FALSE(StoreItemStatus::atTop(0, 1000));
}

class Shelf : public test::MenuFixture {
 protected:
  // Drawn at full colour: the wallet can pay and the level is not at the top.
  bool buyable(const std::string& button) {
    return object("StoreMenu/" + button).getComponent<Renderer>()->drawnMaterial()->color() ==
           glm::vec4(1.0f);
  }
  bool covered(const std::string& item) {
    return object("StoreMenu/" + item + "Maxed").activeSelf();
  }
};

TEST_F(Shelf, GreysWhatTheWalletCannotPayAndCoversWhatIsAtTheTop) {
  open({{"TotalCoins", 300}, {"MagnetCount", 4}, {"Gun2BulletCount", 5}, {"Gun3BulletCount", 2}});
  openStore();
  EXPECT_TRUE(buyable("BuyShieldt"));      // 200
  EXPECT_FALSE(buyable("BuyMagnet"));      // at the top, whatever the wallet
  EXPECT_FALSE(buyable("BuyGun2Bullet"));  // at the top
  EXPECT_TRUE(buyable("BuyGun3Bullet"));   // 200
  EXPECT_TRUE(buyable("BuyGun4Bullet"));   // 300: exactly the wallet is enough
  EXPECT_FALSE(buyable("BuyGun5Bullet"));  // 400
  EXPECT_TRUE(covered("Magnet"));
  EXPECT_TRUE(covered("Gun2"));
  EXPECT_FALSE(covered("Gun3"));
  EXPECT_EQ(text("StoreMenu/Gun3About"), "20 rounds a pickup, next 30");

  // A purchase changes what the rest of the shelf says at once.
  tap("StoreMenu/BuyGun3Bullet");
  EXPECT_EQ(stored("TotalCoins"), 100);
  EXPECT_EQ(text("StoreMenu/Gun3About"), "30 rounds a pickup, next 40");
  EXPECT_FALSE(buyable("BuyShieldt"));
  EXPECT_FALSE(buyable("BuyGun3Bullet"));
  EXPECT_FALSE(buyable("BuyGun4Bullet"));
}

TEST_F(Shelf, ACoveredOrGreyedButtonStillAnswersAsTheStoreRulesSay) {
  open({{"TotalCoins", 1000}, {"MagnetCount", 4}, {"Gun2BulletCount", 5}});
  openStore();
  // The magnet at its top shows the insufficient-coins panel; gun 2 at its top does nothing.
  tap("StoreMenu/BuyGun2Bullet");
  EXPECT_EQ(stored("TotalCoins"), 1000);
  EXPECT_FALSE(object("StoreMenu/insufficentCoins").activeSelf());
  tap("StoreMenu/BuyMagnet");
  EXPECT_EQ(stored("TotalCoins"), 1000);
  EXPECT_TRUE(object("StoreMenu/insufficentCoins").activeSelf());
  EXPECT_EQ(stored("MagnetCount"), 4);
}

}  // namespace
}  // namespace qm
