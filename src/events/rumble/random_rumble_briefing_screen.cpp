/*
 * Runs the waiting room between entering a rumble and its race. Init fills the room from the enter
 * response and starts a polling routine; each status answer then refreshes the players, starts the
 * race or sends the player back to the lobby. The leaderboard is turned into rows with the player
 * first, and a fixed set of slot widgets shows one page of them at a time. Three flags keep the
 * flow in order: updateInProgress_ lets a poll and a leave request wait for each other,
 * allowStatusUpdate_ keeps the polling alive, and leaving_ marks that the room is on its way out.
 */
#include "events/rumble/random_rumble_briefing_screen.h"

#include <algorithm>

#include "career/career_race_loader.h"
#include "cars/car_asset_manager.h"
#include "core/extensions/object_extensions.h"
#include "core/log.h"
#include "engine/runtime/awaitable.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "events/rumble/random_rumble_screen.h"
#include "events/rumble/rumble_widgets.h"
#include "events/rumble_event_manager.h"
#include "net/client_server_exception.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "realtime/loading_screens.h"
#include "social/avatar_loader.h"
#include "social/tickers/tickers_manager.h"
#include "ui/scene_extensions.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/radial_timer.h"
#include "wire/EventType.h"
#include "wire/LeaderboardEntry.h"
#include "wire/OpponentCar.h"
#include "wire/Price.h"
#include "wire/Rumble.h"
#include "wire/RumbleConfig.h"
#include "wire/RumbleEnterResponse.h"
#include "wire/RumbleLeaderboard.h"
#include "wire/RumbleLeaderboardEntry.h"
#include "wire/RumbleLeaveResponse.h"
#include "wire/RumbleQuest.h"
#include "wire/RumbleState.h"
#include "wire/RumbleStatus.h"
#include "wire/RumbleStatusResponse.h"

REFLECT(RumblePlayerElement, Component, FIELD(playerName), FIELD(vipFrame), FIELD(infoGO),
        FIELD(smileRoot), FIELD(countryLogo), FIELD(avatar), FIELD(smile), FIELD(background),
        FIELD(minSlotBackgroundColor), FIELD(minSlotBorderColor), FIELD(defaultBackgroundColor),
        FIELD(defaultBorderColor));
REFLECT(RandomRumbleBriefingScreen, PlanimatedScreen, FIELD(playersLimits),
        FIELD(currentNumOfPlayers), FIELD(entryFee), FIELD(pagesCounter), FIELD(title),
        FIELD(radialTimer), FIELD(rumbleRewards), FIELD(questProgressBar),
        FIELD(leaderboardPageRoot), FIELD(nextPageButtonGO), FIELD(headerSprite),
        FIELD(headerSrites), FIELD(slotsPerPage), METHOD(NextPage), METHOD(RequestLeaveRumble),
        METHOD(SendSmileFun), METHOD(SendSmileTired), METHOD(SendSmileMockery),
        METHOD(SendSmileAngry), METHOD(SendSmileSad));

// --- slot ---

void RumblePlayerElement::Init(bool isMinSlot) {
  // coloured_ forces the first painting even when the requested state equals the field's initial
  // value. Later calls repaint only on a change, which matters because InitPage calls this for
  // each visible slot on every refresh.
  if (!coloured_ || isMinSlot != isMinSlot_) {
    isMinSlot_ = isMinSlot;
    Recolour();
  }
}

void RumblePlayerElement::SetMinSlot(bool isMinSlot) {
  Init(isMinSlot);
}

void RumblePlayerElement::Recolour() {
  // Set before the plate is checked, so a slot without a background is not tried again on each
  // refresh.
  coloured_ = true;
  UiPlate* plate = background.get();
  if (!plate) return;
  plate->SetFill(isMinSlot_ ? minSlotBackgroundColor : defaultBackgroundColor);
  UiColor border;
  // A border colour that does not parse leaves the plate's current border in place.
  if (UiColor::Parse(isMinSlot_ ? minSlotBorderColor : defaultBorderColor, border))
    plate->border_color = border;
  plate->Changed();
}

