/*
 * Turns game events and profile changes into queued entries and feeds them one by one to the UI
 * root's banner. The Show and Report methods fill queue_; ShowNextTicker then pops the front entry
 * when CanShow agrees, and the displayer builds its text, colour and icon. A closed banner, a
 * closed screen or a hidden loading overlay starts the next attempt, so the queue needs no timer.
 * When it runs dry, the server is told which of its tickers were handled. PostConstruct must run
 * before the first request, since it creates the displayer that queueing and showing rely on.
 */
#include "social/tickers/tickers_manager.h"
#include "player/cross_session_data.h"
#include "ui/text/localization_extensions.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/ShortTermLeaderboardStats.h"

#include <algorithm>
#include <optional>

#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_theme.h"
#include "firstrun/player_manager.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/achievement_extension.h"
#include "player/profile/tickers_controller.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/drag_race_environment.h"
#include "race/drivers/drag_player_controller.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "shop/market/market_manager.h"
#include "ui/screens/loading.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "wire/Achievement.h"
#include "wire/AchievementLevel.h"
#include "wire/AchievementType.h"
#include "wire/Car.h"
#include "wire/Config.h"
#include "wire/CustomizationAsset.h"
#include "wire/Customizations.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/Profile.h"
#include "wire/TeamPosition.h"
#include "wire/Ticker.h"
#include "wire/TickerType.h"
#include "wire/Variant.h"

REFLECT(TickersManagerSettings, Object, FIELD(defaultColor), FIELD(racePassColor));
REFLECT(TickersDisplayer, Object);
REFLECT(TickersManager, Object, FIELD(DisableAchievementsProcessOnProfileUpdate));
SERVICE(TickersManager)

namespace {

// Tries the text as a theme colour name first, then as #RRGGBB, and otherwise gives the fallback.
// The hex form gets full opacity: "#2E3A8C" parses to 0x2E3A8C, moves up eight bits and takes 0xFF
// as alpha, giving 0x2E3A8CFF. Text such as "#zzzzzz" makes stoul throw, and the catch lets that
// end in the fallback too.
UiColor ParseColour(const std::string& text, UiColor fallback) {
  uint32_t rgba = 0;
  if (UiTheme* theme = UiTheme::Current(); theme && theme->Color(text, rgba)) return UiColor{rgba};
  if (text.size() == 7 && text[0] == '#') {
    try {
      return UiColor{(static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16)) << 8) | 0xFF};
    } catch (const std::exception&) {
    }
  }
  return fallback;
}

// Must not return null, because TryShowTicker reads the first character of the result to decide
// whether to add an icon. The return after the switch serves values outside the enum.
const char* IconOf(TickerDataType type) {
  switch (type) {
    case TickerDataType::Message:
      return "Icon-Info";
    case TickerDataType::CarLikes:
      return "Icon-Like";
    case TickerDataType::TeamsMessage:
      return "Icon-Teams";
    case TickerDataType::Achievement:
    case TickerDataType::AchievementLevel:
      return "Icon-Prizes";
    case TickerDataType::RacePassQuestPassed:
      return "RacePass_XPIcon";
    case TickerDataType::RacePassLevelUp:
      return "";
  }
  return "";
}

}  // namespace

// ---- settings ----

UiColor TickersManagerSettings::DefaultColor() const {
  return ParseColour(defaultColor, UiColor{0x2E3A8CFF});
}
UiColor TickersManagerSettings::RacePassColor() const {
  return ParseColour(racePassColor, UiColor{0x7A2FD0FF});
}

// An absent asset, or one that fails to load, yields a new object with the initial colours from
// the class, so the displayer can use the result unchecked.
Ptr<TickersManagerSettings> TickersManagerSettings::Load() {
  constexpr const char* kPath = "GameplaySettings/TickersManagerSettings/TickersManagerSettings";
  if (Resources::Exists(std::string(kPath) + ".yaml")) {
    if (auto settings = Resources::Load<TickersManagerSettings>(kPath)) return settings;
  }
  return New<TickersManagerSettings>();
}

