// Founding a team as an offline player without one: the search's create button opens the form,
// a name or description that breaks a rule is refused with the reason and nothing is sent, the
// logo arrows stop at the ends, the requirements start at the founder's level and change only
// when saved, and a good form founds the team and closes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "offline/teams/offline_teams_manager.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "shop/recording_client.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/search_team_filter_screen.h"
#include "teams/screens/search_team_screen.h"
#include "teams/screens/team_create_screen.h"
#include "teams/screens/team_requests_screen.h"
#include "teams/screens/team_requirements_screen.h"
#include "teams/teams_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/layout/universal_list.h"
#include "ui/screens/alert.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/LeagueLevelRating.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerLeague.h"
#include "wire/PlayerLeagueLevel.h"
#include "wire/ShortTeam.h"
#include "wire/Team.h"
#include "wire/TeamAbandonMemberRequest.h"
#include "wire/TeamConfig.h"
#include "wire/TeamEventFullInfo.h"
#include "wire/TeamEventMemberFullInfo.h"
#include "wire/TeamGetRequest.h"
#include "wire/TeamGetResponse.h"
#include "wire/TeamJoinMemberRequest.h"
#include "wire/TeamJoinMemberResponse.h"
#include "wire/TeamJoinPetition.h"
#include "wire/TeamLeague.h"
#include "wire/TeamLeagueLevel.h"
#include "wire/TeamLeagueLevelConfig.h"
#include "wire/TeamMember.h"
#include "wire/TeamMemberRestriction.h"
#include "wire/TeamPosition.h"
#include "wire/TeamStyle.h"
#include "wire/TeamType.h"
#include "wire/Tier.h"

namespace {

class TeamCreateScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  // The team's join requests screen, opened and taking input; null when it never was.
  TeamRequestsController* OpenRequests(const Ptr<wire::Team>& team) {
    auto* screen = Ui().Open<TeamRequestsController>();
    if (!screen) return nullptr;
    screen->Init(team);
    return Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }) ? screen : nullptr;
  }
  OfflineTeamsManager& Teams() {
    return static_cast<OfflineTeamsManager&>(*DependencyInjector::Resolve<TeamsManager>());
  }
  SearchTeamController* OpenSearch() {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    SceneObject* tile = lobby ? lobby->GameObject()->FindDeep("Tile-Team") : nullptr;
    EXPECT_NE(tile, nullptr);
    if (!tile) return nullptr;
    lobby->GoToPageByType(LobbyPageType::Garage);
    Frames(30);
    Click(tile);
    auto* search = WaitShown<SearchTeamController>();
    EXPECT_TRUE(search && Until([&] { return !search->Searching(); }));
    Frames(2);  // the list switches its rows on in its next frame
    return search;
  }
  // The joining rules' panel (the team's own, or the search's filter) by the arrows alone: the
  // style row's second choice taken with Return (`styleTaken` checks it); then down through the
  // rows to save, up from save to the typed car points, left to their slider, down to save
  // again, and Return on it.
  void SaveTheSecondStyleByArrows(SceneObject* root, const std::function<void()>& styleTaken) {
    SceneObject* save = root->Find("Button-Save");
    SceneObject* slider = root->Find("Panel/CarPoints/Slider");
    SceneObject* value = root->Find("Panel/CarPoints/Value");
    auto* input = Ui().InputModule();
    input->SetSelected(root->Find("Panel/Types/OPEN"));
    Frames(2);
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Frames(2);
    styleTaken();
    if (::testing::Test::HasFatalFailure()) return;
    std::vector<std::string> walked;
    for (int n = 0; n < 8 && input->Selected() != save; ++n) {
      Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
      Frames(2);
      walked.push_back(input->Selected() ? input->Selected()->Name() : "(none)");
    }
    ASSERT_EQ(input->Selected(), save) << ::testing::PrintToString(walked);
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    Frames(2);
    EXPECT_EQ(input->Selected(), value);
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Frames(2);
    EXPECT_EQ(input->Selected(), slider);
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(2);
    ASSERT_EQ(input->Selected(), save);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  }
  TeamCreateController* OpenCreate() {
    SearchTeamController* search = OpenSearch();
    if (!search) return nullptr;
    Press(search->createTeamButton.get());
    return WaitShown<TeamCreateController>();
  }
  // A click as a player makes it, with the pause a hand takes before the next one.
  void Press(SceneObject* o) {
    Click(o);
    Frames(20);
  }
  // Clicks the field and types into it as the keyboard's text does.
  void TypeInto(UiInputField* field, const std::string& text) {
    Press(field->GameObject());
    EXPECT_TRUE(field->Editing());
    field->SetText("");
    field->Type(text);
  }
  // Equal tickers are not queued twice: a case waits until the last one has gone.
  static bool NoTicker() {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    Ticker* shown = tickers->Displayer() ? tickers->Displayer()->GetTicker() : nullptr;
    return tickers->Count() == 0 && !(shown && shown->GameObject()->ActiveSelf());
  }
  static bool Ticked(const std::string& key) {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    const std::string message = Localize(key);
    if (tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == message)
      return true;
    for (const auto& t : tickers->Queue())
      if (t.Message == message) return true;
    return false;
  }
};

