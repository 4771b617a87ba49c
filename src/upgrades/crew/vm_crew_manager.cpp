/*
 * Offers four packs of manager races and sends the chosen one to the crew service. OnStart fills a
 * binding context, and ShowContext copies it to the labels and the selection marks. A change of
 * the selected variant works out the prompt and the accept state and shows the context again; a
 * profile update takes the same path. Accepting goes through UseCrewMember, a funds check and the
 * request in turn, and the screen closes when the request succeeds or the funds check fails.
 */
#include "upgrades/crew/vm_crew_manager.h"

#include "career/race_awards_model.h"
#include "core/application_event_dispatcher.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "social/tickers/tickers_manager.h"
#include "ui/text/localization.h"
#include "upgrades/crew/crew_manager.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/CrewSpeciality.h"
#include "wire/EventType.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/network_crew_constants.h"

REFLECT(ViewDataManagerContext, BindingContext);
REFLECT(VMCrewManager, DeprecatedViewModelAbstract, FIELD(acceptButton), FIELD(consumableIconPaths),
        FIELD(label3), FIELD(label10), FIELD(label50), FIELD(label200), FIELD(prompt),
        FIELD(racesLeft), FIELD(price10), FIELD(price50), FIELD(price200), FIELD(cooldownTime),
        FIELD(managerImage), FIELD(lockObject), FIELD(closeButton), FIELD(variantPaths),
        METHOD(On3RacesClicked), METHOD(On10RacesClicked), METHOD(On50RacesClicked),
        METHOD(On200RacesClicked), METHOD(OnAcceptClicked));

namespace {

// Leaves an equal text alone, since Update passes the cooldown text here on each frame.
void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get(); t && t->Text() != text) t->SetText(text);
}

// ShowContext pairs entry i with selection mark i, so this order must match that of variantPaths
// in the template.
constexpr int kVariants[] = {VMCrewManager::OPT_1, VMCrewManager::OPT_2, VMCrewManager::OPT_3,
                             VMCrewManager::OPT_4};

}  // namespace

// A result of 0 means that no price applies, and ForSale and UseManager both test for it. An
// unknown variant also gives 0 and would pass as the free one, so a new paid pack needs its case
// here.
int32_t VMCrewManager::PriceIdOf(int variant) {
  namespace C = wire::network_crewConstants;
  switch (variant) {
    case OPT_2:
      return C::CREW_MANAGER_10_RACES_PRICE_ID;
    case OPT_3:
      return C::CREW_MANAGER_50_RACES_PRICE_ID;
    case OPT_4:
      return C::CREW_MANAGER_200_RACES_PRICE_ID;
    default:
      return 0;
  }
}

bool VMCrewManager::ForSale(int variant) const {
  const int32_t id = PriceIdOf(variant);
  // The free pack passes here whatever the price list holds; its limit is applied in
  // OnSelectedVariantChange.
  return id == 0 || PriceChecks::IsPossible(settings->GetPrice(id).get());
}

void VMCrewManager::OnAwake() {
  for (const std::string& path : consumableIconPaths) {
    SceneObject* o = GameObject()->Find(path);
    consumableIcons_.push_back(o ? o->GetComponent<UiPicture>() : nullptr);
  }
  for (const std::string& path : variantPaths) {
    SceneObject* o = GameObject()->Find(path);
    variantButtons_.push_back(o);
    // A variant that is not found still adds a null entry, which keeps the later marks in step
    // with kVariants.
    variantSelections_.push_back(o ? o->Find("Selected") : nullptr);
  }
}

