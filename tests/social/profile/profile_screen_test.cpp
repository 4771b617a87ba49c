// The profile screen as the offline player meets it from the lobby: the settings tile opens
// the settings page, each tab shows its page, a switch or a list stores its option at once,
// the language page offers to apply only a new language, and the account page leads to the
// name's edit popup; by mouse and by keys.
#include "social/profile/profile_screen.h"
#include "social/profile/profile_item_controller.h"
#include "ui/pixels.h"
#include "ui/screens/loading.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"

#include "career/offline_lobby_fixture.h"
#include "console/developer_console.h"
#include "core/application_event_dispatcher.h"
#include "core/settings/language.h"
#include "core/settings/options.h"
#include "core/time/device_clock.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "firstrun/privacy_screens.h"
#include "firstrun/profile_edit_popup_screen.h"
#include "lobby/lobby_manager.h"
#include "lobby/lobby_screen.h"
#include "lobby/top_panel.h"
#include "net/sign_in_helpers.h"
#include "offline/offline_player_manager.h"
#include "offline/shop/offline_vip_manager.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "render/quality_settings.h"
#include "render/render_textures_manager.h"
#include "shop/goods/emoji_pack_product_tile.h"
#include "shop/goods/purchase_goods_storage.h"
#include "social/achievements_manager.h"
#include "social/emojis/emoji_animation.h"
#include "social/emojis/emoji_settings.h"
#include "social/emojis/emojis_pack_view.h"
#include "social/mail/contact_support.h"
#include "social/profile/emojis_page.h"
#include "social/profile/language_page.h"
#include "social/profile/profile_achievements_controller.h"
#include "social/profile/profile_page.h"
#include "teams/teams_manager.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/layout/flip_page.h"
#include "ui/screens/screen_below_in_sight.h"
#include "ui/screens/ui_manager.h"
#include "ui/widgets/planimator.h"
#include "wire/CarClassLevel.h"
#include "wire/DecalLayer.h"
#include "wire/EmojiPackType.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/LeagueLevelRating.h"
#include "wire/PlayerLeague.h"
#include "wire/PlayerLeagueLevel.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/Profile.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/Team.h"
#include "wire/TeamLogo.h"
#include "wire/UniqueGoodType.h"
#include "wire/UnlockableContent.h"

namespace {

// A platform with a game service, and its achievements signed in only when told to.
class GameServicesHere : public GooglePlusLoginHelper {
 public:
  bool IsGooglePlayAvailable() override { return true; }
};
class AchievementsSignedInLater : public AchievementsManager {
 public:
  bool signedIn = false;
  int shown = 0, activations = 0;
  Callback<> pending;
  bool Authenticated() override { return signedIn; }
  void ShowAchievementsUi() override { ++shown; }
  void Activate(Callback<> callback) override {
    ++activations;
    pending = std::move(callback);
  }
};

class ProfileScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  // The lobby's popups have had their turn, so that what a test changes in the profile shows
  // only on the screens it opens.
  void SetUp() override {
    OfflineLobbyTest::SetUp();
    ASSERT_TRUE(
        Until([] { return DependencyInjector::Resolve<LobbyManager>()->ChainsEnded() > 0; }));
  }
  ProfileScreen* Settled() {
    ProfileScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<ProfileScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled() && screen->pages &&
             !screen->pages->Animating;
    }));
    return screen;
  }
  // The screen shapes a page must fit: the smallest, the reference and the widest.
  static std::array<glm::ivec2, 3> ScreenShapes() {
    return {glm::ivec2{1280, 720}, glm::ivec2{1920, 1080}, glm::ivec2{2340, 1080}};
  }
  // The canvas laid out again for a screen of `size`.
  void ShowAt(glm::ivec2 size) {
    Ui().Canvas()->SetScreen({size.x, size.y});
    input_->SetScreenSize(size.x, size.y);
    Frames(3);
    Ui().Canvas()->Rebuild();
  }
  ProfileScreen* OpenFromGarageTile(const std::string& tile) {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    SceneObject* button = lobby->GameObject()->FindDeep("Button-2");
    if (!button) return nullptr;
    Click(button);
    Frames(30);
    SceneObject* target = lobby->GameObject()->FindDeep(tile);
    if (!target) return nullptr;
    Click(target);
    return Settled();
  }
  // The profile opened from the lobby's garage page, on its emojis tab; null when it is not shown.
  EmojisPage* OpenEmojis() {
    ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
    if (!screen) return nullptr;
    Press(Find(screen, "menu/Button-Emojis"));
    if (!Settled() || !Shown(screen, "ContentMask/Pages/Page-Emojis")) return nullptr;
    return Find(screen, "ContentMask/Pages/Page-Emojis")->GetComponent<EmojisPage>();
  }
  // A press as a player makes it, a moment after the last one.
  void Press(SceneObject* o) {
    Frames(30);
    Click(o);
    Frames(2);
  }
  static SceneObject* Find(ProfileScreen* s, const std::string& path) {
    return s ? s->GameObject()->Find(path) : nullptr;
  }
  static bool Shown(ProfileScreen* s, const std::string& path) {
    SceneObject* o = Find(s, path);
    return o && o->ActiveInHierarchy();
  }
  static std::string Label(ProfileScreen* s, const std::string& path) {
    SceneObject* o = Find(s, path);
    UiText* t = o ? o->GetComponent<UiText>() : nullptr;
    return t ? t->Text() : "(none)";
  }
  static Ptr<Profile> profile() { return DependencyInjector::Resolve<Settings>()->Profile(); }
};

TEST_F(ProfileScreenTest, TheSettingsTileOpensTheSettingsPageWithItsTabOn) {
  ProfileScreen* screen = OpenFromGarageTile("Tile-Settings");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->CurrentPage(), static_cast<int>(ProfileScreen::StartingTab::Settings));
  EXPECT_TRUE(Shown(screen, "ContentMask/Pages/Page-Setting"));
  EXPECT_FALSE(Shown(screen, "ContentMask/Pages/Page-Profile"));
  EXPECT_TRUE(Find(screen, "menu/Button-Setting")->GetComponent<UiToggle>()->IsOn());
  // The desktop can neither vibrate nor record its screen, nor leave the window's size alone.
  EXPECT_FALSE(Shown(screen, "ContentMask/Pages/Page-Setting/Left/Vibration"));
  EXPECT_FALSE(Shown(screen, "ContentMask/Pages/Page-Setting/Right/Fullscreen"));
}

// The developer console is built in development builds only, and its switch is shown there.
#if STREVO_DEVELOPMENT
TEST_F(ProfileScreenTest, TheDeveloperConsoleSwitchOpensOrClosesTheConsoleAndKeepsTheChoice) {
  Options::SetDeveloperConsoleEnabled(true);
  ProfileScreen* screen = OpenFromGarageTile("Tile-Settings");
  ASSERT_NE(screen, nullptr);
  const std::string row = "ContentMask/Pages/Page-Setting/Right/DeveloperConsole";
  ASSERT_TRUE(Shown(screen, row));
  SceneObject* toggle = Find(screen, row + "/ToggleDeveloperConsole");
  EXPECT_FALSE(toggle->GetComponent<UiToggle>()->IsOn());  // the console is not open

  Press(toggle);
  EXPECT_TRUE(Until([] { return DeveloperConsole::IsOpen(); }));
  EXPECT_TRUE(toggle->GetComponent<UiToggle>()->IsOn());
  // The console lies over the settings, which stay shown and take the next press.
  Frames(30);
  EXPECT_TRUE(screen->Shown());
  EXPECT_TRUE(Shown(screen, row));
  Press(toggle);
  EXPECT_TRUE(Until([] { return !DeveloperConsole::IsOpen(); }));
  EXPECT_FALSE(Options::DeveloperConsoleEnabled());
  // Switched off, F2 opens nothing.
  Tap(SDL_SCANCODE_F2, SDLK_F2);
  Frames(10);
  EXPECT_FALSE(DeveloperConsole::IsOpen());
  Press(toggle);
  EXPECT_TRUE(Until([] { return DeveloperConsole::IsOpen(); }));
  EXPECT_TRUE(Options::DeveloperConsoleEnabled());
}
#else
TEST_F(ProfileScreenTest, AReleaseBuildShowsNoDeveloperConsoleSwitch) {
  Options::SetDeveloperConsoleEnabled(true);
  ProfileScreen* screen = OpenFromGarageTile("Tile-Settings");
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(Shown(screen, "ContentMask/Pages/Page-Setting/Right/DeveloperConsole"));
}
#endif

