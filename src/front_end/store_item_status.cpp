#include "front_end/store_item_status.h"

#include <array>
#include <string_view>

#include "front_end/progress_effects.h"
#include "front_end/progress_keys.h"
#include "front_end/purchase_items.h"
#include "front_end/total_coins.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "shared/number_text.h"

namespace qm {

namespace {

// Chooses both the top-level rule and the wording. Rounds and Laser follow the same ammunition
// levels and differ only in their text.
enum class Kind { Shield, Magnet, Rounds, Laser };

// Price and button are pointers to members, so one constant table serves whichever PurchaseItems
// refresh() finds.
struct Item {
  Kind kind;
  std::string_view key;
  int PurchaseItems::*price;
  Ref<Renderer> PurchaseItems::*button;
};

constexpr std::size_t kItems = 6;

const std::array<Item, kItems>& items() {
  using P = PurchaseItems;
  namespace k = progress;
  // A row's position is also its index in itemTexts and maxedCovers, so reordering rows means
  // reordering the scene's lists too.
  static const std::array<Item, kItems> table{{
      {Kind::Shield, k::kShieldCount, &P::ShieldCost, &P::BuyShieldRender},
      {Kind::Magnet, k::kMagnetCount, &P::MagnetCost, &P::BuyMagnetRender},
      {Kind::Rounds, k::kGun2BulletCount, &P::Gun2BulletCost, &P::BuyGun2BulletRender},
      {Kind::Rounds, k::kGun3BulletCount, &P::Gun3BulletCost, &P::BuyGun3BulletRender},
      {Kind::Rounds, k::kGun4BulletCount, &P::Gun4BulletCost, &P::BuyGun4BulletRender},
      {Kind::Laser, k::kGun5BulletCount, &P::Gun5BulletCost, &P::BuyGun5BulletRender},
  }};
  return table;
}

// The ammunition level a purchase stores next: an absent key counts as level 1.
int nextAmmoLevel(int level) {
  return progress::wrappingAdd(level == progress::kAbsent ? progress::kAmmoPurchaseBase : level, 1);
}

std::string seconds(float value) { return floatText(value) + " s"; }

}  // namespace

void StoreItemStatus::describe(ClassBuilder<StoreItemStatus>& c) {
  c.field("itemTexts", &StoreItemStatus::itemTexts);
  c.field("maxedCovers", &StoreItemStatus::maxedCovers);
  c.field("cannotBuyTint", &StoreItemStatus::cannotBuyTint);
}

// The magnet is at its top from kMagnetTopLevel upwards, ammunition only at exactly kAmmoTopLevel.
// `index` must be 0 to 5, since the table is read without a range check.
bool StoreItemStatus::atTop(int index, int level) {
  switch (items()[static_cast<std::size_t>(index)].kind) {
    case Kind::Shield:
      return false;
    case Kind::Magnet:
      return level >= progress::kMagnetTopLevel;
    case Kind::Rounds:
    case Kind::Laser:
      return level == progress::kAmmoTopLevel;
  }
  return false;
}

// `top` comes from the caller and only decides whether the next level's figure is added. The
// shield's line depends on neither `level` nor `top`.
std::string StoreItemStatus::whatItDoes(int index, int level, bool top) {
  using namespace progress;
  switch (items()[static_cast<std::size_t>(index)].kind) {
    case Kind::Shield:
      return "Tap it in a run: immune for " + seconds(kShieldSeconds);
    case Kind::Magnet: {
      std::string now = "Pulls coins in for " + intText(magnetSeconds(level)) + " s";
      if (top) return now + ", the top";
      // An absent magnet level is 0, so its next level is 1. Ammunition goes through
      // nextAmmoLevel() instead, because there an absent key already stands for level 1.
      return now + ", next " + intText(magnetSeconds(wrappingAdd(level, 1))) + " s";
    }
    case Kind::Rounds: {
      std::string now = intText(roundsPerPickup(level)) + " rounds a pickup";
      if (top) return now + ", the top";
      return now + ", next " + intText(roundsPerPickup(nextAmmoLevel(level)));
    }
    case Kind::Laser: {
      std::string now = "Beam on " + seconds(laserSeconds(level)) + " a shot";
      if (top) return now + ", the top";
      return now + ", next " + seconds(laserSeconds(nextAmmoLevel(level)));
    }
  }
  return {};
}

void StoreItemStatus::start() { refresh(); }

void StoreItemStatus::lateUpdate() {
  // Purchases happen on a release, in the store's frame step; this runs after it.
  if (input().getMouseButtonUp(0)) refresh();
}

PurchaseItems* StoreItemStatus::store() { return gameObject().getComponent<PurchaseItems>(); }

void StoreItemStatus::refresh() {
  PurchaseItems* shelf = store();
  // Without the shelf there are no prices or buttons to work with, so texts, tints and covers all
  // stay as they were.
  if (!shelf) {
    logLine("StoreItemStatus on \"" + gameObject().name() + "\": no PurchaseItems beside it");
    return;
  }
  // The wallet is reachable only once its own start() has run. Until then the stored key is read
  // directly, which gives the same number.
  TotalCoins* wallet = TotalCoins::Static.get();
  const int coins = wallet ? wallet->getCoinCount()
                           : PlayerPrefs::GetInt(progress::kTotalCoins, progress::kAbsent);
  for (std::size_t i = 0; i < kItems; ++i) {
    const Item& item = items()[i];
    const int level = PlayerPrefs::GetInt(item.key, progress::kAbsent);
    const bool top = atTop(static_cast<int>(i), level);
    // The lists may be shorter than the table or have empty entries; such an item just goes
    // without its text or cover.
    if (i < itemTexts.size() && itemTexts[i]) {
      std::string line = whatItDoes(static_cast<int>(i), level, top);
      if (itemTexts[i]->text() != line) itemTexts[i]->setText(std::move(line));
    }
    // A price equal to the balance is affordable: 100 coins buy an item costing 100. At the top
    // level the button is tinted however many coins there are.
    const bool buyable = !top && coins >= shelf->*item.price;
    if (Renderer* button = (shelf->*item.button).get())
      button->material().setColor(buyable ? glm::vec4(1.0f) : cannotBuyTint);
    if (i < maxedCovers.size() && maxedCovers[i]) maxedCovers[i]->setActive(top);
  }
}

}  // namespace qm
