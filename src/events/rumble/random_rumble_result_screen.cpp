/*
 * Shows the standings after a rumble race and follows them until the rumble completes. `Init`
 * stores the race's answer and `OnShow` consumes it: a running rumble starts a polling loop whose
 * answers fill the rows a few at a time, a completed one goes straight to the final standings.
 * Completion stops polling, reveals prizes, plays the quest bar, offers the quest reward and ends
 * at the menu, from which the player enters the rumble again or leaves for the lobby.
 * `updateInProgress_` keeps a poll from overlapping the previous answer's row filling, and
 * `allowStatusUpdate_` ends the loop and discards late answers.
 */
#include "events/rumble/random_rumble_result_screen.h"

#include <algorithm>

#include "cars/car_asset_manager.h"
#include "core/extensions/object_extensions.h"
#include "core/log.h"
#include "engine/runtime/awaitable.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/rumble/random_rumble_briefing_screen.h"
#include "events/rumble/rumble_widgets.h"
#include "events/rumble_event_manager.h"
#include "net/client_server_exception.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/modes/drag_race.h"
#include "rewards/crates/crates.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/views/reward_views.h"
#include "shop/funds/price_manager.h"
#include "social/avatar_loader.h"
#include "social/short_profile_manager.h"
#include "social/tickers/tickers_helper.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/screen_type.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/planimator.h"
#include "ui/widgets/radial_timer.h"
#include "ui/widgets/scroll_helper.h"
#include "wire/LeaderboardEntry.h"
#include "wire/PlacePrize.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/RaceAwardResult.h"
#include "wire/Rumble.h"
#include "wire/RumbleEnterResponse.h"
#include "wire/RumbleLeaderboard.h"
#include "wire/RumbleLeaderboardEntry.h"
#include "wire/RumbleQuest.h"
#include "wire/RumbleState.h"
#include "wire/RumbleStatus.h"
#include "wire/RumbleStatusResponse.h"

class LobbyScreen;
// Its type comes from its own source, so that this one needs none of its header.
extern template const TypeInfo& ScreenType<LobbyScreen>();

// One racer's standing. The same component serves the list rows and the two copies pinned over the
// list's edges, so `Init` has to stand being called repeatedly on one instance, even twice for one
// answer.
REFLECT(RumblePlayerResultElement, Component, FIELD(playerName), FIELD(raceTime),
        FIELD(playerPlace), FIELD(vipFrame), FIELD(prizeRoot), FIELD(currentPlayerGO),
        FIELD(smileRoot), FIELD(countryLogo), FIELD(avatar), FIELD(smile), METHOD(OnClick));
REFLECT(RandomRumbleResultScreen, PlanimatedScreen, FIELD(leaderboardRoot), FIELD(restartButton),
        FIELD(menu), FIELD(timerRoot), FIELD(raceAgainHint), FIELD(raceAgainHintText),
        FIELD(viewport), FIELD(radialTimer), FIELD(playerTopElement), FIELD(playerBottomElement),
        FIELD(continueRumblePrice), FIELD(questProgressBar), METHOD(ContinueToRumble),
        METHOD(LeaveToLobbyPressed), METHOD(SendSmileFun), METHOD(SendSmileTired),
        METHOD(SendSmileMockery), METHOD(SendSmileAngry), METHOD(SendSmileSad));

namespace {

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* l = label.get()) l->SetText(text);
}

// The amount of a display item when it is a consumable or a car booster, else -1.
int32_t BoosterOrConsumableAmount(const PrizeExtention::DisplayItems& items, bool* consumable,
                                  bool* booster) {
  // Looks at the first item alone. The flags are raised here but never lowered, so the caller has
  // to pass them in as false; either may be null.
  if (!items || items->empty()) return -1;
  const Ptr<Object>& first = (*items)[0];
  if (auto* c = dynamic_cast<wire::PrizeConsumable*>(first.get())) {
    if (consumable) *consumable = true;
    return c->Amount();
  }
  if (auto* b = dynamic_cast<wire::PrizeCarBooster*>(first.get())) {
    if (booster) *booster = true;
    return b->Amount();
  }
  return -1;
}

}  // namespace

// --- row ---

std::string RumblePlayerResultElement::TimeText(int32_t millis) {
  // Zero and negative times count as no time yet. The did-not-finish value is tested before
  // formatting because it would otherwise print as an ordinary time; 12345 becomes 12.345.
  if (millis < 1) return "---";
  if (millis == kDidNotFinishMillis) return Localize("labelRTMDNF");
  return Format("{0:0.000}", static_cast<double>(millis) / 1000.0);
}

// Fills what belongs to the racer rather than to the current standing. `Init` calls it when the
// row changes racer, so a poll that merely updates times does not load the avatar again.
void RumblePlayerResultElement::FillStatic(const wire::LeaderboardEntry& entry,
                                           bool shouldOptimize) {
  SetText(playerName, entry.Name());
  if (SceneObject* frame = vipFrame.get()) frame->SetActive(entry.VipAvatarFrameActive());
  if (UiPicture* flag = countryLogo.get()) {
    flag->GameObject()->SetActive(true);
    if (SpriteManager* sprites = spriteManager.get()) {
      if (Ptr<UiSprite> icon = sprites->GetCountryIcon(entry.CountryId()))
        flag->SetPicture(icon->PictureName());
    }
  }
  // Long lists skip the avatar download for every row; the name, the frame and the flag are
  // already in place by here.
  if (shouldOptimize) return;
  AvatarLoader* loader = avatarLoader.get();
  if (!loader || !avatar) return;
  loader->LoadAsync(entry.FacebookId(), entry.GoogleId(), entry.GravatarId(),
                    {{this, [this](Ptr<Texture2D> picture) {
                        // The picture arrives later, so the avatar is looked up again rather than
                        // captured. A null picture leaves the row as it was.
                        UiPicture* a = avatar.get();
                        if (!a || !picture) return;
                        a->GameObject()->SetActive(true);
                        CarAssetManager::ShowThumbnail(a, picture);
                      }}});
}

