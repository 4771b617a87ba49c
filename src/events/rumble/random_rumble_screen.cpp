/*
 * Fills the cards of the rumble list and takes the player from a card into a rumble. The screen
 * builds its cards once from the current set, then gives each one its group, the group before it
 * in the ring and a callback for entering. A card works out from the server clock whether its
 * group is open, and locks itself when its timer runs out. That end makes the screen sync and fill
 * the same cards again. Pressing an open card leads through the funds check and the enter request
 * to the briefing screen, while a locked one only shows a ticker message.
 */
#include "events/rumble/random_rumble_screen.h"

#include <algorithm>

#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "events/rumble/random_rumble_briefing_screen.h"
#include "events/rumble/rumble_widgets.h"
#include "events/rumble_event_manager.h"
#include "firstrun/player_manager.h"
#include "player/settings.h"
#include "shop/funds/price_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/timer.h"
#include "wire/CurrencyType.h"
#include "wire/PlacePrize.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/Rumble.h"
#include "wire/RumbleEnterResponse.h"
#include "wire/RumbleSet.h"

REFLECT(RandomRumbleGroupLockState, Component, FIELD(unavailableHeaderColor), FIELD(headerImage),
        FIELD(lockPanel), FIELD(timer));
REFLECT(RandomRumbleGroupElement, Component, FIELD(background), FIELD(rewardSplatImage),
        FIELD(groupName), FIELD(entryFee), FIELD(maxReward), FIELD(rumbleReward),
        FIELD(eventLeftTimerRoot), FIELD(eventLeftTimer), FIELD(lockState),
        FIELD(backgroundSprites), FIELD(backgroundColors), METHOD(JoinRumbleGroup));
REFLECT(RandomRumbleScreen, PlanimatedScreen, FIELD(groupsRoot), FIELD(emptyLabel));

// --- card ---

int64_t RandomRumbleGroupElement::Now() const {
  ::Settings* s = settings.get();
  // Group start times are in seconds, so the fallback clock is divided down from milliseconds to
  // match.
  return s ? s->CurrentServerTimestamp() : Time::NowUnixMs() / 1000;
}

// A card without a group counts as ended. The end itself is inclusive: with a start of 1000 and an
// interval of 86400, the group is over from 87400 on.
bool RandomRumbleGroupElement::IsEventEnded() const {
  return !ownRumbleGroup_ ||
         Now() - static_cast<int64_t>(ownRumbleGroup_->StartTime()) >= timeBetweenGroups_;
}

void RandomRumbleGroupElement::Init(const Ptr<wire::Rumble>& rumble,
                                    const Ptr<wire::Rumble>& previousRumbleGroup,
                                    int32_t timeBetweenGroups,
                                    Callback<Ptr<wire::Rumble>> onEnterRumblePressed) {
  // The group and the interval must be stored before IsEventEnded is called below, since it reads
  // both fields.
  ownRumbleGroup_ = rumble;
  previousRumbleGroup_ = previousRumbleGroup;
  timeBetweenGroups_ = timeBetweenGroups;
  onEnterRumblePressed_ = std::move(onEnterRumblePressed);
  if (!rumble) return;
  // A group that ended rolls on: it starts a day after the previous card's start.
  if (IsEventEnded() && previousRumbleGroup_)
    rumble->SetStartTime(previousRumbleGroup_->StartTime() + timeBetweenGroups_);
  // The new start is written into the shared rumble, so the next card sees it as its previous
  // start. With starts 0, 86400 and 172800, an interval of 86400 and a clock at 260000, the first
  // card moves to 259200 and is open, the second to 345600 and the third to 432000, both locked.
  // This depends on cards being filled in list order.
  const int32_t id = rumble->Id();
  // Ids count from one and the index from zero, held within the colours: with four colours, id 6
  // gives 3 and id 0 gives 0. The inner max keeps the upper bound at 0 when there are no colours,
  // because clamp needs its bounds in order.
  backgroundIndex_ = static_cast<size_t>(std::clamp<int32_t>(
      id - 1, 0, std::max<int32_t>(0, static_cast<int32_t>(backgroundColors.size()) - 1)));
  // Read only after the roll above, so that the lock and both timers use the moved start.
  const int64_t start = rumble->StartTime();
  // The comparison is strict: a group whose start equals the current second is still locked.
  isEventAvailable_ = start < Now();
  if (isEventAvailable_ && IsEventEnded()) {
    // Even rolled on, the group lies in the past: the set is stale, and the card stays locked
    // until the next sync rather than ending again every frame.
    Log::Warning(Format("The rumble {0} ended before the previous one started; it stays locked",
                        rumble->Id()));
    isEventAvailable_ = false;
  }
  if (SceneObject* root = eventLeftTimerRoot.get()) root->SetActive(isEventAvailable_);
  if (isEventAvailable_) {
    if (Timer* timer = eventLeftTimer.get())
      timer->Init(static_cast<int32_t>(start + timeBetweenGroups_),
                  {{this, &RandomRumbleGroupElement::OnEventEnded}}, "", "");
  }
  lockState->Init(isEventAvailable_, start, RumbleColor());
  if (UiText* name = groupName.get())
    name->SetText(LocalizationExtensions::ParseServerLocalization(rumble->LocalizedName()));
  if (UiText* fee = entryFee.get())
    UIExtensions::ShowSingleCurrency(*fee, rumble->ParticipationCost().get());
  if (UiText* top = maxReward.get()) {
    const Ptr<wire::Price>& cost = rumble->ParticipationCost();
    const bool premium = cost && cost->PremiumAmount() > 0;
    UIExtensions::ShowSingleCurrency(*top, RandomRumbleScreen::TopPrize(*rumble),
                                     premium ? wire::CurrencyType::GOLD : wire::CurrencyType::CASH);
  }
  if (!backgroundSprites.empty()) {
    // The index was fitted to the colours, so it is limited again here in case there are fewer
    // sprites.
    if (UiPlate* ground = background.get())
      ground->SetFill(backgroundSprites[std::min(backgroundIndex_, backgroundSprites.size() - 1)]);
  }
  if (!backgroundColors.empty()) {
    if (UiPlate* splat = rewardSplatImage.get()) splat->SetFill(RumbleColor());
  }
  if (RumbleRewards* pool = rumbleReward.get())
    pool->Init(rumble, rumble->MaxParticipants(), false);
}