// The tabs stand down their column along their own lean, each one further left as it goes
// down, as the leaning tabs' sides run.
TEST_F(ProfileScreenTest, EveryTabShowsItsPageAndOnlyThat) {
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(Shown(screen, "ContentMask/Pages/Page-Profile"));
  {
    const float lean = std::tan(12.0f * 3.14159265f / 180.0f);
    const ui::Rect first = Find(screen, "menu/Button-Profile")->GetComponent<UiRect>()->WorldRect();
    const ui::Rect last = Find(screen, "menu/Button-Emojis")->GetComponent<UiRect>()->WorldRect();
    EXPECT_NEAR(last.Center().x, first.Center().x - lean * (last.Center().y - first.Center().y),
                1.5f);
  }
  const std::pair<const char*, const char*> tabs[] = {
      {"menu/Button-Edit", "Page-EditSwitch"}, {"menu/Button-Setting", "Page-Setting"},
      {"menu/Button-Credits", "Page-Credits"}, {"menu/Button-Language", "Page-Language"},
      {"menu/Button-Privacy", "Page-Policy"},  {"menu/Button-Profile", "Page-Profile"},
  };
  for (const auto& [tab, page] : tabs) {
    Press(Find(screen, tab));
    ASSERT_TRUE(Settled()) << tab;
    // The bar shows the one tab whose page is shown.
    for (const auto& [otherTab, otherPage] : tabs) {
      SceneObject* other = Find(screen, otherTab);
      const bool current = std::string(otherTab) == tab;
      EXPECT_EQ(other->GetComponent<UiToggle>()->IsOn(), current)
          << tab << " leaves " << otherTab << " on";
      // The pressed tab may show the focus look over its chosen one; the others must not
      // keep looking chosen.
      if (!current)
        EXPECT_NE(other->GetComponent<UiStyled>()->State(), "checked")
            << tab << " leaves " << otherTab << " looking chosen";
    }
    for (const char* other : {"Page-Profile", "Page-EditSwitch", "Page-Setting", "Page-Credits",
                              "Page-Language", "Page-Policy"}) {
      EXPECT_EQ(Shown(screen, std::string("ContentMask/Pages/") + other),
                std::string(other) == page)
          << tab << " shows " << other;
    }
  }
}

// By the keys, Right from each tab leads into the tab's own page, wherever its first control
// stands; from a page with nothing to press the keys stay on the tab.
TEST_F(ProfileScreenTest, RightFromEachTabGoesIntoItsPage) {
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  const std::pair<const char*, const char*> tabs[] = {
      {"menu/Button-Profile", "Page-Profile"},         {"menu/Button-Edit", "Page-EditSwitch"},
      {"menu/Button-Setting", "Page-Setting"},         {"menu/Button-Credits", ""},
      {"menu/Button-Language", "Page-Language"},       {"menu/Button-Privacy", "Page-Policy"},
      {"menu/Button-ControlHelp", "Page-ControlHelp"}, {"menu/Button-Emojis", "Page-Emojis"},
  };
  for (const auto& [tab, page] : tabs) {
    SCOPED_TRACE(tab);
    SceneObject* from = Find(screen, tab);
    if (!from->ActiveInHierarchy()) continue;  // the controls help is for a pad alone
    Ui().InputModule()->SetSelected(from);
    Frames(2);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    ASSERT_TRUE(Settled());
    Ui().InputModule()->SetSelected(from);
    Frames(2);
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(3);
    SceneObject* at = Ui().InputModule()->Selected();
    const std::string where = at ? at->Path() : "nothing";
    if (!*page) {
      EXPECT_EQ(at, from) << "the keys went to " << where;
      continue;
    }
    bool inPage = false;
    for (SceneObject* o = at; o; o = o->Parent())
      inPage = inPage || o == Find(screen, std::string("ContentMask/Pages/") + page);
    EXPECT_TRUE(inPage) << "the keys went to " << where;
  }
}

// The privacy page's button follows its text, as its next line, not far below it.
TEST_F(ProfileScreenTest, ThePrivacyPagesButtonStandsUnderItsText) {
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "menu/Button-Privacy"));
  ASSERT_TRUE(Settled());
  const std::string page = "ContentMask/Pages/Page-Policy/";
  Ui().Canvas()->Rebuild();
  auto* text = Find(screen, page + "Text")->GetComponent<UiText>();
  ASSERT_FALSE(text->Text().empty());
  auto* rect = text->GameObject()->GetComponent<UiRect>();
  const ui::Rect box = rect->WorldRect();
  const ui::Rect button =
      Find(screen, page + "Button-OpenPolicy")->GetComponent<UiRect>()->WorldRect();
  // The page's own units, in which the text is laid out.
  const float scale = (box.x1 - box.x0) / (rect->LocalRect().x1 - rect->LocalRect().x0);
  const float written = text->Measure(rect->LocalRect().x1 - rect->LocalRect().x0).y;
  const float gap = std::abs(button.y0 - box.y0) / scale - written;
  EXPECT_GE(gap, 16) << "the button touches the text";
  EXPECT_LE(gap, 48) << "the button stands far below the text";
  EXPECT_NEAR(button.x0, box.x0, 2 * scale) << "the button lines up with the text";
  // By the keys, Right from the page's tab reaches its button.
  Ui().InputModule()->SetSelected(Find(screen, "menu/Button-Privacy"));
  Frames(2);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(3);
  EXPECT_EQ(Ui().InputModule()->Selected(), Find(screen, page + "Button-OpenPolicy"));
}

// Tabs pressed one after another while the pages still slide end on the last one's page.
TEST_F(ProfileScreenTest, TabsPressedDuringTheSlideEndOnTheLastTabsPage) {
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  screen->tabs[1]->SetIsOn(true);
  Frames(2);
  ASSERT_TRUE(screen->pages->Animating);
  screen->tabs[3]->SetIsOn(true);
  ASSERT_TRUE(Settled());
  EXPECT_EQ(screen->CurrentPage(), 3);
  EXPECT_TRUE(Shown(screen, "ContentMask/Pages/Page-Credits"));
  EXPECT_FALSE(Shown(screen, "ContentMask/Pages/Page-EditSwitch"));
}

TEST_F(ProfileScreenTest, SwitchesAndListsStoreTheirOptionsAtOnce) {
  Options::SetIsMusicEnabled(true);
  Options::SetIsMetric(true);
  ProfileScreen* screen = OpenFromGarageTile("Tile-Settings");
  ASSERT_NE(screen, nullptr);
  const std::string page = "ContentMask/Pages/Page-Setting/";
  Press(Find(screen, page + "Left/Music/ToggleMusic"));
  EXPECT_FALSE(Options::IsMusicEnabled());
  Press(Find(screen, page + "Left/Sound/ToggleSound"));
  EXPECT_FALSE(Options::IsSoundEnabled());
  Press(Find(screen, page + "Lists/Units/DropdownUnits"));
  SceneObject* imperial =
      Find(screen, page +
                       "Lists/Units/DropdownUnits/Dropdown List/Viewport/Content/Item 1: "
                       "Imperial");
  ASSERT_NE(imperial, nullptr);
  Press(imperial);
  EXPECT_FALSE(Options::IsMetric());
  Press(Find(screen, page + "Right/HideHud/ToggleHideHud"));
  EXPECT_TRUE(Options::IsHideHud());
  // Shown again, the page reads the options back.
  EXPECT_FALSE(Find(screen, page + "Left/Music/ToggleMusic")->GetComponent<UiToggle>()->IsOn());
  EXPECT_EQ(Find(screen, page + "Lists/Units/DropdownUnits")->GetComponent<UiDropdown>()->Value(),
            1);
  Options::SetIsSoundEnabled(true);
}