void RumblePlayerElement::SetEmpty() {
  // Hides the player's part but keeps entry_, so the same player coming back to this slot needs no
  // new name, flag or avatar.
  if (SceneObject* info = infoGO.get()) info->SetActive(false);
}

bool RumblePlayerElement::IsEmpty() const {
  SceneObject* info = infoGO.get();
  // A slot without an info object counts as empty.
  return !info || !info->ActiveSelf();
}

void RumblePlayerElement::UpdateElement(const Ptr<wire::RumbleLeaderboardEntry>& entry,
                                        bool showSmile) {
  // Also covers row 0 while the player is not on the leaderboard yet, as RowsOf leaves that row
  // null.
  if (!entry || !entry->Entry()) {
    SetEmpty();
    return;
  }
  SetInfo(entry);
  if (showSmile) SetSmile(static_cast<SmileType>(entry->EmoticonId()), true);
}

void RumblePlayerElement::SetInfo(const Ptr<wire::RumbleLeaderboardEntry>& rumbleEntry) {
  if (SceneObject* info = infoGO.get()) info->SetActive(true);
  const Ptr<wire::LeaderboardEntry>& entry = rumbleEntry->Entry();
  // Each status answer repeats the same players, so the texts and pictures are set only when a
  // different user takes the slot. Otherwise every poll would load the avatar again.
  if (entry_ && entry_->UserId() == entry->UserId()) return;
  entry_ = entry;
  if (UiText* name = playerName.get()) name->SetText(entry->Name());
  if (SceneObject* frame = vipFrame.get()) frame->SetActive(entry->VipAvatarFrameActive());
  if (UiPicture* flag = countryLogo.get()) {
    if (SpriteManager* sprites = spriteManager.get()) {
      if (Ptr<UiSprite> icon = sprites->GetCountryIcon(entry->CountryId()))
        flag->SetPicture(icon->PictureName());
    }
  }
  AvatarLoader* loader = avatarLoader.get();
  if (!loader || !avatar) return;
  // The picture arrives later, so the callback looks the avatar widget up again and ignores an
  // empty result.
  loader->LoadAsync(entry->FacebookId(), entry->GoogleId(), entry->GravatarId(),
                    {{this, [this](Ptr<Texture2D> picture) {
                        if (UiPicture* a = avatar.get(); a && picture)
                          CarAssetManager::ShowThumbnail(a, picture);
                      }}});
}

void RumblePlayerElement::SetSmile(SmileType type, bool showDelay) {
  // None and values from 8 up are ignored. The number can come straight from the server as the
  // entry's emoticon id.
  if (type == SmileType::None || static_cast<int>(type) >= 8) return;
  if (UiPicture* picture = smile.get()) {
    if (SpriteManager* sprites = spriteManager.get()) {
      if (Ptr<UiSprite> sprite = sprites->GetSmileSprite(type))
        picture->SetPicture(sprite->PictureName());
    }
  }
  // Smiles from the leaderboard wait 0.2 seconds before they pop; the player's own shows without a
  // delay.
  StartRoutine(PopSmile(showDelay ? 0.2f : 0.0f));
}

Routine RumblePlayerElement::PopSmile(float delay) {
  // Hidden first, so that a smile still on screen visibly pops again. The root is fetched anew
  // after each wait, because the object may be gone by then.
  if (SceneObject* r = smileRoot.get()) r->SetActive(false);
  if (delay > 0) co_await Seconds{delay};
  if (SceneObject* r = smileRoot.get()) r->SetActive(true);
  co_await Seconds{3.0f};
  if (SceneObject* r = smileRoot.get()) r->SetActive(false);
}

// --- waiting room ---

