/*
 * Keeps the lobby's side widgets in step with the profile, server time and the game's managers:
 * crew, mechanic, players online, career stage, free offers and season standings. The crew panel
 * starts, refreshes and unsubscribes its three icons; an icon first reads its member and lock,
 * then draws from them, and redraws about once a second while its state is changing. The mechanic
 * indicator polls per frame instead. The free reward tile runs its Init again when its countdown
 * ends. The leaderboard tile moves between locked, loading and drawn, and keeps the last drawn
 * response to avoid a needless redraw.
 */
#include "lobby/side_panels.h"

#include <algorithm>
#include <cctype>

#include "core/extensions/game_domain_extensions.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_tween.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/season_manager.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_requests_manager.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/gifts/free_gift_screens.h"
#include "services/video_offers_manager.h"
#include "shop/goods/shop_scroll_manager.h"
#include "social/tickers/tickers_manager.h"
#include "teams/leaderboards/leaderboard_manager.h"
#include "teams/leaderboards/season_leaderboard_list.h"
#include "ui/canvas/running_line.h"
#include "ui/screens/experiment_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/timer.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/mechanic/mechanic_screen.h"
#include "upgrades/model/mechanic_manager.h"
#include "wire/Career.h"
#include "wire/CrewMember.h"
#include "wire/CrewRacerWork.h"
#include "wire/GoodShopTabConfig.h"
#include "wire/GoodShopTabsConfig.h"
#include "wire/GoodShopTile.h"
#include "wire/LeaderboardEntry.h"
#include "wire/Profile.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/Season.h"
#include "wire/SeasonLeaderboard.h"
#include "wire/SeasonLeaderboardResponse.h"
#include "wire/UnixTimeInterval.h"

REFLECT(LobbyCrew, Component, FIELD(IconImage), OPTIONAL(ProgressImage), OPTIONAL(IconOverlayImage),
        OPTIONAL(ProgressGO), FIELD(LockMarkGO), FIELD(ReadyMarkGO), FIELD(SleepIconGO),
        FIELD(Speciality), FIELD(lockedColor));
REFLECT(LobbyCrewRacer, LobbyCrew);
REFLECT(LobbyCrewManager, LobbyCrew);
REFLECT(LobbyCrewPromoter, LobbyCrew);
REFLECT(LobbyCrewPanel, Component, FIELD(crewMemberRacer), FIELD(crewMemberManager),
        FIELD(crewMemberPromoter), METHOD(CrewRacer), METHOD(CrewManager), METHOD(CrewPromoter),
        METHOD(CrewMechanic));
REFLECT(LobbyCrewMechanic, Component, FIELD(icon), FIELD(progressBar), FIELD(progressRoot),
        FIELD(readyIndicator), FIELD(lockIndicator), FIELD(lockedImageColor),
        FIELD(normalImageColor));
// OnClick is registered here in every build, so the method has to exist even where its body
// compiles to nothing.
REFLECT(LobbyInfoPanel, Component, FIELD(tipLbl), FIELD(onlineCntLbl), METHOD(OnClick));
REFLECT(LobbySeasonLeaderboardTile, LobbyTile, FIELD(nameNumberText), FIELD(nameYearText),
        FIELD(timeLeftText), FIELD(topText), FIELD(timeLeftRoot), FIELD(prefixTimeLeftRoot),
        FIELD(timeLeftTimer), FIELD(topRunningLine), FIELD(topEntryController));
REFLECT(LobbyCareerStageCounter, Component, FIELD(stageCounterLabel));
REFLECT(LobbyFreeGift, Component, OPTIONAL(autoPosition), OPTIONAL(autoColor), FIELD(autoScale));
REFLECT(LobbyFreeRewardTile, Component, FIELD(offersAvailableText), FIELD(offersAvailableRoot),
        OPTIONAL(offersNotAvailableBannerRoot), OPTIONAL(offersAvailableBannerRoot),
        OPTIONAL(timerRoot), OPTIONAL(shineFx), METHOD(OpenShop));

namespace {

// An empty reference is skipped, so callers can pass parts that a template leaves out without
// checking them first.
void Show(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* s = o.get()) s->SetActive(on);
}

}  // namespace

// --- crew icons ---

LobbyCrew::LobbyCrew() = default;
LobbyCrew::~LobbyCrew() = default;
// The speciality is what the shared base code uses to look up the member and its lock, so each
// subclass sets it on construction, before Init can run.
LobbyCrewRacer::LobbyCrewRacer() {
  Speciality = wire::CrewSpeciality::RACER;
}
LobbyCrewRacer::~LobbyCrewRacer() = default;
LobbyCrewManager::LobbyCrewManager() {
  Speciality = wire::CrewSpeciality::MANAGER;
}
LobbyCrewManager::~LobbyCrewManager() = default;
LobbyCrewPromoter::LobbyCrewPromoter() {
  Speciality = wire::CrewSpeciality::PROMOTER;
}
LobbyCrewPromoter::~LobbyCrewPromoter() = default;