// The settings stand in two leaning columns: under the units and under the picture quality,
// each row a step further left by the lean's slope, so that the stacked plates share one
// slanted edge, as the tabs beside them do. Every plate, overhang included, stays inside the
// page, the columns keep apart, and no row's caption is cut, at every screen shape.
TEST_F(ProfileScreenTest, TheSettingsRowsStandDownTwoLeaningColumns) {
  ProfileScreen* screen = OpenFromGarageTile("Tile-Settings");
  ASSERT_NE(screen, nullptr);
  const std::string page = "ContentMask/Pages/Page-Setting/";
  const float slope = std::tan(12.0f * 3.14159265f / 180.0f);
  auto column = [&](const char* top, const char* rows) {
    std::vector<SceneObject*> shown{Find(screen, page + top)};
    for (const auto& row : Find(screen, page + rows)->Children())
      if (row->ActiveInHierarchy()) shown.push_back(row.get());
    return shown;
  };
  for (const glm::ivec2 size : ScreenShapes()) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    ShowAt(size);
    const ui::Rect mask = Find(screen, "ContentMask")->GetComponent<UiRect>()->WorldRect();
    const std::vector<SceneObject*> left = column("Lists/Units", "Left");
    const std::vector<SceneObject*> right = column("Lists/Quality", "Right");
    ASSERT_GE(left.size(), 3u);
    ASSERT_GE(right.size(), 3u);
    for (const auto* side : {&left, &right}) {
      const ui::Rect top = side->front()->GetComponent<UiRect>()->WorldRect();
      for (SceneObject* row : *side) {
        SCOPED_TRACE(row->Name());
        const ui::Rect r = row->GetComponent<UiRect>()->WorldRect();
        const float scale = r.Height() / 96.0f;
        EXPECT_NEAR(r.Center().x, top.Center().x - slope * (r.Center().y - top.Center().y),
                    1.5f * scale);
        const float overhang = slope / 2 * r.Height();
        EXPECT_GE(r.x0 - overhang, mask.x0) << "the plate leaves the page on the left";
        EXPECT_LE(r.x1 + overhang, mask.x1) << "the plate leaves the page on the right";
        EXPECT_LE(r.y1, mask.y1) << "the plate leaves the page at the bottom";
        // The caption is written whole, left of its switch or list.
        SceneObject* label = row->Find("Label");
        EXPECT_FALSE(label->GetComponent<UiText>()->Mesh().truncated);
        for (const auto& control : row->Children())
          if (control.get() != label)
            EXPECT_LE(label->GetComponent<UiRect>()->WorldRect().x1,
                      control->GetComponent<UiRect>()->WorldRect().x0)
                << control->Name();
      }
    }
    // Side by side, the rows keep a gap between their slanted edges.
    for (size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
      const ui::Rect l = left[i]->GetComponent<UiRect>()->WorldRect();
      const ui::Rect r = right[i]->GetComponent<UiRect>()->WorldRect();
      EXPECT_GT(r.x0 - l.x1, slope * l.Height())
          << left[i]->Name() << " runs into " << right[i]->Name();
    }
  }
  ShowAt(ScreenShapes().front());
}

// A switch that the keys rest on wears the focus ring, off or on, as every other control does:
// without it a player on the keys cannot tell which switch Return turns.
TEST_F(ProfileScreenTest, TheSwitchTheKeysRestOnWearsTheFocusRingOffOrOn) {
  Options::SetIsMusicEnabled(true);
  Options::SetIsHideHud(false);
  ProfileScreen* screen = OpenFromGarageTile("Tile-Settings");
  ASSERT_NE(screen, nullptr);
  const std::string page = "ContentMask/Pages/Page-Setting/";
  struct Case {
    const char* from;  // the control the keys start on
    SDL_Scancode key;
    SDL_Keycode sym;
    const char* to;  // the switch they reach
  };
  for (Case c :
       {Case{"menu/Button-Setting", SDL_SCANCODE_RIGHT, SDLK_RIGHT, "Left/Music/ToggleMusic"},
        Case{"Left/Music/ToggleMusic", SDL_SCANCODE_RIGHT, SDLK_RIGHT, "Right/Fps/ToggleFps"},
        Case{"Right/Fps/ToggleFps", SDL_SCANCODE_DOWN, SDLK_DOWN, "Right/HideHud/ToggleHideHud"}}) {
    SCOPED_TRACE(c.to);
    SceneObject* from =
        Find(screen, std::string(c.from).starts_with("menu/") ? c.from : page + c.from);
    ASSERT_NE(from, nullptr);
    Ui().InputModule()->SetSelected(from);
    Frames(2);
    Tap(c.key, c.sym);
    Frames(3);
    SceneObject* toggle = Find(screen, page + c.to);
    ASSERT_NE(toggle, nullptr);
    ASSERT_EQ(Ui().InputModule()->Selected(), toggle);
    EXPECT_TRUE(toggle->GetComponent<UiPlate>()->ring) << toggle->GetComponent<UiStyled>()->state;
  }
  // Turned on by Return, the chosen switch keeps the ring over its lit track.
  SceneObject* hideHud = Find(screen, page + "Right/HideHud/ToggleHideHud");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(3);
  EXPECT_TRUE(Options::IsHideHud());
  EXPECT_TRUE(hideHud->GetComponent<UiPlate>()->ring);
  EXPECT_EQ(hideHud->GetComponent<UiPlate>()->fill, "meter");
  Options::SetIsHideHud(false);
}

// Each level the player picks is the one the game draws at from then on, and the next start's
// detection keeps it (a desktop would otherwise get Medium).
TEST_F(ProfileScreenTest, TheGraphicsQualityThePlayerPicksIsTheOneDrawnAndKept) {
  ProfileScreen* screen = OpenFromGarageTile("Tile-Settings");
  ASSERT_NE(screen, nullptr);
  const std::string list = "ContentMask/Pages/Page-Setting/Lists/Quality/DropdownQuality";
  struct Case {
    const char* item;
    QualityLevel level;
    int cameraSamples;
  };
  const Case cases[] = {{"Item 3: Ultra", QualityLevel::Ultra, 4},
                        {"Item 0: Low", QualityLevel::Low, 1},
                        {"Item 2: High", QualityLevel::High, 2},
                        {"Item 1: Medium", QualityLevel::Medium, 1}};
  GraphicsDevice desktop;
  desktop.renderer = "llvmpipe";
  desktop.systemMemoryMb = 8192;
  desktop.screenWidth = 1280;
  for (const Case& c : cases) {
    Press(Find(screen, list));
    SceneObject* item = Find(screen, list + "/Dropdown List/Viewport/Content/" + c.item);
    ASSERT_NE(item, nullptr) << c.item;
    Press(item);
    EXPECT_TRUE(Options::IsQualityLevelSettedByPlayer());
    EXPECT_EQ(CurrentQualityLevel(), c.level) << c.item;
    // The engine's preset follows at once, the pictures already loaded too.
    EXPECT_EQ(EngineQuality::Current().name, QualityPresetAt(static_cast<int>(c.level)).name);
    EXPECT_EQ(RenderTexturesManager::CameraMsaaLevel(), c.cameraSamples) << c.item;
    GPUQualitySettings().DetectQualitySettings(desktop);
    EXPECT_EQ(CurrentQualityLevel(), c.level) << c.item;
    EXPECT_EQ(Find(screen, list)->GetComponent<UiDropdown>()->Value(), static_cast<int>(c.level));
  }
}

TEST_F(ProfileScreenTest, KeysAloneReachTheLanguagePageAndApplyOnlyANewLanguage) {
  Options::SetLanguage(Language::English);
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  // Down the tab bar to the language tab, and Return.
  Ui().InputModule()->SetSelected(Find(screen, "menu/Button-Profile"));
  Frames(2);
  for (int i = 0; i < 4; ++i) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(3);
  }
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Settled());
  ASSERT_TRUE(Shown(screen, "ContentMask/Pages/Page-Language"));
  const std::string page = "ContentMask/Pages/Page-Language/";
  EXPECT_TRUE(Find(screen, page + "Languages/ToggleEnglish")->GetComponent<UiToggle>()->IsOn());
  EXPECT_FALSE(Shown(screen, page + "ButtonApply")) << "nothing new to apply";
  Press(Find(screen, page + "Languages/ToggleGerman"));
  EXPECT_TRUE(Shown(screen, page + "ButtonApply"));
  Press(Find(screen, page + "Languages/ToggleEnglish"));
  EXPECT_FALSE(Shown(screen, page + "ButtonApply"));
  // Applied in the lobby, the choice is stored and the lobby comes back.
  Press(Find(screen, page + "Languages/ToggleFrench"));
  Press(Find(screen, page + "ButtonApply"));
  EXPECT_EQ(Options::GetLanguage(), Language::French);
  ASSERT_TRUE(Until([&] {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    return lobby && lobby->Shown() && !Ui().GetScreen<ProfileScreen>();
  }));
  Options::SetLanguage(Language::English);
}

