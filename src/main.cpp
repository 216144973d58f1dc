#include "game_registry.h"
#include "platform/app/app_main.h"

int main(int argc, char** argv) {
  qm::registerGameTypes();
  return qm::appMain(argc, argv, qm::gameAppConfig());
}
