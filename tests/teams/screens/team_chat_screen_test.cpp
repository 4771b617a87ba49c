// A long team chat: the screen makes objects only for the lines in view and near it, opens on
// the newest line, and mouse drags and the mouse wheel bring the oldest line into view, each
// line object showing its own line in order.
#include "teams/screens/team_chat_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "offline/teams/offline_teams_manager.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/profile/team_chat.h"
#include "player/settings.h"
#include "social/short_profile_screen.h"
#include "social/ticker_told.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/sentence_case.h"
#include "ui/text/localization.h"
#include "wire/Price.h"
#include "wire/Team.h"
#include "wire/TeamChatMessage.h"
#include "wire/TeamChatResponse.h"
#include "wire/TeamChatSession.h"
#include "wire/TeamConfig.h"
#include "wire/Ticker.h"
#include "wire/TickerType.h"
#include "wire/Variant.h"
#include "wire/serialization.h"

// The offline teams, except that a chat refresh answers with the team's session and no new
// lines, as a server does when nobody wrote.
class QuietChatTestTeamsManager : public OfflineTeamsManager {
  REFLECTED;

 public:
  static inline std::vector<std::string> said;
  void TeamChatSend(const std::string& text, TeamChat*, ChatCallback onSuccess,
                    Callback<Failure>) override {
    if (!text.empty()) said.push_back(text);  // a refresh sends nothing to say
    auto response = New<wire::TeamChatResponse>();
    response->SetSession(Session());
    response->SetMessages(New<List<Ptr<wire::TeamChatMessage>>>());
    onSuccess.Fire(response);
  }
  static wire::Bytes Session() {
    auto session = New<wire::TeamChatSession>();
    session->SetTeamId(1);
    return Serialization::WriteCompactThrift(session.get());
  }
};
REFLECT(QuietChatTestTeamsManager, OfflineTeamsManager);

namespace {

constexpr int kLines = 200;

class TeamChatScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  void SetUp() override {
    OfflineLobbyTest::SetUp();
    Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
    settings->Config()->TeamConfig()->SetChatMessageLimit(kLines);
    auto teams = New<QuietChatTestTeamsManager>();
    DependencyInjector::ReplaceComponent<TeamsManager>(teams);
    const Ptr<Profile>& profile = settings->Profile();
    bool joined = false;
    teams->TeamJoin(profile.get(), 1, nullptr, {{owner_, [&](Ptr<wire::Team>) { joined = true; }}},
                    {});
    ASSERT_TRUE(Until([&] { return joined && profile->IsInTeam(); }));
    auto messages = New<List<Ptr<wire::TeamChatMessage>>>();
    const int32_t now = static_cast<int32_t>(settings->CurrentServerTimestamp());
    for (int i = 0; i < kLines; ++i) {
      auto m = New<wire::TeamChatMessage>();
      m->SetTimestamp(now - (kLines - i) * 60);
      m->SetUserId(1001);
      m->SetUsername("Member");
      // Every fifth line is long enough to wrap.
      m->SetMessage("Line " + std::to_string(i + 1) +
                    (i % 5 == 0 ? ": who races the quarter mile tonight? Two more wins and the "
                                  "team is through to the next day of the tournament."
                                : ""));
      messages->Add(m);
    }
    auto response = New<wire::TeamChatResponse>();
    response->SetSession(QuietChatTestTeamsManager::Session());
    response->SetMessages(messages);
    profile->TeamChat->Update(response);
  }
  static std::vector<std::string> Shown(TeamChatScreen* chat) {
    std::vector<std::string> texts;
    for (TeamChatMessage* line : chat->Lines()) texts.push_back(line->messageText->Text());
    return texts;
  }
  static int Number(const std::string& text) { return std::stoi(text.substr(5)); }
  // Frames as the game draws them: each one laid out.
  void Drawn(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frame();
      Ui().Canvas()->Rebuild();
    }
  }
  void Drawn(std::initializer_list<SDL_Event> events) {
    Frame(events);
    Ui().Canvas()->Rebuild();
  }

  TeamChatScreen* Opened() {
    if (!Ui().Open<TeamChatScreen>()) return nullptr;
    TeamChatScreen* chat = nullptr;
    if (!Until([&] {
          chat = Ui().GetScreen<TeamChatScreen>();
          return chat && chat->Shown() && !chat->HoldsInputLock() && chat->LineCount() == kLines;
        }))
      return nullptr;
    Drawn(30);
    return chat;
  }

  Ptr<Object> owner_ = New<Object>();
};

}  // namespace