// May be called again: subscribed_ keeps a second call from adding the handler twice. The member
// is read before the icon is drawn because drawing uses member_ and locked_.
void LobbyCrew::Init() {
  DependencyInjector::InjectObject(*this);
  if (crewManager && !subscribed_) {
    crewManager->OnCrewMarksChange += {this, &LobbyCrew::OnMarksChanged};
    subscribed_ = true;
  }
  RefreshMember();
  Refresh();
}

void LobbyCrew::FullRefresh() {
  RefreshMember();
  Refresh();
}

// Drops the handler that points at this object, which must happen before the object goes away.
// Clearing the flag lets a later Init subscribe again.
void LobbyCrew::OnCrewMemberDestroyed() {
  if (crewManager && subscribed_) crewManager->OnCrewMarksChange.RemoveOwner(this);
  subscribed_ = false;
}

// RefreshIcon returns whether the icon still has something running. When that answer flips, such
// as when a rest or a job ends, the manager is asked to recompute its ready marks. update_ is
// written last, so this result wins over anything OnMarksChanged may set during that call.
void LobbyCrew::Refresh() {
  bool r = RefreshIcon();
  if (r != update_ && crewManager) crewManager->UpdateReadyMarks();
  update_ = r;
}

// The timer keeps adding up while nothing needs updating, so after a quiet spell of a second or
// more the first redraw comes on the next frame. After that it is at most one per second.
void LobbyCrew::Update() {
  timer_ += Time::deltaTime();
  if (timer_ >= 1 && update_ && GameObject()->ActiveInHierarchy()) {
    timer_ = 0;
    Refresh();
  }
}

// A hidden icon ignores the change, so whoever shows it again has to call FullRefresh. Setting
// update_ leaves the icon redraw to Update; the member, its lock and the subclass's own marks are
// reread at once.
void LobbyCrew::OnMarksChanged() {
  if (!GameObject()->ActiveInHierarchy()) return;
  update_ = true;
  RefreshMember();
}

// Without a profile there is no member, and without a crew manager the member counts as unlocked.
// The presses in LobbyCrewPanel take the opposite view of a missing manager. Subclasses call this
// first and then build on locked_.
void LobbyCrew::RefreshMember() {
  member_ =
      settings && settings->Profile() ? settings->Profile()->GetCrewMember(Speciality) : nullptr;
  locked_ = crewManager && crewManager->IsCrewMemberLocked(Speciality);
  Show(LockMarkGO, locked_);
  if (UiPicture* icon = IconImage.get()) icon->color = locked_ ? lockedColor : UiColor();
}

bool LobbyCrew::RefreshIconWithSleep() {
  // A member rests for its cooldown after each use.
  const double now = settings ? static_cast<double>(settings->CurrentServerTimestamp()) : 0;
  const int32_t left = member_ ? CrewMemberExtension::SleepTimeInSeconds(*member_, now) : 0;
  // The lock outranks rest: a locked member shows no sleep icon even if its cooldown is still
  // running.
  const bool sleeping = !locked_ && member_ && CrewMemberExtension::IsSleeping(*member_, now);
  if (UiPicture* icon = IconImage.get())
    icon->color = locked_ || sleeping ? lockedColor : UiColor();
  Show(SleepIconGO, sleeping);
  if (UiPicture* overlay = IconOverlayImage.get()) {
    overlay->GameObject()->SetActive(sleeping);
    const int32_t rest = member_ ? member_->CooldownInSeconds() : 0;
    // The overlay fills as the rest passes: with a cooldown of 600 seconds and 150 left, the
    // amount is 1 - 150/600 = 0.75. A cooldown of zero is skipped to avoid dividing by it.
    if (sleeping && rest > 0)
      overlay->SetAmount(
          std::clamp(1.0f - static_cast<float>(left) / static_cast<float>(rest), 0.0f, 1.0f));
  }
  return sleeping;
}

// Shared by the manager and the promoter, whose stored maximums differ; the two member pointers
// choose which pair of accessors is used. The bar has no fixed full size, so it is measured
// against the highest count seen so far.
void LobbyCrew::ShowRacesLeft(int32_t count, bool ready, int32_t (CrossSessionData::*maximum)(),
                              void (CrossSessionData::*setMaximum)(int32_t)) {
  Show(ProgressGO, count > 0);
  Show(ReadyMarkGO, ready);
  Ptr<CrossSessionData> cross =
      settings && settings->Profile() ? settings->Profile()->CrossSessionData : nullptr;
  // With no races left the bar is already hidden, and the stored maximum stays as it was.
  if (count <= 0 || !cross) return;
  // A count above the stored maximum becomes the new one. With 3 stored and 5 races left, 5 is
  // stored and the bar is full; when 2 remain, it stands at 2/5 = 0.4.
  if (count > ((*cross).*maximum)()) ((*cross).*setMaximum)(count);
  // Read again because the line above may have raised it. The floor of 1 keeps the division valid.
  int32_t most = std::max(1, ((*cross).*maximum)());
  if (UiPicture* bar = ProgressImage.get())
    bar->SetAmount(std::clamp(static_cast<float>(count) / static_cast<float>(most), 0.0f, 1.0f));
}