TEST_F(TeamCreateScreenTest, AFormThatBreaksARuleSaysWhyAndSendsNothing) {
  struct Case {
    std::string name, description;
    const char* ticker;  // null: the alert about characters
  };
  const Case cases[] = {
      {"ab", "A fine team", "labelTeamCreateLimit"},
      {"   ", "A fine team", "labelTeamCreateLimit"},
      {"Caf\xC3\xA9 Racers", "A fine team", nullptr},
      {"Team.One", "A fine team", nullptr},
      // Two letters and an emoji are cleaned to two letters: too short.
      {"Night Owls", "ok\xF0\x9F\x98\x80", "labelTeamDescrLimit"},
  };
  TeamCreateController* create = OpenCreate();
  ASSERT_NE(create, nullptr);
  // The field itself stops at 30 characters.
  create->teamNameInput->SetText(std::string(31, 'x'));
  EXPECT_EQ(create->teamNameInput->Text().size(), 30u);
  create->teamDescriptionInput->SetText(std::string(201, 'd'));
  EXPECT_EQ(create->teamDescriptionInput->Text().size(), 200u);
  const size_t before = Teams().Teams()->size();
  for (const Case& c : cases) {
    create->teamNameInput->SetText(c.name);
    create->teamDescriptionInput->SetText(c.description);
    ASSERT_TRUE(Until([] { return NoTicker(); })) << c.name;
    create->OnCreateTeamPressed();
    Frames(2);
    if (c.ticker) {
      EXPECT_TRUE(Ticked(c.ticker)) << c.name;
    } else {
      Alert* alert = Ui().GetAlert();
      ASSERT_TRUE(Until([&] { return alert->Shown(); })) << c.name;
      alert->Positive();
      ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
    }
    EXPECT_EQ(Teams().Teams()->size(), before) << c.name;
    EXPECT_TRUE(create->Shown()) << c.name;
    EXPECT_EQ(create->teamNameInput->Text(), c.name);
  }
}

TEST_F(TeamCreateScreenTest, TheNameFieldKeepsOnlyWhatATeamNameMayHold) {
  TeamCreateController* create = OpenCreate();
  ASSERT_NE(create, nullptr);
  TypeInto(create->teamNameInput.get(), "Caf\xC3\xA9.Racers-1_ !");
  EXPECT_EQ(create->teamNameInput->Text(), "CafRacers-1_ ");
  // The description takes any text.
  TypeInto(create->teamDescriptionInput.get(), "Caf\xC3\xA9.");
  EXPECT_EQ(create->teamDescriptionInput->Text(), "Caf\xC3\xA9.");
}

TEST_F(TeamCreateScreenTest, AGoodFormTypedAndClickedFoundsTheTeamAndCloses) {
  TeamCreateController* create = OpenCreate();
  ASSERT_NE(create, nullptr);
  // The founder without a rated car starts the requirements at the lowest rank.
  const wire::TeamMemberRestriction& r = *create->Team()->MemberRestriction();
  EXPECT_EQ(r.MinLevel(), wire::CarClassLevel::D);
  EXPECT_TRUE(r.HasUserRank());
  EXPECT_EQ(create->Team()->Type(), wire::TeamType::OPEN);

  // Four characters with blanks around them are trimmed and accepted; 200 are allowed.
  TypeInto(create->teamNameInput.get(), "  Owls  ");
  TypeInto(create->teamDescriptionInput.get(), std::string(200, 'n'));
  EXPECT_EQ(create->teamDescriptionInput->Text().size(), 200u);
  const size_t before = Teams().Teams()->size();
  Press(create->GameObject()->Find("Button-Create"));
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<TeamCreateController>(); }));
  ASSERT_EQ(Teams().Teams()->size(), before + 1);
  const Ptr<wire::Team>& founded = Teams().Teams()->operator[](Teams().Teams()->size() - 1);
  EXPECT_EQ(founded->Name(), "Owls");
  EXPECT_EQ(founded->Description(), std::string(200, 'n'));
  EXPECT_NE(WaitShown<LobbyScreen>(), nullptr);
  // The founder leads the new team, its only member.
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  EXPECT_EQ(profile->TeamId(), founded->Id());
  EXPECT_TRUE(profile->IsTeamLeader());
  // The race cards and the lobby name the founder's team from the session.
  EXPECT_EQ(profile->Session->TeamName(), "Owls");
  ASSERT_EQ(founded->GetMembersCount(), 1);
  const auto& member = (*(*founded->EventMembers())[0]->Members())[0]->Member();
  EXPECT_EQ(member->UserId(), profile->Id());
  EXPECT_EQ(member->TeamPosition(), wire::TeamPosition::LEADER);
}

