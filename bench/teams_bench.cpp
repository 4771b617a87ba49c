// The longest lists of the team screens over the offline world: the rankings with a thousand
// racers (filling them, and one frame while they scroll) and the team chat with five hundred
// lines (opening it, and one frame while it scrolls). Each frame includes the canvas's layout
// and mesh. The counters give the row or line objects the list keeps.
#include <benchmark/benchmark.h>

#include "bench_ui.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_resources.h"
#include "offline/offline_mode_manager.h"
#include "offline/teams/offline_teams_manager.h"
#include "platform/data_folders.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/profile/team_chat.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "teams/leaderboards/leaderboard_screen.h"
#include "teams/screens/team_chat_screen.h"
#include "teams/teams_manager.h"
#include "ui/screens/scene_initializer.h"
#include "ui/screens/ui_manager.h"
#include "wire/CustomizationVariant.h"
#include "wire/LeaderboardEntry.h"
#include "wire/LeaderboardResponse.h"
#include "wire/Price.h"
#include "wire/Team.h"
#include "wire/TeamChatMessage.h"
#include "wire/TeamChatResponse.h"
#include "wire/TeamChatSession.h"
#include "wire/TeamConfig.h"
#include "wire/serialization.h"

// The offline teams, except that a chat refresh answers with the player's team's session and
// no new lines, as a server would when nobody wrote: the offline answer names no team, which
// empties the chat.
class QuietChatTeamsManager : public OfflineTeamsManager {
  REFLECTED;

 public:
  void TeamChatSend(const std::string&, TeamChat*, ChatCallback onSuccess,
                    Callback<Failure>) override {
    auto session = New<wire::TeamChatSession>();
    session->SetTeamId(1);
    auto response = New<wire::TeamChatResponse>();
    response->SetSession(Serialization::WriteCompactThrift(session.get()));
    response->SetMessages(New<List<Ptr<wire::TeamChatMessage>>>());
    onSuccess.Fire(response);
  }
};
REFLECT(QuietChatTeamsManager, OfflineTeamsManager);

namespace {

// The offline world's UI at 1280x720.
struct Setup : BenchUi {
  Setup() : BenchUi({.folder = "strevo_bench_teams"}) {}
};

Ptr<wire::LeaderboardResponse> Racers(int count) {
  auto list = New<List<Ptr<wire::LeaderboardEntry>>>();
  for (int i = 0; i < count; ++i) {
    auto entry = New<wire::LeaderboardEntry>();
    entry->SetRank(i);
    entry->SetName("Racer " + std::to_string(i + 1));
    entry->SetUserId(100000 + i);
    entry->SetTimeInMillis(9000 + 7 * i);
    entry->SetCountryId(1 + i % 20);
    list->Add(entry);
  }
  auto response = New<wire::LeaderboardResponse>();
  response->SetLeaderboard(list);
  return response;
}

void BM_LeaderboardFill1000(benchmark::State& state) {
  Setup s;
  VMLeaderboard* board = s.Open<VMLeaderboard>();
  Ptr<wire::LeaderboardResponse> racers = Racers(1000);
  for (auto _ : state) {
    board->OnLoaded(racers);
    s.Frame();
  }
  state.counters["entries"] = board->EntryCount();
  state.counters["rows"] = static_cast<double>(board->RowObjects().size());
}
BENCHMARK(BM_LeaderboardFill1000)->Unit(benchmark::kMillisecond);

void BM_LeaderboardScrollFrame1000(benchmark::State& state) {
  Setup s;
  VMLeaderboard* board = s.Open<VMLeaderboard>();
  board->OnLoaded(Racers(1000));
  s.Frame();
  UiScrollRect* scroll = board->listScroll.get();
  if (!scroll) {
    state.SkipWithError("no list");
    return;
  }
  float step = -60;
  int frames = 0;
  for (auto _ : state) {
    if (++frames % 1000 == 0) step = -step;  // 60 units a frame, down the list and back
    scroll->MoveRelative({0, step});
    s.Frame();
  }
  state.counters["rows"] = static_cast<double>(board->RowObjects().size());
}
BENCHMARK(BM_LeaderboardScrollFrame1000)->Unit(benchmark::kMicrosecond);

// The player in the first offline team, with `lines` chat lines of other members.
void JoinWithChat(Setup& s, int lines) {
  // The chat keeps as many lines as the team configuration allows.
  DependencyInjector::Resolve<Settings>()->Config()->TeamConfig()->SetChatMessageLimit(lines);
  auto teams = New<QuietChatTeamsManager>();
  DependencyInjector::ReplaceComponent<TeamsManager>(teams);
  const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  Ptr<Object> owner = New<Object>();
  teams->TeamJoin(profile.get(), 1, nullptr, {{owner, [](Ptr<wire::Team>) {}}}, {});
  s.runtime.Frame();
  auto session = New<wire::TeamChatSession>();
  session->SetTeamId(1);
  auto messages = New<List<Ptr<wire::TeamChatMessage>>>();
  const int32_t now =
      static_cast<int32_t>(DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp());
  for (int i = 0; i < lines; ++i) {
    auto m = New<wire::TeamChatMessage>();
    m->SetTimestamp(now - (lines - i) * 60);
    m->SetUserId(1001 + i % 7);
    m->SetUsername("Member " + std::to_string(1 + i % 7));
    m->SetMessage(i % 5 == 0 ? "Who is racing the quarter mile tonight? I need two more wins "
                               "before the day ends, and the team is close to the next league."
                             : "Line " + std::to_string(i + 1) + ": good race!");
    messages->Add(m);
  }
  auto response = New<wire::TeamChatResponse>();
  response->SetSession(Serialization::WriteCompactThrift(session.get()));
  response->SetMessages(messages);
  response->SetLatestMessageId(lines);
  profile->TeamChat->Update(response);
}

void BM_TeamChatOpen500(benchmark::State& state) {
  Setup s;
  JoinWithChat(s, 500);
  size_t lines = 0;
  for (auto _ : state) {
    TeamChatScreen* chat = s.Open<TeamChatScreen>();
    s.Frame();
    lines = chat->Lines().size();
    state.PauseTiming();
    chat->CloseScreenImmediate();
    s.runtime.Frame();
    state.ResumeTiming();
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_TeamChatOpen500)->Unit(benchmark::kMillisecond);

void BM_TeamChatScrollFrame500(benchmark::State& state) {
  Setup s;
  JoinWithChat(s, 500);
  TeamChatScreen* chat = s.Open<TeamChatScreen>();
  s.Frame();
  SceneObject* content = chat->chatContentTransform.get();
  UiScrollRect* scroll =
      content && content->Parent() ? content->Parent()->GetComponent<UiScrollRect>() : nullptr;
  if (!scroll) {
    state.SkipWithError("no chat list");
    return;
  }
  float step = 60;
  int frames = 0;
  for (auto _ : state) {
    if (++frames % 500 == 0) step = -step;
    scroll->MoveRelative({0, step});
    s.Frame();
  }
  state.counters["lines"] = static_cast<double>(chat->Lines().size());
  state.counters["objects"] = static_cast<double>(content->ChildCount());
}
BENCHMARK(BM_TeamChatScrollFrame500)->Unit(benchmark::kMicrosecond);

}  // namespace
