#pragma once
// The store panel of the main menu: six buy buttons (a shield, a magnet level, an ammunition
// level for each of guns 2 to 5) and the close button of the insufficient-coins panel. The
// price is checked against the wallet (TotalCoins::Static), the new count or level is written
// to the settings store first, then the price is taken, in the same step. Refusals: the
// insufficient-coins panel (too few coins, or the magnet already at its top level), or nothing
// at all (ammunition at its top level with the price in the wallet). Counts live only in the
// settings store; this reads them when it needs them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"

namespace qm {

class PurchaseItems : public Behaviour {
  QM_CLASS(PurchaseItems)
 public:
  Ref<Camera> Cam;
  std::string hitObjName;  // the object the last touch ray hit

  // Prices in coins; the scene may set others.
  int ShieldCost = 200;
  int MagnetCost = 100;
  int Gun2BulletCost = 100;
  int Gun3BulletCost = 200;
  int Gun4BulletCost = 300;
  int Gun5BulletCost = 400;

  Ref<GameObject> insufficentCoins;  // the insufficient-coins panel
  Ref<TextMesh> ShieldCountTxt;
  // The stored level when the store opens, the rounds per pickup (level x 10) after a purchase.
  Ref<TextMesh> Gun2BulletCount, Gun3BulletCount, Gun4BulletCount, Gun5BulletCount;
  // Indicator n is active when the magnet level is at least n.
  Ref<GameObject> MagnetPower1, MagnetPower2, MagnetPower3, MagnetPower4;

  Ref<Renderer> BuyShieldRender, BuyMagnetRender, BuyGun2BulletRender, BuyGun3BulletRender,
      BuyGun4BulletRender, BuyGun5BulletRender, CloseBtnRender;
  // Per button: [0] the normal face, [1] the pressed face.
  std::vector<Ref<Texture>> BuyShieldTexture, BuyMagnetTexture, BuyGun2BulletTexture,
      BuyGun3BulletTexture, BuyGun4BulletTexture, BuyGun5BulletTexture, CloseBtnTexture;

  // Shows the stored counts and levels.
  void start() override;
  void update() override;

  static void describe(ClassBuilder<PurchaseItems>& c);

 private:
  enum class Good { Shield, Magnet, Ammo, Close };
  struct Button;
  static const std::vector<Button>& buttons();
  const Button* buttonNamed(std::string_view name) const;
  void setFace(const Button& button, int face);

  void act(const Button& button);
  void buyShield(int price);
  void buyMagnet(int price);
  void buyAmmo(const Button& button, int price);
  void showInsufficientCoins();
  void closeInsufficientCoins(const Button& closeButton);
  // Lights the indicators for `level`; a level outside 0..4 leaves them as they are.
  void showMagnetLevel(int level);
};

}  // namespace qm