// By keys alone: Return edits a field, Return again ends the edit and moves on, and the field
// the keys are on is ringed as any control is. Letting go of that Return presses nothing, so
// the team is founded only by a Return on CREATE itself.
TEST_F(TeamCreateScreenTest, ByKeysReturnEndsEachEditAndTheRingShowsWhereTheKeysAre) {
  TeamCreateController* create = OpenCreate();
  ASSERT_NE(create, nullptr);
  UiInputField* name = create->teamNameInput.get();
  UiInputField* description = create->teamDescriptionInput.get();
  SceneObject* button = create->GameObject()->Find("Button-Create");
  auto ringed = [](UiInputField* field) {
    return field->GameObject()->GetComponent<UiPlate>()->ring;
  };
  auto typeKeys = [this](const std::string& text) {
    for (char c : text) {
      SDL_Event typed{};
      typed.type = SDL_TEXTINPUT;
      typed.text.text[0] = c;
      Frame({typed});
    }
  };
  auto* input = Ui().InputModule();
  // The screen was opened by mouse: the player takes the keys first.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  input->SetSelected(name->GameObject());
  Frames(2);
  EXPECT_TRUE(ringed(name));
  EXPECT_FALSE(ringed(description));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(name->Editing());
  EXPECT_TRUE(ringed(name));
  typeKeys("Owls");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(2);
  EXPECT_EQ(name->Text(), "Owls");
  EXPECT_FALSE(name->Editing());
  ASSERT_EQ(input->Selected(), description->GameObject());
  EXPECT_FALSE(description->Editing());
  EXPECT_TRUE(ringed(description));
  EXPECT_FALSE(ringed(name));

  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(description->Editing());
  typeKeys("We race at night");
  const size_t before = Teams().Teams()->size();
  // A quick Return, pressed and let go within one frame.
  Frame(
      {Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true), Key(SDL_SCANCODE_RETURN, SDLK_RETURN, false)});
  Frames(20);
  EXPECT_FALSE(description->Editing());
  EXPECT_EQ(input->Selected(), button);
  EXPECT_EQ(Teams().Teams()->size(), before);
  EXPECT_TRUE(create->Shown());

  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<TeamCreateController>(); }));
  ASSERT_EQ(Teams().Teams()->size(), before + 1);
  const Ptr<wire::Team>& founded = Teams().Teams()->operator[](Teams().Teams()->size() - 1);
  EXPECT_EQ(founded->Name(), "Owls");
  EXPECT_EQ(founded->Description(), "We race at night");
}

// Escape while a field is edited ends that edit and drops what it typed; the form stays, with
// what earlier edits kept, and only the next Escape leaves it for the search.
TEST_F(TeamCreateScreenTest, EscapeDropsTheEditInProgressAndTheNextEscapeGoesBack) {
  TeamCreateController* create = OpenCreate();
  ASSERT_NE(create, nullptr);
  UiInputField* name = create->teamNameInput.get();
  UiInputField* description = create->teamDescriptionInput.get();
  auto typeKeys = [this](const std::string& text) {
    for (char c : text) {
      SDL_Event typed{};
      typed.type = SDL_TEXTINPUT;
      typed.text.text[0] = c;
      Frame({typed});
    }
  };
  auto* input = Ui().InputModule();
  input->SetSelected(name->GameObject());
  Frames(2);
  // No key was pressed yet: the first Return shows the ring, the second starts the edit.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_FALSE(name->Editing());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(name->Editing());
  typeKeys("Owls");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(2);
  ASSERT_EQ(input->Selected(), description->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(description->Editing());
  typeKeys("Night");
  Escape();
  Frames(10);
  EXPECT_FALSE(description->Editing());
  EXPECT_EQ(description->Text(), "");
  EXPECT_EQ(name->Text(), "Owls");
  EXPECT_EQ(input->Selected(), description->GameObject()) << "the keys stay on the field";
  EXPECT_TRUE(create->Shown());
  // A kept edit, reopened and escaped, keeps what it had.
  input->SetSelected(name->GameObject());
  Frames(2);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(name->Editing());
  typeKeys("X");
  Escape();
  Frames(10);
  EXPECT_FALSE(name->Editing());
  EXPECT_EQ(name->Text(), "Owls");
  ASSERT_NE(Ui().GetScreen<TeamCreateController>(), nullptr);
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<TeamCreateController>(); }));
  EXPECT_NE(WaitShown<SearchTeamController>(), nullptr);
}

TEST_F(TeamCreateScreenTest, TheLogoArrowsStopAtTheEnds) {
  TeamCreateController* create = OpenCreate();
  ASSERT_NE(create, nullptr);
  const int32_t count = static_cast<int32_t>(create->TeamLogoTextures().size());
  ASSERT_GT(count, 1);
  EXPECT_FALSE(create->prevTeamLogoButton->Interactable());
  EXPECT_TRUE(create->nextTeamLogoButton->Interactable());
  const std::string first = create->teamLogoTexture->Picture();
  Press(create->nextTeamLogoButton->GameObject());
  EXPECT_EQ(create->TeamLogoIndex(), 1);
  EXPECT_NE(create->teamLogoTexture->Picture(), first);
  for (int i = 0; i < count + 2; ++i) create->OnNextTeamLogoPressed();
  EXPECT_EQ(create->TeamLogoIndex(), count - 1);
  EXPECT_FALSE(create->nextTeamLogoButton->Interactable());
  EXPECT_TRUE(create->prevTeamLogoButton->Interactable());
}

