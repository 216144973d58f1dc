// The store panel of the real menu scene: prices against the wallet, the levels it writes, its
// read-outs and the insufficient-coins panel.
#include "front_end/purchase_items.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "front_end/menu_fixture.h"
#include "front_end/total_coins.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/prefs/settings_store.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// Buys goods with real taps in the store panel and compares the stored keys, the read-outs, the
// magnet indicators and the insufficient-coins panel with values worked out by hand. A test seeds
// the progress, loads the menu, slides the store in, taps a buy button and then reads both the
// store and the scene. A stored value of -12345 is the fixture's default and means that the key
// was never written. The last tests keep the progress in a file and change it through a second
// SettingsStore while the menu is open, so that the coins on screen and the coins in the file
// differ.
class Store : public test::MenuFixture {
 protected:
  void openWith(const std::vector<std::pair<std::string, int>>& stored) {
    open(stored);
    openStore();
  }
  void buy(const std::string& button) { tap("StoreMenu/" + button); }
  bool panelShown() { return object("StoreMenu/insufficentCoins").activeSelf(); }
  // Element 0 is MagnetPower1, so level 2 reads as true, true, false, false.
  std::vector<bool> magnetPips() {
    std::vector<bool> lit;
    for (int n = 1; n <= 4; ++n)
      lit.push_back(object("StoreMenu/MagnetPower" + std::to_string(n)).activeSelf());
    return lit;
  }
};

TEST_F(Store, AFreshInstallShowsNothingOwned) {
  openWith({});
  EXPECT_EQ(text("Wallet/TotalCoinstext"), ":0");
  EXPECT_EQ(text("StoreMenu/ShieldCountTxt"), "0");
  for (const char* gun : {"Gun2", "Gun3", "Gun4", "Gun5"})
    EXPECT_EQ(text(std::string("StoreMenu/") + gun + "BulletCount"), "0") << gun;
  EXPECT_EQ(magnetPips(), std::vector<bool>(4, false));
  EXPECT_FALSE(panelShown());
}

// On opening, the ammunition read-outs show the plain level, 4 as "4"; the tens appear only after
// a purchase.
TEST_F(Store, TheStoredLevelsShowWhenTheStoreOpens) {
  openWith(
      {{"ShieldCount", 3}, {"MagnetCount", 2}, {"Gun2BulletCount", 4}, {"Gun5BulletCount", 5}});
  EXPECT_EQ(text("StoreMenu/ShieldCountTxt"), "3");
  EXPECT_EQ(text("StoreMenu/Gun2BulletCount"), "4");
  EXPECT_EQ(text("StoreMenu/Gun3BulletCount"), "0");
  EXPECT_EQ(text("StoreMenu/Gun5BulletCount"), "5");
  EXPECT_EQ(magnetPips(), (std::vector<bool>{true, true, false, false}));
}

TEST_F(Store, AMagnetLevelOutsideItsRangeLeavesTheIndicatorsAsTheSceneHasThem) {
  // Level 7 is beyond the four indicators. It is not cut down to four, which would light them all.
  openWith({{"MagnetCount", 7}});
  EXPECT_EQ(magnetPips(), std::vector<bool>(4, false));
}