// Opened on a tab, the screen shows that tab's page with its toggle on, and the keys stand on that
// tab (they stood on the first).
TEST_F(ProfileScreenTest, OpenedOnTheLanguageTabTheFifthToggleIsOn) {
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);  // a player on the keys
  Frames(3);
  ASSERT_TRUE(Ui().InputModule()->KeysInUse());
  ProfileScreen* screen = ProfileScreen::Open(ProfileScreen::StartingTab::LanguageSelection);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(Settled(), screen);
  EXPECT_EQ(screen->CurrentPage(), 4);
  EXPECT_TRUE(screen->tabs[4]->IsOn());
  EXPECT_TRUE(Shown(screen, "ContentMask/Pages/Page-Language"));
  EXPECT_EQ(Ui().InputModule()->Selected(), screen->tabs[4]->GameObject());
}

TEST_F(ProfileScreenTest, TheSummaryShowsTheNameAndNoClubAndTheAccountLeadsToTheNameEdit) {
  profile()->SetUsername("NightOwl");
  profile()->SetTeamId(-1);
  profile()->SetIsClanMember(false);
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  const std::string top = "ContentMask/Pages/Page-Profile/Layout-Vertical/TOP/";
  EXPECT_EQ(Label(screen, top + "PlayerNameStatus/Name"), "NightOwl");
  EXPECT_TRUE(Shown(screen, top + "NoClub"));
  EXPECT_FALSE(Shown(screen, top + "PlayerTeam"));
  // The offline player started racing today, not in the years before the game existed.
  const int64_t now = DeviceUtcMs() / 1000;
  EXPECT_NEAR(profile()->TimeCreated(), now, 24 * 3600);
  EXPECT_EQ(Label(screen, "ContentMask/Pages/Page-Profile/Layout-Vertical/Stats/Since/Value"),
            ProfilePage::FormatDate(now));
  Press(Find(screen, "menu/Button-Edit"));
  ASSERT_TRUE(Settled());
  const std::string input = "ContentMask/Pages/Page-EditSwitch/EditProfile/Input/";
  EXPECT_EQ(Label(screen, input + "Input-1/PlayerName"), "NightOwl");
  EXPECT_EQ(Label(screen, input + "Input-3/Password"), profile()->PasswordSet() ? "******" : "");
  Press(Find(screen, input + "Input-1"));
  ASSERT_TRUE(Until([&] {
    auto* popup = Ui().GetScreen<ProfileEditPopupScreen>();
    return popup && popup->Shown();
  }));
  EXPECT_EQ(Ui().GetScreen<ProfileEditPopupScreen>()->Mode(),
            ProfileEditPopupScreen::PopupMode::EditName);
}

// The name's popup opened by a click on the row's pencil takes the letters typed next into its
// field, where the pencil, still chosen under the popup, kept them from reaching it.
TEST_F(ProfileScreenTest, TheNamePopupOpenedByAClickTakesTheFirstLettersTyped) {
  profile()->SetUsername("NightOwl");
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "menu/Button-Edit"));
  ASSERT_TRUE(Settled());
  Press(Find(screen, "ContentMask/Pages/Page-EditSwitch/EditProfile/Input/Input-1"));
  auto* popup = WaitShown<ProfileEditPopupScreen>();
  ASSERT_NE(popup, nullptr);
  Frames(30);
  for (const char* letter : {"a", "b"}) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.text[0] = *letter;
    Frame({typed});
  }
  Frames(2);
  ASSERT_TRUE(popup->firstInput);
  EXPECT_EQ(popup->firstInput->Text(), "NightOwlab");
  EXPECT_TRUE(popup->firstInput->Editing());
}

// Letters typed from the very frame after the click on the pencil, while the popup still comes
// in, reach its field in the order typed; Escape then ends the edit and gives the name back, and
// the next Escape closes the popup and leaves the name as it was.
TEST_F(ProfileScreenTest, TheNamePopupKeepsLettersTypedAsItOpensAndEscapeClosesIt) {
  profile()->SetUsername("NightOwl");
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "menu/Button-Edit"));
  ASSERT_TRUE(Settled());
  Click(Find(screen, "ContentMask/Pages/Page-EditSwitch/EditProfile/Input/Input-1"));
  for (const char* letter : {"a", "b", "c", "d", "e", "f"}) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.text[0] = *letter;
    Frame({typed});
    Frames(2);
  }
  auto* popup = WaitShown<ProfileEditPopupScreen>();
  ASSERT_NE(popup, nullptr);
  Frames(2);
  ASSERT_TRUE(popup->firstInput);
  EXPECT_EQ(popup->firstInput->Text(), "NightOwlabcdef");
  EXPECT_TRUE(popup->firstInput->Editing());
  Escape();
  Frames(2);
  EXPECT_EQ(popup->firstInput->Text(), "NightOwl");
  EXPECT_FALSE(popup->firstInput->Editing());
  Escape();
  // The closed popup is disposed: ask the manager for it rather than the old pointer.
  EXPECT_TRUE(Until([&] {
    auto* open = Ui().GetScreen<ProfileEditPopupScreen>();
    return (!open || !open->Shown()) && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(profile()->Username(), "NightOwl");
  EXPECT_EQ(Ui().ActiveScreen(), screen);
}

// A password popup opened by a click, with no current password to ask for, offers the keys its
// first shown field: the letters typed go there, and after Down on into the next field.
TEST_F(ProfileScreenTest, ThePasswordTypedOnAfterDownGoesIntoTheSecondField) {
  profile()->SetPasswordSet(false);
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "menu/Button-Edit"));
  ASSERT_TRUE(Settled());
  Click(Find(screen, "ContentMask/Pages/Page-EditSwitch/EditProfile/Input/Input-3"));
  auto* popup = WaitShown<ProfileEditPopupScreen>();
  ASSERT_NE(popup, nullptr);
  auto type = [&](const std::string& text) {
    for (char c : text) {
      SDL_Event typed{};
      typed.type = SDL_TEXTINPUT;
      typed.text.text[0] = c;
      Frame({typed});
    }
  };
  type("secret1");
  Frame({Key(SDL_SCANCODE_DOWN, SDLK_DOWN, true), Key(SDL_SCANCODE_DOWN, SDLK_DOWN, false)});
  type("secret1");
  Frames(2);
  EXPECT_EQ(popup->secondInput->Text(), "secret1");
  EXPECT_EQ(popup->thirdInput->Text(), "secret1");
}

// The platform makes letters of the keys pressed only while the game takes text: letters typed
// at once after the click on the password's pencil, while the popup comes in, all go into its
// first field, and the ones typed after Down into the confirmation.
TEST_F(ProfileScreenTest, LettersTypedAtOnceAfterTheClickOnThePasswordsPencilAllGoIn) {
  profile()->SetPasswordSet(false);
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "menu/Button-Edit"));
  ASSERT_TRUE(Settled());
  Frames(5);
  SceneObject* pencil = Find(screen, "ContentMask/Pages/Page-EditSwitch/EditProfile/Input/Input-3");
  ASSERT_NE(pencil, nullptr);
  int dropped = 0;
  auto type = [&](const std::string& text) {
    for (char c : text) {
      if (!input_->TextInputActive()) {
        ++dropped;
        Frame({});
        continue;
      }
      SDL_Event typed{};
      typed.type = SDL_TEXTINPUT;
      typed.text.text[0] = c;
      Frame({typed});
    }
  };
  Click(pencil);
  type("secret1");
  auto* popup = WaitShown<ProfileEditPopupScreen>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Frame({Key(SDL_SCANCODE_DOWN, SDLK_DOWN, true), Key(SDL_SCANCODE_DOWN, SDLK_DOWN, false)});
  type("secret1");
  Frames(2);
  EXPECT_EQ(dropped, 0) << "letters typed while the game took no text";
  EXPECT_EQ(popup->secondInput->Text(), "secret1");
  EXPECT_EQ(popup->thirdInput->Text(), "secret1");
}

// The password changes it is asked for, with whether an old password came with each.
class PasswordChangesKept : public OfflinePlayerManager {
 public:
  std::vector<std::optional<std::string>> olds;
  void ChangePassword(const std::string& fresh, const std::string* old,
                      Callback<> onSuccess) override {
    olds.push_back(old ? std::optional<std::string>(*old) : std::nullopt);
    OfflinePlayerManager::ChangePassword(fresh, old, onSuccess);
  }
};