// ---- displayer ----

TickersDisplayer::TickersDisplayer(Callback<> onClosed) : onClosed_(std::move(onClosed)) {
  colours_ = TickersManagerSettings::Load();
}

// Fetches the banner on first need and subscribes to its OnClosed in the same step, so one banner
// gets one subscription however often this is called. The result is null while there is no UI
// manager or it has no banner; callers check for that.
Ticker* TickersDisplayer::GetTicker() {
  if (!ticker_.get() && uiManager) {
    ticker_ = uiManager->GetTicker();
    if (Ticker* t = ticker_.get()) t->OnClosed += {this, [this](Ticker*) { onClosed_.Fire(); }};
  }
  return ticker_.get();
}

void TickersDisplayer::Dispose() {
  if (Ticker* t = ticker_.get()) t->OnClosed.RemoveOwner(this);
}

// Builds two lines: the level reached, then what it unlocks. The second line names one thing,
// tried in the order cars, decals, premium funds: a level that unlocks cars 31 and 40 and also a
// decal mentions car 31 and nothing else.
std::string TickersDisplayer::AchievementLevelText(const wire::AchievementLevel& level) const {
  std::string text = Format(Localize("labelNewAchievementLevel"), Format("{0:0}", level.Level()));
  std::string unlock;
  if (level.UnlockCars() && !level.UnlockCars()->empty()) {
    const int32_t carId = *level.UnlockCars()->begin();
    std::string model;
    // Looked up now: offline mode replaces the settings after this service was made.
    Ptr<Settings> live = DependencyInjector::Resolve<Settings>();
    if (live && live->Cars()) {
      if (auto car = live->Cars()->Item(carId)) model = car->ModelName();
    }
    unlock = Localize("labelNewContentUnlocked") + " " + Localize("labelUnlockedContentCar") +
             " \"" + model + "\"";
  } else if (level.UnlockDecals() && !level.UnlockDecals()->empty()) {
    // The first decal's asset among the current car's catalogue decals names the line; a decal
    // the car does not offer leaves it empty.
    const int32_t decalId = *level.UnlockDecals()->begin();
    // Looked up now: offline mode replaces the settings after this service was made.
    Ptr<Settings> live = DependencyInjector::Resolve<Settings>();
    const Ptr<::Profile>& profile = live->Profile();
    Ptr<PlayerCar> car = profile ? profile->PlayerCars->CurrentCar() : nullptr;
    Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
    const auto& catalogue = stock ? stock->Thrift()->Customizations() : nullptr;
    std::vector<int32_t> keys;
    if (catalogue && catalogue->DecalIds()) keys = catalogue->DecalIds()->Items();
    if (auto asset = live->GetCarCustomizationAsset(decalId, &keys)) {
      unlock = Localize("labelNewContentUnlocked") + " " + Localize("labelUnlockedContentDecal") +
               " \"" + Localize("labelNameDecal") + std::to_string(asset->Id()) + "\"";
    }
  } else {
    unlock = Localize("labelNewContentUnlocked") + " " + Format("{0:0}", level.PremiumFunds()) +
             " " + Localize("labelUnlockedContentPremium");
  }
  return text + "\n" + unlock;
}

// Returns false when nothing was put on screen, which tells ShowNextTicker to go on to the
// following entry. current_ is set before any check, so it may hold an entry that was never
// displayed; QueueMessage trusts it just while the banner is active.
bool TickersDisplayer::TryShowTicker(const TickerData& entry) {
  current_ = entry;
  Ticker* ticker = GetTicker();
  if (!ticker) return false;
  TickerConfigBuilder builder;
  switch (entry.Type) {
    case TickerDataType::Message:
    case TickerDataType::TeamsMessage:
    case TickerDataType::CarLikes:
      builder.AddMessage(entry.Message).AddBackgroundColor(colours_->DefaultColor());
      break;
    case TickerDataType::Achievement: {
      if (!entry.Achievement) return false;
      const std::string prefix = AchievementExtension::Prefix(*entry.Achievement);
      builder.AddMessage(Localize(prefix + "-name") + "\n" + Localize(prefix + "-descafter"))
          .AddBackgroundColor(colours_->DefaultColor());
      break;
    }
    case TickerDataType::AchievementLevel:
      if (!entry.AchievementLevel) return false;
      builder.AddMessage(AchievementLevelText(*entry.AchievementLevel))
          .AddBackgroundColor(colours_->DefaultColor());
      break;
    case TickerDataType::RacePassLevelUp:
    case TickerDataType::RacePassQuestPassed:
      builder.AddMessage(entry.Message)
          .AddCounter(entry.Counter)
          .AddHeader(entry.Header)
          .AddBackgroundColor(colours_->RacePassColor());
      break;
    default:
      return false;
  }
  if (const char* icon = IconOf(entry.Type); *icon) builder.AddIcon(icon);
  ticker->Show(builder.Config());
  return true;
}