void VMCrewManager::OnStart() {
  // The context has to exist before the calls below, because OnSelectedVariantChange and
  // ShowContext use it without a check. Update and OnProfileUpdate do nothing until it is there.
  context_ = New<ViewDataManagerContext>();
  ViewDataManagerContext& c = *context_;
  const std::string variant = Localize("labelManagerVariant");
  c.Label3Property.Set(Format(variant, OPT_1));
  c.Label10Property.Set(Format(variant, OPT_2));
  c.Label50Property.Set(Format(variant, OPT_3));
  c.Label200Property.Set(Format(variant, OPT_4));
  c.PromptProperty.Set(Format(Localize("labelManagerActionDescription"), OPT_1));
  c.RacesLeftProperty.Set(RacesLeftText());
  auto premium = [this](int32_t id) {
    Ptr<wire::Price> price = settings->GetPrice(id);
    return price ? price->PremiumAmount() : 0;
  };
  c.Price10Property.Set(premium(PriceIdOf(OPT_2)));
  c.Price50Property.Set(premium(PriceIdOf(OPT_3)));
  c.Price200Property.Set(premium(PriceIdOf(OPT_4)));
  c.ManagerImage = crewManager->CreateCrewMemberProperty(wire::CrewSpeciality::MANAGER);
  c.SelectedVariantProperty.changed += {this, &VMCrewManager::OnSelectedVariantChange};
  // Called once by hand, since subscribing does not report the variant already selected. Without
  // it the accept button would keep its initial state until the player picked another pack.
  OnSelectedVariantChange();
  SetConsumableIcons();
  crewManager->MarkCrewMember(wire::CrewSpeciality::MANAGER, false);
  if (appEventDispatcher)
    appEventDispatcher->OnProfileUpdate += {this, &VMCrewManager::OnProfileUpdate};
  ShowContext();
}

std::string VMCrewManager::RacesLeftText() const {
  const Ptr<::Profile>& profile = settings->Profile();
  return Format(Localize("labelManagerRacesLeft"),
                profile ? profile->Thrift()->ManagerRacesCount() : 0);
}

void VMCrewManager::OnProfileUpdate(const Ptr<::Profile>&) {
  if (!context_) return;
  context_->RacesLeftProperty.Set(RacesLeftText());
  // The number of races left also decides whether the free pack can be accepted. With a limit of
  // 10, a profile going from 9 to 10 must dim the button while that pack is selected, so
  // refreshing the label alone is not enough.
  OnSelectedVariantChange();
}

void VMCrewManager::ShowContext() {
  const ViewDataManagerContext& c = *context_;
  SetText(label3, c.Label3Property());
  SetText(label10, c.Label10Property());
  SetText(label50, c.Label50Property());
  SetText(label200, c.Label200Property());
  SetText(prompt, c.PromptProperty());
  SetText(racesLeft, c.RacesLeftProperty());
  // A pack the price list does not price costs nothing, and says so as the first one does; one
  // priced below zero is not for sale.
  auto shown = [this](int variant, int32_t premium) {
    // Tested before the amount, because only amounts above 0 are printed and a negative one would
    // otherwise read as free. A price of 25 shows as 25, and 0 shows the free label.
    if (!ForSale(variant)) return PriceLabels::NotForSale();
    return premium > 0 ? std::to_string(premium) : Localize("labelFree");
  };
  SetText(price10, shown(OPT_2, c.Price10Property()));
  SetText(price50, shown(OPT_3, c.Price50Property()));
  SetText(price200, shown(OPT_4, c.Price200Property()));
  // Stops at the shorter of the template's list and the four variants, so neither is read past its
  // end.
  for (size_t i = 0; i < variantSelections_.size() && i < 4; ++i)
    if (SceneObject* o = variantSelections_[i].get())
      o->SetActive(kVariants[i] == c.SelectedVariant());
}

void VMCrewManager::Update() {
  const ViewDataCrewMember* member = context_ ? context_->ManagerImage.get() : nullptr;
  if (!member) return;
  const bool resting = member->State() == CrewMemberState::Busy;
  // The lock is switched only when its own state differs, so a frame without a change does not
  // touch it.
  if (SceneObject* lock = lockObject.get(); lock && lock->ActiveSelf() != resting)
    lock->SetActive(resting);
  // The crew service tints a resting member black and an awake one white.
  const glm::vec4 c = member->ImageColorProperty();
  // The red channel alone picks the colour: 0 gives opaque black and 1 gives white.
  managerImage->color = c.r < 0.5f ? UiColor(0x000000FF) : UiColor(0xFFFFFFFF);
  SetText(cooldownTime, member->CooldownTimeProperty());
}