// A new team asks at least the founder's own level: the current car's league rating and car
// points. The member limit shown is silver's first level for a founder with a licence above
// street cars, bronze's otherwise, and nothing where the table has no entry.
TEST_F(TeamCreateScreenTest, TheFormStartsAtTheFoundersLevelAndShowsTheLimitOfTheLicence) {
  auto settings = DependencyInjector::Resolve<Settings>();
  const Ptr<Profile>& profile = settings->Profile();
  Ptr<PlayerCar> car = profile->PlayerCars->CurrentCar();
  ASSERT_NE(car, nullptr);
  car->Thrift()->SetPotentialRank(340);
  auto rating = New<wire::LeagueLevelRating>();
  rating->SetPlayerLeague(wire::PlayerLeague::SILVER);
  rating->SetPlayerLeagueLevel(wire::PlayerLeagueLevel::TWO);
  profile->Thrift()->SetPlayerCarRatings(New<Map<int64_t, Ptr<wire::LeagueLevelRating>>>());
  profile->Thrift()->PlayerCarRatings()->Set(car->Id(), rating);
  using LevelMap = Map<wire::TeamLeagueLevel, Ptr<wire::TeamLeagueLevelConfig>>;
  auto level = [](int32_t rating, int32_t limit) {
    auto l = New<wire::TeamLeagueLevelConfig>();
    l->SetRating(rating);
    l->SetTeamSizeLimit(limit);
    auto levels = New<LevelMap>();
    levels->Set(wire::TeamLeagueLevel::ONE, l);
    return levels;
  };
  auto entries = New<Map<wire::TeamLeague, Ptr<LevelMap>>>();
  entries->Set(wire::TeamLeague::BRONZE, level(0, 10));
  entries->Set(wire::TeamLeague::SILVER, level(1000, 20));
  const Ptr<wire::TeamConfig> team = settings->Config()->TeamConfig();
  ASSERT_NE(team, nullptr);
  const auto keptEntries = team->Entries();
  team->SetEntries(entries);
  auto licence = New<wire::CarClassTier>();
  licence->SetCarClass(car->Class());
  const struct {
    wire::Tier tier;
    bool table;
    const char* limit;
  } cases[] = {{wire::Tier::RACE, true, "20"},
               {wire::Tier::STREET, true, "10"},
               {wire::Tier::PRO, false, "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    licence->SetTier(c.tier);
    profile->Thrift()->SetHighestUnlockedCarClass(licence);
    if (!c.table) team->SetEntries(New<Map<wire::TeamLeague, Ptr<LevelMap>>>());
    TeamCreateController* create = OpenCreate();
    ASSERT_NE(create, nullptr);
    const wire::TeamMemberRestriction& r = *create->Team()->MemberRestriction();
    EXPECT_EQ(r.MinCarPotentialRank(), 340);
    EXPECT_EQ(r.MinPlayerLeague(), wire::PlayerLeague::SILVER);
    EXPECT_EQ(r.MinPlayerLeagueLevel(), wire::PlayerLeagueLevel::TWO);
    EXPECT_EQ(create->teamCarPointsLabel->Text(), "340");
    EXPECT_EQ(create->teamMembersCountLabel->Text(), c.limit);
    Escape();
    ASSERT_NE(WaitShown<SearchTeamController>(), nullptr);
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<SearchTeamController>(); }));
  }
  team->SetEntries(keptEntries);
}

// The offline world's own league table gives a limit to every founder, whose licence picks the
// bronze or the silver league's first level.
TEST_F(TeamCreateScreenTest, WithTheOfflineLeagueTableEveryFounderReadsALimit) {
  auto settings = DependencyInjector::Resolve<Settings>();
  const Ptr<Profile>& profile = settings->Profile();
  Ptr<PlayerCar> car = profile->PlayerCars->CurrentCar();
  ASSERT_NE(car, nullptr);
  const Ptr<wire::CarClassTier> kept = profile->Thrift()->HighestUnlockedCarClass();
  auto licence = New<wire::CarClassTier>();
  licence->SetCarClass(car->Class());
  for (wire::Tier tier : {wire::Tier::STREET, wire::Tier::RACE}) {
    SCOPED_TRACE(static_cast<int>(tier));
    licence->SetTier(tier);
    profile->Thrift()->SetHighestUnlockedCarClass(licence);
    TeamCreateController* create = OpenCreate();
    ASSERT_NE(create, nullptr);
    const std::string limit = create->teamMembersCountLabel->Text();
    EXPECT_FALSE(limit.empty());
    EXPECT_NE(limit, "0");
    Escape();
    ASSERT_NE(WaitShown<SearchTeamController>(), nullptr);
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<SearchTeamController>(); }));
  }
  profile->Thrift()->SetHighestUnlockedCarClass(kept);
}