TEST_F(Store, EveryGoodSellsWithExactlyItsPriceInTheWallet) {
  struct Case {
    const char* button;
    const char* key;
    int price;
    // The level after one purchase with nothing stored: shield and magnet go to 1, ammunition
    // straight to 2.
    int stored;
    const char* text;  // the read-out after the purchase, or null
  };
  const Case cases[] = {
      {"BuyShieldt", "ShieldCount", 200, 1, "StoreMenu/ShieldCountTxt"},
      {"BuyMagnet", "MagnetCount", 100, 1, nullptr},
      {"BuyGun2Bullet", "Gun2BulletCount", 100, 2, "StoreMenu/Gun2BulletCount"},
      {"BuyGun3Bullet", "Gun3BulletCount", 200, 2, "StoreMenu/Gun3BulletCount"},
      {"BuyGun4Bullet", "Gun4BulletCount", 300, 2, "StoreMenu/Gun4BulletCount"},
      {"BuyGun5Bullet", "Gun5BulletCount", 400, 2, "StoreMenu/Gun5BulletCount"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The engine keeps earlier purchases from case to case. Each case has its own level key and
    // sets the coins afresh, so none disturbs the next.
    open({{"TotalCoins", c.price}});
    openStore();
    buy(c.button);
    EXPECT_EQ(stored(c.key), c.stored);
    EXPECT_EQ(stored("TotalCoins"), 0);
    EXPECT_EQ(text("Wallet/TotalCoinstext"), ":0");
    EXPECT_FALSE(panelShown());
    if (c.text) {
      // Ammunition shows ten times its new level after a purchase, so a stored 2 reads "20", while
      // a shield level of 1 reads "1".
      EXPECT_EQ(text(c.text), c.stored == 1 ? "1" : "20");
    }
  }
}

TEST_F(Store, OneCoinShortShowsThePanelAndWritesNothing) {
  for (const char* button : {"BuyShieldt", "BuyMagnet", "BuyGun2Bullet", "BuyGun5Bullet"}) {
    SCOPED_TRACE(button);
    // The lowest price among these buttons is 100, so 99 falls short for each of them.
    open({{"TotalCoins", 99}});
    openStore();
    buy(button);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(stored("TotalCoins"), 99);
    // All four keys are checked after each button, so a purchase written under another good's key
    // would show as well.
    for (const char* key : {"ShieldCount", "MagnetCount", "Gun2BulletCount", "Gun5BulletCount"})
      EXPECT_EQ(stored(key), -12345) << key;  // still absent
  }
}

TEST_F(Store, TheFirstGun3LevelStoresTwoShowsTwentyAndTwoOnTheNextOpening) {
  openWith({{"TotalCoins", 1000}});
  buy("BuyGun3Bullet");
  EXPECT_EQ(stored("Gun3BulletCount"), 2);
  EXPECT_EQ(text("StoreMenu/Gun3BulletCount"), "20");
  EXPECT_EQ(stored("TotalCoins"), 800);
  EXPECT_EQ(text("Wallet/TotalCoinstext"), ":800");

  // The reloaded scene builds its read-out from the stored level 2, so the "20" left by the
  // purchase becomes "2".
  open();  // the menu scene again, as after a run
  EXPECT_EQ(text("StoreMenu/Gun3BulletCount"), "2");
  EXPECT_EQ(text("Wallet/TotalCoinstext"), ":800");
}

TEST_F(Store, AmmunitionClimbsToFiveAndThenRefusesSilentlyWithCoinsAndWithThePanelWithout) {
  openWith({{"TotalCoins", 1000}});
  // The first purchase already gives level 2, so four purchases reach 5 and cost 4 x 100, leaving
  // 600 of the 1000 coins.
  for (int level : {2, 3, 4, 5}) {
    buy("BuyGun2Bullet");
    EXPECT_EQ(stored("Gun2BulletCount"), level);
    EXPECT_EQ(text("StoreMenu/Gun2BulletCount"), std::to_string(level * 10));
  }
  EXPECT_EQ(stored("TotalCoins"), 600);

  // At the top, with the price in the wallet: the press clicks, the release changes nothing.
  AudioSource* click = object("SoundPlayer/Effects1").getComponent<AudioSource>();
  glm::vec2 p = pointOn("StoreMenu/BuyGun2Bullet");
  pressAt(p);
  EXPECT_TRUE(click->isPlaying());
  EXPECT_EQ(face("StoreMenu/BuyGun2Bullet"), "btn_buy_gun2_pressed");
  releaseAt(p);
  EXPECT_EQ(face("StoreMenu/BuyGun2Bullet"), "btn_buy_gun2");
  EXPECT_EQ(stored("Gun2BulletCount"), 5);
  EXPECT_EQ(stored("TotalCoins"), 600);
  EXPECT_EQ(text("StoreMenu/Gun2BulletCount"), "50");
  EXPECT_FALSE(panelShown());

  // At the top without the price: the panel.
  engine_.setInt("TotalCoins", 50);
  // At the top level the wallet still decides the answer: 50 coins are less than the price of 100,
  // so the panel appears where a full wallet got silence.
  buy("BuyGun2Bullet");
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(stored("Gun2BulletCount"), 5);
  EXPECT_EQ(stored("TotalCoins"), 50);
}

// Only level 5 itself refuses. From 7 the purchase goes to 8, shows "80" and takes 300 of the 500
// coins.
TEST_F(Store, AnAmmunitionLevelAboveTheTopCanStillBeRaised) {
  openWith({{"TotalCoins", 500}, {"Gun4BulletCount", 7}});
  buy("BuyGun4Bullet");
  EXPECT_EQ(stored("Gun4BulletCount"), 8);
  EXPECT_EQ(text("StoreMenu/Gun4BulletCount"), "80");
  EXPECT_EQ(stored("TotalCoins"), 200);
}

TEST_F(Store, MagnetLevelsLightTheirIndicatorsAndLevelFourRefusesWhateverTheWallet) {
  // Capturing starts before the first purchase, so that all four announcements are counted.
  LogCapture log;
  openWith({{"TotalCoins", 100000}});
  for (int level = 1; level <= 4; ++level) {
    buy("BuyMagnet");
    EXPECT_EQ(stored("MagnetCount"), level);
    std::vector<bool> expected(4, false);
    // The indicators fill from the first upwards: level 3 lights 1, 2 and 3 and leaves 4 dark.
    for (int n = 0; n < level; ++n) expected[n] = true;
    EXPECT_EQ(magnetPips(), expected);
  }
  EXPECT_EQ(stored("TotalCoins"), 100000 - 400);
  int announced = 0;
  for (const std::string& line : log.lines()) announced += line == "Magnet activated";
  EXPECT_EQ(announced, 4);

  // The fifth attempt brings up the panel although 99600 coins remain: for the magnet it also
  // stands for the top level.
  buy("BuyMagnet");
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(stored("MagnetCount"), 4);
  EXPECT_EQ(stored("TotalCoins"), 100000 - 400);
}

TEST_F(Store, PurchasesGoOnBesideThePanelAndOnlyItsCloseButtonHidesIt) {
  // 350 coins are too few for the Gun 5 price of 400 but enough for a shield at 200, which leaves
  // 150.
  openWith({{"TotalCoins", 350}});
  buy("BuyGun5Bullet");
  ASSERT_TRUE(panelShown());
  // The panel covers the rows and takes the touches there; the buy buttons beside it still sell.
  tap("StoreMenu/insufficentCoins/InsufficientPanelArt");
  EXPECT_TRUE(panelShown());
  buy("BuyShieldt");
  EXPECT_EQ(stored("ShieldCount"), 1);
  EXPECT_EQ(stored("TotalCoins"), 150);
  EXPECT_TRUE(panelShown());

  // Pressed on the close button and released elsewhere: it keeps its pressed look.
  pressAt(pointOn("StoreMenu/insufficentCoins/CloseButton"));
  releaseAt({5, 5});
  // Unlike a buy button, the close button does not get its face back from a release elsewhere; it
  // takes a full tap on it.
  EXPECT_EQ(face("StoreMenu/insufficentCoins/CloseButton"), "btn_close_pressed");
  EXPECT_TRUE(panelShown());
  tap("StoreMenu/insufficentCoins/CloseButton");
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(face("StoreMenu/insufficentCoins/CloseButton"), "btn_close");
}

TEST_F(Store, ABuyButtonPressedAndReleasedElsewhereReturnsToItsFaceAndBuysNothing) {
  openWith({{"TotalCoins", 1000}});
  pressAt(pointOn("StoreMenu/BuyShieldt"));
  EXPECT_EQ(face("StoreMenu/BuyShieldt"), "btn_buy_shield_pressed");
  // Released on another part of the store panel, not on empty sky, and the purchase is still
  // dropped.
  releaseAt(pointOn("StoreMenu/ShieldRow"));
  EXPECT_EQ(face("StoreMenu/BuyShieldt"), "btn_buy_shield");
  EXPECT_EQ(stored("ShieldCount"), -12345);
  EXPECT_EQ(stored("TotalCoins"), 1000);
}

TEST_F(Store, WithoutAWalletNothingIsSoldAndTheReasonIsLogged) {
  LogCapture log;
  openWith({{"TotalCoins", 1000}});
  destroy(object("Wallet"));
  // Lets the scene run a frame without the wallet before the purchase is tried.
  frame();
  buy("BuyShieldt");
  EXPECT_EQ(stored("ShieldCount"), -12345);
  EXPECT_EQ(stored("TotalCoins"), 1000);
  EXPECT_TRUE(log.contains("PurchaseItems on \"StoreMenu\": no wallet in the scene"));
}

// The menu with its progress in a store file that a second running copy of the game shares.
// The folder comes first among the bases: made before the engine opens the store in it, and
// removed after the engine has closed it.
struct SharedStoreFolder {
  test::TempFolder folder_{"shared-store"};
};
class SharedStore : protected SharedStoreFolder, public test::MenuFixture {
 protected:
  SharedStore() : MenuFixture({1920, 1080}, folder_.string()) {}
  // The path of the store file the engine has open, from which a test opens its second store.
  std::string file() const { return (folder_ / SettingsStore::kFileName).string(); }
};

TEST_F(SharedStore, APurchaseTakesItsPriceFromWhatTheOtherCopyBanked) {
  open({{"TotalCoins", 1000}});
  openStore();
  SettingsStore other(file());
  // The menu opened with 1000 coins. The price must come off the 5000 now in the file, giving
  // 4800; taken from the old amount it would leave 800 and wipe out the other copy's coins.
  other.setInt("TotalCoins", 5000);  // the other copy ends a run
  tap("StoreMenu/BuyShieldt");
  // Read through the second store, so the purchase must have reached the file and not just the
  // engine's memory.
  EXPECT_EQ(other.getInt("TotalCoins"), 4800);
  EXPECT_EQ(other.getInt("ShieldCount"), 1);
  EXPECT_EQ(text("Wallet/TotalCoinstext"), ":4800");
}

TEST_F(SharedStore, CoinsTheOtherCopySpentCannotBeSpentAgain) {
  open({{"TotalCoins", 1000}});
  openStore();
  SettingsStore other(file());
  // 150 is below the shield's price of 200, though the 1000 coins the menu opened with would have
  // covered it.
  other.setInt("TotalCoins", 150);  // the other copy bought something meanwhile
  tap("StoreMenu/BuyShieldt");
  EXPECT_TRUE(object("StoreMenu/insufficentCoins").activeSelf());
  EXPECT_EQ(other.getInt("TotalCoins"), 150);
  EXPECT_FALSE(other.hasKey("ShieldCount"));
}

}  // namespace
}  // namespace qm