TEST_F(TeamChatScreenTest, ALongChatKeepsFewLineObjectsAndScrollsFromTheNewestToTheOldest) {
  ASSERT_TRUE(Ui().Open<TeamChatScreen>());
  TeamChatScreen* chat = nullptr;
  ASSERT_TRUE(Until([&] {
    chat = Ui().GetScreen<TeamChatScreen>();
    return chat && chat->Shown() && !chat->HoldsInputLock() && chat->LineCount() == kLines;
  }));
  Drawn(30);
  EXPECT_FALSE(chat->emptyGO->ActiveInHierarchy());
  EXPECT_LT(chat->LineObjects(), 40u);
  std::vector<std::string> texts = Shown(chat);
  ASSERT_FALSE(texts.empty());
  // It opens on the newest line, in view at the bottom.
  EXPECT_EQ(Number(texts.back()), kLines);
  SceneObject* viewport = chat->chatContentTransform->Parent();
  Ui().Canvas()->Rebuild();
  const ui::Rect view = viewport->GetComponent<UiRect>()->WorldRect();
  const ui::Rect newest = chat->Lines().back()->GameObject()->GetComponent<UiRect>()->WorldRect();
  EXPECT_GE(newest.y0, view.y0);
  EXPECT_LE(newest.y1, view.y1 + 1);

  // Mouse drags downwards over the lines' text bring older lines into view; every object shows
  // its own line, in order.
  const glm::vec2 from = CentreOf(viewport) + glm::vec2(300, 0);
  for (int drag = 0; drag < 120 && Number(Shown(chat).front()) > 1; ++drag) {
    Drawn({Mouse(SDL_MOUSEMOTION, from), Mouse(SDL_MOUSEBUTTONDOWN, from)});
    for (int step = 1; step <= 8; ++step)
      Drawn({Mouse(SDL_MOUSEMOTION, from + glm::vec2(0, 30.0f * step))});
    Drawn({Mouse(SDL_MOUSEBUTTONUP, from + glm::vec2(0, 240))});
    Drawn(3);
    texts = Shown(chat);
    for (size_t i = 1; i < texts.size(); ++i)
      ASSERT_EQ(Number(texts[i]), Number(texts[i - 1]) + 1) << "drag " << drag;
    ASSERT_LT(chat->LineObjects(), 40u);
  }
  EXPECT_EQ(Number(Shown(chat).front()), 1);
}

// A chat nobody has written in says so in the middle of its box, in place of a bare panel; a
// chat with lines hides the sentence.
TEST_F(TeamChatScreenTest, AnEmptyChatSaysNobodyHasWrittenYet) {
  DependencyInjector::Resolve<Settings>()->Profile()->TeamChat->Clear();
  ASSERT_TRUE(Ui().Open<TeamChatScreen>());
  TeamChatScreen* chat = nullptr;
  ASSERT_TRUE(Until([&] {
    chat = Ui().GetScreen<TeamChatScreen>();
    return chat && chat->Shown() && !chat->HoldsInputLock() && Ui().IsInputEnabled();
  }));
  Drawn(10);
  ASSERT_EQ(chat->LineCount(), 0u);
  SceneObject* empty = chat->emptyGO.get();
  ASSERT_TRUE(empty->ActiveInHierarchy());
  EXPECT_EQ(empty->Find("Label")->GetComponent<UiText>()->Text(), Localize("labelTeamChatEmpty"));
  EXPECT_EQ(ui::testing::SentencesInCapitals(*empty), std::vector<std::string>{});
  const ui::Rect box = empty->Parent()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect sign = empty->GetComponent<UiRect>()->WorldRect();
  EXPECT_NEAR(sign.Center().y, box.Center().y, 1);
  EXPECT_TRUE(box.x0 <= sign.x0 && sign.x1 <= box.x1 && box.y0 <= sign.y0 && sign.y1 <= box.y1);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<TeamChatScreen>() && Ui().IsInputEnabled(); }));
}