int32_t RandomRumbleBriefingScreen::PageCount(int32_t maxParticipants, int32_t perPage) {
  // Rounds up, so a partly filled page counts: 10 participants at 4 per page give (10 + 3) / 4 = 3
  // pages. There is always at least one page, even for no participants.
  if (perPage < 1) return 1;
  return std::max(1, (maxParticipants + perPage - 1) / perPage);
}

int32_t RandomRumbleBriefingScreen::SlotsOnLastPage(int32_t maxParticipants, int32_t perPage) {
  if (perPage < 1) return 0;
  // 10 participants at 4 per page leave 2 slots on the last page. An exact fit such as 8 leaves a
  // rest of 0, which means a full page of 4.
  const int32_t rest = maxParticipants % perPage;
  return rest == 0 ? perPage : rest;
}

std::vector<Ptr<wire::RumbleLeaderboardEntry>> RandomRumbleBriefingScreen::RowsOf(
    const Ptr<wire::RumbleLeaderboard>& leaderboard, int64_t playerId) {
  // Row 0 is reserved for the player and stays null until their entry is found, so the others
  // start at row 1 and SendSmile can rely on the first slot being the player's own.
  std::vector<Ptr<wire::RumbleLeaderboardEntry>> rows(1);
  if (!leaderboard || !leaderboard->Entries()) return rows;
  for (const Ptr<wire::RumbleLeaderboardEntry>& e : *leaderboard->Entries()) {
    if (!e || !e->Entry()) {
      Log::Warning("A rumble racer without an entry is left out");
      continue;
    }
    if (e->Entry()->UserId() == playerId) {
      rows[0] = e;
    } else {
      rows.push_back(e);
    }
  }
  return rows;
}

int64_t RandomRumbleBriefingScreen::Now() const {
  ::Settings* s = settings.get();
  // In seconds, to match the rumble's start time. Without settings the device clock is used,
  // divided down from milliseconds.
  return s ? s->CurrentServerTimestamp() : Time::NowUnixMs() / 1000;
}

int64_t RandomRumbleBriefingScreen::PlayerId() const {
  ::Settings* s = settings.get();
  // 0 stands for no known player.
  return s && s->Profile() ? s->Profile()->Id() : 0;
}