void RumblePlayerResultElement::Init(const Ptr<wire::RumbleLeaderboardEntry>& rumbleEntry,
                                     bool isPlayer, bool showPrizes, bool shouldOptimize,
                                     int32_t index) {
  // `showPrizes` is true for final standings alone, so this also keeps profiles closed to clicks
  // while the rumble is still running.
  allowShowProfile_ = showPrizes;
  const Ptr<wire::LeaderboardEntry> entry = rumbleEntry ? rumbleEntry->Entry() : nullptr;
  if (!entry) {
    Log::Warning("A rumble standing without its racer is left out");
    return;
  }
  // Compared with the new racer before `entry_` is replaced below. Assigning first would make both
  // ids equal and a reused row would keep the former racer's name and flag.
  const Ptr<wire::LeaderboardEntry> shown = entry_ ? entry_->Entry() : nullptr;
  if (!shown || shown->UserId() != entry->UserId()) FillStatic(*entry, shouldOptimize);
  // The player's own emoticon is not taken from the server: `SendSmile` has already popped it at
  // the press, and the echo would pop it a second time.
  if (!isPlayer) SetSmile(static_cast<SmileType>(rumbleEntry->EmoticonId()), true);
  entry_ = rumbleEntry;
  SetText(playerPlace, entry->HasRank() ? std::to_string(entry->Rank()) : std::string());
  SetText(raceTime, TimeText(entry->TimeInMillis()));
  if (SceneObject* own = currentPlayerGO.get()) own->SetActive(isPlayer);
  // Has to follow the assignment of `entry_`, which `ShowPrize` reads for the bank share and the
  // rank.
  if (showPrizes) ShowPrize(index);
}

// Uses the first source that applies: a premium bank share, then an ordinary share, then the prize
// for the racer's rank. A share of 5 premium and 300 ordinary shows just the 5; a share with
// neither amount above zero falls through to the place prize.
void RumblePlayerResultElement::ShowPrize(int32_t index) {
  SceneObject* root = prizeRoot.get();
  if (!root || !entry_) return;
  // A pinned copy can be filled twice for one answer, from the list and from the leaderboard's own
  // player entry. Without clearing first, its tiles would double.
  TransformExtensions::DestroyEachChild(root);
  // Hidden until `RevealPrize`, so the tiles are spawned and fitted out of sight, and a row
  // without a prize stays hidden.
  root->SetActive(false);
  RewardsManager* rewards = rewardsManager.get();
  if (!rewards) return;
  const Ptr<wire::LeaderboardEntry>& entry = entry_->Entry();
  const Ptr<wire::Price>& share = entry_->BankShare();
  bool spawned = false;
  if (share && share->PremiumAmount() > 0) {
    auto item = New<PrizeViewWrappers::PrizePremiumFunds>();
    item->Amount = share->PremiumAmount();
    spawned = rewards->SpawnRowReward(item, root) != nullptr;
  } else if (share && share->Amount() > 0) {
    auto item = New<PrizeViewWrappers::PrizeFunds>();
    item->Amount = share->Amount();
    spawned = rewards->SpawnRowReward(item, root) != nullptr;
  } else if (RumbleEventManager* rumbles = rumbleEventManager.get()) {
    Ptr<RumbleInfo> info = rumbles->CurrentRumbleInfo();
    Ptr<wire::PlacePrize> place = RumbleEventManager::GetRumblePlacePrize(
        info ? info->Rumble : nullptr, entry ? entry->Rank() : 0);
    if (place && place->Prize()) {
      spawned = !rewards->SpawnRowRewards(place->Prize(), root, nullptr).empty();
    }
  }
  if (!spawned) return;
  FitPrizeTiles(*root);
  // Staggers the reveal down the list: row 0 waits for nothing, row 3 for three delays. Pinned
  // copies pass index 0 and so reveal at once.
  StartRoutine(RevealPrize(static_cast<float>(index) * REWARD_ANIMATION_DELAY));
}