// The wheel turned towards the player over the chat (over a line's text, a gap or the pane)
// brings older lines into view, and turned back returns to the newest.
// What the player types reaches the team whole, by mouse and by keys, and the field is empty
// for the next line.
TEST_F(TeamChatScreenTest, ALineTypedThenReturnIsSentWhole) {
  TeamChatScreen* chat = Opened();
  ASSERT_NE(chat, nullptr);
  UiInputField* field = chat->inputField.get();
  ASSERT_NE(field, nullptr);
  auto type = [&](const char* text) {
    for (const char* c = text; *c; ++c) {
      SDL_Event typed{};
      typed.type = SDL_TEXTINPUT;
      typed.text.text[0] = *c;
      Drawn({typed});
    }
  };
  QuietChatTestTeamsManager::said.clear();
  DependencyInjector::Resolve<Settings>()->Config()->TeamConfig()->SetChatRefreshIntervalInSeconds(
      1);
  Click(field->GameObject());
  Drawn(2);
  type("go ");
  // The chat refreshes while the player types: the line stays in the field, unsent.
  Drawn(150);
  EXPECT_TRUE(QuietChatTestTeamsManager::said.empty());
  EXPECT_EQ(field->Text(), "go ");
  EXPECT_EQ(Ui().InputModule()->Selected(), field->GameObject());
  EXPECT_TRUE(field->Editing());
  type("team");
  EXPECT_EQ(field->Text(), "go team");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !chat->HoldsInputLock() && Ui().IsInputEnabled(); }));
  ASSERT_EQ(QuietChatTestTeamsManager::said.size(), 1u);
  EXPECT_EQ(QuietChatTestTeamsManager::said[0], "go team");
  EXPECT_EQ(field->Text(), "");

  Drawn(10);
  Ui().InputModule()->SetSelected(field->GameObject());
  Drawn(2);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  type("by keys");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !chat->HoldsInputLock() && Ui().IsInputEnabled(); }));
  ASSERT_EQ(QuietChatTestTeamsManager::said.size(), 2u);
  EXPECT_EQ(QuietChatTestTeamsManager::said[1], "by keys");
}

// A player on the keys types at once: the first letters go into the field, which the keys rest
// on when the chat opens, and are not lost waiting for a Return.
TEST_F(TeamChatScreenTest, TypingWithoutAClickGoesIntoTheField) {
  TeamChatScreen* chat = Opened();
  ASSERT_NE(chat, nullptr);
  UiInputField* field = chat->inputField.get();
  ASSERT_NE(field, nullptr);
  QuietChatTestTeamsManager::said.clear();
  Drawn(2);
  for (const char* at : {"h", "i", "!"}) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.text[0] = *at;
    Drawn({typed});
  }
  EXPECT_EQ(field->Text(), "hi!");
  EXPECT_TRUE(field->Editing());
  EXPECT_EQ(Ui().InputModule()->Selected(), field->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !chat->HoldsInputLock() && Ui().IsInputEnabled(); }));
  ASSERT_EQ(QuietChatTestTeamsManager::said.size(), 1u);
  EXPECT_EQ(QuietChatTestTeamsManager::said[0], "hi!");
  // Back from the field's edit, the keys still leave the chat as before.
  Drawn(10);
}