TEST_F(TeamCreateScreenTest, RequirementsChangeOnlyWhenSavedAndShowOnTheForm) {
  TeamCreateController* create = OpenCreate();
  ASSERT_NE(create, nullptr);
  TypeInto(create->teamNameInput.get(), "Keepers");
  Press(create->GameObject()->Find("Form/Button-Requirements"));
  auto* requirements = WaitShown<TeamRequirementsController>();
  ASSERT_NE(requirements, nullptr);
  SceneObject* panel = requirements->GameObject()->Find("Panel");
  // The current choices are marked, the others not.
  EXPECT_TRUE(panel->Find("Types/OPEN/Mark")->ActiveSelf());
  EXPECT_FALSE(panel->Find("Types/CLOSED/Mark")->ActiveSelf());
  // A chosen type cannot be unchosen here.
  Press(panel->Find("Types/OPEN"));
  EXPECT_TRUE(panel->Find("Types/OPEN/Mark")->ActiveSelf());
  Press(panel->Find("Types/CLOSED"));
  EXPECT_FALSE(panel->Find("Types/OPEN/Mark")->ActiveSelf());
  Press(panel->Find("Levels/B"));
  EXPECT_EQ(requirements->TeamRestrictions()->MemberRestriction()->MinLevel(),
            wire::CarClassLevel::B);
  // Leaving by back keeps the form's team as it was.
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<TeamRequirementsController>(); }));
  EXPECT_EQ(create->Team()->Type(), wire::TeamType::OPEN);

  ASSERT_EQ(WaitShown<TeamCreateController>(), create);
  Press(create->GameObject()->Find("Form/Button-Requirements"));
  requirements = WaitShown<TeamRequirementsController>();
  ASSERT_NE(requirements, nullptr);
  panel = requirements->GameObject()->Find("Panel");
  Press(panel->Find("Types/CLOSED"));
  Press(panel->Find("Levels/B"));
  // The slider's keys step the car points by ten.
  Ui().InputModule()->SetSelected(panel->Find("CarPoints/Slider"));
  Frames(2);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_EQ(requirements->TeamRestrictions()->MemberRestriction()->MinCarPotentialRank(), 10);
  EXPECT_EQ(panel->Find("CarPoints/Value")->GetComponent<UiText>()->Text(), "10");
  // A click on the number types it in: the label shows the digits while typed, and a number
  // beyond the most is held at 1000, the slider at its end.
  auto* slider = panel->Find("CarPoints/Slider")->GetComponent<UiSlider>();
  UiText* points = panel->Find("CarPoints/Value")->GetComponent<UiText>();
  struct Entry {
    const char* typed;
    int32_t stored;
    float slider;
  };
  for (const Entry& e :
       {Entry{"250", 250, 0.25f}, Entry{"4000", 1000, 1.0f}, Entry{"1000", 1000, 1.0f}}) {
    SCOPED_TRACE(e.typed);
    Press(panel->Find("CarPoints/Value"));
    // The entry starts on the number shown; backspace clears it.
    for (size_t n = points->Text().size(); n > 0; --n) Tap(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    for (const char* c = e.typed; *c; ++c) {
      SDL_Event text{};
      text.type = SDL_TEXTINPUT;
      text.text.text[0] = *c;
      Frame({text});
    }
    Frames(2);
    EXPECT_EQ(points->Text(), e.typed);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Frames(3);
    EXPECT_EQ(requirements->TeamRestrictions()->MemberRestriction()->MinCarPotentialRank(),
              e.stored);
    EXPECT_EQ(points->Text(), std::to_string(e.stored));
    EXPECT_FLOAT_EQ(slider->Value(), e.slider);
    EXPECT_TRUE(Ui().GetScreen<TeamRequirementsController>()) << "the entry's return stays";
  }
  // The slider moved back, the typed number counts again.
  Ui().InputModule()->SetSelected(panel->Find("CarPoints/Slider"));
  Frames(2);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  EXPECT_EQ(requirements->TeamRestrictions()->MemberRestriction()->MinCarPotentialRank(), 990);
  Press(panel->Find("CarPoints/Value"));
  for (int n = 0; n < 3; ++n) Tap(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
  for (const char* c = "10"; *c; ++c) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = *c;
    Frame({text});
  }
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(3);
  EXPECT_EQ(requirements->TeamRestrictions()->MemberRestriction()->MinCarPotentialRank(), 10);
  Press(requirements->GameObject()->Find("Button-Save"));
  ASSERT_NE(WaitShown<TeamCreateController>(), nullptr);
  EXPECT_EQ(create->Team()->Type(), wire::TeamType::CLOSED);
  EXPECT_EQ(create->Team()->MemberRestriction()->MinLevel(), wire::CarClassLevel::B);
  EXPECT_EQ(create->teamTypeLabel->Text(), Localize("labelTeamType_CLOSED"));
  EXPECT_EQ(create->teamCarPointsLabel->Text(), "10");
  // What was typed survives the visit.
  EXPECT_EQ(create->teamNameInput->Text(), "Keepers");
}

