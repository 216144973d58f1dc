#include <gtest/gtest.h>

#include <cstdlib>

#include "game_registry.h"
#include "platform/core/log.h"
#include "support/globals_check.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  qm::registerGameTypes();
  // Log lines are what many tests assert on; they reach the terminal only when asked for.
  if (!std::getenv("QM_TEST_LOG")) qm::setLogToStderr(false);
  testing::UnitTest::GetInstance()->listeners().Append(new qm::test::GlobalsCheck);
  return RUN_ALL_TESTS();
}
