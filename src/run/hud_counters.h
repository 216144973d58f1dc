#pragma once
// The run's counters that the in-run interface shows and banks (kills, collected coins) and the
// look of a flying coin's trail, as the run rules reach them. They belong to the interface's
// declared fields "killCount", "CollectedCoins" and "trailRender", reached by name on its
// single instance; while the interface does not declare a counter (or no interface is live, as
// in small test scenes) the counter is a plain integer kept here for the app run.
namespace qm {

class Material;

namespace hud {

// One more enemy killed in this run.
void addKill();
// One more coin collected in this run (a coin that reached the player under the magnet).
void addCollectedCoin();
int killCount();
int collectedCoins();
// The shared material of coin trails (owned by the asset store), or null when none is set.
Material* coinTrailMaterial();

}  // namespace hud
}  // namespace qm