// The row's reward views stand side by side from the start of the prize column, each as wide
// as what it says; only when they overrun the column do they all shrink alike to fit it.
void RumblePlayerResultElement::FitPrizeTiles(SceneObject& root) {
  auto* box = root.GetComponent<UiRect>();
  if (!box) return;
  std::vector<std::pair<UiRect*, float>> tiles;
  for (const Ptr<SceneObject>& child : root.Children())
    if (auto* rect = child->GetComponent<UiRect>())
      tiles.emplace_back(rect, UiLayout::PreferredOf(*rect, 0).x);
  // Also guards the subtraction below: the size is unsigned, and zero minus one would wrap to a
  // huge width.
  if (tiles.empty()) return;
  constexpr float kGap = 8;
  float width = kGap * static_cast<float>(tiles.size() - 1);
  for (const auto& tile : tiles) width += tile.second;
  // Shrinks but never enlarges. With a 200 wide box and tiles of 100 and 142, the width with the
  // gap is 250 and k is 0.8. The tiles are then centred at -60 and 43.2, and the second ends
  // exactly at the right edge, 100.
  const float k = width > box->Size().x && width > 0 ? box->Size().x / width : 1.0f;
  float x = -box->Size().x / 2;
  for (const auto& [tile, w] : tiles) {
    tile->SetAnchor(Anchor::center);
    tile->SetScale({k, k});
    // `x` is the tile's left edge measured from the middle of the box, while the position is that
    // of the tile's centre, hence the half width. The gap is scaled along with the tiles, or the
    // row would still overrun.
    tile->SetPos({x + w * k / 2, 0});
    x += (w + kGap) * k;
  }
}

Routine RumblePlayerResultElement::RevealPrize(float delay) {
  if (delay > 0) co_await Seconds{delay};
  // Looked up again after the wait, since the prize root may have gone in the meantime.
  if (SceneObject* root = prizeRoot.get()) root->SetActive(true);
}

// Stays false while the reveal delay is still running, even though the tiles already exist.
bool RumblePlayerResultElement::PrizeShown() const {
  SceneObject* root = prizeRoot.get();
  return root && root->ActiveSelf() && root->ChildCount() > 0;
}

void RumblePlayerResultElement::SetSmile(SmileType type, bool showDelay) {
  SceneObject* root = smileRoot.get();
  if (!root) return;
  // `Init` casts the server's number straight to the enum, so None and values from 8 up are
  // dropped here before a sprite is looked up.
  if (type == SmileType::None || static_cast<int>(type) >= 8) return;
  if (UiPicture* picture = smile.get()) {
    if (SpriteManager* sprites = spriteManager.get()) {
      if (Ptr<UiSprite> sprite = sprites->GetSmileSprite(type))
        picture->SetPicture(sprite->PictureName());
    }
  }
  // The root being inactive is normal, as `PopSmile` hides it between pops. What rules the pop out
  // is an inactive parent, where the emoticon could not be seen anyway.
  if (!root->ActiveInHierarchy() && root->Parent() && !root->Parent()->ActiveInHierarchy()) return;
  StartRoutine(PopSmile(showDelay ? 0.2f : 0.0f));
}

Routine RumblePlayerResultElement::PopSmile(float delay) {
  SceneObject* root = smileRoot.get();
  if (!root) co_return;
  // Hidden first so that a repeated emoticon visibly pops again instead of just staying on.
  root->SetActive(false);
  if (delay > 0) co_await Seconds{delay};
  if (SceneObject* r = smileRoot.get()) r->SetActive(true);
  // Stays up for one poll interval, the same span for which `SendStatus` keeps sending a pressed
  // emoticon.
  co_await Seconds{RandomRumbleResultScreen::REFRESH_STATUS_INTERVAL};
  if (SceneObject* r = smileRoot.get()) r->SetActive(false);
}

void RumblePlayerResultElement::OnClick() {
  if (!allowShowProfile_ || !entry_ || !entry_->Entry()) return;
  const Ptr<wire::LeaderboardEntry>& entry = entry_->Entry();
  if (entry->HiddenProfile()) {
    if (TickersManager* tickers = tickersManager.get())
      tickers->ShowMessage("labelTickerProfileHidden");
    return;
  }
  if (ShortProfileManager* profiles = shortProfileManager.get())
    profiles->ShowProfileScreen(entry->UserId(), TopPanelType::None, {});
}

// --- screen ---

bool RandomRumbleResultScreen::IsGroupEnded(const wire::Rumble* rumble, int64_t now) {
  // A missing rumble counts as ended. The group is open while at least one second remains: 1 left
  // is open, 0 left is ended. The start time is widened to 64 bits before the addition so that the
  // sum cannot overflow.
  return !rumble || static_cast<int64_t>(rumble->StartTime()) + TimeBetweenGroups - now < 1;
}

int64_t RandomRumbleResultScreen::Now() const {
  ::Settings* s = settings.get();
  // Both branches are in seconds; the device clock gives milliseconds and stands in when there are
  // no settings.
  return s ? s->CurrentServerTimestamp() : Time::NowUnixMs() / 1000;
}

void RandomRumbleResultScreen::Init(const Ptr<wire::RumbleStatusResponse>& response,
                                    DragRace* race) {
  dragEnv_ = race;
  initial_ = response;
  // The answer is merely stored here. `OnShow` clears this mark when it handles the answer, which
  // is what makes the handling happen once.
  initialPending_ = true;
  RumbleEventManager* rumbles = rumbleManager.get();
  Ptr<RumbleInfo> info = rumbles ? rumbles->CurrentRumbleInfo() : nullptr;
  const wire::Rumble* rumble = info && info->Rumble ? info->Rumble.get() : nullptr;
  // The offer to race again is hidden from the start when the group is over. `ContinueToRumble`
  // checks once more, because the group can end while this screen is open.
  if (SceneObject* restart = restartButton.get()) restart->SetActive(!IsGroupEnded(rumble, Now()));
  if (UiText* price = continueRumblePrice.get()) {
    // The fee stands on the go button in the button's ink, as its caption does: the gold of a
    // premium fee does not read on lime.
    const UiColor ink = price->Color();
    UIExtensions::ShowSingleCurrency(*price, rumble ? rumble->ParticipationCost().get() : nullptr);
    price->SetColor(ink);
  }
  if (RumbleQuestProgressBarController* bar = questProgressBar.get()) {
    if (info && info->IsQuestActive()) {
      bar->Init(info->Quest);
    } else {
      bar->SetActive(false);
    }
  }
  if (SceneObject* m = menu.get()) m->SetActive(false);
}