// The password popup asks for the current password only when the player has set one: a device
// account's own hash, which the player never knew, asks for none, and the change then sends no
// old password for the server to refuse.
TEST_F(ProfileScreenTest, ThePasswordPopupAsksForTheCurrentPasswordOnlyWhenOneWasSet) {
  auto changes = New<PasswordChangesKept>();
  DependencyInjector::ReplaceComponent<PlayerManager>(changes);
  profile()->SetPasswordHash(std::string(20, '\x5a'));
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "menu/Button-Edit"));
  ASSERT_TRUE(Settled());
  for (bool set : {false, true}) {
    SCOPED_TRACE(set ? "set" : "not set");
    profile()->SetPasswordSet(set);
    Press(Find(screen, "ContentMask/Pages/Page-EditSwitch/EditProfile/Input/Input-3"));
    auto* popup = WaitShown<ProfileEditPopupScreen>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Mode(), ProfileEditPopupScreen::PopupMode::EditPassword);
    EXPECT_EQ(popup->firstRow->ActiveInHierarchy(), set);
    EXPECT_TRUE(popup->secondRow->ActiveInHierarchy());
    if (!set) {
      popup->secondInput->SetText("secret1");
      popup->thirdInput->SetText("secret1");
      Press(popup->applyButton.get());
      ASSERT_EQ(changes->olds.size(), 1u);
      EXPECT_EQ(changes->olds[0], std::nullopt);
      ASSERT_TRUE(Until([&] { return !Ui().GetScreen<ProfileEditPopupScreen>(); }));
      ASSERT_TRUE(Settled());
      continue;
    }
    // Back ends an edit the ring began, then closes the popup.
    for (int i = 0; i < 3 && Ui().GetScreen<ProfileEditPopupScreen>(); ++i) {
      Escape();
      Frames(30);
    }
    ASSERT_EQ(Ui().GetScreen<ProfileEditPopupScreen>(), nullptr);
    ASSERT_TRUE(Settled());
  }
}

// The name's box, and with it a long name shrunk to fit it, ends before the VIP card beside it,
// where it ran on under the card.
TEST_F(ProfileScreenTest, ALongNameStaysClearOfTheVipCardBesideIt) {
  auto* vip = dynamic_cast<OfflineVipManager*>(DependencyInjector::Resolve<VipManager>().get());
  ASSERT_NE(vip, nullptr);
  vip->InitVipConfing(true, false, false);
  vip->SetCurrentVipLevelAndPoints(2, 50, true, false);
  profile()->SetUsername("WWWWWWWWWWWWWWWWWWWW");
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  const std::string top = "ContentMask/Pages/Page-Profile/Layout-Vertical/TOP/";
  ASSERT_TRUE(Shown(screen, top + "PlayerVip"));
  for (const char* part : {"Name", "Caption", "Hidden"}) {
    SceneObject* o = Find(screen, top + "PlayerNameStatus/" + part);
    ASSERT_NE(o, nullptr) << part;
    const ui::Rect box = o->GetComponent<UiRect>()->WorldRect();
    const ui::Rect card = Find(screen, top + "PlayerVip")->GetComponent<UiRect>()->WorldRect();
    EXPECT_LT(box.x1, card.x0) << part << " ends at " << box.x1 << ", the VIP card begins at "
                               << card.x0;
  }
}

// A team member's summary shows the team's own logo, drawn from its layers, beside its rank and
// name, in place of a stand-in shield.
TEST_F(ProfileScreenTest, ATeamMembersSummaryDrawsTheTeamsOwnLogo) {
  auto teams = DependencyInjector::Resolve<TeamsManager>();
  Ptr<Object> owner = New<Object>();
  Ptr<wire::Team> joined;
  teams->TeamJoin(profile().get(), 1, nullptr,
                  {{owner, [&](Ptr<wire::Team> team) { joined = team; }}}, {});
  ASSERT_TRUE(Until([&] { return joined && profile()->IsInTeam(); }));
  ASSERT_TRUE(joined->Logo() && joined->Logo()->Layers() && !joined->Logo()->Layers()->empty());
  const int32_t decal = (*joined->Logo()->Layers())[0]->DecalId();
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  const std::string logo = "ContentMask/Pages/Page-Profile/Layout-Vertical/TOP/PlayerTeam/TeamLogo";
  ASSERT_TRUE(Until([&] { return Shown(screen, logo); }));
  SceneObject* layers = Find(screen, logo + "/Logo/Layers");
  ASSERT_NE(layers, nullptr);
  ASSERT_NE(layers->GetComponent<UiPicture>(), nullptr);
  EXPECT_EQ(layers->GetComponent<UiPicture>()->Picture(),
            Format("TeamLogoSmall/Team_Logo_{0:D2}", std::abs(decal)));
  EXPECT_EQ(Label(screen, "ContentMask/Pages/Page-Profile/Layout-Vertical/TOP/PlayerTeam/Name"),
            joined->Name());
}

// A club member whose current car has no club tournament reads the club, but its row takes no
// press: the button is not interactable and the tap mark is hidden.
TEST_F(ProfileScreenTest, AClubMemberWithoutAClubTournamentGetsARowThatTakesNoPress) {
  profile()->SetTeamId(-1);
  profile()->SetIsClanMember(true);
  profile()->SetClan(3);
  // The club tournaments are locked: content 43, bit 3 of byte 5.
  wire::Bytes unlocked = profile()->Thrift()->UnlockedContent();
  if (unlocked.size() > 5) unlocked[5] = static_cast<char>(unlocked[5] & ~(1 << 3));
  profile()->Thrift()->SetUnlockedContent(unlocked);
  ASSERT_FALSE(
      Locks(profile()->Thrift()->UnlockedContent()).IsUnlocked(wire::UnlockableContent::CLANS));
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  const std::string top = "ContentMask/Pages/Page-Profile/Layout-Vertical/TOP/";
  EXPECT_TRUE(Shown(screen, top + "PlayerTeam"));
  EXPECT_FALSE(Shown(screen, top + "NoClub"));
  EXPECT_FALSE(Shown(screen, top + "PlayerTeam/Tap"));
  SceneObject* row = Find(screen, top + "PlayerTeam");
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->GetComponent<UiButton>(), nullptr);
  EXPECT_FALSE(row->GetComponent<UiButton>()->Interactable());
}

TEST_F(ProfileScreenTest, TheSummaryShowsTheVipStatusAndTheBestRatingOfEachClassLevel) {
  auto* vip = dynamic_cast<OfflineVipManager*>(DependencyInjector::Resolve<VipManager>().get());
  ASSERT_NE(vip, nullptr);
  vip->InitVipConfing(true, false, false);
  vip->SetCurrentVipLevelAndPoints(2, 50, true, false);
  auto gold = New<wire::LeagueLevelRating>();
  gold->SetPlayerLeague(wire::PlayerLeague::GOLD);
  gold->SetPlayerLeagueLevel(wire::PlayerLeagueLevel::TWO);
  gold->SetRating(1234);
  auto best = New<Map<wire::CarClassLevel, Ptr<wire::LeagueLevelRating>>>();
  best->Set(wire::CarClassLevel::B_B1, gold);
  profile()->Thrift()->SetBestRatings(best);

  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  const std::string page = "ContentMask/Pages/Page-Profile/Layout-Vertical/";
  auto animator = [&] {
    SceneObject* o = Find(screen, page + "TOP/PlayerVip");
    return o ? o->GetComponent<Planimator>() : nullptr;
  };
  ASSERT_NE(animator(), nullptr);
  EXPECT_TRUE(animator()->IsCurrentState("VipActive"));
  Frames(30);
  EXPECT_TRUE(Shown(screen, page + "TOP/PlayerVip/Status/On"));
  EXPECT_FALSE(Shown(screen, page + "TOP/PlayerVip/Status/Off"));

  // The level with a rating shows its icon and rank in full; one without, the start, faded.
  const auto cell = [&](const std::string& level, const std::string& part) {
    return Find(screen, page + "BestRatings/Row/" + level + "/" + part);
  };
  const auto alpha = [](SceneObject* o) {
    UiRect* r = o ? o->GetComponent<UiRect>() : nullptr;
    return r ? r->Alpha() : -1.0f;
  };
  ASSERT_NE(cell("B_B1", "Rank"), nullptr);
  EXPECT_EQ(cell("B_B1", "Rank")->GetComponent<UiPicture>()->Picture(),
            "sprites/Main/League_gold_two");
  EXPECT_EQ(Label(screen, page + "BestRatings/Row/B_B1/Points"), gold->RankString());
  EXPECT_FLOAT_EQ(alpha(cell("B_B1", "Rank")), 1.0f);
  EXPECT_FLOAT_EQ(alpha(cell("B_B1", "Classes/Badge0")), 1.0f);
  EXPECT_EQ(cell("D", "Rank")->GetComponent<UiPicture>()->Picture(),
            "sprites/Main/" + wire::LeagueLevelRating::Initial()->IconName());
  EXPECT_EQ(Label(screen, page + "BestRatings/Row/D/Points"),
            wire::LeagueLevelRating::Initial()->RankString());
  EXPECT_FLOAT_EQ(alpha(cell("D", "Rank")), 0.5f);
  EXPECT_FLOAT_EQ(alpha(cell("D", "Points")), 0.5f);
  // Each level names its classes: two for B and B1, three for A, A1 and S.
  for (const auto& [level, badges] :
       std::vector<std::pair<std::string, int>>{{"D", 1}, {"B_B1", 2}, {"A_A1_S", 3}}) {
    int shown = 0;
    for (int i = 0; i < 3; ++i)
      if (Shown(screen, page + "BestRatings/Row/" + level + "/Classes/Badge" + std::to_string(i)))
        ++shown;
    EXPECT_EQ(shown, badges) << level;
  }
  EXPECT_EQ(Label(screen, page + "BestRatings/Row/B_B1/Classes/Badge0/Label"), "B");
  EXPECT_EQ(Label(screen, page + "BestRatings/Row/B_B1/Classes/Badge1/Label"), "B1");
  EXPECT_EQ(Label(screen, page + "BestRatings/Row/A_A1_S/Classes/Badge2/Label"), "S");

  // The status runs out: the next showing of the summary dims the crown and says so.
  vip->SetCurrentVipLevelAndPoints(2, 50, false, false);
  Press(Find(screen, "menu/Button-Setting"));
  ASSERT_TRUE(Settled());
  Press(Find(screen, "menu/Button-Profile"));
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(animator()->IsCurrentState("VipNotActive"));
  Frames(30);
  EXPECT_TRUE(Shown(screen, page + "TOP/PlayerVip/Status/Off"));
  EXPECT_FALSE(Shown(screen, page + "TOP/PlayerVip/Status/On"));
}