void LobbyCrewRacer::RefreshMember() {
  LobbyCrew::RefreshMember();
  // Replaces the colour the base has just applied, since the racer uses its own locked tint
  // instead of lockedColor. It has to follow the base call, which also sets locked_.
  if (UiPicture* icon = IconImage.get()) icon->color = locked_ ? UiColor(0xFFFFFF4D) : UiColor();
}

// A waiting reward takes precedence over the work: the ready mark shows and the progress is
// hidden. The result still reports the work, so the once-a-second redraw goes on until the work
// itself is gone.
bool LobbyCrewRacer::RefreshIcon() {
  bool reward = crewManager && crewManager->HasRacerReward();
  Ptr<CrossSessionData> cross =
      settings && settings->Profile() ? settings->Profile()->CrossSessionData : nullptr;
  Show(ReadyMarkGO, reward || (cross && cross->CrewMemberRacerReadyMark()));
  Ptr<wire::CrewRacerWork> work = crewManager ? crewManager->GetCrewRacerActiveWork() : nullptr;
  Show(ProgressGO, work && !reward);
  // The share of the work done since the racer set off.
  UiPicture* bar = ProgressImage.get();
  if (work && !reward && bar && member_ && work->WorkTimeInSeconds() > 0) {
    const double now = settings ? static_cast<double>(settings->CurrentServerTimestamp()) : 0;
    const double since = CrewMemberExtension::GetTimeSinceLastUsage(*member_, now);
    // With 3600 seconds of work and 900 since the racer was last used, the bar stands at 0.25. The
    // clamp holds it at full once the time has run over.
    bar->SetAmount(std::clamp(static_cast<float>(since / work->WorkTimeInSeconds()), 0.0f, 1.0f));
  }
  return work != nullptr;
}

void LobbyCrewManager::RefreshMember() {
  LobbyCrew::RefreshMember();
  Ptr<::Profile> p = settings ? settings->Profile() : nullptr;
  // Without a profile the progress and ready mark keep whatever they showed before; the lock and
  // colour have already been updated by the base.
  if (!p) return;
  ShowRacesLeft(p->Thrift()->ManagerRacesCount(),
                p->CrossSessionData && p->CrossSessionData->CrewMemberManagerReadyMark(),
                &CrossSessionData::ManagerRacesMaximum, &CrossSessionData::SetManagerRacesMaximum);
}

// Works as the manager's version does, with the promoter's count, ready mark and stored maximum.
void LobbyCrewPromoter::RefreshMember() {
  LobbyCrew::RefreshMember();
  Ptr<::Profile> p = settings ? settings->Profile() : nullptr;
  if (!p) return;
  ShowRacesLeft(p->Thrift()->PromoterRacesCount(),
                p->CrossSessionData && p->CrossSessionData->CrewMemberPromoterReadyMark(),
                &CrossSessionData::PromoterRacesMaximum,
                &CrossSessionData::SetPromoterRacesMaximum);
}

// --- crew panel ---

void LobbyCrewPanel::Init() {
  DependencyInjector::InjectObject(*this);
  for (const Ref<LobbyCrew>& c : {crewMemberRacer, crewMemberManager, crewMemberPromoter}) {
    // Each icon injects its own dependencies in its Init, so the panel's injection above does not
    // cover them. The mechanic is not in this list, as LobbyCrewMechanic sets itself up when
    // enabled.
    if (LobbyCrew* icon = c.get()) icon->Init();
  }
}

void LobbyCrewPanel::UpdateCrew() {
  // The marks are recomputed before the icons are redrawn, so that the redraw reads them in their
  // new state.
  if (crewManager) crewManager->UpdateReadyMarks();
  for (const Ref<LobbyCrew>& c : {crewMemberRacer, crewMemberManager, crewMemberPromoter}) {
    if (LobbyCrew* icon = c.get()) icon->FullRefresh();
  }
}

void LobbyCrewPanel::OnCrewPanelDestroyed() {
  for (const Ref<LobbyCrew>& c : {crewMemberRacer, crewMemberManager, crewMemberPromoter}) {
    if (LobbyCrew* icon = c.get()) icon->OnCrewMemberDestroyed();
  }
}