// ---- manager ----

TickersManager::TickersManager() = default;
TickersManager::~TickersManager() = default;

// The displayer comes first because handlers subscribed below can end in CanShow or
// ShowNextTicker, which use displayer_ without a check. Each subscription names this as its owner,
// which is how Dispose finds it again.
void TickersManager::PostConstruct() {
  displayer_ = New<TickersDisplayer>(Callback<>{{this, &TickersManager::OnTickerClosed}});
  uiManager->OnScreenClosed += {this, &TickersManager::OnScreenClosed};
  if (Runtime* runtime = Runtime::Current()) {
    runtime->scene_loaded += {this, &TickersManager::OnSceneLoaded};
  }
  eventDispatcher->BeforeProfileUpdate += {this, &TickersManager::OnBeforeProfileUpdate};
  eventDispatcher->OnGameEventsSync += {this, &TickersManager::HandleGameEventsSync};
}

// Leaves early unless there are final stats, the player is outside the top and a cross-session
// store exists to remember the event. The event id is recorded before the message is queued, so a
// later sync with the same id raises nothing, even if the waiting banner was dropped by a scene
// change.
void TickersManager::HandleGameEventsSync(const Ptr<PlayerCar>&,
                                          const Ptr<wire::ChallengeEventSyncDetails>& details) {
  const Ptr<wire::ShortTermLeaderboardStats>& stats =
      details ? details->ShortTermLeaderboardFinalStats() : nullptr;
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!stats || stats->IsInTop() || !profile || !profile->CrossSessionData) return;
  const auto& shown = profile->CrossSessionData->ShortTermFinalStatsNotInTopTickersShownEventIds();
  if (std::find(shown.begin(), shown.end(), stats->EventId()) != shown.end()) return;
  profile->CrossSessionData->AddEventIdToShortTermNotInTopTickersShownEventIds(stats->EventId());
  ShowMessage("labelWEEventFinishedTik",
              {LocalizationExtensions::ParseServerLocalization(stats->EventLocalizedName())});
}

// Undoes the subscriptions made in PostConstruct, QueueMessage and the displayer, testing each
// service first in case it is already gone. Afterwards displayer_ is null, so nothing more may be
// queued: QueueMessage uses it unchecked.
void TickersManager::Dispose() {
  if (uiManager) uiManager->OnScreenClosed.RemoveOwner(this);
  if (Runtime* runtime = Runtime::Current()) runtime->scene_loaded.RemoveOwner(this);
  if (eventDispatcher) {
    eventDispatcher->BeforeProfileUpdate.RemoveOwner(this);
    eventDispatcher->OnGameEventsSync.RemoveOwner(this);
  }
  // The overlay it listens to, if it still exists; asking the screens for it now would build
  // a new UI root.
  if (Loading* loading = loading_.get()) loading->OnEachHide.RemoveOwner(this);
  if (displayer_) displayer_->Dispose();
  displayer_ = nullptr;
}

void TickersManager::ShowMessage(const std::string& key) {
  ShowLocalizedMessage(Localize(key));
}

