// The custom loading screens of the rumble race and the game's start, shown through the
// overlay: the rumble picture by event id (none when missing) and the hidden regional icon.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/ui_picture.h"
#include "ui/loading.h"
#include "ui/loading_screens.h"
#include "ui/ui_test_fixture.h"

namespace {

class LoadingScreensTest : public ui::testing::UiScreensTest {};

TEST_F(LoadingScreensTest, TheRumbleScreenShowsTheEventsPictureAndNoneWhenItIsMissing) {
  Loading* l = Ui().GetLoading();
  int shown = 0;
  LoadingRumble* rumble =
      l->ShowCustom<LoadingRumble>(LoadingRumble::kTemplate, {{l, [&] { ++shown; }}});
  ASSERT_NE(rumble, nullptr);
  ASSERT_NE(rumble->typeImage.get(), nullptr);
  // Filled right away, before the screen's show ends.
  EXPECT_EQ(shown, 0);
  rumble->Init(2);
  EXPECT_EQ(rumble->typeImage->Picture(), "sprites/RandomRumble/RumbleEvent-2");
  ASSERT_TRUE(Until([&] { return shown == 1; }));
  EXPECT_TRUE(l->Shown());
  rumble->Init(999);
  EXPECT_EQ(rumble->typeImage->Picture(), "");
  l->Hide();
  ASSERT_TRUE(Until([&] { return !l->Shown(); }));
  EXPECT_EQ(l->CustomScreen(), nullptr);
}

TEST_F(LoadingScreensTest, TheStartScreenHidesItsRegionalIconAndStaysForTheTips) {
  std::filesystem::create_directory_symlink(ui::testing::SourceDir() + "/assets/firstrun",
                                            root_ / "firstrun");
  Loading* l = Ui().GetLoading();
  LoadingStart* start = l->ShowCustom<LoadingStart>("firstrun/Loading-Start");
  ASSERT_NE(start, nullptr);
  ASSERT_NE(start->iranIcon.get(), nullptr);
  EXPECT_FALSE(start->iranIcon->ActiveSelf());
  int tips = 0;
  l->ShowLoadingTips({{l, [&] { ++tips; }}});
  EXPECT_EQ(tips, 1);
  EXPECT_EQ(l->CustomScreen(), start->GameObject());
  // A typed show of a template without that component shows it and returns none.
  EXPECT_EQ(l->ShowCustom<LoadingRumble>("ui/loading/Loading-Tips"), nullptr);
  EXPECT_NE(l->CustomScreen(), nullptr);
}

}  // namespace