// By the arrows alone: down through the rows ends on save, up from save reaches the typed car
// points and left from them the slider; Return on save keeps the choices made by keys.
TEST_F(TeamCreateScreenTest, ByArrowsTheJoiningRulesReachTheCarPointsAndSave) {
  TeamCreateController* create = OpenCreate();
  ASSERT_NE(create, nullptr);
  Press(create->GameObject()->Find("Form/Button-Requirements"));
  auto* requirements = WaitShown<TeamRequirementsController>();
  ASSERT_NE(requirements, nullptr);
  SceneObject* root = requirements->GameObject();
  ASSERT_NO_FATAL_FAILURE(SaveTheSecondStyleByArrows(root, [&] {
    EXPECT_EQ(requirements->TeamRestrictions()->Style(), wire::TeamStyle::GENERAL);
  }));
  ASSERT_NE(WaitShown<TeamCreateController>(), nullptr);
  EXPECT_EQ(create->Team()->Style(), wire::TeamStyle::GENERAL);
}

TEST_F(TeamCreateScreenTest, TheSearchFilterNarrowsTheListAndBackClearsIt) {
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  const size_t all = search->Rows().size();
  ASSERT_GT(all, 0u);
  search->searchTeamsNameInput->SetText("Team");
  search->InvokeTopPanelCustomButton();
  auto* filter = WaitShown<SearchTeamFilterController>();
  ASSERT_NE(filter, nullptr);
  SceneObject* panel = filter->GameObject()->Find("Panel");
  // SAVE stands below the panel, clear of its corner.
  {
    Ui().Canvas()->Rebuild();
    const ui::Rect box = panel->GetComponent<UiRect>()->WorldRect();
    const ui::Rect save =
        filter->GameObject()->Find("Button-Save")->GetComponent<UiRect>()->WorldRect();
    EXPECT_GE(save.y0, box.y1 + 8) << "SAVE overlaps the panel by " << box.y1 - save.y0;
  }
  // Nothing is chosen in an empty filter; a chosen style can be unchosen again.
  EXPECT_FALSE(panel->Find("Styles/PRO/Mark")->ActiveSelf());
  Press(panel->Find("Styles/PRO"));
  EXPECT_TRUE(search->Filter()->Team()->HasStyle());
  Press(panel->Find("Styles/PRO"));
  EXPECT_FALSE(search->Filter()->Team()->HasStyle());
  // A rank needs a class: choosing one chooses the lowest class too.
  Press(panel->Find("Ranks/Rank03"));
  EXPECT_TRUE(search->Filter()->Team()->MemberRestriction()->HasUserRank());
  EXPECT_TRUE(panel->Find("Levels/D/Mark")->ActiveSelf());
  // Unchoosing the class unchooses the rank.
  Press(panel->Find("Levels/D"));
  EXPECT_FALSE(search->Filter()->Team()->MemberRestriction()->HasUserRank());
  Press(panel->Find("Styles/PRO"));
  Press(filter->GameObject()->Find("Button-Save"));
  // The offline teams are all for fun: a filter for pro teams finds none, and the name went.
  ASSERT_TRUE(Until([&] { return search->Shown() && !search->Searching(); }));
  EXPECT_TRUE(search->Rows().empty());
  EXPECT_EQ(search->searchTeamsNameInput->Text(), "");
  EXPECT_TRUE(search->TopPanelCustomButtonHightlighted());

  search->InvokeTopPanelCustomButton();
  ASSERT_NE(WaitShown<SearchTeamFilterController>(), nullptr);
  Escape();
  ASSERT_TRUE(Until([&] { return search->Shown() && !search->Searching(); }));
  EXPECT_TRUE(search->Filter()->IsEmpty());
  EXPECT_EQ(search->Rows().size(), all);
}

// A rated team's row: its name is drawn whole between the logo and the rank's icon, and a name
// of the longest length is shortened before the icon rather than running under it.
TEST_F(TeamCreateScreenTest, ARatedTeamsNameStandsClearOfItsRankIcon) {
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  ASSERT_FALSE(search->Rows().empty());
  ShortTeamsItemSubcontroller* row = search->Rows()[0];
  Settings* settings = DependencyInjector::Resolve<Settings>().get();
  for (const std::string& name :
       {std::string("Midnight Owls"), std::string(wire::Team::MAX_NAME_LENGTH, 'W')}) {
    SCOPED_TRACE(name);
    auto team = New<wire::ShortTeam>();
    team->SetId(1);
    team->SetName(name);
    team->SetRating(2400);
    team->SetMembersQty(1);
    row->Init(team, settings);
    Frames(2);
    Ui().Canvas()->Rebuild();
    SceneObject* rank = row->rankSprite->GameObject();
    ASSERT_TRUE(rank->ActiveInHierarchy());
    const ui::Rect icon = rank->GetComponent<UiRect>()->WorldRect();
    const ui::Rect logo = row->GameObject()->Find("Logo")->GetComponent<UiRect>()->WorldRect();
    const ui::Rect box = row->nameLabel->GameObject()->GetComponent<UiRect>()->WorldRect();
    const text::TextMesh& drawn = row->nameLabel->Mesh();
    EXPECT_GE(box.x0, logo.x1);
    EXPECT_LE(box.x0 + drawn.size.x, icon.x0) << "the name runs under the rank's icon";
    if (name == "Midnight Owls") EXPECT_FALSE(drawn.truncated);
  }
}