// True means that crewManager exists and the member is unlocked, so callers may use the manager
// without checking it. Otherwise a ticker explains how to unlock the content, provided the ticker
// manager and settings are there, and the press does nothing more.
bool LobbyCrewPanel::CheckUnlocked(wire::CrewSpeciality speciality, const char* key,
                                   wire::UnlockableContent content) {
  if (crewManager && !crewManager->IsCrewMemberLocked(speciality)) return true;
  if (tickersManager && settings)
    tickersManager->ShowLocalizedMessage(
        LocalizationExtensions::LocalizeUnlockMessage(*settings, key, content));
  return false;
}

void LobbyCrewPanel::CrewRacer() {
  if (CheckUnlocked(wire::CrewSpeciality::RACER, "labelDriverUnlockTicker",
                    wire::UnlockableContent::CREW_RACER))
    crewManager->ClaimRacerReward(false);
}

void LobbyCrewPanel::CrewManager() {
  if (CheckUnlocked(wire::CrewSpeciality::MANAGER, "labelManagerunlockTicker",
                    wire::UnlockableContent::CREW_MANAGER)) {
    LobbyTile::OpenScreenByName("VMCrewManager");
  }
}

void LobbyCrewPanel::CrewPromoter() {
  if (CheckUnlocked(wire::CrewSpeciality::PROMOTER, "labelPromoterUnlockTicker",
                    wire::UnlockableContent::CREW_PROMOTER)) {
    LobbyTile::OpenScreenByName("PromoterController");
  }
}

void LobbyCrewPanel::CrewMechanic() {
  if (CheckUnlocked(wire::CrewSpeciality::MECHANIC, "labelMechanicUnlockTicker",
                    wire::UnlockableContent::CREW_MECHANIC)) {
    MechanicScreen::Launch();
  }
}

// --- mechanic indicator ---

void LobbyCrewMechanic::OnEnable() {
  // Injection comes first because UpdateIndicators returns at once without a mechanic manager.
  // Running on every enable also picks up an unlock that happened while the object was hidden.
  DependencyInjector::InjectObject(*this);
  UpdateIndicators();
}

// Settles the indicator into one of its states: locked hides both progress and ready mark,
// cooldown shows the progress, and otherwise the ready mark may show. Update relies on locked_ and
// inCooldownPrevFrame_ as left here.
void LobbyCrewMechanic::UpdateIndicators() {
  if (!mechanicManager) return;
  locked_ = mechanicManager->IsLocked();
  if (UiPicture* i = icon.get()) i->color = locked_ ? lockedImageColor : normalImageColor;
  Show(lockIndicator, locked_);
  if (locked_) {
    Show(progressRoot, false);
    Show(readyIndicator, false);
    return;
  }
  bool cooldown = mechanicManager->InCooldown();
  Show(progressRoot, cooldown);
  Ptr<CrossSessionData> cross =
      settings && settings->Profile() ? settings->Profile()->CrossSessionData : nullptr;
  // Being out of cooldown is not enough for the ready mark; the notification flag kept in the
  // cross-session data must be set too.
  Show(readyIndicator, !cooldown && cross && cross->MechanicScheduleIconNotification());
  inCooldownPrevFrame_ = cooldown;
}

void LobbyCrewMechanic::Update() {
  // Nothing moves while the mechanic is locked.
  if (locked_ || !mechanicManager) return;
  bool cooldown = mechanicManager->InCooldown();
  // Catches the frame in which the cooldown ends. UpdateIndicators then swaps the progress for the
  // ready mark and stores the new state, so the switch is made once and not on every later frame.
  if (inCooldownPrevFrame_ && !cooldown) {
    UpdateIndicators();
    return;
  }
  inCooldownPrevFrame_ = cooldown;
  if (!cooldown) return;
  Ptr<wire::CrewMember> member =
      settings && settings->Profile()
          ? settings->Profile()->GetCrewMember(wire::CrewSpeciality::MECHANIC)
          : nullptr;
  int32_t total = member ? member->CooldownInSeconds() : 0;
  // The total comes from the profile's crew member and the time left from the mechanic manager.
  // With 1200 seconds in total and 300 left, the bar stands at 0.75. Without a total it keeps its
  // last fill.
  if (UiPlate* bar = progressBar.get(); bar && total > 0) {
    float left = static_cast<float>(mechanicManager->CooldownTimeLeftSec());
    bar->SetFillAmount(std::clamp(1.0f - left / static_cast<float>(total), 0.0f, 1.0f));
  }
}

// --- info panel ---

