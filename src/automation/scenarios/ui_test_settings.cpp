/*
 * Drives the profile, settings, upgrades and market screens by pressing named objects, and judges
 * the result from the stored Options instead of from what the page draws. Small routines each
 * cover one leg of a walk and are chained by the scenarios; the legs that begin with a navigation
 * press expect the lobby to be showing. Options outlives a single walk, so the scenarios either
 * set a known start value or remember the one they found, and Clear puts the language back to
 * English.
 */
#include "automation/scenarios/ui_test_settings.h"

#include "automation/mocks/mock_player_manager.h"
#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/device/system_tools.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "engine/runtime/scene_object.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_mode_manager.h"
#include "social/profile/language_page.h"
#include "social/profile/profile_screen.h"
#include "social/profile/settings_page.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/inventory/vm_inventory.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/screens/upgrades_screen_controller.h"

REFLECT(UITestSettings, UITestGenericFunctions);
UI_TEST_FIXTURE(UITestSettings)
UI_SET_UP(UITestSettings, Init)
UI_TEAR_DOWN(UITestSettings, Clear)
UI_TEST(UITestSettings, SettingsScreenOpenedFromLobbyAndReturnedToLobby)
UI_TEST(UITestSettings, CheckAllProfileTabs)
UI_TEST(UITestSettings, SettingsScreenChangeLanguage)
UI_TEST(UITestSettings, CheckSettingsBlueprintViewChange)
UI_TEST(UITestSettings, GameSettingsAreSavedWhenChanged)

std::vector<std::string> UITestSettings::GetLanguagesList() {
  // The order is a contract with SettingsScreenChangeLanguage, which pairs entries by index with
  // its own list of languages. English comes last, so a full run also ends in English.
  return {"ToggleRussian", "ToggleChinese",         "ToggleThai",
          "ToggleKorean",  "ToggleJapanese",        "ToggleBrazilianPortuguese",
          "ToggleGerman",  "ToggleItalian",         "ToggleFrench",
          "ToggleSpanish", "ToggleAmericanSpanish", "ToggleArabic",
          "ToggleEnglish"};
}

Routine UITestSettings::Init() {
  // The base set-up runs first and the mock then takes the PlayerManager's place, before any
  // scenario loads the lobby.
  co_await UITestGenericFunctions::Init();
  DependencyInjector::ReplaceComponent<PlayerManager>(New<MockPlayerManager>());
}

// A language scenario that stops halfway would leave its last language applied. The option is
// written first because Localization is then set from it; co_return makes this a coroutine
// although it waits for nothing.
Routine UITestSettings::Clear() {
  Options::SetLanguage(Language::English);
  Localization::SetLanguage(Options::GetLanguage());
  co_return;
}

// Works from the lobby only and does not load it, so that callers already there can go round again
// without a reload.
Routine UITestSettings::GoToProfile() {
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-Profile");
  co_await WaitScreenAppeared<ProfileScreen>();
}

// Ends as soon as the SettingsPage component is there, with no pause; OpenSettingsFromLobby adds
// the second for callers that press something straight away.
Routine UITestSettings::OpenSettingsPage() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await GoToProfile();
  co_await Press("Button-Setting");
  co_await WaitFor(New<ComponentAppeared<SettingsPage>>());
}

// From a freshly loaded lobby through the profile to its settings page, settled.
Routine UITestSettings::OpenSettingsFromLobby() {
  co_await OpenSettingsPage();
  co_await Seconds{1};
}

Routine UITestSettings::SettingsScreenOpenedFromLobbyAndReturnedToLobby() {
  co_await OpenSettingsFromLobby();
  co_await Press("Button-Back");
  co_await WaitScreenAppeared<LobbyScreen>();
}

// Tabs are pressed one after another without going back to the lobby. The language tab is
// recognised by its component, the others by the name of the page object paired with the button in
// the table.
Routine UITestSettings::CheckAllProfileTabs() {
  co_await OpenSettingsFromLobby();
  co_await Press("Button-Language");
  co_await WaitFor(New<ComponentAppeared<LanguagePage>>());
  co_await Seconds{1};
  const std::pair<const char*, const char*> rows[] = {{"Button-Credits", "Page-Credits"},
                                                      {"Button-Privacy", "Page-Policy"},
                                                      {"Button-ControlHelp", "Page-ControlHelp"},
                                                      {"Button-Edit", "Page-EditSwitch"},
                                                      {"Button-Profile", "Page-Profile"}};
  for (const auto& [tab, page] : rows) {
    // The controls help is a gamepad player's tab; without a pad there is nothing to press.
    if (std::string(tab) == "Button-ControlHelp" &&
        !DependencyInjector::Resolve<SystemTools>()->IsGamepadPresent())
      continue;
    co_await Press(tab);
    co_await WaitFor(New<ObjectAppeared>(page));
    co_await Seconds{1};
  }
}