// The search's filter shares the joining rules' panel: by the arrows alone, down through the
// rows ends on save, up from save reaches the typed car points, and Return on save applies the
// choice made by keys.
TEST_F(TeamCreateScreenTest, ByArrowsTheSearchFilterReachesTheCarPointsAndSave) {
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  search->InvokeTopPanelCustomButton();
  auto* filter = WaitShown<SearchTeamFilterController>();
  ASSERT_NE(filter, nullptr);
  SceneObject* root = filter->GameObject();
  ASSERT_NO_FATAL_FAILURE(
      SaveTheSecondStyleByArrows(root, [&] { ASSERT_TRUE(search->Filter()->Team()->HasStyle()); }));
  ASSERT_TRUE(Until([&] { return search->Shown() && !search->Searching(); }));
  EXPECT_TRUE(search->Filter()->Team()->HasStyle());
  EXPECT_TRUE(search->TopPanelCustomButtonHightlighted());
}

TEST_F(TeamCreateScreenTest, TheLeadersRequestsShowEachPetitionOrTheSignThatNoneIsLeft) {
  auto team = New<wire::Team>();
  team->SetId(1);
  auto petitions = New<List<Ptr<wire::TeamJoinPetition>>>();
  for (const char* name : {"Night<b>Owl</b>", "Kestrel"}) {
    auto p = New<wire::TeamJoinPetition>();
    p->SetUserId(7);
    p->SetUsername(name);
    petitions->Add(p);
  }
  // The second asks without a league: the lowest rank's icon stands for it.
  petitions->operator[](0)->SetPlayerLeague(wire::PlayerLeague::GOLD);
  petitions->operator[](0)->SetPlayerLeagueLevel(wire::PlayerLeagueLevel::TWO);
  team->SetJoinPetitions(petitions);
  auto* screen = Ui().Open<TeamRequestsController>();
  ASSERT_NE(screen, nullptr);
  screen->Init(team);
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  auto rows = screen->Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(screen->joinTeamRequestsCountRoot->ActiveSelf());
  // A name from another player is shown as typed, markup and all.
  EXPECT_EQ(rows[0]->userNameLabel->Text(), "Night<b>Owl</b>");
  EXPECT_FALSE(rows[0]->userNameLabel->rich);
  EXPECT_FALSE(rows[1]->userRankSprite->Picture().empty());

  screen->Init(New<wire::Team>());
  Frames(2);
  EXPECT_TRUE(screen->Rows().empty());
  EXPECT_TRUE(screen->joinTeamRequestsCountRoot->ActiveSelf());
}