void TickersManager::ShowMessage(const std::string& key,
                                 const std::vector<std::string>& parameters) {
  std::string text = Localize(key);
  for (size_t i = 0; i < parameters.size(); ++i) {
    const std::string placeholder = "{" + std::to_string(i) + "}";
    // The search resumes behind the inserted text. Starting again from the same place would never
    // end for a parameter that itself contains the placeholder, such as "{0}" passed as the first
    // one.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + parameters[i].size())) {
      text.replace(at, placeholder.size(), parameters[i]);
    }
  }
  ShowLocalizedMessage(text);
}

// The form for the race pass kinds, which show a header and a counter. It does not suit the
// achievement kinds: their pointers stay null here, and TryShowTicker then refuses the entry.
void TickersManager::ShowMessage(TickerDataType type, const std::string& header,
                                 const std::string& message, int32_t counter) {
  QueueMessage({header, message, type, nullptr, nullptr, counter});
  ShowIfAllowed();
}

void TickersManager::ShowLocalizedMessage(const std::string& message) {
  QueueMessage({"", message, TickerDataType::Message, nullptr, nullptr, 0});
  ShowIfAllowed();
}

void TickersManager::ShowTeamsMessage(const std::string& key) {
  ShowLocalizedTeamsMessage(Localize(key));
}

void TickersManager::ShowLocalizedTeamsMessage(const std::string& message) {
  QueueMessage({"", message, TickerDataType::TeamsMessage, nullptr, nullptr, 0});
  ShowIfAllowed();
}

void TickersManager::ShowAchievementsList(const std::vector<Ptr<wire::Achievement>>& list) {
  for (const Ptr<wire::Achievement>& achievement : list) {
    if (!achievement) continue;
    if (Localization::Exists(AchievementExtension::Prefix(*achievement) + "-name")) {
      QueueAchievement({"", "", TickerDataType::Achievement, achievement, nullptr, 0});
    } else {
      Log::Info("Ticker will not be shown because no localization for achievement [" +
                achievement->ToString() + "]");
    }
  }
  ShowIfAllowed();
}

void TickersManager::ShowAchievementLevel(const Ptr<wire::AchievementLevel>& level) {
  if (!level) return;
  queue_.push_back({"", "", TickerDataType::AchievementLevel, nullptr, level, 0});
  ShowIfAllowed();
}

void TickersManager::ShowCarLikes(int likes) {
  QueueMessage({"", Format(Localize("labelLikesCount"), Format("{0:0}", likes)),
                TickerDataType::CarLikes, nullptr, nullptr, 0});
  ShowIfAllowed();
}

void TickersManager::CheckAndShowNextTicker() {
  ShowIfAllowed();
}

// Adds a text entry and makes sure the queue is looked at again when the loading overlay hides. It
// shows nothing itself; callers follow up with ShowIfAllowed or ShowNextTicker.
void TickersManager::QueueMessage(TickerData entry) {
  Log::Info("Ticker asked: " + entry.Message);
  // Equality means same kind and same text. Header and Counter are left out, so a race pass entry
  // that differs just in its counter counts as a duplicate.
  const auto same = [&](const TickerData& other) {
    return other.Type == entry.Type && other.Message == entry.Message;
  };
  if (std::any_of(queue_.begin(), queue_.end(), same)) return;
  Ticker* ticker = displayer_->GetTicker();
  // The active test is needed because CurrentTicker keeps the last entry after its banner has
  // left; without it, a message could not be repeated once it had been shown.
  if (ticker && ticker->GameObject()->ActiveSelf() && same(displayer_->CurrentTicker())) return;
  queue_.push_back(std::move(entry));
  if (Loading* loading = uiManager->GetLoading()) {
    // The overlay may have been rebuilt since the last call, so the handler is taken off both the
    // remembered and the present one before it is added. Otherwise each queued message would add
    // another call of OnLoadingHidden.
    if (Loading* previous = loading_.get()) previous->OnEachHide.RemoveOwner(this);
    loading->OnEachHide.RemoveOwner(this);
    loading->OnEachHide += {this, &TickersManager::OnLoadingHidden};
    loading_ = loading;
  }
}