Routine UITestSettings::SettingsScreenChangeLanguage() {
  // The language each toggle of the list stands for, in the list's order.
  const Language expected[] = {
      Language::Russian, Language::Chinese,         Language::Thai,
      Language::Korean,  Language::Japanese,        Language::BrazilianPortuguese,
      Language::German,  Language::Italian,         Language::French,
      Language::Spanish, Language::AmericanSpanish, Language::Arabic,
      Language::English};
  const std::vector<std::string> toggles = GetLanguagesList();
  // Both lists hold 13 entries now. The check catches a toggle added to one alone, which would
  // shift the pairs or index past the end of expected.
  Check(toggles.size() == std::size(expected), "a language for every toggle");
  co_await LoadScene(SceneName::Lobby);
  // Applying a language leads back to the lobby, which is where the next round starts, so the
  // scene is loaded just once. In round 0 ToggleRussian is pressed and Language::Russian must be
  // stored; round 12 does the same for English.
  for (size_t i = 0; i < toggles.size(); ++i) {
    co_await GoToProfile();
    co_await Seconds{1};
    co_await Press("Button-Language");
    co_await WaitFor(New<ComponentAppeared<LanguagePage>>());
    co_await Press(toggles[i]);
    co_await Press("ButtonApply");
    co_await WaitScreenAppeared<LobbyScreen>();
    // The language pressed is the one stored.
    Check(Options::GetLanguage() == expected[i],
          toggles[i] + " applies its language, not " +
              std::to_string(static_cast<int>(Options::GetLanguage())));
  }
}

// Goes from the lobby to the settings and back to the lobby. With switchView the view mode is
// pressed exactly once, which inverts whatever was stored.
Routine UITestSettings::OpenSettingsAndBack(bool switchView) {
  co_await GoToProfile();
  co_await Press("Button-Setting");
  co_await Seconds{1};
  if (switchView) {
    co_await Press("ToggleViewMode");
    co_await Seconds{1};
  }
  co_await Press("Button-Back");
  co_await WaitScreenAppeared<LobbyScreen>();
}

// A round trip from lobby to lobby through the DRIVETRAIN category. The pause is spent twice, on
// the upgrades screen and again on the categories: 2 gives four seconds in all, 0 skips both
// waits.
Routine UITestSettings::VisitUpgrades(float pause) {
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-Upgrades");
  co_await WaitScreenAppeared<UpgradeCategoriesScreen>();
  co_await Press("DRIVETRAIN");
  co_await WaitScreenAppeared<UpgradesScreenController>();
  if (pause > 0) co_await Seconds{pause};
  co_await PressBack();
  co_await WaitFor(New<ComponentAppeared<UpgradeCategoriesScreen>>());
  if (pause > 0) co_await Seconds{pause};
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
}

void UITestSettings::RequireSection(VMInventory::MarketTab tab) {
  // The market screen tells its section by the tab it has selected.
  VMInventory* inventory = uiManager->GetScreen<VMInventory>();
  // A missing market screen fails the same way as a wrong tab, and the null test must come first
  // because the tab is read through the pointer.
  if (!inventory || inventory->SelectedTab() != tab)
    Fail(tab == VMInventory::MarketTab::Market ? "the market does not show its market section"
                                               : "the market does not show its storage section");
}

// Expects the market to open on its market section, then moves to storage. It stays on the market
// screen, so a caller that goes on from the lobby has to press back itself.
Routine UITestSettings::VisitMarket() {
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-Market");
  co_await WaitScreenAppeared<VMInventory>();
  RequireSection(VMInventory::MarketTab::Market);
  co_await Seconds{0.33f};
  co_await Press("Tab-Storage");
  co_await Seconds{0.33f};
  RequireSection(VMInventory::MarketTab::Storage);
}

Routine UITestSettings::CheckSettingsBlueprintViewChange() {
  // A known start is needed because the toggle inverts: from false one press gives the true
  // checked below, while a true left over from earlier would end as false.
  Options::SetIsBlueprintsAdvancedView(false);
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  // The first round opens the settings without touching the switch, so upgrades and market are
  // visited once in each view mode.
  co_await OpenSettingsAndBack(false);
  co_await VisitUpgrades(0);
  co_await VisitMarket();
  co_await Seconds{2};
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await OpenSettingsAndBack(true);
  Check(Options::IsBlueprintsAdvancedView(), "the view mode switch is stored");
  co_await VisitUpgrades(2);
  co_await VisitMarket();
}

Routine UITestSettings::GameSettingsAreSavedWhenChanged() {
  co_await OpenSettingsPage();
  // The start values are read before the first press, as the scenario works from whatever is
  // stored and compares with these at the end.
  const bool gyroscope = Options::IsGyroscopeEnabled(), music = Options::IsMusicEnabled(),
             sound = Options::IsSoundEnabled();
  co_await Seconds{1};
  // Each name stands twice in a row, so a switch that was on goes off and on again.
  for (const char* toggle : {"ToggleGyroscope", "ToggleGyroscope", "ToggleMusic", "ToggleMusic"}) {
    co_await Press(toggle);
    co_await Seconds{0.3f};
  }
  co_await Press("ToggleSound");
  // Two presses would end on the start value even if neither did anything, so the sound switch is
  // also checked between them.
  Check(Options::IsSoundEnabled() != sound, "the sound switch is stored at once");
  co_await Seconds{1.3f};
  co_await Press("ToggleSound");
  co_await Seconds{1.3f};
  co_await Press("DropdownUnits");
  co_await Seconds{1};
  // The item is addressed by its path inside the dropdown's list, hence the press that opens the
  // dropdown and the second's wait before it.
  co_await Press("DropdownUnits/Dropdown List/Viewport/Content/Item 0: Metric");
  co_await Seconds{0.3f};
  Check(Options::IsGyroscopeEnabled() == gyroscope && Options::IsMusicEnabled() == music &&
            Options::IsSoundEnabled() == sound,
        "every switch pressed twice ends as it started");
  // No start value is kept for the units: choosing Metric must end on metric whichever was set
  // before.
  Check(Options::IsMetric(), "the units end on metric");
}