TEST_F(TeamChatScreenTest, TheMouseWheelOverTheChatScrollsItBothWays) {
  TeamChatScreen* chat = Opened();
  ASSERT_TRUE(chat);
  SceneObject* viewport = chat->chatContentTransform->Parent();
  const ui::Rect view = viewport->GetComponent<UiRect>()->WorldRect();
  const float scale = Ui().Canvas()->Scale();
  for (const glm::vec2 at : {CentreOf(viewport) + glm::vec2(300, 0),
                             glm::vec2(view.x0 + 8, view.y0 + view.Height() / 2) * scale,
                             glm::vec2(view.x1 - 8, view.y1 - 8) * scale}) {
    SCOPED_TRACE(testing::Message() << "wheel at " << at.x << "," << at.y);
    ASSERT_EQ(Number(Shown(chat).back()), kLines);
    for (int turn = 0; turn < 400 && Number(Shown(chat).front()) > 1; ++turn) {
      Drawn({Mouse(SDL_MOUSEMOTION, at), Wheel(1)});
      Drawn(1);
    }
    Drawn(10);
    std::vector<std::string> texts = Shown(chat);
    EXPECT_EQ(Number(texts.front()), 1) << "the wheel brings the oldest line into view";
    for (size_t i = 1; i < texts.size(); ++i) ASSERT_EQ(Number(texts[i]), Number(texts[i - 1]) + 1);
    for (int turn = 0; turn < 400 && Number(Shown(chat).back()) < kLines; ++turn) {
      Drawn({Mouse(SDL_MOUSEMOTION, at), Wheel(-1)});
      Drawn(1);
    }
    Drawn(10);
    EXPECT_EQ(Number(Shown(chat).back()), kLines) << "the wheel turned back reaches the newest";
    // Park the view at the very end for the next position.
    for (int turn = 0; turn < 20; ++turn) Drawn({Mouse(SDL_MOUSEMOTION, at), Wheel(-1)});
    Drawn(10);
  }
}

// A line's portrait, its leaning plate included, ends before the sender's name and the leader's
// crown begin, so the name is read whole beside it.
TEST_F(TeamChatScreenTest, TheSendersNameAndCrownStandClearOfThePortrait) {
  TeamChatScreen* chat = Opened();
  ASSERT_TRUE(chat);
  ASSERT_FALSE(chat->Lines().empty());
  TeamChatMessage* line = chat->Lines().back();
  ASSERT_TRUE(line->profileButtonGO->ActiveInHierarchy());
  // The offline team's leader wrote every line: the crown shows.
  ASSERT_TRUE(line->leaderIconGO->ActiveInHierarchy());
  Ui().Canvas()->Rebuild();
  SceneObject* avatar = line->profileButtonGO.get();
  const ui::Rect portrait = avatar->GetComponent<UiRect>()->WorldRect();
  const auto* plate = avatar->GetComponent<UiPlate>();
  const float shear =
      plate ? portrait.Height() / 2 * std::tan(plate->lean * 3.14159265f / 180) : 0.0f;
  const float right = portrait.x1 + std::abs(shear);
  const ui::Rect name = line->senderNameText->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect crown = line->leaderIconGO->GetComponent<UiRect>()->WorldRect();
  EXPECT_GE(name.x0, right);
  EXPECT_GE(crown.x0, right);
  // Both stay inside the sender's column.
  const ui::Rect who = avatar->Parent()->GetComponent<UiRect>()->WorldRect();
  EXPECT_LE(name.x1, who.x1);
  EXPECT_LE(crown.x1, who.x1);
}

// Each line's stamp is the day with dots, then the time to the second on a line of its own.
TEST_F(TeamChatScreenTest, ALinesStampIsItsDayWithDotsAndItsTimeBelow) {
  TeamChatScreen* chat = Opened();
  ASSERT_NE(chat, nullptr);
  ASSERT_FALSE(chat->Lines().empty());
  const std::string stamp = chat->Lines().back()->dateTimeText->Text();
  EXPECT_TRUE(std::regex_match(
      stamp, std::regex(R"([0-3][0-9]\.[01][0-9]\.20[0-9]{2}\n[0-2][0-9]:[0-5][0-9]:[0-5][0-9])")))
      << stamp;
}