// The race's answer is handled once, when the screen first shows. A screen opened over this
// one (a racer's profile, the shortage popup, the shop) shows it again when it closes, and by
// then the standings have moved on from that answer: filling them from it again would put back
// the running standings and switch the rows' profiles off.
void RandomRumbleResultScreen::OnShow() {
  if (!initialPending_) return;
  initialPending_ = false;
  const Ptr<wire::RumbleStatus> status = initial_ ? initial_->Status() : nullptr;
  if (status && status->State() == wire::RumbleState::COMPLETED) {
    RumbleCompleted(initial_);
  } else {
    if (initial_) UpdateResults(initial_, false);
    // The loop sends its first request without waiting out an interval, so the stored answer is
    // soon followed by a fresh one.
    StartRoutine(StatusRoutine());
  }
}

void RandomRumbleResultScreen::OnClose() {
  // Ends the polling loop at its next turn and makes `OnStatus` ignore an answer still on its way.
  allowStatusUpdate_ = false;
  // A screen closed in the middle of the quest bar, the menu's clip or the fade still holds the
  // input lock; it is given back here.
  Unlock();
}

Routine RandomRumbleResultScreen::StatusRoutine() {
  while (allowStatusUpdate_) {
    // An earlier answer is still awaited or its rows are still being filled. The loop looks again
    // every half second rather than sending a second request, so two fills do not run over the
    // same rows.
    if (updateInProgress_) {
      co_await Seconds{0.5f};
      continue;
    }
    SendStatus();
    co_await Seconds{REFRESH_STATUS_INTERVAL};
  }
}

void RandomRumbleResultScreen::SendStatus() {
  RumbleEventManager* rumbles = rumbleManager.get();
  // Returns before the flag is raised: with no request there would be no answer to lower it, and
  // polling would stall.
  if (!rumbles) return;
  const float now = static_cast<float>(Time::time());
  // A pressed emoticon goes out with the polls made within one interval of the press; after that
  // None is sent, so that one press does not keep repeating.
  if (now - smilePressedTime_ > REFRESH_STATUS_INTERVAL) currentSmileType_ = SmileType::None;
  updateInProgress_ = true;
  rumbles->SendRumbleStatusRequest(
      static_cast<int32_t>(currentSmileType_), {{this, &RandomRumbleResultScreen::OnStatus}},
      Client::FailureHandler{{this, [this](std::exception_ptr e) { return OnStatusFailed(e); }}});
}

void RandomRumbleResultScreen::OnStatus(const Ptr<wire::RumbleStatusResponse>& status) {
  // Polling has stopped, so this answer is late. Showing it could put running standings over the
  // final ones.
  if (!allowStatusUpdate_) {
    updateInProgress_ = false;
    return;
  }
  const Ptr<wire::RumbleStatus> s = status ? status->Status() : nullptr;
  if (s && s->State() == wire::RumbleState::COMPLETED) {
    updateInProgress_ = false;
    RumbleCompleted(status);
  } else {
    // The in-progress flag stays raised on this path; `StandingsRoutine` lowers it once the rows
    // are filled, or `UpdateResults` does so when there is no status.
    UpdateResults(status, false);
  }
}

bool RandomRumbleResultScreen::OnStatusFailed(std::exception_ptr failure) {
  // Lowered for every failure, so a passing error merely costs one poll and the loop sends again.
  // The misbehaviour error is the exception: it means leaving the rumble for the lobby.
  updateInProgress_ = false;
  if (!IsServerError(failure, wire::ResponseError::CLIENT_MISBEHAVE_ERROR)) return false;
  LeaveToLobby("labelRumbleNotValid");
  return true;
}

void RandomRumbleResultScreen::UpdateResults(const Ptr<wire::RumbleStatusResponse>& response,
                                             bool showRewards) {
  const Ptr<wire::RumbleStatus> status = response ? response->Status() : nullptr;
  if (!status) {
    // No routine will start for this answer, so the flag has to be lowered here for polling to go
    // on.
    updateInProgress_ = false;
    return;
  }
  RumbleEventManager* rumbles = rumbleManager.get();
  Ptr<RumbleInfo> info = rumbles ? rumbles->CurrentRumbleInfo() : nullptr;
  if (RadialTimer* timer = radialTimer.get())
    timer->Init(status->CountdownInSeconds(), info ? info->CompetitionTime : 0);
  StartRoutine(StandingsRoutine(status->Leaderboard(), showRewards));
}