void LobbyInfoPanel::Start() {
  DependencyInjector::InjectObject(*this);
#if STREVO_DEVELOPMENT
  // Only development builds can press the panel; elsewhere it is no control at all.
  // A button made here, for no template has one, wires its press in code.
  if (!GameObject()->GetComponent<UiButton>())
    UIExtensions::ListenClick(*GameObject()->AddComponent<UiButton>(),
                              {this, &LobbyInfoPanel::OnClick});
#endif
  // Matched by RemoveOwner in OnDestroy, so the event does not keep calling a destroyed panel.
  if (lobbyRequestsManager)
    lobbyRequestsManager->OnOnlinePlayersCountChange +=
        {this, &LobbyInfoPanel::OnOnlinePlayersChanged};
  if (UiText* tip = tipLbl.get())
    tip->SetText(LocalizationExtensions::LocalizeByPrefix(TIP_LOCALIZATION_PREFIX));
  if (UiText* online = onlineCntLbl.get()) {
    online->SetText("");
    // Without a count the group (its icon too) stays out of sight.
    if (SceneObject* group = online->GameObject()->Parent()) group->SetActive(false);
  }
  // A count the server already sent shows at once.
  if (settings && settings->UsersOnline > 0) OnOnlinePlayersChanged();
}

void LobbyInfoPanel::OnDestroy() {
  if (lobbyRequestsManager) lobbyRequestsManager->OnOnlinePlayersCountChange.RemoveOwner(this);
}

// The event passes no number, so the count is read from settings. That also lets Start call this
// directly for a count that arrived before the subscription. A count of zero hides the whole group
// again.
void LobbyInfoPanel::OnOnlinePlayersChanged() {
  UiText* online = onlineCntLbl.get();
  if (!online || !settings) return;
  online->SetText(Format("{0:n0} {1}", settings->UsersOnline, Localize("labelPlayersOnline")));
  if (SceneObject* group = online->GameObject()->Parent())
    group->SetActive(settings->UsersOnline > 0);
}

void LobbyInfoPanel::OnClick() {
#if STREVO_DEVELOPMENT
  // Development builds keep their experiments behind the tip of the day.
  if (uiManager) uiManager->Open<ExperimentScreen>();
#endif
}

// --- career stage counter ---

void LobbyCareerStageCounter::UpdateCounter() {
  UiText* label = stageCounterLabel.get();
  if (!label || !settings || !settings->Profile()) return;
  Ptr<wire::Career> career = settings->Profile()->Career;
  int32_t count = career ? career->StagesCount() : 0;
  int32_t stage = career ? career->CurrentStageNr() + 1 : 1;
  // The stage number is zero-based and shown from one: number 4 of 10 reads 5/10. A finished
  // career with number 10 would give 11 and is held at 10/10. The inner max keeps the clamp's
  // upper bound from falling below its lower one when there are no stages.
  stage = std::clamp(stage, 1, std::max(1, count));
  label->SetText(Format("{0} {1}/{2}", Localize("labelTEstage"), stage, count));
}

// --- free gift ---

void LobbyFreeGift::Awake() {
  // Without video support the gift hides itself and never subscribes; subscribed_ then tells
  // OnDestroy that there is nothing to remove.
  if (!videoManager || !videoManager->IsSupported()) {
    GameObject()->SetActive(false);
    return;
  }
  videoManager->OnAdLoaded += {this, &LobbyFreeGift::RefreshAnimation};
  subscribed_ = true;
}

void LobbyFreeGift::OnEnable() {
  // Repeated on each showing because offers may have changed since the last one without an ad
  // being loaded.
  RefreshAnimation();
}

void LobbyFreeGift::OnDestroy() {
  if (subscribed_ && videoManager) videoManager->OnAdLoaded.RemoveOwner(this);
  subscribed_ = false;
}

// The gift animates when at least one of its offer types is active and an ad is loaded. This runs
// both on showing and on each loaded ad, so it has to work from any earlier state.
void LobbyFreeGift::RefreshAnimation() {
  bool active = false;
  if (videoManager) {
    for (wire::VideoOfferType type : FreeGiftScreen::GetUsingVideoTypes())
      active = active || videoManager->IsActive(type);
    active = active && videoManager->HasLoadedAd();
  }
  animating_ = active;
  for (const Ref<TkTween>& tween : {autoScale, autoColor, autoPosition}) {
    TkTween* t = tween.get();
    if (!t) continue;
    if (active) {
      t->SetEnabled(true);
      t->PlayForward();
    } else {
      // Rewound before being switched off, so the gift rests in its starting pose and not wherever
      // the tween happened to be.
      t->ResetToBeginning();
      t->SetEnabled(false);
    }
  }
}

// --- free reward tile ---

void LobbyFreeRewardTile::Start() {
  Init();
  // ShineLoop waits out a pause before its first sweep, so this call gives the tile one without
  // the wait.
  Shine();
}

void LobbyFreeRewardTile::OnEnable() {
  if (auto* tile = GameObject()->GetComponent<LobbyTile>())
    tile->OnEnabledTileClick = {{this, &LobbyFreeRewardTile::OpenShop}};
  // The raised generation makes any loop from an earlier showing stale, so two loops do not end up
  // sweeping the same shine.
  StartRoutine(ShineLoop(++shineGeneration_));
}