TEST_F(ProfileScreenTest, TheAccountPageLeadsToTheDeletionOfTheAccountsData) {
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "menu/Button-Edit"));
  ASSERT_TRUE(Settled());
  SceneObject* button = Find(screen, "ContentMask/Pages/Page-EditSwitch/Button-DeleteData");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->ActiveInHierarchy());
  Press(button);
  ASSERT_TRUE(Until([&] {
    auto* confirm = Ui().GetScreen<DeleteDataConfirmScreen>();
    return confirm && confirm->Shown();
  }));
  EXPECT_FALSE(Ui().GetScreen<DeleteDataConfirmScreen>()->RequestSent()) << "only once confirmed";
}

// Loading another stored profile covers the switch with the tips overlay before the active
// profile changes.
TEST_F(ProfileScreenTest, LoadingAStoredProfileSwitchesUnderTheTipsOverlay) {
  const int64_t before = profile()->Id();
  auto stored = New<Profile>(DependencyInjector::Resolve<Settings>().get(), before + 100, "hash");
  stored->SetUsername("Second");
  DependencyInjector::Resolve<Settings>()->AddProfile(stored);
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "menu/Button-Edit"));
  ASSERT_TRUE(Settled());
  SceneObject* list = Find(screen, "ContentMask/Pages/Page-EditSwitch/SwitchProfile/Content");
  ASSERT_NE(list, nullptr);
  SceneObject* load = nullptr;
  for (const Ptr<SceneObject>& item : list->Children())
    if (auto* c = item->GetComponent<ProfileItemController>(); c && c->ProfileId == stored->Id())
      load = item->Find("ButtonLoad");
  ASSERT_NE(load, nullptr);
  Press(load);
  Loading* loading = Ui().GetLoading();
  ASSERT_TRUE(Until([&] { return loading->CustomScreen() != nullptr; }));
  EXPECT_NE(loading->CustomScreen()->Name().find("Loading-Tips"), std::string::npos);
  // Nothing changes until the overlay is up.
  EXPECT_EQ(profile()->Id(), before);
  ASSERT_TRUE(Until([&] { return profile()->Id() == stored->Id(); }));
}

TEST_F(ProfileScreenTest, EscapeFromTheDeletionConfirmationGivesTheKeysBackToItsButton) {
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "menu/Button-Edit"));
  ASSERT_TRUE(Settled());
  SceneObject* button = Find(screen, "ContentMask/Pages/Page-EditSwitch/Button-DeleteData");
  ASSERT_NE(button, nullptr);
  Ui().InputModule()->SetSelected(button);
  Frames(2);
  // No key was pressed yet: the first Return shows the ring on the button, the second presses it.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(2);
  EXPECT_EQ(Ui().GetScreen<DeleteDataConfirmScreen>(), nullptr);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] {
    auto* confirm = Ui().GetScreen<DeleteDataConfirmScreen>();
    return confirm && confirm->Shown() && Ui().IsInputEnabled();
  }));
  // The confirmation stands alone over the dimmed game: no bar, and no back arrow left over
  // from one; Escape and its Keep button are the ways back.
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(Until([&] { return !bar->GameObject()->ActiveSelf(); }));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<DeleteDataConfirmScreen>(); }));
  ASSERT_TRUE(Settled());
  Frames(5);
  EXPECT_EQ(Ui().InputModule()->Selected(), button)
      << (Ui().InputModule()->Selected() ? Ui().InputModule()->Selected()->Name() : "nothing");
  EXPECT_TRUE(bar->GameObject()->ActiveSelf()) << "the profile's bar is back";
}

TEST_F(ProfileScreenTest, TheTrophyButtonOpensTheAchievementsOverTheProfile) {
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "Extras/Button-Achievements"));
  ASSERT_TRUE(Until([&] {
    auto* achievements = Ui().GetScreen<ProfileAchievementsController>();
    return achievements && achievements->Shown();
  }));
  // The offline world's first-car achievement is the first row.
  EXPECT_FALSE(Ui().GetScreen<ProfileAchievementsController>()->Elements().empty());
  // The achievements fill the view on a ground of their own: the profile below is not kept drawn.
  Frames(10);
  EXPECT_FALSE(ScreenBelowInSight::Marks(Ui().GetScreen<ProfileAchievementsController>()));
  EXPECT_FALSE(screen_in_sight::Kept(screen)) << "the profile is kept in sight under a full screen";
  EXPECT_FALSE(screen->GameObject()->ActiveInHierarchy());
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<ProfileAchievementsController>(); }));
  EXPECT_NE(Ui().GetScreen<ProfileScreen>(), nullptr);
}

// A build that names no help page answers the help button with the game's own help: the
// controls page, its tab shown and on, without a gamepad.
TEST_F(ProfileScreenTest, TheHelpButtonWithoutAHelpPageShowsTheControlsHelp) {
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(Shown(screen, "menu/Button-ControlHelp"));
  Press(Find(screen, "Extras/Button-HelpCentre"));
  ASSERT_TRUE(Until([&] {
    return screen->CurrentPage() == 6 && !screen->pages->Animating && Ui().IsInputEnabled();
  }));
  EXPECT_TRUE(Shown(screen, "ContentMask/Pages/Page-ControlHelp"));
  EXPECT_TRUE(Shown(screen, "menu/Button-ControlHelp"));
  EXPECT_TRUE(Find(screen, "menu/Button-ControlHelp")->GetComponent<UiToggle>()->IsOn());
  EXPECT_FALSE(Find(screen, "menu/Button-Profile")->GetComponent<UiToggle>()->IsOn());
}