void RandomRumbleResultScreen::RebuildRows(size_t count) {
  SceneObject* root = leaderboardRoot.get();
  if (!root) return;
  TransformExtensions::DestroyEachChild(root);
  // The rows' objects have just been destroyed, so the references go with them. `StandingsRoutine`
  // finds the player's row again as it fills the new ones.
  rows_.clear();
  playerElement_ = nullptr;
  Ptr<Template> t = Resources::LoadTemplate(kRowTemplate);
  if (!t) {
    Log::Error(std::string("The rumble's row template ") + kRowTemplate + " is missing");
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    Ptr<SceneObject> object = t->Instantiate(root);
    auto* row = object ? object->GetComponent<RumblePlayerResultElement>() : nullptr;
    // An instance without the row component is skipped, so `rows_` can end up shorter than
    // `count`; the filling loop therefore checks both sizes.
    if (!row) continue;
    object->SetName("Row-" + std::to_string(i));
    rows_.emplace_back(row);
  }
}

// Fills the standings over several frames. The leaderboard is taken by value so that the routine
// keeps it alive across its waits, after the answer that carried it is gone.
Routine RandomRumbleResultScreen::StandingsRoutine(Ptr<wire::RumbleLeaderboard> leaderboard,
                                                   bool rewards) {
  const Ptr<List<Ptr<wire::RumbleLeaderboardEntry>>> entries =
      leaderboard ? leaderboard->Entries() : nullptr;
  const size_t n = entries ? static_cast<size_t>(entries->Count()) : 0;
  // Twenty racers still get avatars, twenty-one do not.
  const bool shouldOptimize = n > 20;
  // Rows are kept while the number of racers stays the same, which lets `Init` see who was shown
  // before and skip the static part.
  if (n != rows_.size()) RebuildRows(n);
  // Caps the whole fill at about 2.5 seconds of waiting: 100 rows wait 0.025 each, while 10 rows
  // wait 0.033 each and are done in a third of a second. Zero rows avoid the division.
  const float delay = n > 0 ? std::min(2.5f / static_cast<float>(n), 0.033f) : 0.0f;
  ::Settings* s = settings.get();
  const int64_t playerId = s && s->Profile() ? s->Profile()->Id() : 0;
  // `rows_` is measured again on each turn because the routine sleeps between rows.
  for (size_t i = 0; i < n && i < rows_.size(); ++i) {
    const Ptr<wire::RumbleLeaderboardEntry>& entry = (*entries)[i];
    RumblePlayerResultElement* row = rows_[i].get();
    if (row && entry && entry->Entry()) {
      const bool isPlayer = entry->Entry()->UserId() == playerId;
      row->Init(entry, isPlayer, rewards, shouldOptimize, static_cast<int32_t>(i));
      if (isPlayer) {
        playerElement_ = row;
        // The copies pinned over the list's edges stand for the row: its prize goes with them.
        for (RumblePlayerResultElement* pinned :
             {playerTopElement.get(), playerBottomElement.get()})
          if (pinned) pinned->Init(entry, true, rewards, shouldOptimize, 0);
      }
    }
    co_await Seconds{delay};
  }
  // The leaderboard's own player entry has the last word on the pinned copies, and fills them even
  // when the player is not among the listed entries.
  if (leaderboard && leaderboard->Player()) {
    for (RumblePlayerResultElement* pinned : {playerTopElement.get(), playerBottomElement.get()})
      if (pinned) pinned->Init(leaderboard->Player(), true, rewards, shouldOptimize, 0);
  }
  // Lowered after the last row, so the next poll cannot start while this fill is still waiting
  // between rows.
  updateInProgress_ = false;
}

void RandomRumbleResultScreen::Update() {
  FollowSelection();
  UpdatePinnedCopies();
}

void RandomRumbleResultScreen::LateUpdate() {
  PlanimatedScreen::LateUpdate();
  // The list has scrolled this frame by now: the cut follows it before the frame is drawn.
  if (playerTopElement && playerBottomElement)
    CutListAtPinnedCopies(playerTopElement->GameObject()->ActiveSelf(),
                          playerBottomElement->GameObject()->ActiveSelf());
}

namespace {
// What a focused row's ring takes beyond the row: 9 units out, its glow 10 more, and the
// row's growth; the list's padding in the template is as much.
constexpr float kFocusRingRoom = 20;
}  // namespace

void RandomRumbleResultScreen::FollowSelection() {
  UiEventSystem* events = UiEventSystem::Current();
  UiRect* view = viewport.get();
  UiScrollRect* scroll = view ? view->GameObject()->GetComponent<UiScrollRect>() : nullptr;
  SceneObject* selected = events ? events->Selected() : nullptr;
  // Acts when the selection changes, not on every frame; otherwise a player scrolling away from
  // the selected row would be pulled back to it.
  if (!scroll || selected == followed_.get()) return;
  followed_ = selected;
  std::vector<const UiRect*> rows;
  size_t k = rows_.size();
  for (const auto& row : rows_) {
    // `rows` holds one entry for each row seen so far, so its size is this row's index: for the
    // third row it is 2. If nothing matches, `k` keeps the value past the end.
    if (row && row->GameObject() == selected) k = rows.size();
    // A null is pushed too, to keep the indexes in step with `rows_`.
    rows.push_back(row ? row->GetComponent<UiRect>() : nullptr);
  }
  // The pinned copies of the player's row cover the list's edges while they show; the list's
  // padding gives the focus ring its room at the ends.
  ScrollHelper::BringRowIntoView(*scroll, rows, k, playerElement_ != nullptr, kFocusRingRoom);
}