void TickersManager::QueueAchievement(TickerData entry) {
  for (const TickerData& waiting : queue_) {
    if (waiting.Type == TickerDataType::Achievement && waiting.Achievement &&
        waiting.Achievement->Equals(*entry.Achievement)) {
      return;
    }
  }
  queue_.push_back(std::move(entry));
}

// During a drag race tickers wait until the player's run has ended or was interrupted; a race
// whose player controller is not there counts as still running. A missing loading overlay or
// banner does not block.
bool TickersManager::CanShow() {
  if (DragRaceEnvironment* env = DragRaceEnvironment::Find()) {
    DragPlayerController* player = env->PlayerController.get();
    if (!player || !(player->IsEnded() || player->RaceInterrupted)) return false;
  }
  if (Loading* loading = uiManager->GetLoading(); loading && loading->Shown()) return false;
  if (Ticker* ticker = displayer_->GetTicker(); ticker && ticker->GameObject()->ActiveSelf()) {
    return false;
  }
  // A prize box service that was never made is opening nothing.
  if (DependencyInjector::Has<PrizeBoxManager>() &&
      DependencyInjector::Resolve<PrizeBoxManager>()->IsPrizeInProgress) {
    return false;
  }
  return true;
}

// An empty queue skips CanShow, because ShowNextTicker then has nothing to display and goes
// straight to the report to the server, which need not wait for a free screen.
void TickersManager::ShowIfAllowed() {
  if (queue_.empty() || CanShow()) ShowNextTicker();
}

// Shows at most one entry. An entry the displayer refuses is dropped and the next one tried: with
// a refused A before B, A is discarded and B shown in the same call. Returning after a success
// leaves the rest for OnTickerClosed; falling out of the loop means the queue is empty.
void TickersManager::ShowNextTicker() {
  while (!queue_.empty()) {
    if (!CanShow()) return;
    TickerData entry = std::move(queue_.front());
    queue_.pop_front();
    if (displayer_->TryShowTicker(entry)) return;
  }
  SuppressTickersOnServer();
}

void TickersManager::SuppressTickersOnServer() {
  // A copied Ptr, also captured by the callback, so the answer is applied to the profile the
  // tickers came from even if settings holds another one by then.
  Ptr<::Profile> profile = settings->Profile();
  if (!profile || !profile->Tickers) return;
  Ptr<List<Ptr<wire::Ticker>>> shown = profile->Tickers->ShownTickers();
  if (shown->empty()) return;
  // A failure keeps them recorded: they go again the next time the queue runs dry.
  playerManager->SuppressTickers(
      shown, {{Keep{profile}, [profile, shown] { profile->Tickers->RemoveShownTickers(*shown); }}});
}

void TickersManager::OnScreenClosed(ScreenController*) {
  ShowNextTicker();
}
void TickersManager::OnLoadingHidden() {
  ShowNextTicker();
}
void TickersManager::OnTickerClosed() {
  ShowIfAllowed();
}

// A null scene counts as not the lobby. Waiting entries are dropped unseen, while a banner already
// on screen is left alone.
void TickersManager::OnSceneLoaded(Scene* scene) {
  if (!scene || scene->Name() != "Lobby") queue_.clear();
}

// ---- reactions to profile updates ----

