// The Advanced button with the advanced sheet of its own change: move this file into
// tests/unit/ once that change is on main.
#include "tests/unit/options_fixture.h"

namespace {

using OptionsSheet = OptionsTest;

TEST_F(OptionsSheet, AdvancedPressedTwiceOpensThenClosesTheSheet) {
  Store({1280, 720, false});
  Open();
  Click(kAdvancedButtonId);
  EXPECT_TRUE(AdvancedSheetOpen);
  Click(kAdvancedButtonId);
  EXPECT_FALSE(AdvancedSheetOpen);
}

}  // namespace