// The emojis tab lists the free pack and the packs bought; a pack's Use button puts it in use
// for the profile, and the page says which one is. A stored pack the profile no longer has
// falls back to the free one.
TEST_F(ProfileScreenTest, TheEmojisTabPutsABoughtPackInUse) {
  auto packs = New<List<wire::EmojiPackType>>();
  packs->Add(wire::EmojiPackType::EMOJI_PACK_1);
  profile()->Thrift()->SetPurchasedEmojiPacks(packs);
  profile()->CrossSessionData->SetCurrentEmojiPack(EmojisPage::FreePack);
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "menu/Button-Emojis"));
  ASSERT_TRUE(Settled());
  const std::string page = "ContentMask/Pages/Page-Emojis";
  ASSERT_TRUE(Shown(screen, page));
  auto* emojis = Find(screen, page)->GetComponent<EmojisPage>();
  ASSERT_NE(emojis, nullptr);
  ASSERT_EQ(emojis->Packs().size(), 2u);
  SceneObject* free = emojis->Packs()[0]->GameObject();
  SceneObject* bought = emojis->Packs()[1]->GameObject();
  auto use = [](SceneObject* pack) {
    UiText* t = pack->Find("Button-Use/Label")->GetComponent<UiText>();
    return t->Text();
  };
  EXPECT_EQ(use(free), "In use");
  EXPECT_EQ(use(bought), "Use");
  EXPECT_TRUE(bought->Find("Emojis/Emoji-Fun")->ActiveInHierarchy());

  Press(bought->Find("Button-Use"));
  EXPECT_EQ(profile()->CrossSessionData->CurrentEmojiPack(),
            static_cast<int32_t>(wire::EmojiPackType::EMOJI_PACK_1));
  EXPECT_EQ(use(bought), "In use");
  EXPECT_EQ(use(free), "Use");

  // Back on the page after another tab: a pack the profile has lost gives way to the free one.
  Press(Find(screen, "menu/Button-Profile"));
  ASSERT_TRUE(Settled());
  profile()->Thrift()->SetPurchasedEmojiPacks(New<List<wire::EmojiPackType>>());
  Press(Find(screen, "menu/Button-Emojis"));
  ASSERT_TRUE(Settled());
  EXPECT_EQ(profile()->CrossSessionData->CurrentEmojiPack(), EmojisPage::FreePack);
  EXPECT_EQ(use(free), "In use");
}

// What lies on an emoji pack's leaning card follows its leaning sides: the dark band at its foot
// stays inside the card, where it stood out beyond the right side, and no face touches a side.
TEST_F(ProfileScreenTest, AnEmojiPacksBandAndFacesLieInsideItsLeaningCard) {
  profile()->Thrift()->SetPurchasedEmojiPacks(New<List<wire::EmojiPackType>>());
  EmojisPage* emojis = OpenEmojis();
  ASSERT_NE(emojis, nullptr);
  ASSERT_EQ(emojis->Packs().size(), 1u) << "the free pack alone, with the page beside it";
  SceneObject* card = emojis->Packs()[0]->GameObject();
  const ui::Rect box = card->GetComponent<UiRect>()->WorldRect();
  const float lean = card->GetComponent<UiPlate>()->lean * 3.14159265f / 180;
  const float middle = (box.y0 + box.y1) / 2;
  // The card's sides: the top leans right.
  auto left = [&](float y) { return box.x0 + std::tan(lean) * (middle - y); };
  auto right = [&](float y) { return box.x1 + std::tan(lean) * (middle - y); };

  // Beside the card's foot, past its shadow, the page shows as it does further out.
  Frames(2);
  const ui::Image img = Render();
  const float s = Ui().Canvas()->Scale();
  const float foot = box.y1 - 70;
  auto at = [&](float x) { return img.At(static_cast<int>(x * s), static_cast<int>(foot * s)); };
  const uint32_t beside = at(right(foot) + 30), page = at(right(foot) + 150);
  EXPECT_LE(ui::testing::ChannelGap(beside, page), 6)
      << std::hex << "beside the foot " << beside << ", the page " << page;

  // Every face keeps clear of both leaning sides.
  for (const char* face :
       {"Emoji-Fun", "Emoji-Tired", "Emoji-Mockery", "Emoji-Angry", "Emoji-Sad"}) {
    SceneObject* o = card->Find(std::string("Emojis/") + face);
    ASSERT_NE(o, nullptr) << face;
    const ui::Rect r = o->GetComponent<UiRect>()->WorldRect();
    const glm::vec2 c = r.Center();
    const float radius = (r.x1 - r.x0) / 2;
    EXPECT_GE((c.x - left(c.y)) * std::cos(lean) - radius, 12) << face << " by the left side";
    EXPECT_GE((right(c.y) - c.x) * std::cos(lean) - radius, 12) << face << " by the right side";
  }
}

// The pack on sale opens its offer over the profile: the profile stays drawn behind the offer's
// scrim (the lobby it was opened from does not come through), and the offer shows the pack's own
// faces, as its tile on the page does.
TEST_F(ProfileScreenTest, ThePacksOfferLiesOverTheProfileWithThePacksOwnFaces) {
  auto good = New<wire::PurchaseGood>();
  good->SetId("emoji-pack-1");
  good->SetUniqueGoodType(wire::UniqueGoodType::EMOJIS);
  auto price = New<wire::GoodPrice>();
  auto premium = New<wire::Price>();
  premium->SetPremiumAmount(20);
  price->SetPrice(premium);
  good->SetPrice(price);
  auto prize = New<wire::Prize>();
  prize->SetEmojiPackType(wire::EmojiPackType::EMOJI_PACK_1);
  auto entry = New<wire::GoodPrize>();
  entry->SetPrize(prize);
  auto prizes = New<List<Ptr<wire::GoodPrize>>>();
  prizes->Add(entry);
  good->SetPrizes(prizes);
  auto goods = New<wire::PurchaseGoods>();
  auto list = New<List<Ptr<wire::PurchaseGood>>>();
  list->Add(good);
  goods->SetGoods(list);
  DependencyInjector::Resolve<PurchaseGoodsStorage>()->Update(goods);

  EmojisPage* emojis = OpenEmojis();
  ASSERT_NE(emojis, nullptr);
  ProfileScreen* screen = Ui().GetScreen<ProfileScreen>();
  ASSERT_EQ(emojis->Packs().size(), 2u);
  SceneObject* shop = emojis->Packs()[1]->GameObject();
  Press(shop->Find("Offer"));
  PurchasingEmojiPackScreen* offer = nullptr;
  ASSERT_TRUE(Until([&] {
    offer = Ui().GetScreen<PurchasingEmojiPackScreen>();
    return offer && offer->Shown() && Ui().IsInputEnabled();
  }));
  Frames(10);

  EXPECT_TRUE(screen->GameObject()->ActiveInHierarchy()) << "the profile is gone behind the offer";
  EXPECT_TRUE(screen_in_sight::Kept(screen));
  EXPECT_NEAR(screen->Group()->Alpha(), 1.0f, 1e-3f);
  EXPECT_FALSE(Ui().GetScreen<LobbyScreen>()->GameObject()->ActiveInHierarchy())
      << "the lobby comes through behind the offer";

  // The offer's faces are the pack's set: every one steps through the pack's own frames.
  Ptr<EmojisSetSettings> set =
      EmojiPacksSettings::Load()->GetEmojiSet(wire::EmojiPackType::EMOJI_PACK_1);
  Ptr<EmojisSetSettings> free = EmojiPacksSettings::Load()->FreeEmojiSet();
  auto faces = offer->GameObject()->GetComponentsInChildren<EmojiAnimation>(true);
  ASSERT_FALSE(faces.empty());
  for (EmojiAnimation* face : faces) {
    SCOPED_TRACE(face->GameObject()->Name());
    const EmojiData pack = set->GetEmojiData(face->smileType);
    ASSERT_FALSE(pack.animationFrames.empty());
    std::set<std::string> seen;
    for (int i = 0; i < 120; ++i) {
      seen.insert(face->emojiIcon->Picture());
      Frames(1);
    }
    for (const std::string& picture : seen) {
      EXPECT_NE(std::find(pack.animationFrames.begin(), pack.animationFrames.end(), picture),
                pack.animationFrames.end())
          << picture << " is no frame of the pack's face";
      for (const EmojiData& plain : free->emojis)
        EXPECT_NE(picture, plain.icon) << "the pack shows the free set's face";
    }
  }

  // Closed, the profile takes the keys and the mouse again.
  Escape();
  ASSERT_TRUE(
      Until([&] { return !Ui().GetScreen<PurchasingEmojiPackScreen>() && screen->Shown(); }));
  EXPECT_TRUE(CanvasGroup::TakesInput(Find(screen, "menu/Button-Profile")));
}