void TickersManager::OnBeforeProfileUpdate(const Ptr<::Profile>& profile,
                                           const Ptr<wire::Profile>& update) {
  // Compares the profile as it stands with the update about to be applied, so it must run before
  // the two are merged. A field absent from the update means no change, hence the Has tests.
  if (!profile || !update || !profile->Thrift()) return;
  const wire::Profile& old = *profile->Thrift();

  // Achievements newly completed, the car-in-garage ones first. Only those the server marks new
  // count, each once: a restored profile or a first login brings every one ever completed.
  std::vector<Ptr<wire::Achievement>> completed;
  for (const Ptr<wire::Achievement>& a :
       ::Profile::GetNewCompletedAchievements(old.Achievements(), update->Achievements(), false)) {
    // Inserting at the front also reverses these among themselves: A, car1, B, car2 becomes car2,
    // car1, A, B.
    if (a->Type() == wire::AchievementType::CAR_FIRST_IN_GARAGE) {
      completed.insert(completed.begin(), a);
    } else {
      completed.push_back(a);
    }
  }
  if (!completed.empty() && !DisableAchievementsProcessOnProfileUpdate) {
    ShowAchievementsList(completed);
  }

  // Version 0 is taken as having no earlier profile to compare with. Levels, rank, team and sales
  // are then left out, since a first full profile would make old state look like news; likes,
  // server tickers and crew bonuses are still handled.
  const bool firstProfile = old.Version() == 0;
  if (!firstProfile) {
    // Achievement levels, one ticker per level gained.
    const int oldLevel = old.AchievementLevel();
    // Going from level 4 to 6 gives tickers for 5 and 6. An update without a level repeats the old
    // one, and the loop below is not entered.
    const int newLevel = update->HasAchievementLevel() ? update->AchievementLevel() : oldLevel;
    if (old.HasAchievementLevel() && newLevel > oldLevel && settings->Config() &&
        settings->Config()->GetThriftData()) {
      // Only the player's own table applies; an entry without a version is of table 0.
      for (int n = oldLevel + 1; n <= newLevel; ++n) {
        if (auto level = settings->Config()->GetAchievementLevel(n, old.AchievementLevelVersion()))
          ShowAchievementLevel(level);
      }
    }
    // Clan rank.
    const int newRank = update->HasClanRank() ? update->ClanRank() : old.ClanRank();
    if (old.HasClan() && newRank != old.ClanRank()) {
      ShowLocalizedMessage(Format(
          Localize("labelNewRankTicker"),
          Localize("Clan_" + std::to_string(old.Clan()) + "_Rank_" + std::to_string(newRank))));
    }
  }

  if (!firstProfile) ReportTeamChange(*profile, *update);
  if (!firstProfile) ReportSoldItems(*profile, *update);

  // Likes on the player's cars.
  if (update->HasPlayerCarLikes()) {
    auto sum = [](const Ptr<Map<int64_t, int32_t>>& likes) {
      int64_t total = 0;
      if (likes) {
        for (const auto& [car, count] : *likes) total += count;
      }
      return total;
    };
    // Totals are compared, not single cars: 3 and 4 before against 3 and 6 now is 7 against 9, so
    // the banner speaks of 2 likes.
    const int64_t before = sum(old.PlayerCarLikes()), after = sum(update->PlayerCarLikes());
    if (before != after) ShowCarLikes(static_cast<int>(after - before));
  }

  // Server tickers.
  if (update->Tickers()) {
    for (const Ptr<wire::Ticker>& ticker : *update->Tickers()) {
      // A ticker raises its message once, however often updates carry it before the server
      // has been told that it was shown.
      if (!ticker || !profile->Tickers || !profile->Tickers->MarkTickerAsShown(ticker)) continue;
      if (ticker->Type() == wire::TickerType::TEAM_JOIN_REQUEST_REJECTED) {
        std::string name;
        if (ticker->Parameters() && !ticker->Parameters()->empty()) {
          if (const auto& first = *ticker->Parameters()->begin()) name = first->Value_string();
        }
        QueueMessage({"", Format(Localize("labelTeamCancelConfirmation"), name),
                      TickerDataType::TeamsMessage, nullptr, nullptr, 0});
      }
    }
  }

  // Crew bonuses that ran out.
  if (update->HasPromoterRacesCount() && update->PromoterRacesCount() == 0 &&
      old.PromoterRacesCount() > 0) {
    ShowLocalizedMessage(Localize("labelPromoterMultipFinisTiker"));
  }
  if (update->HasManagerRacesCount() && update->ManagerRacesCount() == 0 &&
      old.ManagerRacesCount() > 0) {
    ShowLocalizedMessage(Localize("labelManagerMultipFinisTicker"));
  }
  // Shows what was queued above without an attempt of its own. With an empty queue it still
  // matters, as it then reports the server tickers just marked, including types that raise no
  // text.
  ShowNextTicker();
}

