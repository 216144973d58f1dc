/*
 * Runs the store panel from one table of buttons. A pointer press or release is cast into the
 * scene, and the name of the object it hits picks the table row that says what is sold, at which
 * price and with which faces. The press only clicks and shows the pressed face; buying or closing
 * happens on the release. A purchase is one settings-store transaction over wallet and item
 * together, after which the read-outs are filled from the store again. Nothing is sold unless
 * TotalCoins::Static is set.
 */
#include "front_end/purchase_items.h"

#include <functional>
#include <memory>

#include "front_end/menu_button.h"
#include "front_end/progress_keys.h"
#include "front_end/sound_controller.h"
#include "front_end/total_coins.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "presentation/focus_ring.h"
#include "shared/number_text.h"

namespace qm {

// One row of the store. Price, read-out, renderer and faces are pointers to members, so the shared
// table holds no panel's data; each use applies them to `this` and sees the prices the scene has
// set.
struct PurchaseItems::Button {
  std::string_view name;
  Good good;
  std::string_view key;                // the progress entry it raises (empty: none)
  int PurchaseItems::*price;           // null for the close button
  Ref<TextMesh> PurchaseItems::*text;  // the ammunition read-out (null: none)
  Ref<Renderer> PurchaseItems::*renderer;
  std::vector<Ref<Texture>> PurchaseItems::*faces;
};

const std::vector<PurchaseItems::Button>& PurchaseItems::buttons() {
  using P = PurchaseItems;
  namespace k = progress;
  // Built on the first call and kept until the program ends, so pointers to its rows stay valid.
  // The names are compared exactly with those of the scene objects, odd spelling included:
  // changing one here alone leaves that button without a response.
  static const std::vector<Button> table{
      {"BuyShieldt", Good::Shield, k::kShieldCount, &P::ShieldCost, nullptr, &P::BuyShieldRender,
       &P::BuyShieldTexture},
      {"BuyMagnet", Good::Magnet, k::kMagnetCount, &P::MagnetCost, nullptr, &P::BuyMagnetRender,
       &P::BuyMagnetTexture},
      {"BuyGun2Bullet", Good::Ammo, k::kGun2BulletCount, &P::Gun2BulletCost, &P::Gun2BulletCount,
       &P::BuyGun2BulletRender, &P::BuyGun2BulletTexture},
      {"BuyGun3Bullet", Good::Ammo, k::kGun3BulletCount, &P::Gun3BulletCost, &P::Gun3BulletCount,
       &P::BuyGun3BulletRender, &P::BuyGun3BulletTexture},
      {"BuyGun4Bullet", Good::Ammo, k::kGun4BulletCount, &P::Gun4BulletCost, &P::Gun4BulletCount,
       &P::BuyGun4BulletRender, &P::BuyGun4BulletTexture},
      {"BuyGun5Bullet", Good::Ammo, k::kGun5BulletCount, &P::Gun5BulletCost, &P::Gun5BulletCount,
       &P::BuyGun5BulletRender, &P::BuyGun5BulletTexture},
      {"CloseButton", Good::Close, {}, nullptr, nullptr, &P::CloseBtnRender, &P::CloseBtnTexture},
  };
  return table;
}

void PurchaseItems::describe(ClassBuilder<PurchaseItems>& c) {
  using P = PurchaseItems;
  // The references are marked required; the prices are not, as the header gives them defaults.
  c.field("Cam", &P::Cam).setRequired(true);
  c.field("hitObjName", &P::hitObjName);
  c.field("ShieldCost", &P::ShieldCost);
  c.field("MagnetCost", &P::MagnetCost);
  c.field("Gun2BulletCost", &P::Gun2BulletCost);
  c.field("Gun3BulletCost", &P::Gun3BulletCost);
  c.field("Gun4BulletCost", &P::Gun4BulletCost);
  c.field("Gun5BulletCost", &P::Gun5BulletCost);
  c.field("insufficentCoins", &P::insufficentCoins).setRequired(true);
  c.field("ShieldCountTxt", &P::ShieldCountTxt).setRequired(true);
  c.field("Gun2BulletCount", &P::Gun2BulletCount).setRequired(true);
  c.field("Gun3BulletCount", &P::Gun3BulletCount).setRequired(true);
  c.field("Gun4BulletCount", &P::Gun4BulletCount).setRequired(true);
  c.field("Gun5BulletCount", &P::Gun5BulletCount).setRequired(true);
  c.field("MagnetPower1", &P::MagnetPower1).setRequired(true);
  c.field("MagnetPower2", &P::MagnetPower2).setRequired(true);
  c.field("MagnetPower3", &P::MagnetPower3).setRequired(true);
  c.field("MagnetPower4", &P::MagnetPower4).setRequired(true);
  c.field("BuyShieldRender", &P::BuyShieldRender).setRequired(true);
  c.field("BuyMagnetRender", &P::BuyMagnetRender).setRequired(true);
  c.field("BuyGun2BulletRender", &P::BuyGun2BulletRender).setRequired(true);
  c.field("BuyGun3BulletRender", &P::BuyGun3BulletRender).setRequired(true);
  c.field("BuyGun4BulletRender", &P::BuyGun4BulletRender).setRequired(true);
  c.field("BuyGun5BulletRender", &P::BuyGun5BulletRender).setRequired(true);
  c.field("CloseBtnRender", &P::CloseBtnRender).setRequired(true);
  c.field("BuyShieldTexture", &P::BuyShieldTexture).setRequired(true);
  c.field("BuyMagnetTexture", &P::BuyMagnetTexture).setRequired(true);
  c.field("BuyGun2BulletTexture", &P::BuyGun2BulletTexture).setRequired(true);
  c.field("BuyGun3BulletTexture", &P::BuyGun3BulletTexture).setRequired(true);
  c.field("BuyGun4BulletTexture", &P::BuyGun4BulletTexture).setRequired(true);
  c.field("BuyGun5BulletTexture", &P::BuyGun5BulletTexture).setRequired(true);
  c.field("CloseBtnTexture", &P::CloseBtnTexture).setRequired(true);
}

namespace {

// Takes a 64-bit value so that a level times 10 arrives whole: 300000000 x 10 does not fit in 32
// bits. A missing text is skipped.
void showNumber(const Ref<TextMesh>& text, long long value) {
  if (TextMesh* mesh = text.get()) mesh->setText(intText(value));
}

enum class Refusal { None, TooFewCoins, TopLevel };

// One purchase as one transaction: the wallet is checked, `writeItem` raises the item (or
// refuses), and the price is taken, so that another running copy of the game can neither spend
// the same coins nor have its coins overwritten. Nothing is written on a refusal. The store may
// run the change again later (when it could not be written now), so it holds only copies; the
// refusal it reports is the one of its first run.
Refusal purchase(int price, std::function<Refusal(PrefsEdit&)> writeItem) {
  // On the heap and shared with the stored change, because a later run of that change would
  // otherwise write to a local that is gone.
  auto refusal = std::make_shared<Refusal>(Refusal::None);
  PlayerPrefs::Update([price, writeItem = std::move(writeItem), refusal](PrefsEdit& prefs) {
    // A balance equal to the price is enough: 200 coins buy a 200-coin item, 199 do not. As this
    // comes before `writeItem`, too few coins is reported even when the item is also at its top
    // level.
    if (prefs.getInt(progress::kTotalCoins, progress::kAbsent) < price)
      *refusal = Refusal::TooFewCoins;
    else
      *refusal = writeItem(prefs);
    // The && keeps takeCoins from running after a refusal, so the price is taken only once the
    // item has been raised.
    return *refusal == Refusal::None && TotalCoins::takeCoins(prefs, price);
  });
  return *refusal;
}

}  // namespace

void PurchaseItems::start() {
  for (const Button& button : buttons())
    if (button.good == Good::Ammo)
      showNumber(this->*button.text, PlayerPrefs::GetInt(button.key, progress::kAbsent));
  showNumber(ShieldCountTxt, PlayerPrefs::GetInt(progress::kShieldCount, progress::kAbsent));
  showMagnetLevel(PlayerPrefs::GetInt(progress::kMagnetCount, progress::kAbsent));
}

// The release is handled before the press, so when both fall in one frame the faces are reset
// first and the new press keeps its pressed look.
void PurchaseItems::update() {
  const Input& in = input();
  if (in.getMouseButtonUp(0)) {
    // The close button keeps its pressed look until a release over it.
    for (const Button& button : buttons())
      if (button.good != Good::Close) setFace(button, kNormalFace);
    std::string name;
    if (objectUnderPointer(Cam.get(), name)) {
      // Written only on a hit, so a tap beside everything leaves the last name in place. A hit
      // object outside the table is recorded too, but nothing else follows.
      hitObjName = std::move(name);
      if (const Button* button = buttonNamed(hitObjName)) act(*button);
    }
  }
  if (in.getMouseButtonDown(0)) {
    std::string name;
    if (objectUnderPointer(Cam.get(), name)) {
      hitObjName = std::move(name);
      if (const Button* button = buttonNamed(hitObjName)) {
        if (SoundController* sound = SoundController::Static.get()) sound->PlayClickSound();
        setFace(*button, kPressedFace);
      }
    }
  }
}

void PurchaseItems::act(const Button& button) {
  // Must come before the price is read: the close row has a null price pointer, and applying it
  // would be undefined behaviour.
  if (button.good == Good::Close) return closeInsufficientCoins(button);
  const int price = this->*button.price;
  // The buy methods use TotalCoins::Static after a sale without testing it, so they rely on this
  // check.
  if (!TotalCoins::Static.get()) {
    // Without a wallet nothing can be paid for; no progress changes.
    logLine("PurchaseItems on \"" + gameObject().name() + "\": no wallet in the scene");
    return;
  }
  switch (button.good) {
    case Good::Shield:
      return buyShield(price);
    case Good::Magnet:
      return buyMagnet(price);
    case Good::Ammo:
      return buyAmmo(button, price);
    // Already handled at the top; listed so that the switch covers every Good.
    case Good::Close:
      return;
  }
}

// Shields have no top count, so the change itself never refuses and too few coins is the one
// refusal possible here.
void PurchaseItems::buyShield(int price) {
  Refusal refusal = purchase(price, [](PrefsEdit& prefs) {
    prefs.setInt(progress::kShieldCount,
                 progress::wrappingAdd(prefs.getInt(progress::kShieldCount, progress::kAbsent), 1));
    return Refusal::None;
  });
  if (refusal != Refusal::None) return showInsufficientCoins();
  showNumber(ShieldCountTxt, PlayerPrefs::GetInt(progress::kShieldCount, progress::kAbsent));
  TotalCoins::Static->UpdateCoins();
}

void PurchaseItems::buyMagnet(int price) {
  // Shared by all copies of the change, so a later run of it by the store does not log the
  // activation again.
  auto firstRun = std::make_shared<bool>(true);
  Refusal refusal = purchase(price, [firstRun](PrefsEdit& prefs) {
    // Level 3 can still be raised to 4; a stored level of 4 or more is refused.
    if (prefs.getInt(progress::kMagnetCount, progress::kAbsent) >= progress::kMagnetTopLevel)
      return Refusal::TopLevel;
    if (*firstRun) logLine("Magnet activated");  // once, when the player buys it
    *firstRun = false;
    prefs.setInt(progress::kMagnetCount,
                 prefs.getInt(progress::kMagnetCount) + 1);  // below the top: no overflow
    return Refusal::None;
  });
  if (refusal != Refusal::None) return showInsufficientCoins();
  TotalCoins::Static->UpdateCoins();
  showMagnetLevel(PlayerPrefs::GetInt(progress::kMagnetCount, progress::kAbsent));
}

void PurchaseItems::buyAmmo(const Button& button, int price) {
  const std::string_view key = button.key;  // the table's keys live for the whole program
  Refusal refusal = purchase(price, [key](PrefsEdit& prefs) {
    // Tested for equality, so 4 goes up to 5 and then selling stops.
    if (prefs.getInt(key, progress::kAbsent) == progress::kAmmoTopLevel) return Refusal::TopLevel;
    // The default differs from the check above on purpose: an absent key counts as 1 here and
    // becomes 2, while a stored 0 becomes 1.
    prefs.setInt(key, progress::wrappingAdd(prefs.getInt(key, progress::kAmmoPurchaseBase), 1));
    return Refusal::None;
  });
  if (refusal == Refusal::TooFewCoins) return showInsufficientCoins();
  if (refusal == Refusal::TopLevel) return;  // the top level refuses silently
  // Shows rounds per pickup, not the level: a first purchase stores 2 and reads 20. The cast comes
  // before the multiplication so that the product is 64-bit.
  showNumber(this->*button.text,
             static_cast<long long>(PlayerPrefs::GetInt(key, progress::kAbsent)) * 10);
  TotalCoins::Static->UpdateCoins();
}

void PurchaseItems::showInsufficientCoins() {
  GameObject* panel = insufficentCoins.get();
  // A panel already open is left alone, so the focus ring is not told twice about one opening.
  if (!panel || panel->activeSelf()) return;
  panel->setActive(true);
  // A player on keys or a pad reaches the panel's close button at once, and comes back to the
  // buy button afterwards.
  if (FocusRing* ring = FocusRing::Static.get(); ring && CloseBtnRender)
    ring->panelOpened(CloseBtnRender->gameObject());
}

void PurchaseItems::closeInsufficientCoins(const Button& closeButton) {
  // The ring hears of a close only when the panel was really open.
  if (GameObject* panel = insufficentCoins.get(); panel && panel->activeSelf()) {
    panel->setActive(false);
    if (FocusRing* ring = FocusRing::Static.get()) ring->panelClosed();
  }
  // Done even if the panel was already hidden, because update() leaves this button out of its
  // reset on release.
  setFace(closeButton, kNormalFace);
}

void PurchaseItems::showMagnetLevel(int level) {
  if (level < 0 || level > progress::kMagnetTopLevel) return;
  // One slot per level up to kMagnetTopLevel. Raising that constant without adding an indicator
  // here would make the loop read past the end.
  GameObject* indicators[] = {MagnetPower1.get(), MagnetPower2.get(), MagnetPower3.get(),
                              MagnetPower4.get()};
  // Level 2 switches indicators 1 and 2 on and 3 and 4 off; level 0 switches all four off.
  for (int n = 1; n <= progress::kMagnetTopLevel; ++n)
    if (GameObject* indicator = indicators[n - 1]) indicator->setActive(level >= n);
}

void PurchaseItems::setFace(const Button& button, int face) {
  showButtonFace((this->*button.renderer).get(), this->*button.faces, face);
}

// Returns a pointer into the static table, or null for a name that is no store button; callers
// test for null.
const PurchaseItems::Button* PurchaseItems::buttonNamed(std::string_view name) const {
  for (const Button& button : buttons())
    if (button.name == name) return &button;
  return nullptr;
}

}  // namespace qm
