#include "game_registry.h"

#include "ads/ad_mob.h"
#include "ads/testing.h"
#include "front_end/mainu_menu_controller.h"
#include "front_end/menu_best_distance.h"
#include "front_end/menu_entrance.h"
#include "front_end/purchase_items.h"
#include "front_end/sound_controller.h"
#include "front_end/sound_settings_panel.h"
#include "front_end/spalsh_screen.h"
#include "front_end/store_item_status.h"
#include "front_end/total_coins.h"
#include "platform/core/class_info.h"
#include "presentation/camerafollow.h"
#include "presentation/centre_in_safe_area.h"
#include "presentation/edge_anchor.h"
#include "presentation/focus_ring.h"
#include "presentation/loading_animation.h"
#include "presentation/loading_rotation.h"
#include "presentation/rotate_hint.h"
#include "presentation/safe_area_fit.h"
#include "presentation/texture_change.h"
#include "presentation/thumb_scale.h"
#include "presentation/uv_scrolling.h"
#include "run/auto_player.h"
#include "run/blockparent.h"
#include "run/bullet_controller.h"
#include "run/coins_rotation.h"
#include "run/destroy_explosive.h"
#include "run/destroyer.h"
#include "run/enemy_dead_script.h"
#include "run/enemy_script.h"
#include "run/game_controller.h"
#include "run/laser_scaling.h"
#include "run/player_controller.h"
#include "run/playerdead.h"
#include "run/zapperscript.h"
#include "run_interface/in_game_ui_controller.h"
#include "run_interface/lives_row.h"
#include "run_interface/power_up_timer.h"
#include "run_interface/tweens.h"

namespace qm {

namespace {

// A director left over from another scene reads empty, so it never holds this one still.
bool runGameplayStopped() {
  const GameController* game = GameController::Static.get();
  return game && game->stopGameplay;
}

}  // namespace

void registerGameTypes() {
  // The backgrounds stop with the run; the presentation cannot see the run, so it is told here.
  UVScrolling::setGameplayStoppedCheck(&runGameplayStopped);
  TypeRegistry& registry = TypeRegistry::instance();
  registry.add<AdMob>();
  registry.add<testing>();
  registry.add<PlayerController>();
  registry.add<GameController>();
  registry.add<blockparent>();
  registry.add<Zapperscript>();
  registry.add<BulletController>();
  registry.add<laserScaling>();
  registry.add<EnemyScript>();
  registry.add<EnemyDeadScript>();
  registry.add<Playerdead>();
  registry.add<CoinsRotation>();
  registry.add<Destroyer>();
  registry.add<DestroyExplosive>();
  registry.add<InGameUIController>();
  registry.add<Camerafollow>();
  registry.add<EdgeAnchor>();
  registry.add<ThumbScale>();
  registry.add<UVScrolling>();
  registry.add<RotateHint>();
  registry.add<SafeAreaFit>();
  registry.add<SoundController>();
  registry.add<TotalCoins>();
  registry.add<SpalshScreen>();
  registry.add<MainuMenuController>();
  registry.add<PurchaseItems>();
  registry.add<StoreItemStatus>();
  registry.add<PowerUpTimer>();
  registry.add<LivesRow>();
  registry.add<tweens>();
  registry.add<TweenTest>();
  registry.add<TextureChange>();
  registry.add<LoadingAnimation>();
  registry.add<LoadingRotation>();
  registry.add<AutoPlayer>();
  registry.add<SoundSettingsPanel>();
  registry.add<MenuBestDistance>();
  registry.add<MenuEntrance>();
  registry.add<CentreInSafeArea>();
  registry.add<FocusRing>();
}

AppConfig gameAppConfig() {
  AppConfig config;
  config.firstScene = "splash";
  config.autoplayClass = std::string(AutoPlayer::staticClassInfo().name);
  config.autoplayTag = "Player";
  return config;
}

}  // namespace qm
