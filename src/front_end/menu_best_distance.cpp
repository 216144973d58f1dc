#include "front_end/menu_best_distance.h"

#include <string>

#include "front_end/progress_keys.h"
#include "platform/engine/engine.h"
#include "shared/number_text.h"

namespace qm {

void MenuBestDistance::describe(ClassBuilder<MenuBestDistance>& c) {
  c.field("bestDistanceObj", &MenuBestDistance::bestDistanceObj).setRequired(true);
  c.field("bestDistanceText", &MenuBestDistance::bestDistanceText).setRequired(true);
}

void MenuBestDistance::start() {
  const int best = PlayerPrefs::GetInt(progress::kBestDistance, progress::kAbsent);
  // Only a finished run that went beyond 0 stores a best; anything else means there is none.
  const bool shown = best > 0;
  if (bestDistanceObj) bestDistanceObj->setActive(shown);
  if (shown && bestDistanceText) bestDistanceText->setText(std::string(kPrefix) + intText(best));
}

}  // namespace qm