void RandomRumbleBriefingScreen::Init(const Ptr<wire::RumbleEnterResponse>& response) {
  allowStatusUpdate_ = true;
  RumbleEventManager* rumbles = rumbleManager.get();
  Ptr<RumbleInfo> info = rumbles ? rumbles->CurrentRumbleInfo() : nullptr;
  rumble_ = info ? info->Rumble : nullptr;
  if (!rumble_) {
    Log::Warning("The rumble's waiting room has no entered rumble; back to the lobby");
    ExitWithTicker("labelRumbleNotValid");
    return;
  }
  // Set only once a rumble is known. Update does nothing before that, and RequestLeaveRumble would
  // just close the room without telling the server.
  inited_ = true;
  endRumbleGroupTime_ = static_cast<int64_t>(rumble_->StartTime()) + TimeBetweenGroups;
  Ptr<wire::RumbleConfig> config = rumbles->RumbleConfig();
  // A missing or non-positive interval keeps the field's existing value, so a bad config cannot
  // turn the polling into a loop without pauses. 5000 milliseconds become 5.0 seconds.
  if (config && config->StatusRefreshIntervalInMillis() > 0)
    refreshStatusInterval_ = static_cast<float>(config->StatusRefreshIntervalInMillis()) / 1000.0f;
  // The preparation time, the page numbers and the slots must be ready before UpdateBriefing
  // below, which uses all of them.
  prepTimeInSec_ = response ? response->PreparationTimeInSeconds() : 0;
  numOfPages_ = PageCount(rumble_->MaxParticipants(), slotsPerPage);
  numOfElemsOnLastPage_ = SlotsOnLastPage(rumble_->MaxParticipants(), slotsPerPage);
  BuildSlots();
  const bool paged = numOfPages_ > 1;
  if (SceneObject* next = nextPageButtonGO.get()) next->SetActive(paged);
  if (UiText* counter = pagesCounter.get()) counter->GameObject()->SetActive(paged);
  if (RumbleQuestProgressBarController* bar = questProgressBar.get()) {
    if (response && response->Quest()) {
      bar->SetActive(true);
      bar->Init(response->Quest());
    } else {
      bar->SetActive(false);
    }
  }
  if (UiText* fee = entryFee.get())
    UIExtensions::ShowSingleCurrency(*fee, rumble_->ParticipationCost().get());
  if (UiText* limits = playersLimits.get())
    limits->SetText(Localize("labelRumblePlayerLimits", rumble_->MinParticipants(),
                             rumble_->MaxParticipants()));
  if (UiText* t = title.get())
    t->SetText(LocalizationExtensions::ParseServerLocalization(rumble_->LocalizedName()));
  if (UiPlate* header = headerSprite.get(); header && !headerSrites.empty()) {
    // Rumble ids count from 1 and the list from 0. With three headers, id 2 takes index 1, and id
    // 9 is clamped to the last, index 2.
    const int32_t last = static_cast<int32_t>(headerSrites.size()) - 1;
    header->SetFill(headerSrites[static_cast<size_t>(std::clamp(rumble_->Id() - 1, 0, last))]);
  }
  const Ptr<wire::RumbleStatus> status = response ? response->Status() : nullptr;
  const Ptr<wire::RumbleLeaderboard> board = status ? status->Leaderboard() : nullptr;
  if (RumbleRewards* pool = rumbleRewards.get())
    pool->Init(rumble_, board ? board->TotalEntries() : 0, true);
  UpdateBriefing(status);
  // The server hands out the car everyone races; an entry without one cannot be raced, so the
  // room leaves before the start and the fee comes back.
  if (!info->Car) {
    Log::Warning("The entered rumble gave no car to race; leaving it");
    // Polling is never started on this path. OnLeave handles the case where the rumble has begun
    // in the meantime and there is still no car.
    allowStatusUpdate_ = false;
    RequestLeaveRumble();
    return;
  }
  StartRoutine(StatusRoutine());
}

void RandomRumbleBriefingScreen::BuildSlots() {
  SceneObject* root = leaderboardPageRoot.get();
  // The references are dropped before the children are destroyed. If the root or the template is
  // missing the list stays empty, and the page code then simply has nothing to fill.
  slots_.clear();
  if (!root) return;
  TransformExtensions::DestroyEachChild(root);
  Ptr<Template> t = Resources::LoadTemplate(kSlotTemplate);
  if (!t) {
    Log::Error(std::string("The rumble's slot template ") + kSlotTemplate + " is missing");
    return;
  }
  for (int32_t i = 0; i < slotsPerPage; ++i) {
    Ptr<SceneObject> object = t->Instantiate(root);
    auto* slot = object ? object->GetComponent<RumblePlayerElement>() : nullptr;
    if (!slot) continue;
    object->SetName("Slot-" + std::to_string(i));
    // The colour given here fits the first page only; InitPage sets it again by row whenever a
    // page is shown.
    slot->Init(i < rumble_->MinParticipants());
    slot->SetEmpty();
    slots_.emplace_back(slot);
  }
}

// A null status is accepted: it shows no players and a countdown of 0. Init relies on this when
// the response carries no status.
void RandomRumbleBriefingScreen::UpdateBriefing(const Ptr<wire::RumbleStatus>& status) {
  const Ptr<wire::RumbleLeaderboard> board = status ? status->Leaderboard() : nullptr;
  const int32_t total = board ? board->TotalEntries() : 0;
  if (UiText* count = currentNumOfPlayers.get())
    count->SetText(Localize("labelCurrentNumOFPlayers", total));
  UpdateLeaderboard(board);
  if (RadialTimer* timer = radialTimer.get())
    timer->Init(status ? status->CountdownInSeconds() : 0, prepTimeInSec_);
  // Prizes are worked out for at least the minimum number of participants: with a minimum of 4 and
  // 2 players present, 4 is used.
  if (RumbleRewards* pool = rumbleRewards.get())
    pool->UpdatePrizes(std::max(rumble_ ? rumble_->MinParticipants() : 0, total));
}