TEST(ProfileDates, AreDayMonthYearInUtc) {
  EXPECT_EQ(ProfilePage::FormatDate(0), "01/01/1970");
  EXPECT_EQ(ProfilePage::FormatDate(1'700'000'000), "14/11/2023");
}

TEST(ContactSupport, TheMailCarriesTheIdUnchangedAndATitleWithoutPlusSigns) {
  const std::string mail =
      MailBoxToContactSupport::MailtoAddress("help@strevo.example", "-42", "1.2.0", "Linux%206");
  EXPECT_EQ(mail.rfind("mailto:help@strevo.example?subject=", 0), 0u);
  EXPECT_NE(mail.find("ID: -42%0A"), std::string::npos);
  EXPECT_NE(mail.find("Client Version: 1.2.0%0A"), std::string::npos);
  const std::string subject = mail.substr(0, mail.find("&body="));
  EXPECT_EQ(subject.find('+'), std::string::npos);
  EXPECT_EQ(subject.find(' '), std::string::npos);
  EXPECT_TRUE(MailBoxToContactSupport::MailtoAddress("", "1", "1", "x").empty());
}

TEST_F(ProfileScreenTest, TheDesktopShowsNoPlatformAchievementsOnTheSummary) {
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  const std::string top = "ContentMask/Pages/Page-Profile/Layout-Vertical/TOP/";
  EXPECT_FALSE(Shown(screen, top + "PlatformAchievements")) << "no game service here";
  EXPECT_FALSE(Shown(screen, top + "GameCenterAchievements"));
}

TEST_F(ProfileScreenTest, PlatformAchievementsSignInUnderALockAndASignOutOutsideEndsTheAutoSignIn) {
  Options::SetIsGooglePlayGameServiceAutoconnect(false);
  DependencyInjector::ReplaceComponent<GooglePlusLoginHelper>(New<GameServicesHere>());
  auto achievements = New<AchievementsSignedInLater>();
  DependencyInjector::ReplaceComponent<AchievementsManager>(achievements);
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  const std::string root =
      "ContentMask/Pages/Page-Profile/Layout-Vertical/TOP/PlatformAchievements";
  ASSERT_TRUE(Shown(screen, root));
  EXPECT_TRUE(Shown(screen, root + "/Activate"));
  EXPECT_FALSE(Shown(screen, root + "/Synced"));
  EXPECT_FALSE(Shown(screen,
                     "ContentMask/Pages/Page-Profile/Layout-Vertical/TOP/"
                     "GameCenterAchievements"));
  // Not signed in: the press asks the service to sign in, and the screen waits for it.
  Press(Find(screen, root));
  EXPECT_EQ(achievements->activations, 1);
  EXPECT_EQ(achievements->shown, 0);
  EXPECT_FALSE(Ui().IsInputEnabled()) << "the input waits for the sign-in";
  achievements->signedIn = true;
  achievements->pending.Fire();
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_TRUE(Shown(screen, root + "/Synced"));
  EXPECT_FALSE(Shown(screen, root + "/Activate"));
  Press(Find(screen, root));
  EXPECT_EQ(achievements->shown, 1) << "signed in, the press shows the achievements";
  // Signed out outside the game: back in it, a second later, the automatic sign-in is off.
  Options::SetIsGooglePlayGameServiceAutoconnect(true);
  achievements->signedIn = false;
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->Resume();
  Frames(30);
  EXPECT_TRUE(Options::IsGooglePlayGameServiceAutoconnect()) << "not before the second is up";
  Frames(40);
  EXPECT_FALSE(Options::IsGooglePlayGameServiceAutoconnect());
  EXPECT_TRUE(Shown(screen, root + "/Activate"));
}

}  // namespace

// The controls page shows its help whole: the card of the way of playing chosen fills the list
// and ends inside it, with no neighbour cut at its edge, on a common screen and on a wide one;
// the chosen way's button wears the chosen tab's plate.
TEST_F(ProfileScreenTest, TheControlsPageShowsItsHelpWhole) {
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "Extras/Button-HelpCentre"));
  ASSERT_TRUE(Until([&] {
    return screen->CurrentPage() == 6 && !screen->pages->Animating && Ui().IsInputEnabled();
  }));
  const std::string page = "ContentMask/Pages/Page-ControlHelp/";
  // Opened, the page shows the keyboard's help, and its button says so.
  EXPECT_EQ(Find(screen, page + "Buttons/Keyboard")->GetComponent<UiPlate>()->fill, "selected");
  for (const glm::ivec2 size : {glm::ivec2{1280, 720}, glm::ivec2{2340, 1080}}) {
    for (const char* way : {"Keyboard", "Gamepad"}) {
      SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << " " << way);
      Ui().Canvas()->SetScreen({size.x, size.y});
      input_->SetScreenSize(size.x, size.y);
      Frames(3);
      Press(Find(screen, page + "Buttons/" + way));
      Frames(40);
      // The button of the way shown is the bar's chosen tab; the other one is plain.
      for (const char* button : {"Keyboard", "Gamepad"}) {
        EXPECT_EQ(
            Find(screen, page + "Buttons/" + button)->GetComponent<UiPlate>()->fill == "selected",
            std::string(button) == way)
            << button;
      }
      Ui().Canvas()->Rebuild();
      const ui::Rect view = Find(screen, page + "Help")->GetComponent<UiRect>()->WorldRect();

      for (const char* card : {"Keyboard", "Gamepad"}) {
        const ui::Rect r =
            Find(screen, page + "Help/Content/" + card)->GetComponent<UiRect>()->WorldRect();
        const bool inView = r.x0 < view.x1 - 1 && view.x0 + 1 < r.x1;
        const bool whole = r.x0 >= view.x0 - 1 && r.x1 <= view.x1 + 1;
        EXPECT_TRUE(!inView || whole) << card << " is cut at the list's edge";
        EXPECT_EQ(inView, std::string(card) == way) << card;
      }
    }
  }
  ShowAt(ScreenShapes().front());
}

// The account's fields and the profiles stored on the device stand side by side, apart by
// more than their plates lean over, on a 16:9 screen and on a wide one.
TEST_F(ProfileScreenTest, TheAccountFieldsLeaveRoomForTheStoredProfiles) {
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "menu/Button-Edit"));
  ASSERT_TRUE(Settled());
  const std::string page = "ContentMask/Pages/Page-EditSwitch/";
  auto rect = [&](const std::string& path) {
    SceneObject* o = Find(screen, page + path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<UiRect>()->WorldRect() : ui::Rect{};
  };
  constexpr float kLean = 0.106f;  // a 12° plate overhangs by this much of its height
  for (const glm::ivec2 size : ScreenShapes()) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    ShowAt(size);
    SceneObject* content = Find(screen, page + "SwitchProfile/Content");
    ASSERT_NE(content, nullptr);
    ASSERT_FALSE(content->Children().empty()) << "the entry that starts a new profile";
    const ui::Rect first = content->Children().front()->GetComponent<UiRect>()->WorldRect();
    const ui::Rect caption = rect("ProfilesCaption");
    for (const char* row : {"Input-1", "Input-2", "Input-3"}) {
      const ui::Rect r = rect(std::string("EditProfile/Input/") + row);
      const float rowRight = r.x1 + kLean * (r.y1 - r.y0);
      EXPECT_LT(rowRight, first.x0 - kLean * (first.y1 - first.y0))
          << row << " runs under the profiles";
      EXPECT_LT(rowRight, caption.x0) << row << " runs under the profiles' caption";
    }
  }
  ShowAt(ScreenShapes().front());
}

namespace {

// A profile screen that was closed leaves nothing listening to the application's resume: each
// opening used to add one handler that stayed after the screen was gone, and every later resume
// walked (and warned about) all of them.
TEST_F(ProfileScreenTest, AClosedProfileLeavesNoHandlerOnTheResume) {
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  const size_t before = dispatcher->OnResume.HandlerCount();
  for (int i = 0; i < 3; ++i) {
    ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
    ASSERT_NE(screen, nullptr) << i;
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<ProfileScreen>(); })) << i;
    Frames(2);
    Click(Ui().GetScreen<LobbyScreen>()->GameObject()->FindDeep("Button-1"));
    Frames(30);
  }
  EXPECT_EQ(dispatcher->OnResume.HandlerCount(), before);
}

}  // namespace

// Back pressed as the overlay of a social sign-in comes up closes the account page under it;
// the sign-in's answer then has no page to take the overlay down, so the page takes it down as
// it goes, and the lobby takes presses again.
TEST_F(ProfileScreenTest, BackAsTheSignInOverlayComesUpLeavesNoOverlayBehind) {
  ProfileScreen* screen = OpenFromGarageTile("Tile-Profile");
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "menu/Button-Edit"));
  ASSERT_TRUE(Settled());
  SceneObject* facebook =
      Find(screen, "ContentMask/Pages/Page-EditSwitch/EditProfile/Social/Facebook");
  ASSERT_NE(facebook, nullptr);
  ASSERT_TRUE(facebook->ActiveInHierarchy());
  Click(facebook);
  ASSERT_TRUE(Ui().IsLoadingShown());
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<ProfileScreen>(); }));
  EXPECT_TRUE(Until([&] { return !Ui().IsLoadingShown(); }));
  EXPECT_NE(WaitShown<LobbyScreen>(), nullptr);
}
