/*
 * Lets the player pick boosters for an underground race and shows the ones the opponent carries.
 * The panel finds its buttons by path, fills each from the booster settings, the premium price and
 * the owned count, and listens to its Selected event. A press travels from the button to the
 * panel, which adds it to or takes it from one picked list; the frame and the ACTIVATED bit follow
 * that list. Refilling the buttons resets their bits and then marks the picked ones again, so the
 * list outlives a refill. Picking a missing booster only checks the funds and spends nothing.
 */
#include "events/underground/underground_boosters.h"

#include <algorithm>

#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/restrictions/underground_challenge_rules.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "shop/not_enough/not_enough_popup.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/Price.h"
#include "wire/ShortOpponentGame.h"
#include "wire/record.h"

REFLECT(UndergroundBoosterSettings, Object, FIELD(DisableColor), FIELD(EnableColor),
        FIELD(UnavailableColor), FIELD(AvailableColor));
// The data name _carBooster is stored in kindName as text; CarBooster() turns it into a kind when
// it is asked for.
REFLECT(UndergroundBooster, Component, reflect::Field<Self, &Self::kindName>("_carBooster"),
        FIELD(_icon), OPTIONAL(_boosterName), OPTIONAL(_countLabel), OPTIONAL(_priceLabel),
        OPTIONAL(_priceBackground), FIELD(_frame), OPTIONAL(_selectButton), METHOD(Press));
// The data name _playerBoosters holds paths, while the member of the same name holds the buttons
// that PlayerBoosters() finds from them.
REFLECT(UndergroundBoosters, Component,
        reflect::Field<Self, &Self::playerBoosterPaths>("_playerBoosters"),
        FIELD(_opponentBoosterParent), FIELD(_boosterPrefab));

using namespace UndergroundChallengeRules;

Ptr<UndergroundBoosterSettings> UndergroundBoosterSettings::Load() {
  return Resources::Load<UndergroundBoosterSettings>("GameplaySettings/UndergroundBoosterSettings");
}

// --- one booster ----------------------------------------------------------------------------

wire::CarBooster UndergroundBooster::CarBooster() const {
  // A kind given through Init wins over the name from the data, which serves only until a config
  // with Info has arrived.
  if (kind_) return *kind_;
  wire::CarBooster kind = wire::CarBooster::POWER_BOOST;
  // An empty name is not reported and yields POWER_BOOST.
  if (!kindName.empty() && !wire::EnumFromName(kindName, kind))
    Log::Warning("Unknown booster kind " + kindName);
  return kind;
}

void UndergroundBooster::Init(const BoosterConfig& config) {
  // The state starts over here because UpdateCount only ever adds the AVAILABLE bit. This drops
  // the ACTIVATED bit as well, so the caller has to select a picked booster again afterwards.
  BoosterState = ABSENT;
  if (config.Info) {
    kind_ = config.Info->BoosterType;
    UpdateIcon(config.Info->BoosterIcon);
    UpdateName(config.Info->BoosterNameKeyLocolize);
  }
  UpdatePrice(config.Price);
  UpdateCount(config.Count);
}

void UndergroundBooster::UpdateIcon(const std::string& picture) {
  _icon->SetPicture(picture);
}

void UndergroundBooster::UpdateName(const std::string& nameKey) {
  if (_boosterName) _boosterName->SetText(Localize(nameKey));
}

void UndergroundBooster::UpdatePrice(int32_t price) {
  if (_priceLabel) _priceLabel->SetText(Format("{0}{1}", "№", price));
}

void UndergroundBooster::UpdateCount(int32_t count) {
  // The bit is set before the label check, so a booster without a count label still counts as
  // owned.
  if (count > 0) BoosterState |= AVAILABLE;
  if (!_countLabel) return;
  _countLabel->SetText(Format("{0}{1}", CountPrefix, count));
  // A count of 3 reads "x3"; at 0 the label is hidden instead of showing "x0".
  _countLabel->GameObject()->SetActive(count > 0);
}

void UndergroundBooster::Tint(UiColor UndergroundBoosterSettings::* colour) {
  // Loaded at the first tint and kept; if the load gave nothing, the next tint tries again and the
  // icon keeps its colour meanwhile.
  if (!settings_) settings_ = UndergroundBoosterSettings::Load();
  if (_icon && settings_) _icon->SetColor((*settings_).*colour);
}

