#include "race/race_result_screen.h"

#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "race/drag_race.h"
#include "race/race_rewards.h"
#include "race/race_statistics.h"
#include "ui/localization.h"
#include "wire/RaceAwards.h"

#include <algorithm>
#include <cmath>

REFLECT(RaceResultScreen, ScreenController, FIELD(playerName), FIELD(playerTime), FIELD(playerCar),
        FIELD(playerBadge), FIELD(recordText), FIELD(opponentName), FIELD(opponentTime),
        FIELD(opponentCar), FIELD(opponentCard), FIELD(recordBadge), FIELD(rewardsList),
        FIELD(continueButton), FIELD(totalText), METHOD(OnContinue));

namespace {

// The count-up of the time and the total, seconds.
constexpr float kCountSeconds = 0.7f;

void SetLabel(const Ref<UiText>& t, const std::string& text) {
  if (UiText* u = t.get()) u->SetText(text);
}

}  // namespace

std::string RaceResultScreen::Seconds(float time) {
  return time > 0 ? Format("{0:0.000}", time) : Localize("labelNA");
}

bool RaceResultScreen::CheckNewRecord(const FullPlayerStatistics& stats, bool carBoosters,
                                      float& difference) {
  float best = stats.BestTime > 0                 ? stats.BestTime
               : (stats.Time > 0 && !carBoosters) ? stats.Time
                                                  : stats.OldRecord;
  difference = stats.OldRecord - best;
  if (difference >= 0.001f) return true;
  difference = 0;
  return false;
}

void RaceResultScreen::Init(DragRace* race, FullPlayerStatistics* playerStats,
                            FullStatistics* opponentStats, wire::EventType eventType,
                            bool carBoosters, bool finished, bool shouldCheckRecord,
                            bool hasContinueButton, const MaintenanceCalculator* maintenance) {
  race_ = race;
  (void)eventType;
  if (SceneObject* b = continueButton.get()) b->SetActive(hasContinueButton);
  if (playerStats) {
    SetLabel(playerName,
             playerStats->PlayerName.empty() ? Localize("labelYou") : playerStats->PlayerName);
    playerTimeValue_ = finished && !playerStats->DNF ? playerStats->Time : 0;
    SetLabel(playerTime, Seconds(playerTimeValue_ > 0 ? 0.0f : -1.0f));
    SetLabel(playerBadge, Localize(playerStats->Winner ? "labelWinner" : "labelLoser"));
    float difference = 0;
    bool record = shouldCheckRecord && playerStats->OldRecord > 0 &&
                  CheckNewRecord(*playerStats, carBoosters, difference);
    if (SceneObject* r = recordBadge.get()) r->SetActive(record);
    if (record)
      SetLabel(recordText, Localize("labelNewRecord") + Format(" -{0:0.000}", difference));
  }
  if (SceneObject* card = opponentCard.get()) card->SetActive(opponentStats != nullptr);
  if (opponentStats) {
    SetLabel(opponentName, opponentStats->PlayerName.empty() ? Localize("labelOpponent")
                                                             : opponentStats->PlayerName);
    SetLabel(opponentTime, Seconds(opponentStats->Time));
  }
  // The awards, then the repair cost, and what is left.
  total_ = 0;
  if (playerStats) {
    if (const auto& awards = playerStats->Awards; awards && awards->HasTotalFunds()) {
      total_ = awards->TotalFunds();
      AddRewardRow(Localize("labelRacePrize"), Format("{0:n0}", awards->TotalFunds()), false);
    }
    for (const RaceRewardEntry& e : playerStats->GetAllRewards()) {
      switch (e.kind) {
        case RaceRewardEntry::Kind::SpecialFunds:
          AddRewardRow(Localize("labelSpecialFunds"), Format("{0:n0}", e.amount), false);
          break;
        case RaceRewardEntry::Kind::Item:
          AddRewardRow(Localize("labelItem"), "+1", false);
          break;
        case RaceRewardEntry::Kind::CarBooster:
          AddRewardRow(Localize("labelCarBooster"), Format("+{0}", e.amount), false);
          break;
        case RaceRewardEntry::Kind::Coupon:
          AddRewardRow(Localize("labelCoupon"), Format("+{0}", e.amount), false);
          break;
      }
    }
  }
  if (maintenance) {
    int cost = maintenance->Maintenances->Get(MaintenanceCalculator::TOTAL_MAINTENANCE_KEY);
    if (cost > 0) {
      AddRewardRow(Localize("labelMaintenance"), Format("- {0:n0}", cost), true);
      total_ -= cost;
    }
  }
  shownTotal_ = 0;
  countTime_ = 0;
  SetLabel(totalText, "0");
}

void RaceResultScreen::AddRewardRow(const std::string& name, const std::string& amount, bool cost) {
  SceneObject* list = rewardsList.get();
  if (!list || !Resources::Exists("race/result_reward_row.yaml")) return;
  Ptr<SceneObject> row = Resources::LoadTemplate("race/result_reward_row")->Instantiate(list);
  if (SceneObject* n = row->Find("Name")) n->GetComponent<UiText>()->SetText(name);
  if (SceneObject* a = row->Find("Amount")) {
    auto* t = a->GetComponent<UiText>();
    t->SetText(amount);
    if (cost) t->SetColor(0xFF7A80FF);
  }
}

void RaceResultScreen::Update() {
  if (countTime_ >= kCountSeconds) return;
  countTime_ = std::min(kCountSeconds, countTime_ + static_cast<float>(Time::unscaledDeltaTime()));
  float share = countTime_ / kCountSeconds;
  // Ease out: fast at first, settling on the figure.
  float eased = 1 - (1 - share) * (1 - share) * (1 - share);
  shownTotal_ = static_cast<int>(std::round(total_ * eased));
  SetLabel(totalText, Format("{0:n0}", shownTotal_));
  if (playerTimeValue_ > 0) SetLabel(playerTime, Format("{0:0.000}", playerTimeValue_ * eased));
}

void RaceResultScreen::OnContinue() {
  if (continued_) return;
  continued_ = true;
  DragRace* race = race_.get();
  CloseScreen();
  if (race) race->ProcessAfterRace();
}

void RaceResultScreen::OnAwake() {
  if (SceneObject* b = continueButton.get()) {
    if (auto* styled = b->GetComponent<UiStyled>()) styled->SetText(Localize("buttonContinue"));
    if (auto* button = b->GetComponent<UiButton>()) {
      button->clicked += {this, &RaceResultScreen::OnContinue};
    }
  }
}

void RaceResultScreen::OnBackPressed() {
  OnContinue();
}
