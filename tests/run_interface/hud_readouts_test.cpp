// The HUD's counts: a text is written as the prefix and the number, and left as it is when it
// shows exactly that already, so the read-outs refreshed every frame do not rebuild their text.
#include "run_interface/hud_readouts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"

namespace qm {
namespace {

class HudCounts : public ::testing::Test {
 protected:
  Ref<TextMesh> text(const std::string& shown) {
    TextMesh& made = engine_.world().createObject("Readout").addComponent<TextMesh>();
    made.setText(shown);
    return &made;
  }
  Engine engine_{EngineConfig{}};
};

TEST_F(HudCounts, ATextIsRewrittenExactlyWhenItDoesNotShowThePrefixAndTheNumber) {
  struct Case {
    const char* shown;
    const char* prefix;
    long long value;
    const char* expected;
  };
  for (const Case& c : {
           Case{"", "Coins : ", 12, "Coins : 12"},
           Case{"Coins : 17", "Coins : ", 7, "Coins : 7"},  // ends in the number, but longer
           Case{"Kills : 7", "Coins : ", 7, "Coins : 7"},   // as long, another prefix
           Case{"Coins : 71", "Coins : ", 17, "Coins : 17"},
           Case{"3", "", 2, "2"},
           Case{" Distance : 9", " Distance : ", -9, " Distance : -9"},
       }) {
    Ref<TextMesh> readout = text(c.shown);
    HudReadouts::showCount(readout, c.prefix, c.value);
    EXPECT_EQ(readout->text(), c.expected) << "shown \"" << c.shown << "\"";
  }
}

TEST_F(HudCounts, ATextThatShowsTheNumberAlreadyIsLeftAsItIs) {
  // Long enough to live outside the string's inline buffer: a rewrite would move it.
  Ref<TextMesh> readout = text(" Distance : 123456");
  const char* before = readout->text().data();
  HudReadouts::showCount(readout, " Distance : ", 123456);
  EXPECT_EQ(readout->text().data(), before);
  HudReadouts::showCount(readout, " Distance : ", 123457);
  EXPECT_EQ(readout->text(), " Distance : 123457");
  HudReadouts::showCount(Ref<TextMesh>(), "Coins : ", 1);  // no text in the scene: nothing
}

}  // namespace
}  // namespace qm