void RandomRumbleBriefingScreen::UpdateLeaderboard(const Ptr<wire::RumbleLeaderboard>& board) {
  rows_ = RowsOf(board, PlayerId());
  // Redraws the page the player is looking at, so a refresh does not throw them back to the first
  // one.
  InitPage(currentPage_);
}

void RandomRumbleBriefingScreen::InitPage(int32_t page) {
  if (UiText* counter = pagesCounter.get())
    counter->SetText(std::to_string(page + 1) + "/" + std::to_string(numOfPages_));
  const int32_t minimum = rumble_ ? rumble_->MinParticipants() : 0;
  const bool last = page == numOfPages_ - 1;
  for (size_t i = 0; i < slots_.size(); ++i) {
    RumblePlayerElement* slot = slots_[i].get();
    if (!slot) continue;
    // The last page shows only the slots the rumble has room for: with 10 participants at 4 per
    // page, slots 2 and 3 of page index 2 are hidden. Hidden slots must be shown again on other
    // pages, hence the SetActive call for both cases.
    const bool hidden = last && static_cast<int32_t>(i) >= numOfElemsOnLastPage_;
    slot->GameObject()->SetActive(!hidden);
    if (hidden) continue;
    // Slot 2 of page index 1 at 4 per page is row 6. The minimum colouring follows the row, not
    // the slot, so it carries on correctly across pages.
    const size_t row = i + static_cast<size_t>(page) * static_cast<size_t>(slotsPerPage);
    slot->SetMinSlot(static_cast<int32_t>(row) < minimum);
    if (row < rows_.size()) {
      // Row 0 is the player, whose smile SendSmile has already shown; taking it from the status as
      // well would pop it a second time.
      slot->UpdateElement(rows_[row], row != 0);
    } else {
      slot->SetEmpty();
    }
  }
}

void RandomRumbleBriefingScreen::NextPage() {
  // After the last page it goes round to the first.
  ChangePage(currentPage_ + 1 >= numOfPages_ ? 0 : currentPage_ + 1);
}

void RandomRumbleBriefingScreen::ChangePage(int32_t page) {
  currentPage_ = std::clamp(page, 0, std::max(0, numOfPages_ - 1));
  InitPage(currentPage_);
}

void RandomRumbleBriefingScreen::SendSmile(const std::string& name) {
  SmileType type = SmileType::None;
  // Sends nothing by itself: the chosen smile is stored and travels with the next status request.
  // A name that matches no smile is ignored.
  if (!EnumFromName(name, type)) return;
  smilePressedTime_ = static_cast<float>(Time::time());
  currentSmileType_ = type;
  // The player's own slot is on the first page, so the room goes there before showing the smile.
  if (currentPage_ != 0) ChangePage(0);
  if (!slots_.empty()) {
    if (RumblePlayerElement* own = slots_[0].get()) own->SetSmile(type, false);
  }
}

Routine RandomRumbleBriefingScreen::StatusRoutine() {
  // The enter response has just filled the room, so the first poll can wait a second.
  co_await Seconds{1.0f};
  while (allowStatusUpdate_) {
    // While a status or leave request is unanswered, this checks again every half second instead
    // of sending a second one.
    if (updateInProgress_) {
      co_await Seconds{0.5f};
      continue;
    }
    SendStatus();
    co_await Seconds{refreshStatusInterval_};
  }
}