void VMCrewManager::OnSelectedVariantChange() {
  const int variant = context_->SelectedVariant();
  context_->PromptProperty.Set(Format(Localize("labelManagerActionDescription"), variant));
  if (variant == OPT_1) {
    const Ptr<::Profile>& profile = settings->Profile();
    // The free pack needs a profile with fewer races than the limit. The message below is set in
    // either case, as OnAcceptClicked reads it only while accept is off.
    acceptEnabled_ = profile && profile->Thrift()->ManagerRacesCount() <
                                    settings->Config()->GetThriftData()->FreeManagerRacesLimit();
    acceptLockMessage_ = "labelEnoughDoublePrizesAlready";
  } else {
    acceptEnabled_ = ForSale(variant);
    acceptLockMessage_ = acceptEnabled_ ? std::string() : "labelShopNotForSale";
  }
  if (UiButton* b = acceptButton.get())
    if (auto* styled = b->GameObject()->GetComponent<UiStyled>())
      styled->SetRestState(acceptEnabled_ ? "" : "disabled");
  ShowContext();
}

void VMCrewManager::SetConsumableIcons() {
  const Ptr<GameEventsList>& events = gameEventManager ? gameEventManager->EventsList() : nullptr;
  Ptr<GameEventModel> model =
      events ? events->GetGameEventData(wire::EventType::REALTIME_BET, true) : nullptr;
  auto* bet = dynamic_cast<GameRealtimeBetEventModel*>(model.get());
  // The cast of a null model gives null too, so this one test covers a missing event and an event
  // of another kind. The icons then keep the pictures from the template.
  if (!bet || !bet->AwardsData || !bet->AwardsData->RewardConsumables) return;
  const auto& rewards = *bet->AwardsData->RewardConsumables;
  // All icons show the first reward. An empty list has no first entry to read, so the engine kit
  // takes its place.
  const wire::Consumable consumable =
      rewards.Count() > 0 ? rewards.begin()->first : wire::Consumable::ENGINE_UPGRADE_KIT;
  const std::string name = "sprites/Main/Consumable-" + std::string(wire::EnumName(consumable));
  for (const Ref<UiPicture>& icon : consumableIcons_)
    if (UiPicture* p = icon.get()) p->SetPicture(name);
}

void VMCrewManager::OnShow() {
  // Goes on with an accept whose answer came while the screen was hidden. Taking the price out of
  // the field keeps a later showing from repeating it.
  if (Ptr<wire::Price> price = std::move(pendingUnlockPrice_)) UseManager(price);
}

void VMCrewManager::OnAcceptClicked() {
  if (!acceptEnabled_) {
    if (tickersManager && !acceptLockMessage_.empty())
      tickersManager->ShowMessage(acceptLockMessage_);
    return;
  }
  crewManager->UseCrewMember(wire::CrewSpeciality::MANAGER,
                             {{this,
                               [this](const Ptr<wire::Price>& unlockPrice) {
                                 if (Shown())
                                   UseManager(unlockPrice);
                                 else
                                   pendingUnlockPrice_ = unlockPrice;
                               }}},
                             {});
}

void VMCrewManager::UseManager(Ptr<wire::Price> unlockPrice) {
  const int32_t id = PriceIdOf(context_->SelectedVariant());
  // Stays empty for the free pack. The callback below holds its own copy, so the request names the
  // pack whose price was checked even if the selection changes in between.
  std::optional<int32_t> itemPriceId;
  if (id != 0) itemPriceId = id;
  Ptr<wire::Price> price = id != 0 ? settings->GetPrice(id) : nullptr;
  // The free pack, or a paid one the price list does not hold, goes through the funds check with
  // an empty price, so the unlock price is still counted.
  if (!price) price = New<wire::Price>();
  const Ptr<::Profile>& profile = settings->Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  crewManager->CheckEnoughFunds(
      price, unlockPrice, car ? car->StockCar() : nullptr,
      {{this,
        [this, itemPriceId](const Ptr<wire::Price>& total) {
          crewManager->UseCrewManager(
              total, itemPriceId,
              {{this, [this] {
                  if (tickersManager) tickersManager->ShowMessage("labelManagerMultipActivTicker");
                  CloseScreen();
                }}});
        }}},
      {{this, &VMCrewManager::OnBackPressed}}, Localize("labelManagerTitle"));
}

// Also handles a failed funds check, so the player returns to the screen only by opening it again.
void VMCrewManager::OnBackPressed() {
  CloseScreen();
}