void RandomRumbleResultScreen::UpdatePinnedCopies() {
  RumblePlayerResultElement* top = playerTopElement.get();
  RumblePlayerResultElement* bottom = playerBottomElement.get();
  RumblePlayerResultElement* own = playerElement_.get();
  UiRect* view = viewport.get();
  if (!top || !bottom) return;
  UiRect* ownRect = own ? own->GetComponent<UiRect>() : nullptr;
  // Without a row of the player's own there is nothing for the copies to stand for. The cut is
  // lifted by `LateUpdate`, which sees both copies hidden.
  if (!ownRect || !view) {
    top->GameObject()->SetActive(false);
    bottom->GameObject()->SetActive(false);
    return;
  }
  const ui::Rect area = view->WorldRect();
  const ui::Rect row = ownRect->WorldRect();
  // One unit of slack at each edge, so that a row resting against the edge does not make a copy
  // flicker in through rounding.
  const bool inside = row.y0 >= area.y0 - 1 && row.y1 <= area.y1 + 1;
  bool showTop = false, showBottom = false;
  if (!inside) {
    // The copy appears at the edge nearer to the row. In a view from 100 to 500, a row from 520 to
    // 560 has its centre 440 from the top and 40 from the bottom, so the bottom copy shows. Equal
    // distances show neither.
    const float toTop = std::abs(row.Center().y - area.y0);
    const float toBottom = std::abs(row.Center().y - area.y1);
    showTop = toTop < toBottom;
    showBottom = toBottom < toTop;
  }
  if (top->GameObject()->ActiveSelf() != showTop) top->GameObject()->SetActive(showTop);
  if (bottom->GameObject()->ActiveSelf() != showBottom) bottom->GameObject()->SetActive(showBottom);
  CutListAtPinnedCopies(showTop, showBottom);
}

// Works out the list's clip box from which copies are shown. It runs from both `Update` and
// `LateUpdate`, so it must give the same result when nothing has moved.
void RandomRumbleResultScreen::CutListAtPinnedCopies(bool topShown, bool bottomShown) {
  UiRect* view = viewport.get();
  UiRect* frame = view ? view->ParentRect() : nullptr;
  if (!view || !frame) return;
  // A copy stands where a row would: the list is cut at the copy's inner edge, and past a row
  // that lies mostly under the copy, so no sliver of a row peeks out beside the copy.
  const ui::Rect area = view->LocalRect();
  float y0 = area.y0, y1 = area.y1;
  // Resolved against the view's parent, which puts the copy in the same coordinates as the view's
  // local rectangle.
  auto copyRect = [&](RumblePlayerResultElement* copy) {
    UiRect* r = copy ? copy->GetComponent<UiRect>() : nullptr;
    return r ? r->Resolve(frame->LocalRect()) : ui::Rect{};
  };
  if (topShown) y0 = std::max(y0, copyRect(playerTopElement.get()).y1);
  if (bottomShown) y1 = std::min(y1, copyRect(playerBottomElement.get()).y0);
  // The copies' edges are kept apart from `y0` and `y1`, which move inside the loop. Testing rows
  // against the moving values would let one row's cut bring the next row into question.
  const float edgeTop = y0, edgeBottom = y1;
  // The rows stand where the last layout left them, moved by what the list has scrolled since.
  UiScrollRect* scroll = view->GameObject()->GetComponent<UiScrollRect>();
  UiRect* list = scroll ? scroll->content.get() : nullptr;
  const float moved = list ? list->Pos().y - list->LaidOutPos().y : 0;
  for (const auto& row : rows_) {
    const UiRect* r = row ? row->GetComponent<UiRect>() : nullptr;
    if (!r || !row->GameObject()->ActiveSelf()) continue;
    ui::Rect box = r->LocalRect();
    box.y0 += moved;
    box.y1 += moved;
    // With the edge at 140, a row from 90 to 150 has its centre at 120, mostly under the copy, so
    // the cut moves to 150. A row from 120 to 180 has its centre at 150 and stays partly visible.
    if (topShown && box.y0 < edgeTop && box.y1 > edgeTop && box.Center().y <= edgeTop)
      y0 = std::max(y0, box.y1);
    if (bottomShown && box.y0 < edgeBottom && box.y1 > edgeBottom && box.Center().y >= edgeBottom)
      y1 = std::min(y1, box.y0);
  }
  ui::Rect cut{};
  if (topShown || bottomShown) {
    const glm::vec2 c = area.Center();
    // The clip box is measured from the view's centre. Its height is kept at one unit or more,
    // even when the cuts from the two sides meet or cross.
    cut = {area.x0 - c.x, y0 - c.y, area.x1 - c.x, std::max(y0 + 1, y1) - c.y};
  }
  const ui::Rect& was = view->clip_box;
  // Marking the layout dirty on every frame would force needless work, so an unchanged box ends
  // here.
  if (cut.x0 == was.x0 && cut.y0 == was.y0 && cut.x1 == was.x1 && cut.y1 == was.y1) return;
  view->clip_box = cut;
  view->MarkLayoutDirty();
}