void RandomRumbleBriefingScreen::SendStatus() {
  RumbleEventManager* rumbles = rumbleManager.get();
  if (!rumbles) return;
  const float now = static_cast<float>(Time::time());
  // A smile is sent only while it is younger than one refresh interval. With an interval of 5
  // seconds and a press at 10, a poll at 13 carries it and a poll at 15 sends None.
  if (now - smilePressedTime_ >= refreshStatusInterval_) currentSmileType_ = SmileType::None;
  updateInProgress_ = true;
  rumbles->SendRumbleStatusRequest(
      static_cast<int32_t>(currentSmileType_), {{this, &RandomRumbleBriefingScreen::OnStatus}},
      Client::FailureHandler{{this, [this](std::exception_ptr e) { return OnStatusFailed(e); }}});
}

void RandomRumbleBriefingScreen::OnStatus(const Ptr<wire::RumbleStatusResponse>& response) {
  updateInProgress_ = false;
  // An answer can arrive after the room has begun to leave or was closed; acting on it would start
  // a race or an exit the player no longer expects.
  if (!allowStatusUpdate_ || leaving_) return;
  const Ptr<wire::RumbleStatus> status = response ? response->Status() : nullptr;
  if (!status) return;
  switch (status->State()) {
    case wire::RumbleState::STARTED:
      StartRace();
      return;
    case wire::RumbleState::COMPLETED:
      allowStatusUpdate_ = false;
      ExitWithTicker("labelRumbleNotValid");
      return;
    case wire::RumbleState::PREPARATION:
      UpdateBriefing(status);
      return;
  }
  // A status without a state (or of a state this client does not know) is no phase of the
  // rumble: the room keeps what it shows.
}

// Returns true only where the room has dealt with the failure itself by leaving.
bool RandomRumbleBriefingScreen::OnStatusFailed(std::exception_ptr failure) {
  try {
    // Rethrown just to tell the failure types apart: a server refusal frees the polling flag, and
    // a misbehave error also ends the visit, because the server no longer accepts this player's
    // rumble.
    if (failure) std::rethrow_exception(failure);
  } catch (const ClientServerException& e) {
    updateInProgress_ = false;
    if (e.Error() == wire::ResponseError::CLIENT_MISBEHAVE_ERROR) {
      allowStatusUpdate_ = false;
      ExitWithTicker("labelRumbleNotValid");
      return true;
    }
    return false;
  } catch (...) {
    // A network failure: the client retries, and the flag holds the polling back meanwhile.
    return false;
  }
  // Reached only when there was no exception to rethrow.
  updateInProgress_ = false;
  return false;
}

void RandomRumbleBriefingScreen::Update() {
  if (!inited_ || isGroupEnded_ || leaving_) return;
  // Whole seconds on both sides: a difference of 1 still waits, 0 leaves.
  if (endRumbleGroupTime_ - Now() < 1) {
    // Set before the request so that it is made from here once and not on every frame.
    isGroupEnded_ = true;
    RequestLeaveRumble();
  }
}

void RandomRumbleBriefingScreen::RequestLeaveRumble() {
  // A leave is ignored while another request is unanswered, and once the room is already going.
  if (updateInProgress_ || leaving_) return;
  RumbleEventManager* rumbles = rumbleManager.get();
  if (!rumbles || !inited_) {
    // With no entered rumble or no manager there is nothing to tell the server, so the room
    // closes; the empty key means no ticker.
    ExitWithTicker("");
    return;
  }
  updateInProgress_ = true;
  // A failed leave only frees the flag, so the player stays in the room and can ask again.
  rumbles->SendRumbleLeaveRequest({{this, &RandomRumbleBriefingScreen::OnLeave}},
                                  {{this, [this] { updateInProgress_ = false; }}});
}