void UndergroundBooster::Activate() {
  Tint(&UndergroundBoosterSettings::EnableColor);
}

void UndergroundBooster::Deactivate() {
  Tint(&UndergroundBoosterSettings::DisableColor);
}

void UndergroundBooster::SetAvailable() {
  Tint(&UndergroundBoosterSettings::AvailableColor);
  // An owned booster needs no price, so the background goes; SetAbsent brings it back.
  if (_priceBackground) _priceBackground->SetActive(false);
}

void UndergroundBooster::SetAbsent() {
  Tint(&UndergroundBoosterSettings::UnavailableColor);
  if (_priceBackground) _priceBackground->SetActive(true);
}

void UndergroundBooster::Select() {
  _frame->SetActive(true);
  // The frame and the bit change together here and in Unselect. ActivatedPlayerBoosters reads only
  // the bit, so a frame switched on its own would show a pick the race does not get.
  BoosterState |= ACTIVATED;
}

void UndergroundBooster::Unselect() {
  _frame->SetActive(false);
  BoosterState &= ~ACTIVATED;
}

void UndergroundBooster::Hide() {
  GameObject()->SetActive(false);
}

// --- the panel ------------------------------------------------------------------------------

void UndergroundBoosters::Awake() {
  for (const Ref<UndergroundBooster>& booster : PlayerBoosters())
    if (booster) booster->Selected += {this, &UndergroundBoosters::HandlePlayerBoosterSelection};
}

const std::vector<Ref<UndergroundBooster>>& UndergroundBoosters::PlayerBoosters() {
  // The paths are looked up once, at the first call, and the flag is set even if nothing is found.
  if (!resolved_) {
    resolved_ = true;
    for (const std::string& path : playerBoosterPaths) {
      SceneObject* o = GameObject()->Find(path);
      // A path that leads nowhere still adds a null entry. InitPlayerBoosters pairs buttons and
      // kinds by index, so leaving the entry out would shift every later button to the wrong kind.
      _playerBoosters.emplace_back(o ? o->GetComponent<UndergroundBooster>() : nullptr);
    }
  }
  return _playerBoosters;
}

BoostersSettings* UndergroundBoosters::Boosters() {
  if (!_boostersSettings) _boostersSettings = BoostersSettings::Load();
  return _boostersSettings.get();
}

int32_t UndergroundBoosters::PremiumPrice(wire::CarBooster kind) const {
  // Without settings or a listed price the result is 0, which CanBuySelectionBooster then adds as
  // a free booster.
  Ptr<wire::Price> price = _settings ? _settings->GetPrice(BoosterPriceId(kind)) : nullptr;
  return price ? price->PremiumAmount() : 0;
}

void UndergroundBoosters::InitPlayerBoosters() {
  const auto& profile = _settings ? _settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  const auto& buttons = PlayerBoosters();
  // Button i stands for kBoosterKinds[i]; the shorter of the two lists ends the loop.
  for (size_t i = 0; i < std::size(kBoosterKinds) && i < buttons.size(); ++i) {
    UndergroundBooster* button = buttons[i].get();
    if (!button) continue;
    const wire::CarBooster kind = kBoosterKinds[i];
    // An electric car has no nitrous to boost.
    if (kind == wire::CarBooster::NITRO_BOOST && car && car->IsElectricCar()) {
      button->Hide();
      continue;
    }
    BoosterConfig config{Boosters() ? Boosters()->GetBooster(kind) : nullptr, PremiumPrice(kind),
                         profile ? profile->GetCarBooster(kind) : 0};
    // Init comes first because it clears the state and sets AVAILABLE from the count; the tint
    // below and the renewed Select build on that.
    button->Init(config);
    if (config.Count < 1)
      button->SetAbsent();
    else
      button->SetAvailable();
    // A booster already picked stays picked for whichever rival is looked at: its frame and
    // the boosters the race starts with must agree.
    if (std::any_of(_selectedPlayerBoosters.begin(), _selectedPlayerBoosters.end(),
                    [button](const Ref<UndergroundBooster>& b) { return b.get() == button; }))
      button->Select();
  }
}

void UndergroundBoosters::ClearOpponentBoosters() {
  for (const Ref<UndergroundBooster>& icon : _opponentBoosters)
    if (icon) Destroy(icon->GameObject());
  _opponentBoosters.clear();
}