void RandomRumbleResultScreen::RumbleCompleted(const Ptr<wire::RumbleStatusResponse>& status) {
  // Comes first, so that the polling loop ends and no later answer replaces the final standings.
  allowStatusUpdate_ = false;
  completed_ = true;
  if (SceneObject* timer = timerRoot.get()) timer->SetActive(false);
  completedStatus_ = status;
  // Passing true is what reveals the prizes and opens the rows' profiles to clicks.
  UpdateResults(status, true);
  RumbleEventManager* rumbles = rumbleManager.get();
  Ptr<RumbleInfo> info = rumbles ? rumbles->CurrentRumbleInfo() : nullptr;
  RumbleQuestProgressBarController* bar = questProgressBar.get();
  const bool quest = info && info->IsQuestActive();
  if (bar && quest) bar->Init(info->Quest);
  if (!bar) {
    HandleQuest();
    return;
  }
  // Input stays locked while the bar plays. The callback releases it before moving on to the
  // quest, and `OnClose` does so if the screen closes first.
  Lock();
  Callback<> then{{this, [this] {
                     Unlock();
                     HandleQuest();
                   }}};
  if (quest) {
    bar->ShowProgress(std::move(then));
  } else {
    bar->ShowHint(std::move(then));
  }
}

void RandomRumbleResultScreen::HandleQuest() {
  const Ptr<wire::RumbleStatusResponse>& status = completedStatus_;
  RumbleQuestProgressBarController* bar = questProgressBar.get();
  if (bar && status && status->Quest()) {
    bar->SetActive(true);
    bar->AnimateBarToTargetValue(status->Quest()->CurrentProgress(),
                                 {{this, &RandomRumbleResultScreen::ClaimQuestPrize}});
    // With an award due, `ClaimQuestPrize` brings the menu after its popup. Starting the routine
    // below as well would show the menu underneath the reward.
    if (status->AwardResult() && status->AwardResult()->LastRaceAdditionalAwardResult()) return;
    // The menu takes the bar's place: it comes once the bar has counted up to the progress.
    StartRoutine(MenuAfterTheBar());
    return;
  }
  ShowMenu();
}

Routine RandomRumbleResultScreen::MenuAfterTheBar() {
  co_await WaitUntil{[this] {
    RumbleQuestProgressBarController* bar = questProgressBar.get();
    // A bar that has gone counts as finished, so the menu still comes.
    return !bar || !bar->IsAnimating();
  }};
  co_await Seconds{kQuestProgressHold};
  ShowMenu();
}

void RandomRumbleResultScreen::ShowMenu() {
  if (SceneObject* m = menu.get()) {
    m->SetActive(true);
    // The menu comes in with its own clip; its buttons take presses once they are in.
    if (auto* p = m->GetComponent<Planimator>(); p && p->ContainsState(kShowMenu)) {
      // Taken just when the clip exists, because the clip's end is what releases it; without the
      // clip the buttons are live at once.
      Lock();
      p->Play(kShowMenu, {{this, [this] { Unlock(); }}});
    }
  }
  RumbleEventManager* rumbles = rumbleManager.get();
  Ptr<RumbleInfo> info = rumbles ? rumbles->CurrentRumbleInfo() : nullptr;
  const bool quest = info && info->IsQuestActive();
  if (RumbleQuestProgressBarController* bar = questProgressBar.get()) bar->SetActive(false);
  if (UiText* hint = raceAgainHintText.get())
    hint->SetText(Localize(quest ? "labelRumbleRaceEndHint" : "labelRumbleRaceEndHintNoQuest"));
  if (SceneObject* hint = raceAgainHint.get()) hint->SetActive(true);
}

void RandomRumbleResultScreen::ClaimQuestPrize() {
  const Ptr<wire::RumbleStatusResponse>& status = completedStatus_;
  const Ptr<wire::PrizeAwardResult> award =
      status && status->AwardResult() ? status->AwardResult()->LastRaceAdditionalAwardResult()
                                      : nullptr;
  // No award to claim: `HandleQuest` has already left the menu to `MenuAfterTheBar`.
  if (!award) return;
  PrizeExtention::ExtractPrizeConfig grouped;
  // Both extractions share this setting, so that the amounts compared below are grouped alike.
  grouped.DefaultShouldGroup = true;
  PrizeExtention::DisplayItems full = PrizeExtention::ExtractPrizes(award->FullPrize(), &grouped);
  PrizeExtention::DisplayItems collected =
      PrizeExtention::ExtractPrizes(award->CollectedPrize(), &grouped);
  bool consumable = false, booster = false;
  const int32_t a = BoosterOrConsumableAmount(collected, &consumable, &booster);
  const int32_t b = BoosterOrConsumableAmount(full, nullptr, nullptr);
  // Tells the player when part of the prize did not fit. Collecting 3 of 5, or 0 of 5, shows the
  // ticker; 5 of 5 does not. A prize of neither kind gives -1 on both sides and stays silent, as
  // does an empty collected list.
  if (!(a != 0 && a >= b) && collected && !collected->empty()) {
    const Ptr<wire::Prize>& prize = award->CollectedPrize();
    if (consumable) TickersHelper::ShowTickerForOverflowConsumables(prize->Consumables());
    if (booster) TickersHelper::ShowTickerForOverflowBoosters(prize->CarBoosters());
  }
  auto results = New<List<Ptr<wire::PrizeAwardResult>>>();
  results->Add(award);
  Crates::Crates::Rewards prizes = Crates::Crates::GetRewardPrizes(results);
  RumbleQuestProgressBarController* bar = questProgressBar.get();
  UIManager* ui = uiManager.get();
  MultiRewardPopupScreen* popup =
      prizes && static_cast<size_t>(prizes->Count()) > 0 && ui && ui->IsInitialized()
          ? ui->Open<MultiRewardPopupScreen>()
          : nullptr;
  // With no popup there is no closing to wait for, so the menu has to be brought from here or the
  // player would be left without it.
  if (!popup) {
    if (bar) bar->ShowHint({});
    ShowMenu();
    return;
  }
  popup->Init(Localize("labelRumbleRewardHeader"), Localize("labelRumbleRewardBody"), prizes,
              false);
  popup->OnClosed += {this, [this] {
                        if (RumbleQuestProgressBarController* b = questProgressBar.get())
                          b->ShowHint({});
                        ShowMenu();
                      }};
}