void RandomRumbleBriefingScreen::OnLeave(const Ptr<wire::RumbleLeaveResponse>& response) {
  updateInProgress_ = false;
  const Ptr<wire::RumbleStatus> status = response ? response->Status() : nullptr;
  // The rumble may have started before the leave reached the server. The player then has to race,
  // and no ticker about returned money is shown.
  if (status && status->State() == wire::RumbleState::STARTED) {
    if (HasCarToRace()) {
      StartRace();
    } else {
      allowStatusUpdate_ = false;
      ExitWithTicker("labelRumbleNotValid");
    }
    return;
  }
  allowStatusUpdate_ = false;
  ExitWithTicker("labelRumbleMoneyReturn");
}

// Asks the manager afresh instead of relying on what Init saw.
bool RandomRumbleBriefingScreen::HasCarToRace() {
  RumbleEventManager* rumbles = rumbleManager.get();
  Ptr<RumbleInfo> info = rumbles ? rumbles->CurrentRumbleInfo() : nullptr;
  return info && info->Car;
}

void RandomRumbleBriefingScreen::StartRace() {
  // Both OnStatus and OnLeave can lead here, so this keeps the race from being loaded twice.
  if (leaving_) return;
  leaving_ = true;
  allowStatusUpdate_ = false;
  ::Settings* s = settings.get();
  if (s && s->Profile() && s->Profile()->CrossSessionData)
    s->Profile()->CrossSessionData->SetLastPlayedEventType(
        static_cast<int32_t>(wire::EventType::RUMBLE));
  UIManager* ui = uiManager.get();
  if (!ui || !ui->IsInitialized()) return;
  RumbleEventManager* rumbles = rumbleManager.get();
  Ptr<RumbleInfo> info = rumbles ? rumbles->CurrentRumbleInfo() : nullptr;
  const wire::RaceTrack track = info ? info->Track : wire::RaceTrack{};
  const int id = rumble_ ? rumble_->Id() : 0;
  Loading* loading = ui->GetLoading();
  // The callback holds its own reference to the UI manager and a copy of the track, so it does not
  // need this screen, which may be gone when it fires.
  Ref<UIManager> manager = ui;
  Callback<> load{{Keep{ui}, [manager, track] {
                     if (UIManager* m = manager.get())
                       CareerRaceLoader::LoadRace(*m, track, "RumbleRace");
                   }}};
  if (!loading) {
    // Without a loading screen the race is loaded directly; otherwise the callback is handed over
    // to it and must not be used here afterwards.
    load.Fire();
    return;
  }
  if (auto* custom = loading->ShowCustom<LoadingRumble>(LoadingRumble::kTemplate, std::move(load)))
    custom->Init(id);
}

// The one way out without a race. The flags are set first, so late answers and Update do nothing
// more even if the UI is not ready and the method returns early.
void RandomRumbleBriefingScreen::ExitWithTicker(const std::string& key) {
  leaving_ = true;
  allowStatusUpdate_ = false;
  UIManager* ui = uiManager.get();
  if (!ui || !ui->IsInitialized()) return;
  Ptr<TickersManager> tickers = tickersManager.ptr();
  // In the lobby scene closing the screen is enough. From any other scene the lobby is loaded with
  // the rumble screen named as its target.
  if (SceneExtensions::IsLobbyScene()) {
    // The ticker is shown from the callback and not before the exit. The manager and the key are
    // captured by value, since this screen may no longer exist then.
    CloseScreen({{Keep{tickers}, [tickers, key] {
                    if (tickers && !key.empty()) tickers->ShowMessage(key);
                  }}});
    return;
  }
  ui->LoadScene(SceneName::Lobby, &RandomRumbleScreen::StaticType(),
                {{Keep{tickers},
                  [tickers, key] {
                    if (tickers && !key.empty()) tickers->ShowMessage(key);
                  }}},
                false, {});
}

void RandomRumbleBriefingScreen::OnClose() {
  // Ends the loop in StatusRoutine at its next check and makes OnStatus drop an answer still on
  // its way.
  allowStatusUpdate_ = false;
}