void LobbyFreeRewardTile::OnDisable() {
  if (auto* tile = GameObject()->GetComponent<LobbyTile>()) tile->OnEnabledTileClick = {};
  // Nothing is cancelled directly: running loops and sweeps compare their number with this one
  // when they resume, and then end.
  ++shineGeneration_;
}

Routine LobbyFreeRewardTile::ShineLoop(int generation) {
  // A loop of an earlier showing ends when the tile is hidden or shown again.
  while (generation == shineGeneration_) {
    co_await Seconds{ShinePause};
    // The tile may have been hidden during the pause, so the generation is checked again before a
    // sweep starts.
    if (generation != shineGeneration_) co_return;
    Shine();
  }
}

void LobbyFreeRewardTile::Shine() {
  if (shineFx) StartRoutine(Sweep(shineGeneration_));
}

Routine LobbyFreeRewardTile::Sweep(int generation) {
  UiRect* shine = shineFx.get();
  UiRect* window = shine && shine->GameObject()->Parent()
                       ? shine->GameObject()->Parent()->GetComponent<UiRect>()
                       : nullptr;
  if (!window) co_return;
  // From beyond the window's left edge to beyond its right one.
  const float reach = (window->Size().x + shine->Size().x) / 2;
  // Only the horizontal position is animated; the height set by the template is kept.
  const float y = shine->Pos().y;
  // With a window 200 wide and a shine 100 wide, reach is 150: the shine starts at -150, passes 0
  // halfway through and heads for 150.
  for (float t = 0; t < ShineTime && generation == shineGeneration_; t += Time::deltaTime()) {
    // The shine can be destroyed between frames, so the reference is tested after each wait before
    // the plain pointer is used.
    if (!shineFx) co_return;
    shine->SetPos({-reach + 2 * reach * (t / ShineTime), y});
    co_await NextFrame{};
  }
  // The last frame seldom falls exactly on ShineTime, so the shine is placed at the far end here.
  // A sweep cut short by a new generation is put there as well.
  if (shineFx) shine->SetPos({reach, y});
}

// Also the countdown's callback, so it first returns every part to the state with no offers and no
// timer, then shows what the new count calls for.
void LobbyFreeRewardTile::Init() {
  Show(offersAvailableRoot, false);
  Show(timerRoot, false);
  Show(offersAvailableBannerRoot, false);
  Show(offersNotAvailableBannerRoot, true);
  available_ = LobbyPageHelper::CountToWatchOffers(settings.get());
  Show(offersAvailableRoot, available_ > 0);
  Show(offersAvailableBannerRoot, available_ > 0);
  Show(offersNotAvailableBannerRoot, available_ == 0);
  if (UiText* text = offersAvailableText.get()) text->SetText(Format("{0}", available_));
  // With offers to watch, or without a goods list to search, the tile is complete and the timer
  // stays hidden.
  if (available_ > 0 || !shopScrollManager || !shopScrollManager->PurchaseGoods) return;
  // Nothing to take now: the countdown to the earliest good that comes back.
  int64_t now = settings ? settings->CurrentServerTimestamp() : 0;
  // Zero means that no returning good has been found yet.
  int64_t next = 0;
  const Ptr<wire::PurchaseGoods>& goods = shopScrollManager->PurchaseGoods;
  if (goods->Shop() && goods->Shop()->Tabs()) {
    for (const Ptr<wire::GoodShopTabConfig>& tab : *goods->Shop()->Tabs()) {
      std::string name = tab ? tab->Name() : std::string();
      // The tab's name is compared without regard to case. The lambda takes an unsigned char
      // because tolower is undefined for negative values.
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (name != "free" || !tab->Tiles()) continue;
      for (const Ptr<wire::GoodShopTile>& tile : *tab->Tiles()) {
        Ptr<wire::PurchaseGood> good =
            tile ? shopScrollManager->TryFindGood(tile->GoodId()) : nullptr;
        const int64_t back =
            good ? LobbyPageHelper::NextFreeTime(*shopScrollManager, *good) : int64_t{0};
        // Keeps the earliest time still ahead. With now at 1000 and times of 900, 1500 and 1200,
        // the first is skipped as past, 1500 is taken and then replaced by 1200. A missing good
        // gives 0 and drops out the same way.
        if (back > now && (next == 0 || back < next)) next = back;
      }
      // The search ends with the first free tab that has tiles; one without tiles was passed over
      // above.
      break;
    }
  }
  // The countdown's line is hidden above until it has a time to count to.
  Timer* timer = timerRoot ? timerRoot->GetComponentInChildren<Timer>(true) : nullptr;
  if (next < 1 || !timer) return;
  Show(timerRoot, true);
  // The timer is given the moment to count to, not a duration. When it is reached, Init runs again
  // and either shows the offers or starts counting to the next good.
  timer->Init(static_cast<int32_t>(next), {{this, &LobbyFreeRewardTile::Init}}, "", "");
}