std::string RandomRumbleGroupElement::RumbleColor() const {
  return backgroundColors.empty() ? std::string() : backgroundColors[backgroundIndex_];
}

void RandomRumbleGroupLockState::Init(bool isEventAvailable, int64_t startTime,
                                      const std::string& availableHeaderColor) {
  // An open group without a colour of its own falls back to the locked header colour.
  if (UiPlate* header = headerImage.get())
    header->SetFill(isEventAvailable && !availableHeaderColor.empty() ? availableHeaderColor
                                                                      : unavailableHeaderColor);
  if (SceneObject* lock = lockPanel.get()) lock->SetActive(!isEventAvailable);
  if (Timer* t = timer.get()) {
    // A start of zero or less means there is no opening time to count down to. OnEventEnded passes
    // 0 for this reason.
    if (isEventAvailable || startTime <= 0) {
      t->StopAndClear();
    } else {
      t->Init(static_cast<int32_t>(startTime), {}, "", "");
    }
  }
}

std::string RandomRumbleGroupLockState::LeftTimeToUnlock() const {
  Timer* t = timer.get();
  return t ? t->GetLeftTime() : std::string();
}

void RandomRumbleGroupElement::OnEventEnded() {
  // The card locks itself before firing, so it can't be entered while the screen's sync is still
  // running.
  isEventAvailable_ = false;
  lockState->Init(false, 0, RumbleColor());
  EventEnded.Fire();
}

void RandomRumbleGroupElement::JoinRumbleGroup() {
  if (isEventAvailable_) {
    onEnterRumblePressed_.Fire(ownRumbleGroup_);
    return;
  }
  if (TickersManager* tickers = tickersManager.get())
    tickers->ShowLocalizedMessage(Localize("lblRaceAvailableIn", lockState->LeftTimeToUnlock()));
}

// --- group list ---

int32_t RandomRumbleScreen::TopPrize(const wire::Rumble& rumble) {
  // Returns 0 when there is no first place or it carries no prize. A bank percentage takes
  // priority over a fixed prize.
  const auto& places = rumble.PlacePrizes();
  if (!places || places->Count() < 1 || !(*places)[0]) return 0;
  const wire::PlacePrize& first = *(*places)[0];
  const Ptr<wire::Price>& cost = rumble.ParticipationCost();
  // The currency follows the entry fee, and a missing fee counts as cash. The card's Init picks
  // the currency it displays by the same test, so the two must change together.
  const bool premium = cost && cost->PremiumAmount() > 0;
  if (first.BankDistributionPercent() > 0) {
    const int32_t fee = !cost ? 0 : premium ? cost->PremiumAmount() : cost->Amount();
    return RumbleRewards::BankShare(rumble.MaxParticipants(), fee, rumble.CommissionPercent(),
                                    first.BankDistributionPercent());
  }
  const Ptr<wire::Prize>& prize = first.Prize();
  if (!prize) return 0;
  return premium ? prize->PremiumFunds() : prize->Funds();
}

