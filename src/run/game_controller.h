#pragma once
// Directs a run: waits for the first press once the player stands at the start, then starts the
// HUD, the player, the camera follow and seven repeating schedules (six spawners ahead of the
// player and the world change). Also chains the platform blocks and holds the run's shared
// effect templates. One per run scene, reached through `Static`; templates are owned by the
// template store, spawned copies by the world.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "shared/singleton.h"

namespace qm {

class GameController : public Behaviour {
  QM_CLASS(GameController)
 public:
  static inline Singleton<GameController> Static;

  // Templates the spawners copy (scene data).
  std::vector<Ref<GameObject>> spawnBlock;
  std::vector<Ref<GameObject>> NewCoins;
  std::vector<Ref<GameObject>> NewGuns;
  std::vector<Ref<GameObject>> NewEnemies;
  Ref<GameObject> NewZapperPair;
  Ref<GameObject> ShieldIcon;
  Ref<GameObject> MagnetIcon;

  // Spacing of the platform blocks along x, world units; block n sits at n times this.
  int NextPlatformDistance = 70;
  // Index in spawnBlock of the block chosen last.
  int index = 0;
  // The player; spawns (blocks aside) are placed ahead of its world position.
  Ref<GameObject> PlayerObj;

  // The run is over: nothing spawns any more (set by the run end).
  bool isGameEnded = false;

  // Effect templates other run rules spawn: bullet hits by gun (1-5), a hit on a platform, and
  // the puff of a stomped enemy.
  Ref<GameObject> Explosion1, Explosion2, Explosion3, Explosion4, Explosion5, Explosion6;
  Ref<GameObject> SmokeParticle;

  // Gameplay is frozen (world change, power display); one flag, whichever writer clears it wins.
  bool stopGameplay = false;

  // The world-change effect: its root (inactive outside a change), the rays and the white
  // overlay whose alpha flashes.
  Ref<GameObject> WorldChanger;
  Ref<GameObject> Rays;
  Ref<GameObject> WhiteFadeOut;

  void start() override;
  void update() override;

  void OnGameStart();
  void StopInstantiate();
  void CreateNewCoins();
  void CreateNewEnemies();
  void CreateNewZapperPair();
  void CreateNewGuns();
  void CreateNewShieldIcon();
  void CreateNewMagnetIcon();
  void CreateNewBlock();
  void fadeToZero();
  void reseumeWorldGameplay();

  static void describe(ClassBuilder<GameController>& c);

 private:
  void ChangeWorld();
  // The spawn guard: false once the run has ended or while gameplay is frozen.
  bool maySpawn() const;
  float playerX() const;
  void spawn(const GameObject& original, glm::vec3 position);
  bool primaryPressWentDown() const;

  // Ordinal of the next platform block.
  int Blockcount = 1;
  // The run has been started; later presses are ignored.
  bool justOnce = false;
};

}  // namespace qm