void LobbyFreeRewardTile::OpenShop() {
  if (LobbyScreen* lobby = uiManager ? uiManager->GetScreen<LobbyScreen>() : nullptr)
    lobby->OpenPremiumShop();
}

// --- season leaderboard tile ---

bool LobbySeasonLeaderboardTile::Unlocked() const {
  // Read from the profile on every call and not stored, so a press sees an unlock that came after
  // the tile was drawn.
  return settings && settings->Profile() &&
         Locks(settings->Profile()->Thrift()->UnlockedContent()).IsUnlocked(UNLOCKABLE_CONTENT);
}

void LobbySeasonLeaderboardTile::Init() {
  DependencyInjector::InjectObject(*this);
  // The running line's window is the object around it.
  if (RunningLine* line = topRunningLine.get(); line && !line->mask) {
    if (SceneObject* window = line->GameObject()->Parent())
      line->mask = window->GetComponent<UiRect>();
  }
  SetIsNew(false);
  // The tile starts locked and empty; UpdateTile decides later whether to load the standings.
  Lock();
}

// An unlocked tile asks for the standings on every call. A tile that is already locked is left
// alone, which avoids clearing it again.
void LobbySeasonLeaderboardTile::UpdateTile() {
  if (Unlocked()) {
    Load();
  } else if (!IsLocked()) {
    Lock();
  }
}

// Used for locked content and also when there is no season or the request fails. The handler
// therefore checks the unlock at the moment of the press: unlocked players are told the event is
// not available, others how to unlock it.
void LobbySeasonLeaderboardTile::Lock() {
  SetIsLocked(true);
  SetIsLoading(false);
  OnEnabledTileClick = {};
  OnDisabledTileClick = {{this, [this] {
                            if (!tickersManager || !settings) return;
                            if (Unlocked()) {
                              tickersManager->ShowMessage("labelEventNA");
                            } else {
                              tickersManager->ShowLocalizedMessage(
                                  LocalizationExtensions::LocalizeUnlockMessage(
                                      *settings, "labelUnlockNotifEventLobby", UNLOCKABLE_CONTENT));
                            }
                          }}};
  Clear();
}

// Run Init first, as the season and leaderboard managers are used without a check. Between seasons
// the previous season's standings are requested, and with neither season known the tile locks.
void LobbySeasonLeaderboardTile::Load() {
  std::optional<int32_t> id;
  if (seasonManager->HasSeason() && seasonManager->Season()) {
    id = seasonManager->Season()->SeasonId();
  } else {
    id = seasonManager->GetPreviousSeasonId();
  }
  if (!id) {
    Lock();
    return;
  }
  // Must come before the lock is lifted, because it reads it. The loading state appears only when
  // coming from locked; refreshing an open tile leaves its standings on show and its press
  // working.
  SetIsLoading(IsLocked());
  SetIsLocked(false);
  // No press while the standings load.
  OnEnabledTileClick = {{this, [this] {
                           if (IsLoading()) return;
                           LobbyTile::OpenScreenByName("SeasonStandingLeaderboardScreen");
                         }}};
  OnDisabledTileClick = {};
  // The countdown is paused during the request and both callbacks switch it on again. Any new way
  // out of the request has to do the same, or the timer stays off.
  if (Timer* t = timeLeftTimer.get()) t->SetEnabled(false);
  leaderboardManager->GetSeasonStandingLeaderboard(
      *id,
      {{this,
        [this](Ptr<wire::SeasonLeaderboardResponse> response, bool fromCache) {
          if (Timer* t = timeLeftTimer.get()) t->SetEnabled(true);
          SetIsLocked(false);
          SetIsLoading(false);
          // The same cached answer is on show already.
          if (fromCache && response == leaderboardResponse_) return;
          Redraw(response);
        }}},
      {{this,
        [this] {
          if (Timer* t = timeLeftTimer.get()) t->SetEnabled(true);
          // A failed request also wipes what was on show, since Lock clears the tile.
          Lock();
        }}},
      false);
}

void LobbySeasonLeaderboardTile::Clear() {
  SetTileName("", 38);
  if (UiText* t = nameNumberText.get()) t->SetText("");
  if (UiText* t = nameYearText.get()) t->SetText("");
  Show(timeLeftRoot, false);
  Show(prefixTimeLeftRoot, false);
  if (UiText* t = timeLeftText.get()) t->SetText("");
  if (Timer* t = timeLeftTimer.get()) t->StopAndClear();
  if (UiText* t = topText.get()) t->SetText("");
  if (RunningLine* line = topRunningLine.get()) {
    line->RemoveContent();
    line->GameObject()->SetActive(false);
  }
  // Forgetting the response matters as much as emptying the texts: otherwise the same cached
  // answer would be taken as already on show and the tile would stay blank.
  leaderboardResponse_ = nullptr;
}