void TickersManager::ReportTeamChange(const ::Profile& profile, wire::Profile& update) {
  if (!update.HasTeamId() && !update.HasTeamPosition()) return;
  const wire::Profile& old = *profile.Thrift();
  // An update without an id is taken as partial, and its gaps are filled from the old profile; the
  // values written stay in the update after this returns. With old team 7 as member and an update
  // carrying just the position LEADER, TeamId becomes 7 and the player is told of the new role.
  // Unfilled, the missing team id could look like having left.
  if (!update.HasId()) {
    if (!update.HasTeamPosition()) {
      update.SetTeamPosition(old.HasTeamPosition() ? old.TeamPosition()
                                                   : wire::TeamPosition::MEMBER);
    }
    if (!update.HasTeamId() && old.TeamId() >= 1) update.SetTeamId(old.TeamId());
  }
  // A team without a stored position counts as plain membership. A position that is neither member
  // nor leader counts as being outside the team.
  const bool wasMember = old.TeamId() >= 1 && (!old.HasTeamPosition() ||
                                               old.TeamPosition() == wire::TeamPosition::MEMBER);
  const bool wasLeader = old.TeamId() >= 1 && old.HasTeamPosition() &&
                         old.TeamPosition() == wire::TeamPosition::LEADER;
  const bool inTeam =
      update.TeamId() >= 1 && (update.TeamPosition() == wire::TeamPosition::MEMBER ||
                               update.TeamPosition() == wire::TeamPosition::LEADER);
  const bool leader = inTeam && update.TeamPosition() == wire::TeamPosition::LEADER;
  // Other changes stay silent, for example entering a team as its leader or stepping down from
  // leader to member.
  if ((wasMember || wasLeader) && !inTeam) {
    ShowTeamsMessage("labelTeamLeft");
  } else if (wasMember && leader) {
    ShowTeamsMessage("labelTeamNewLeaderYou");
  } else if (!wasMember && !wasLeader && inTeam && !leader) {
    ShowTeamsMessage("labelTeamJoined");
  }
}

// Finds out what became of each item that was on sale: back in the inventory means unsold, still
// in the market list means undecided, and in neither means sold. With items 1, 2 and 3 on sale, 1
// back in the inventory and 2 still listed, item 3 is reported as sold.
void TickersManager::ReportSoldItems(const ::Profile& profile, const wire::Profile& update) {
  auto onSale = profile.MarketItemsOnSale();
  if (!onSale || onSale->empty()) return;
  const auto& cancelled = profile.Session ? profile.Session->CancelledSaleItemIds : nullptr;
  auto inventoryIdOf = [](const Ptr<wire::MarketItem>& item) -> std::optional<int32_t> {
    if (!item || !item->InventoryItem()) return std::nullopt;
    return item->InventoryItem()->Id();
  };
  bool notSold = false;
  for (const auto& item : *onSale) {
    const auto id = inventoryIdOf(item);
    if (!id) continue;
    // Back in the inventory: not sold; unasked when the player did not recall it.
    if (const auto& inventory = update.InventoryItems()) {
      const bool back = std::any_of(inventory->begin(), inventory->end(),
                                    [&](const auto& i) { return i && i->Id() == *id; });
      if (back) {
        if (!cancelled || !cancelled->Contains(*id)) notSold = true;
        continue;
      }
    }
    const auto& market = update.MarketItems();
    // Without a market list in the update there is no telling whether the item was sold, so
    // nothing is said.
    if (!market) continue;
    const bool stillOnSale = std::any_of(market->begin(), market->end(),
                                         [&](const auto& m) { return inventoryIdOf(m) == id; });
    if (stillOnSale) continue;
    const std::string name = MarketManager::GetInventoryItemName(*item->InventoryItem());
    if (!name.empty()) ShowMessage("labelItemSold", {name});
  }
  if (notSold) ShowMessage("labelBpNotSold");
  // The recalled ids are spent after one comparison. Kept longer, they would hide the notice if
  // the same item came back unasked from a later sale.
  if (cancelled) cancelled->clear();
}