void UndergroundBoosters::InitOpponentBoosters(const std::vector<wire::CarBooster>* kinds) {
  // The old icons go before the checks, so a null list leaves the row empty rather than showing
  // the previous opponent's boosters.
  ClearOpponentBoosters();
  if (!kinds || !_opponentBoosterParent) return;
  Ptr<Template> prefab = Resources::LoadTemplate(_boosterPrefab);
  if (!prefab) return;
  for (wire::CarBooster kind : *kinds) {
    Ptr<SceneObject> o = prefab->Instantiate(_opponentBoosterParent.get());
    auto* icon = o ? o->GetComponent<UndergroundBooster>() : nullptr;
    if (!icon) continue;
    // Price and count are 0 because an opponent's icon is display only: it gets no AVAILABLE bit,
    // and a count label would be hidden.
    icon->Init({Boosters() ? Boosters()->GetBooster(kind) : nullptr, 0, 0});
    o->SetActive(true);
    _opponentBoosters.emplace_back(icon);
  }
}

std::vector<wire::CarBooster> UndergroundBoosters::ActivatedPlayerBoosters() const {
  std::vector<wire::CarBooster> out;
  // The list gives the order and the bit has the last word: an entry whose button has lost
  // ACTIVATED is left out.
  for (const Ref<UndergroundBooster>& b : _selectedPlayerBoosters)
    if (b && (b->BoosterState & ACTIVATED)) out.push_back(b->CarBooster());
  return out;
}

std::vector<wire::CarBooster> UndergroundBoosters::AvailablePlayerBoosters() const {
  std::vector<wire::CarBooster> out;
  // Reads the member directly, so the result is empty until PlayerBoosters() has resolved the
  // paths, which Awake does.
  for (const Ref<UndergroundBooster>& b : _playerBoosters)
    if (b && (b->BoosterState & AVAILABLE)) out.push_back(b->CarBooster());
  return out;
}

void UndergroundBoosters::HandlePlayerBoosterSelection(UndergroundBooster* booster) {
  if (!booster) return;
  // ACTIVATED is tested first because an owned, picked booster carries both bits; the other way
  // round, a second press would add it to the list again instead of removing it.
  if (booster->BoosterState & ACTIVATED) {
    RemoveSelectedBoosters(*booster);
  } else if (booster->BoosterState & AVAILABLE) {
    AddSelectedBoosters(*booster);
  } else {
    TryAddSelectedBoosters(*booster);
  }
}

void UndergroundBoosters::TryAddSelectedBoosters(UndergroundBooster& booster) {
  if (CanBuySelectionBooster(booster)) AddSelectedBoosters(booster);
}

void UndergroundBoosters::AddSelectedBoosters(UndergroundBooster& booster) {
  _selectedPlayerBoosters.emplace_back(&booster);
  booster.Select();
}

void UndergroundBoosters::RemoveSelectedBoosters(UndergroundBooster& booster) {
  std::erase_if(_selectedPlayerBoosters,
                [&booster](const Ref<UndergroundBooster>& b) { return b.get() == &booster; });
  booster.Unselect();
}

bool UndergroundBoosters::CanBuySelectionBooster(UndergroundBooster& booster) {
  // What every booster in the picked list costs, owned or not, with this one.
  auto total = New<wire::Price>();
  // The total starts with the new booster, which is not in the list yet, and the loop adds those
  // already picked.
  total->SetPremiumAmount(PremiumPrice(booster.CarBooster()));
  for (const Ref<UndergroundBooster>& picked : _selectedPlayerBoosters) {
    if (!picked) continue;
    auto price = New<wire::Price>();
    price->SetPremiumAmount(PremiumPrice(picked->CarBooster()));
    total->Add(*price);
  }
  const auto& profile = _settings ? _settings->Profile() : nullptr;
  if (PriceChecks::IsEnoughPremiumFunds(total.get(), profile.get())) return true;
  // The popup gets only the shortfall: with picks of 5 and 10, a new booster at 20 and 30 premium
  // funds, the total is 35 and the popup asks for 5. Without a profile the whole total is missing.
  OpenNotEnoughPopup(true, total->PremiumAmount() - (profile ? profile->PremiumFunds() : 0));
  return false;
}