void RandomRumbleResultScreen::SendSmile(const std::string& name) {
  SmileType type = SmileType::None;
  // An unknown name changes nothing, so an emoticon pressed earlier keeps its remaining time.
  if (!EnumFromName(name, type)) return;
  smilePressedTime_ = static_cast<float>(Time::time());
  currentSmileType_ = type;
  // Popped at once and without delay; the server hears of it with the next status request.
  if (RumblePlayerResultElement* own = playerElement_.get()) own->SetSmile(type, false);
  // The copy pinned over the list stands for the row while the row is scrolled away: the
  // emoticon shows where the player sees their row.
  for (RumblePlayerResultElement* pinned : {playerTopElement.get(), playerBottomElement.get()})
    if (pinned && pinned->GameObject()->ActiveSelf()) pinned->SetSmile(type, false);
}

void RandomRumbleResultScreen::ContinueToRumble() {
  RumbleEventManager* rumbles = rumbleManager.get();
  PriceManager* prices = priceManager.get();
  Ptr<RumbleInfo> info = rumbles ? rumbles->CurrentRumbleInfo() : nullptr;
  if (!rumbles || !prices || !info || !info->Rumble || leaving_) return;
  // Held by the callback below, so that the rumble entered is the one whose fee was checked, even
  // if the manager's current rumble changes in between.
  Ptr<wire::Rumble> rumble = info->Rumble;
  // A player who tops up in the shop from the shortage popup carries on into the rumble.
  prices->CheckFunds(rumble->ParticipationCost(),
                     {{this,
                       [this, rumble] {
                         // The funds check may include a trip to the shop, long enough for the
                         // group to end, so the time is read again before entering.
                         if (IsGroupEnded(rumble.get(), Now())) {
                           LeaveToLobby("");
                           return;
                         }
                         if (RumbleEventManager* r = rumbleManager.get())
                           r->SendEnterRumbleRequest(
                               rumble, {{this, &RandomRumbleResultScreen::OnEntered}}, {});
                       }}},
                     {}, false, /*repeatCheckFunds=*/true);
}

void RandomRumbleResultScreen::OnEntered(const Ptr<wire::RumbleEnterResponse>& response) {
  DragRace* race = dragEnv_.get();
  allowStatusUpdate_ = false;
  // Stays locked through the fade and the clearing of the race. Where there is a race, `OnClose`
  // gives the lock back as the screen closes with it.
  Lock();
  if (race) race->ShowFadeScreen(glm::vec4(0, 0, 0, 0.99f), 0.5f);
  StartRoutine(EnterAgain(response));
}

Routine RandomRumbleResultScreen::EnterAgain(Ptr<wire::RumbleEnterResponse> response) {
  // As long as the fade started in `OnEntered`, so the race is cleared once the picture is dark.
  co_await Seconds{0.5f};
  UIManager* ui = uiManager.get();
  if (!ui) co_return;
  // Clearing the race closes these standings with it, so the room opens on the screen
  // manager's behalf rather than theirs.
  Callback<> open{{ui, [ui, response] {
                     // Runs after the scene has been cleared, when the manager's state may differ
                     // from when the callback was made.
                     if (!ui->IsInitialized()) return;
                     if (auto* room = ui->Open<RandomRumbleBriefingScreen>()) room->Init(response);
                   }}};
  if (DragRace* r = dragEnv_.get()) {
    r->ClearRaceScene(std::move(open));
  } else {
    // No race to clear means nothing closes this screen first, so the lock is released by hand
    // before the room opens.
    Unlock();
    open.Fire();
  }
}

void RandomRumbleResultScreen::LeaveToLobby(const std::string& tickerKey) {
  if (leaving_) return;
  // Makes leaving happen once, and also stops `ContinueToRumble` from entering a rumble on the way
  // out.
  leaving_ = true;
  allowStatusUpdate_ = false;
  UIManager* ui = uiManager.get();
  if (!ui || !ui->IsInitialized()) return;
  // The message is shown after the lobby has loaded, when this screen is gone, so the callback
  // holds the tickers manager itself and not the screen.
  Ptr<TickersManager> tickers = tickersManager.ptr();
  ui->LoadScene(SceneName::Lobby, &ScreenType<LobbyScreen>(),
                {{Keep{tickers},
                  [tickers, tickerKey] {
                    if (!tickerKey.empty() && tickers) tickers->ShowMessage(tickerKey);
                  }}},
                false, {});
}

void RandomRumbleResultScreen::Lock() {
  // The screen holds at most one input lock, however often this is called. That keeps the pairs
  // balanced: if `OnClose` has already unlocked, a later `Unlock` does nothing and cannot release
  // a lock held by someone else.
  if (locked_) return;
  locked_ = true;
  LockInput();
}

void RandomRumbleResultScreen::Unlock() {
  if (!locked_) return;
  locked_ = false;
  UnlockInput();
}