// A line of team news (a member joined) has no portrait to press: it carries the server's mark
// in the portrait's place.
TEST_F(TeamChatScreenTest, ALineOfTeamNewsShowsTheServersMark) {
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  const Ptr<Profile>& profile = settings->Profile();
  auto notice = New<wire::Ticker>();
  notice->SetId(wire::Bytes{7});
  notice->SetTimeCreated(static_cast<int32_t>(settings->CurrentServerTimestamp()));
  notice->SetType(wire::TickerType::TEAM_NOTIFICATION_PLAYER_JOIN);
  auto name = New<wire::Variant>();
  name->SetValue_string("Newcomer");
  notice->SetParameters(New<List<Ptr<wire::Variant>>>(std::vector<Ptr<wire::Variant>>{name}));
  auto response = New<wire::TeamChatResponse>();
  response->SetSession(QuietChatTestTeamsManager::Session());
  response->SetMessages(New<List<Ptr<wire::TeamChatMessage>>>());
  response->SetNotifications(New<List<Ptr<wire::Ticker>>>(std::vector<Ptr<wire::Ticker>>{notice}));
  profile->TeamChat->Update(response);

  TeamChatScreen* chat = Opened();
  ASSERT_NE(chat, nullptr);
  TeamChatMessage* news = nullptr;
  for (TeamChatMessage* shown : chat->Lines())
    if (!shown->profileButtonGO->ActiveSelf()) news = shown;
  ASSERT_NE(news, nullptr) << "no line of team news";
  EXPECT_TRUE(news->iconSystem->ActiveInHierarchy()) << "the news line shows no mark";
  EXPECT_FALSE(news->iconUser->ActiveInHierarchy());
}

// A member who hides the profile: another member sees the hidden mark on that line, and the
// portrait's press tells that the profile is hidden instead of opening it. The player's own line
// never carries the mark.
TEST_F(TeamChatScreenTest, AHidingMembersLineIsMarkedAndItsPortraitOpensNothing) {
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  const Ptr<Profile>& profile = settings->Profile();
  const int32_t now = static_cast<int32_t>(settings->CurrentServerTimestamp());
  auto line = [&](int64_t userId, const char* text) {
    auto m = New<wire::TeamChatMessage>();
    m->SetTimestamp(now - 5 + static_cast<int32_t>(userId % 2));
    m->SetUserId(userId);
    m->SetUsername("Someone");
    m->SetHiddenProfile(true);
    m->SetMessage(text);
    return m;
  };
  auto messages = New<List<Ptr<wire::TeamChatMessage>>>();
  messages->Add(line(990001, "Hidden line"));
  messages->Add(line(profile->Id(), "Own line"));
  auto response = New<wire::TeamChatResponse>();
  response->SetSession(QuietChatTestTeamsManager::Session());
  response->SetMessages(messages);
  profile->TeamChat->Update(response);

  TeamChatScreen* chat = Opened();
  ASSERT_NE(chat, nullptr);
  TeamChatMessage* hidden = nullptr;
  TeamChatMessage* own = nullptr;
  for (TeamChatMessage* shown : chat->Lines()) {
    if (shown->messageText->Text() == "Hidden line") hidden = shown;
    if (shown->messageText->Text() == "Own line") own = shown;
  }
  ASSERT_NE(hidden, nullptr);
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(hidden->iconUserHiddenProfile->ActiveInHierarchy());
  EXPECT_FALSE(own->iconUserHiddenProfile->ActiveInHierarchy());
  EXPECT_FALSE(hidden->iconSystem->ActiveInHierarchy());
  // Every player's line, the player's own too, takes the one tint of a player's line.
  EXPECT_EQ(own->backgroundImage->Color(), UiColor(0x054F7373));
  EXPECT_EQ(hidden->backgroundImage->Color(), UiColor(0x054F7373));

  auto ticked = [] { return TickerTold(Localize("labelTickerProfileHidden")); };
  EXPECT_FALSE(ticked());
  Click(hidden->profileButtonGO.get());
  Drawn(5);
  EXPECT_TRUE(ticked());
  EXPECT_EQ(Ui().GetScreen<ShortProfileScreen>(), nullptr);
}
