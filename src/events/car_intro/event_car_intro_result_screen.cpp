/*
 * Shows the final result of a finished car introduction: title and picture, races, best time,
 * rank, awards and special prize. The start keeps the profile's statistics in `stats_`, records
 * their event as shown, and then lets one step per section fill its part. The steps share nothing
 * but `stats_` and each copes with it being null, so they do not depend on one another's order.
 * The same statistics go on to the leaderboard when it is opened from here.
 */
#include "events/car_intro/event_car_intro_result_screen.h"

#include "career/briefings/opponent_view.h"
#include "cars/car_info_view.h"
#include "engine/render/texture.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/car_intro/event_car_intro_season_screen.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/leaderboard/leaderboard_intro_screen.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/CarIntroStats.h"
#include "wire/Coupon.h"
#include "wire/EventAwardStats.h"
#include "wire/Prize.h"
#include "wire/WildCard.h"

REFLECT(EventCarIntroResultScreen, ScreenController, FIELD(timeColor), FIELD(titleText),
        FIELD(racesText), FIELD(bestTimeText), FIELD(rankText), OPTIONAL(carPicture),
        FIELD(openLeaderboardButton), FIELD(fundsIcon), FIELD(blueprintsIcon), FIELD(wildCardsIcon),
        FIELD(couponsIcon), FIELD(specialRewardsIcon), FIELD(fundsCount), FIELD(blueprintsCount),
        FIELD(wildCardsCount), FIELD(couponsCount), FIELD(specialRewardsCount),
        METHOD(OpenLeaderboard), METHOD(Close));

namespace {

// Labels and objects the template leaves unset are skipped, so the sections need no checks of
// their own.
void Write(const Ref<UiText>& label, std::string text) {
  if (UiText* l = label.get()) l->SetText(std::move(text));
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

// An icon shown only for a count above 0, its count beside it.
void ShowCount(const Ref<SceneObject>& icon, const Ref<UiText>& count, int32_t value) {
  // Only the icon depends on the sign; the count text is written even for 0.
  SetShown(icon, value > 0);
  Write(count, std::to_string(value));
}

}  // namespace

std::string EventCarIntroResultScreen::LeftRacesText(int32_t completed, int32_t all) {
  return Format("{0}{1}{2}", completed, LeftRacesSeparator, all);
}

// Looks up just the `CUSTOMIZATION` entry, with 0 when it is absent; other coupon kinds do not add
// to the number.
int32_t EventCarIntroResultScreen::GetCouponsCount(const wire::EventAwardStats* awards) {
  if (!awards || !awards->Coupons()) return 0;
  return awards->Coupons()->Get(static_cast<int32_t>(wire::Coupon::CUSTOMIZATION), 0);
}

void EventCarIntroResultScreen::OnStart() {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // Must be set before the steps below, which read it in place of the profile.
  stats_ = profile ? profile->CarIntroStats : nullptr;
  // `profile` needs no check of its own here: `stats_` can only be set when there is one.
  if (stats_ && profile->CrossSessionData)
    profile->CrossSessionData->SetCarIntroFinalStatsShownId(stats_->EventId());
  InitTitle();
  InitLeftRaces();
  InitBestTime();
  InitRank();
  InitAwards();
  InitCoupons();
  InitSpecialPrize();
}

void EventCarIntroResultScreen::InitTitle() {
  const Ptr<::Cars>& cars = settings ? settings->Cars() : nullptr;
  Ptr<Cars::Car> car = stats_ && cars ? cars->Item(stats_->CarId()) : nullptr;
  // Stays empty when the statistics or the car are missing; the title is then still written, with
  // nothing in the name's place.
  std::string name;
  if (car) name = CarInfoView::BrandText(*car) + " " + car->ModelName();
  Write(titleText, Format(Localize(CarIntroIsFinishedLocKey), name));
  if (UiPicture* picture = carPicture.get(); picture && car && settings)
    if (Ptr<Texture2D> texture = OpponentModelFiller::GetCarTexture(*settings, car->Id()))
      picture->SetTexture("car-intro-result-" + std::to_string(car->Id()), texture.get());
}

void EventCarIntroResultScreen::InitLeftRaces() {
  Write(racesText,
        stats_ ? LeftRacesText(stats_->CompletedRaces(), stats_->AllRaces()) : LeftRacesText(0, 0));
}

void EventCarIntroResultScreen::InitBestTime() {
  UiText* label = bestTimeText.get();
  if (!label) return;
  // The stored time is in thousandths. Dividing by 1000.0 and not 1000 keeps the fraction: 83456
  // becomes 83.456, which the three-decimal format shows in full.
  const double seconds = stats_ ? stats_->BestRaceTime() / 1000.0 : 0.0;
  label->SetText(LocalizationExtensions::ToLocalizedSec(FormatValue(Value(seconds), "0.000")));
  label->SetColor(timeColor);
}

void EventCarIntroResultScreen::InitRank() {
  const int32_t rank = stats_ ? stats_->Rank() : 0;
  // Missing statistics give rank 0, so they show the same placeholder as a player without a place.
  Write(rankText, rank < 1 ? std::string(NotFoundRank) : std::to_string(rank));
}

// Without awards the three counts are 0, which hides their icons.
void EventCarIntroResultScreen::InitAwards() {
  const wire::EventAwardStats* awards = stats_ ? stats_->EventAwardStats().get() : nullptr;
  ShowCount(fundsIcon, fundsCount, awards ? awards->Funds() : 0);
  ShowCount(blueprintsIcon, blueprintsCount, awards ? awards->Blueprints() : 0);
  ShowCount(wildCardsIcon, wildCardsCount, awards ? awards->WildCards() : 0);
}

// Coupons arrive by kind and not as a plain number like the other awards, hence the helper.
void EventCarIntroResultScreen::InitCoupons() {
  ShowCount(couponsIcon, couponsCount,
            GetCouponsCount(stats_ ? stats_->EventAwardStats().get() : nullptr));
}

void EventCarIntroResultScreen::InitSpecialPrize() {
  const wire::Prize* prize = stats_ ? stats_->SpecialPrize().get() : nullptr;
  if (!prize) {
    // The icon is hidden explicitly, as the template may have it switched on.
    SetShown(specialRewardsIcon, false);
    return;
  }
  // The count is the number of wild-card entries, whatever their amounts.
  const auto& cards = prize->WildCards();
  SetShown(specialRewardsIcon, cards != nullptr);
  if (cards) Write(specialRewardsCount, std::to_string(cards->Count()));
}

void EventCarIntroResultScreen::OpenLeaderboard() {
  // The board may fail to open, and then nothing is configured.
  auto* board = uiManager->Open<LeaderboardIntroScreen>();
  if (!board) return;
  auto config = New<RaceCarIntroPopupConfig>();
  config->CarIntroStats = stats_;
  // Force closing is turned off twice, in the config and on the board, because the introduction
  // shown here has already ended. The board's state is set before `Init` hands it the config.
  config->ForceCloseIfEventExpired = false;
  board->InitForceCloseState(false)->Init(config);
}

// Reuses the Back path, so the button and Back leave the screen the same way.
void EventCarIntroResultScreen::Close() {
  OnBackPressed();
}