// Reads back what the running line currently holds, in child order: plain texts as they are, entry
// rows as rank and name, so rank 3 gives "3. " followed by the name. Other children are left out,
// and without a line the list is empty.
std::vector<std::string> LobbySeasonLeaderboardTile::RunningTexts() const {
  std::vector<std::string> texts;
  RunningLine* line = topRunningLine.get();
  UiRect* content = line ? line->ContentRoot() : nullptr;
  if (!content) return texts;
  for (const auto& child : content->GameObject()->Children()) {
    if (auto* t = child->GetComponent<UiText>()) {
      texts.push_back(t->Text());
    } else if (auto* row = child->GetComponent<SeasonTileLeaderboardEntryController>()) {
      const std::string rank = row->rankText ? row->rankText->Text() : "";
      texts.push_back(rank + ". " + (row->nameText ? row->nameText->Text() : ""));
    }
  }
  return texts;
}

void LobbySeasonLeaderboardTile::Redraw(const Ptr<wire::SeasonLeaderboardResponse>& response) {
  // A temporary season carrying just the response's number and interval, so that the season
  // manager can work out the names and the time left for it.
  auto season = New<wire::Season>();
  if (response && response->HasSeasonNumber()) season->SetSeasonNumber(response->SeasonNumber());
  if (response) season->SetActiveInterval(response->ActiveInterval());
  // Clears the stored response too, so the argument must not be a reference to
  // leaderboardResponse_ itself; Load passes its callback's own copy.
  Clear();
  std::string number, month, year;
  SeasonManager::GetSeasonNames(season, number, month, year);
  auto upper = [](std::string t) {
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return t;
  };
  SetTileName(upper(month), 55);
  if (UiText* t = nameNumberText.get()) t->SetText(upper(number));
  if (UiText* t = nameYearText.get()) t->SetText(year);
  Show(timeLeftRoot, true);
  int64_t left = seasonManager->GetSeasonTimeLeftInSeconds(season);
  Show(prefixTimeLeftRoot, left > 0);
  if (left < 1) {
    if (UiText* t = timeLeftText.get()) t->SetText(Localize("labelSeasonOver"));
  } else if (Timer* t = timeLeftTimer.get()) {
    int64_t now = settings ? settings->CurrentServerTimestamp() : 0;
    // The timer takes an end time, so the seconds left are added to the server's now: 1000 with
    // 500 left counts to 1500.
    t->Init(static_cast<int32_t>(now + left),
            {{this,
              [this] {
                // The cache is emptied before loading, so that the standings fetched at the
                // season's end are not the ones stored while it was running.
                seasonManager->ClearLeaderboardsCache();
                Load();
              }}},
            Localize("labelSeasonOver"), Localize("labelSeasonOver"));
  }
  const auto& board =
      response && response->Leaderboard() ? response->Leaderboard()->Leaderboard() : nullptr;
  // Limits the row count to the entries that exist. A board of 3 is also titled with 3, and an
  // empty or missing one keeps the running line hidden.
  int n = std::min(board ? board->Count() : 0, TOP_ENTRIES_COUNT);
  RunningLine* line = topRunningLine.get();
  UiRect* content = line ? line->ContentRoot() : nullptr;
  if (line) line->GameObject()->SetActive(n > 0);
  if (n > 0 && content) {
    // A copy of the top text, then one of the entry row per entry.
    if (UiText* top = topText.get()) {
      Ptr<SceneObject> copy = Instantiate(*top->GameObject(), content->GameObject());
      copy->SetName("Top");
      // Copies are switched on explicitly, so the originals they are made from can stay hidden in
      // the template.
      copy->SetActive(true);
      copy->GetComponent<UiText>()->SetText(Localize("labelSeasonTop", n));
    }
    if (SeasonTileLeaderboardEntryController* row = topEntryController.get()) {
      for (int i = 0; i < n; ++i) {
        Ptr<SceneObject> copy = Instantiate(*row->GameObject(), content->GameObject());
        copy->SetName(std::to_string(i));
        copy->SetActive(true);
        copy->GetComponent<SeasonTileLeaderboardEntryController>()->Init((*board)[i]);
      }
    }
    Log::Info(Format("STV lobby season leaderboard tile - count: {0} | child count : {1}", n,
                     static_cast<int>(content->GameObject()->Children().size())));
    // Started after the title and all rows are in place, so the line runs with its full content.
    line->Run();
  }
  // Stored last because Clear has emptied it above. Load compares later cached answers with this
  // pointer to skip drawing the same one again.
  leaderboardResponse_ = response;
}