// The line's answers stand after its request time, inside the line: Decline and Accept cover
// neither the date nor each other.
TEST_F(TeamCreateScreenTest, ARequestsAnswersStandBesideItsTimeWithoutCoveringIt) {
  auto team = New<wire::Team>();
  team->SetId(1);
  auto petitions = New<List<Ptr<wire::TeamJoinPetition>>>();
  auto p = New<wire::TeamJoinPetition>();
  p->SetUserId(7);
  p->SetUsername("Kestrel");
  p->SetPetitionTime(1'700'000'000);
  petitions->Add(p);
  team->SetJoinPetitions(petitions);
  auto* screen = OpenRequests(team);
  ASSERT_NE(screen, nullptr);
  Frames(5);
  Ui().Canvas()->Rebuild();
  ASSERT_EQ(screen->Rows().size(), 1u);
  auto* row = screen->Rows()[0];
  UiText* time = row->requestTimeLabel.get();
  ASSERT_FALSE(time->Text().empty());
  const ui::Rect timeRect = time->GameObject()->GetComponent<UiRect>()->WorldRect();
  const float timeEnd = timeRect.x0 + time->Measure(timeRect.Width()).x;
  const ui::Rect line = row->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect reject = row->rejectButton->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect accept = row->acceptButton->GameObject()->GetComponent<UiRect>()->WorldRect();
  EXPECT_GE(reject.x0, timeEnd) << "Decline over the time " << time->Text();
  EXPECT_GE(accept.x0, reject.x1) << "Accept over Decline";
  EXPECT_LE(accept.x1, line.x1) << "Accept past the line's end";
}

// A leader answers petitions by mouse while a recording client stands for the server. Accepting
// sends the petitioner for the own team and shows the petitions left; a decline refused because
// the server's state moved on reads the team again and shows its petitions as they are now; the
// last one answered closes the screen.
TEST_F(TeamCreateScreenTest, TheLeaderAnswersPetitionsAndReadsTheTeamAgainWhenTheServerMovedOn) {
  auto client = shop_testing::RecordingClient::Install();
  // The team service as it talks to a server, in place of the offline one.
  DependencyInjector::ReplaceComponent<TeamsManager>(New<TeamsManager>());
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  profile->Thrift()->SetTeamId(41);
  profile->Thrift()->SetTeamPosition(wire::TeamPosition::LEADER);
  auto team = [](std::vector<int64_t> users) {
    auto t = New<wire::Team>();
    t->SetId(41);
    auto petitions = New<List<Ptr<wire::TeamJoinPetition>>>();
    for (int64_t user : users) {
      auto p = New<wire::TeamJoinPetition>();
      p->SetUserId(user);
      p->SetUsername("racer" + std::to_string(user));
      petitions->Add(p);
    }
    t->SetJoinPetitions(petitions);
    return t;
  };
  auto* screen = OpenRequests(team({7, 8, 9}));
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->Rows().size(), 3u);

  Press(screen->Rows()[0]->acceptButton->GameObject());
  auto accepted = client->Last<wire::TeamJoinMemberRequest>(wire::Operation::TEAM_JOIN_MEMBER);
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->TeamId(), 41);
  EXPECT_EQ(accepted->UserId(), 7);
  auto joined = New<wire::TeamJoinMemberResponse>();
  joined->SetTeam(team({8, 9}));
  client->Answer(joined);
  Frames(5);
  ASSERT_EQ(screen->Rows().size(), 2u);
  EXPECT_EQ(screen->Rows()[0]->userNameLabel->Text(), "racer8");

  Press(screen->Rows()[0]->rejectButton->GameObject());
  auto declined =
      client->Last<wire::TeamAbandonMemberRequest>(wire::Operation::TEAM_ABANDON_MEMBER);
  ASSERT_TRUE(declined);
  EXPECT_EQ(declined->UserId(), 8);
  client->Fail(wire::ResponseError::SYNCHRONIZATION_LOST);
  ASSERT_EQ(client->Count(wire::Operation::TEAM_GET), 1u);
  EXPECT_EQ(client->Last<wire::TeamGetRequest>(wire::Operation::TEAM_GET)->TeamId(), 41);
  auto moved = New<wire::TeamGetResponse>();
  moved->SetTeam(team({9}));
  client->Answer(moved);
  Frames(5);
  ASSERT_EQ(screen->Rows().size(), 1u);
  EXPECT_EQ(screen->Rows()[0]->userNameLabel->Text(), "racer9");
  EXPECT_TRUE(Ui().GetScreen<TeamRequestsController>());

  Press(screen->Rows()[0]->acceptButton->GameObject());
  auto last = New<wire::TeamJoinMemberResponse>();
  last->SetTeam(team({}));
  client->Answer(last);
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<TeamRequestsController>(); }));
  client->sent.clear();
}

// Nine petitions outgrow the window. The wheel over a line brings the last one whole into view,
// and a click on a line, anywhere but its buttons, presses that line.
TEST_F(TeamCreateScreenTest, ALongPetitionListScrollsByTheWheelAndAClickOnALinePressesIt) {
  auto team = New<wire::Team>();
  team->SetId(41);
  auto petitions = New<List<Ptr<wire::TeamJoinPetition>>>();
  for (int64_t user = 1; user <= 9; ++user) {
    auto p = New<wire::TeamJoinPetition>();
    p->SetUserId(user);
    p->SetUsername("racer" + std::to_string(user));
    petitions->Add(p);
  }
  team->SetJoinPetitions(petitions);
  auto* screen = OpenRequests(team);
  ASSERT_NE(screen, nullptr);
  Frames(5);
  const auto rows = screen->Rows();
  ASSERT_EQ(rows.size(), 9u);
  const ui::Rect window =
      screen->GameObject()->Find("Requests")->GetComponent<UiRect>()->ClipWorldRect();
  auto inside = [&](size_t k) {
    Ui().Canvas()->Rebuild();
    const ui::Rect r = rows[k]->GameObject()->GetComponent<UiRect>()->WorldRect();
    return rows[k]->GameObject()->ActiveInHierarchy() && r.y0 >= window.y0 - 0.5f &&
           r.y1 <= window.y1 + 0.5f;
  };
  ASSERT_TRUE(inside(0));
  ASSERT_FALSE(inside(8));
  const SDL_Event wheel = Wheel(-1);
  const glm::vec2 over = CentreOf(rows[1]->requestTimeLabel->GameObject());
  for (int i = 0; i < 20; ++i) Frame({Mouse(SDL_MOUSEMOTION, over), wheel});
  Frames(20);
  EXPECT_TRUE(inside(8));

  // The line's press is the list's click, which carries the petition.
  std::vector<int64_t> pressed;
  screen->joinTeamRequestsList->OnItemClick +=
      {screen, [&pressed](UListItem* line) {
         pressed.push_back(static_cast<wire::TeamJoinPetition*>(line->CustomData.get())->UserId());
       }};
  Click(rows[8]->userRankSprite->GameObject());
  EXPECT_EQ(pressed, std::vector<int64_t>{9}) << "one press, one click";
}

}  // namespace