Ptr<wire::RumbleSet> RandomRumbleScreen::RumbleSet() const {
  RumbleEventManager* rumbles = rumbleManager.get();
  return rumbles ? rumbles->CurrentRumbleSet() : nullptr;
}

void RandomRumbleScreen::OnStart() {
  SceneObject* root = groupsRoot.get();
  Ptr<wire::RumbleSet> set = RumbleSet();
  const auto& rumbles = set ? set->Rumbles() : nullptr;
  if (root && rumbles) {
    Ptr<Template> t = Resources::LoadTemplate(kCardTemplate);
    if (!t) Log::Error(std::string("The rumble's card template ") + kCardTemplate + " is missing");
    for (size_t i = 0; t && i < static_cast<size_t>(rumbles->Count()); ++i) {
      // InitGroups leaves out empty entries too, which keeps cards and groups in step: a set of A,
      // empty, B gives two cards and a list of A and B.
      if (!(*rumbles)[i]) {
        Log::Warning("An empty rumble of the offered set is left out");
        continue;
      }
      Ptr<SceneObject> object = t->Instantiate(root);
      auto* card = object ? object->GetComponent<RandomRumbleGroupElement>() : nullptr;
      if (!card) continue;
      object->SetName("Element-RandomRumbleGroup(Clone)");
      // Subscribed here, where the card is made, and not in InitGroups, which runs again after a
      // sync and would add the handler twice.
      card->EventEnded += {this, &RandomRumbleScreen::OnGroupEventEnded};
      rumbleGroups_.emplace_back(card);
    }
  }
  // Goes by the cards actually made, so the label also appears when the set or the template is
  // missing.
  if (SceneObject* empty = emptyLabel.get()) empty->SetActive(rumbleGroups_.empty());
  InitGroups();
}

void RandomRumbleScreen::InitGroups() {
  Ptr<wire::RumbleSet> set = RumbleSet();
  const auto& rumbles = set ? set->Rumbles() : nullptr;
  std::vector<Ptr<wire::Rumble>> list;
  if (rumbles)
    for (const Ptr<wire::Rumble>& r : *rumbles)
      if (r) list.push_back(r);
  for (size_t i = 0; i < rumbleGroups_.size(); ++i) {
    RandomRumbleGroupElement* card = rumbleGroups_[i].get();
    if (!card) continue;
    // Cards are not created here, so a set that shrank after a sync leaves some over, and these
    // are hidden.
    if (i >= list.size()) {
      card->GameObject()->SetActive(false);
      continue;
    }
    // The list is a ring: the first group follows the last one. A lone group is its own previous
    // and rolls on by one interval from its own start.
    const Ptr<wire::Rumble>& previous = list[i == 0 ? list.size() - 1 : i - 1];
    card->Init(list[i], previous, TimeBetweenGroups, {{this, &RandomRumbleScreen::EnterRumble}});
  }
}

void RandomRumbleScreen::OnGroupEventEnded() {
  PlayerManager* players = playerManager.get();
  if (!players) return;
  // The cards are refilled only once the sync succeeds, because InitGroups reads the current set
  // afresh.
  players->Sync({{this, &RandomRumbleScreen::InitGroups}}, {});
}

void RandomRumbleScreen::EnterRumble(Ptr<wire::Rumble> rumble) {
  PriceManager* prices = priceManager.get();
  if (!rumble || !prices || entering_) return;
  // A player who tops up in the shop from the shortage popup carries on into the rumble.
  prices->CheckFunds(rumble->ParticipationCost(),
                     {{this,
                       [this, rumble] {
                         RumbleEventManager* rumbles = rumbleManager.get();
                         // Checked a second time because this may run much later, after a visit to
                         // the shop, when another entry could already be under way.
                         if (!rumbles || entering_) return;
                         // Set only just before the request, so a funds check that is abandoned
                         // doesn't block later presses. Both the answer and the failure callback
                         // clear it.
                         entering_ = true;
                         rumbles->SendEnterRumbleRequest(rumble,
                                                         {{this, &RandomRumbleScreen::OnEntered}},
                                                         {{this, [this] { entering_ = false; }}});
                       }}},
                     {}, false, /*repeatCheckFunds=*/true);
}

void RandomRumbleScreen::OnEntered(const Ptr<wire::RumbleEnterResponse>& response) {
  // Cleared before the early return, so the cards can be used again even if the briefing can't be
  // opened.
  entering_ = false;
  UIManager* ui = uiManager.get();
  if (!ui || !ui->IsInitialized()) return;
  if (auto* room = ui->Open<RandomRumbleBriefingScreen>()) room->Init(response);
}
