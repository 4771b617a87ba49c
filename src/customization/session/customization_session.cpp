// The customization session of CustomizationManager: start and end, purchase, the edits and
// what the screens ask of them.

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include "car_scene/garage/car_garage.h"
#include "car_scene/looks/car_geometry.h"
#include "core/application_event_dispatcher.h"
#include "core/extensions/base_types_extensions.h"
#include "core/log.h"
#include "customization/car_customization_applier_editable.h"
#include "customization/car_paint_material_library.h"
#include "customization/customizable_part.h"
#include "customization/customization_manager.h"
#include "customization/decal_map_builder.h"
#include "net/answer_lost.h"
#include "net/client.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/Car.h"
#include "wire/Config.h"
#include "wire/CustomizationAsset.h"
#include "wire/Customizations.h"
#include "wire/CustomizeRequest.h"
#include "wire/CustomizeResponse.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/codec.h"
#include "wire/network_common_constants.h"

using wire::CarPart;
using wire::CustomizationVariant;
using wire::DecalView;
using PartInfo = CarCustomizationData::CarPartInfo;

namespace {
Settings& TheSettings() {
  return *DependencyInjector::Resolve<Settings>();
}

// Field-wise equality of two records, two absent ones being equal.
template <class T>
bool SameRecord(const Ptr<T>& a, const Ptr<T>& b) {
  if (!a || !b) return !a && !b;
  return a->Equals(*b);
}

// Whether `now` wears the whole car's paint and factory paint that `start` wore.
bool KeepsStartBasePaint(const CarCustomizationData& start, const CarCustomizationData& now) {
  using Paint = std::optional<std::pair<int32_t, std::optional<wire::PaintFinishType>>>;
  // The whole car's custom paint as an integer colour and a finish, or nullopt when it has none;
  // two cars without one compare equal.
  const auto paint = [](const CarCustomizationData& data) -> Paint {
    Ptr<PartInfo> all = data.GetCustomPaintInfo(CarPart::ALL);
    if (!all || !all->Color()) return std::nullopt;
    return std::pair(BaseTypesExtensions::ColorToInt(*all->Color()), all->FinishType());
  };
  return paint(start) == paint(now) &&
         start.ShownStockPaintVariant() == now.ShownStockPaintVariant();
}

// The view is used as an index without a check, so v has to be one of the car's views.
const Ptr<List<Ptr<wire::DecalLayer>>>& LayersOf(const CarCustomizationData& data, DecalView v) {
  return data.Decals[static_cast<size_t>(v)]->Layers;
}
}  // namespace

// ---- State

bool CustomizationManager::Active() const {
  // The scene car can go away on its own, so a session may turn inactive without Stop having run.
  // Start then accepts a new car.
  return active_ && playerCar_ && customizationCar_.get() && dataOnStart_ && DataCurrent;
}

// Null when the scene car is gone. The edit operations test for it and then change the data
// without drawing.
CarCustomizationApplierEditable* CustomizationManager::Applier() const {
  CarGarageCustomization* car = customizationCar_.get();
  return car ? car->CustomizationApplierEditable.get() : nullptr;
}

CarGeometry* CustomizationManager::SceneGeometry() const {
  CarGarageCustomization* car = customizationCar_.get();
  return car ? car->Geometry.get() : nullptr;
}

// The empty static gives the reference something to refer to when there is no session data.
const Ptr<wire::Customizations>& CustomizationManager::Catalogue() const {
  static const Ptr<wire::Customizations> none;
  return DataCurrent ? DataCurrent->CarCustomizations() : none;
}

// True gives the decal ids and false the rim ids; without a catalogue the list is empty.
std::vector<int32_t> CustomizationManager::CatalogueKeys(bool decals) const {
  std::vector<int32_t> keys;
  if (const auto& catalogue = Catalogue()) {
    const auto& list = decals ? catalogue->DecalIds() : catalogue->RimIds();
    if (list) keys.assign(list->begin(), list->end());
  }
  return keys;
}

// ---- Start and end

void CustomizationManager::Start(CarGarageCustomization* car) {
  // A running session is kept: another car is ignored until Stop has run or the scene car has
  // gone.
  if (!car || Active()) return;
  customizationCar_ = car;
  CouponsUsed = 0;
  actions_.clear();
  ActionsUpdated.Fire();
  customPartsAction_ = nullptr;
  afterStockPaintData_ = nullptr;
  const Ptr<::Profile>& profile = TheSettings().Profile();
  // Without a profile or a current car this is null, and Active() stays false for the whole
  // session.
  playerCar_ = profile ? profile->PlayerCars->CurrentCar() : nullptr;
  Ptr<wire::Customizations> catalogue;
  if (playerCar_) {
    if (Ptr<Cars::Car> stock = playerCar_->StockCar())
      catalogue = stock->Thrift()->Customizations();
  }
  Ptr<wire::Customization> own = playerCar_ ? playerCar_->Thrift()->Customization() : nullptr;
  // What the server keeps for the car may name something its catalogue no longer offers: the
  // session starts without it, so the cart never sends it back.
  dataOnStart_ = New<CarCustomizationData>(FitCustomizationToCar(own, catalogue), catalogue);
  // Edits go to the clone. dataOnStart_ stays as the reference against which actions, drafts and
  // resets are worked out.
  DataCurrent = dataOnStart_->Clone();
  ListenToApplication(true);
  active_ = true;
}

void CustomizationManager::ListenToApplication(bool listen) {
  // A session whose scene car went away with its scene never stopped: its handlers are still
  // there, and a new start must not add a second set.
  ApplicationEventDispatcher& events = *applicationEventDispatcher;
  events.OnSuspend -= {this, &CustomizationManager::OnAppSuspend};
  events.OnResume -= {this, &CustomizationManager::OnAppResumeOrScreenSizeChanged};
  events.OnScreenSizeChanged -= {this, &CustomizationManager::OnAppResumeOrScreenSizeChanged};
  if (!listen) return;
  events.OnSuspend += {this, &CustomizationManager::OnAppSuspend};
  events.OnResume += {this, &CustomizationManager::OnAppResumeOrScreenSizeChanged};
  events.OnScreenSizeChanged += {this, &CustomizationManager::OnAppResumeOrScreenSizeChanged};
}

// A suspended app may be ended without further notice, so the draft is written now; the session
// itself goes on.
void CustomizationManager::OnAppSuspend() {
  SaveDraft();
}

// The look is rebuilt from DataCurrent, so unbought edits show again without loading the draft.
void CustomizationManager::OnAppResumeOrScreenSizeChanged() {
  if (!Active()) return;
  if (CarCustomizationApplierEditable* applier = Applier()) {
    applier->RestoreRenderTextureAndApplyAll(*DataCurrent);
  }
}

// DataCurrent and CouponsUsed keep their last values until the next Start, but Active() is false
// from here on. Whatever needs the actions or the car has to run before this.
void CustomizationManager::Stop() {
  active_ = false;
  ListenToApplication(false);
  actions_.clear();
  ActionsUpdated.Fire();
  playerCar_ = nullptr;
  dataOnStart_ = nullptr;
  customPartsAction_ = nullptr;
  customizationCar_ = nullptr;
  afterStockPaintData_ = nullptr;
}

// Empties the cart and returns to the start's look while the session goes on. The draft file is
// not touched.
void CustomizationManager::InternalRestore() {
  actions_.clear();
  ActionsUpdated.Fire();
  customPartsAction_ = nullptr;
  afterStockPaintData_ = nullptr;
  DataCurrent = dataOnStart_->Clone();
  if (CarCustomizationApplierEditable* applier = Applier()) applier->ApplyAll(*DataCurrent);
}

// Returns whether a draft was written. With an empty cart there is nothing to save, delete or
// restore, and the session just stops.
bool CustomizationManager::RestoreTotalAndStop(bool changesDiscarded) {
  if (!Active()) return false;
  bool saved = false;
  if (!actions_.empty()) {
    if (changesDiscarded) {
      DeleteDraft();
    } else {
      // Saved before the restore: afterwards DataCurrent equals the start, and saving would delete
      // the draft instead.
      saved = SaveDraft();
    }
    InternalRestore();
  }
  Stop();
  return saved;
}

// The look and the price are taken now, before the answer arrives. On success the draft is
// deleted; on failure the changes are kept in one, so the player can take them up again.
void CustomizationManager::PurchaseAndStop(Callback<> onSuccess, Callback<> onError) {
  if (!Active()) return;
  Ptr<wire::Customization> customization = DataCurrent->ToThrift();
  Ptr<wire::Price> price = GetTotalActionsPrice(true);
  Customize(playerCar_, customization, price,
            {{Keep{this},
              [this, onSuccess]() {
                // The order matters: the statistics read actions_ and DeleteDraft needs
                // playerCar_, and Stop clears both. The caller's callback fires last, when the
                // session has ended.
                SendCustomizationGameStatsEvents();
                DeleteDraft();
                Stop();
                onSuccess.Fire();
              }}},
            {{Keep{this}, [this, onError](Failure) {
                SaveDraft();
                Stop();
                onError.Fire();
              }}});
}

void CustomizationManager::Customize(const Ptr<PlayerCar>&,
                                     const Ptr<wire::Customization>& customization,
                                     const Ptr<wire::Price>& price, Callback<> onSuccess,
                                     Callback<Failure> onFailure) {
  auto request = New<wire::CustomizeRequest>();
  request->SetCustomization(customization);
  request->SetCustomizationPrice(price);
  // The failure is passed on and left unhandled, so that the error handler shows it too. A
  // purchase the server made though its answer was lost is bought: the sync after the loss
  // holds the new look and the charge, and a draft of it would sell the same changes again.
  Client::FailureHandler failure{{Keep{this}, [onSuccess, onFailure](Failure f) {
                                    // A failure of another kind gives null here and takes the
                                    // ordinary failure path.
                                    const auto* lost = FailureAs<AnswerLost>(f);
                                    if (lost &&
                                        lost->GetOutcome() == AnswerLost::Outcome::Applied) {
                                      onSuccess.Fire();
                                      return true;
                                    }
                                    onFailure.Fire(f);
                                    return false;
                                  }}};
  DependencyInjector::Resolve<Client>()->Send<wire::CustomizeResponse>(
      wire::Operation::PLAYER_CAR_CUSTOMIZE, request,
      {{Keep{this}, [onSuccess](const Ptr<wire::CustomizeResponse>&) { onSuccess.Fire(); }}},
      std::move(failure), false, true);
}

void CustomizationManager::DeletePaintActionsOfUnpaintableParts() {
  CarGeometry* geometry = SceneGeometry();
  if (!geometry) return;
  // DeleteAction erases the element at i and the next one moves into its place, so i advances only
  // when nothing was deleted.
  for (size_t i = 0; i < actions_.size();) {
    auto* paint = dynamic_cast<CustomPaintAction*>(actions_[i].get());
    if (paint && !geometry->IsPaintablePart(paint->CarPart)) {
      DeleteAction(actions_[i]);
    } else {
      ++i;
    }
  }
}

// ---- Paint

glm::vec4 CustomizationManager::StockPaintColor(CustomizationVariant variant) const {
  // A colour of all zeros stands for an unknown factory paint; WearsAtStart recognises it by its
  // alpha of 0.
  CarGeometry* geometry = SceneGeometry();
  if (!geometry) return glm::vec4(0);
  const auto& variants = geometry->StockPaintVariants();
  auto it = variants.find(variant);
  return it != variants.end() && it->second ? CarPaintMaterialLibrary::GetOriginalColor(*it->second)
                                            : glm::vec4(0);
}

// Looks for the part's own paint, then the whole car's, then the factory paint. The result is null
// when none is set and the data names no factory paint.
Ptr<PartInfo> CustomizationManager::GetCurrentPaint(CarPart part) const {
  if (Ptr<PartInfo> info = DataCurrent->GetCustomPaintInfo(part)) return info;
  if (Ptr<PartInfo> all = DataCurrent->GetCustomPaintInfo(CarPart::ALL)) return all;
  return CreateStockPaintInfo(*DataCurrent);
}

// The factory paint in the form of a custom one, with the NORMAL finish, so that it can be
// compared with a chosen paint.
Ptr<PartInfo> CustomizationManager::CreateStockPaintInfo(const CarCustomizationData& data) const {
  if (!data.StockPaintVariant) return nullptr;
  auto info = New<PartInfo>();
  info->SetColor(StockPaintColor(*data.StockPaintVariant));
  info->SetFinishType(wire::PaintFinishType::NORMAL);
  return info;
}

bool CustomizationManager::HaveCustomPaintedParts() const {
  for (const auto& [part, info] : *DataCurrent->Parts) {
    if (dataOnStart_->GetCustomPaintInfo(part) || HaveCustomPaintAction(part)) return true;
  }
  return false;
}

// An entry may hold a body variant as well as paint. With a variant only the paint is cleared;
// without one the entry goes, as it would be empty.
void CustomizationManager::ClearCustomPaint(CarPart part) {
  Ptr<PartInfo> info = DataCurrent->Parts->Get(part);
  if (!info) return;
  if (!info->CarPartVariant()) {
    DataCurrent->Parts->Erase(part);
  } else {
    info->SetColor(std::nullopt);
    info->SetFinishType(std::nullopt);
  }
}

void CustomizationManager::ClearAllCustomPaints() {
  // The keys are collected first, because ClearCustomPaint may erase entries from the map being
  // walked.
  std::vector<CarPart> parts;
  for (const auto& [part, info] : *DataCurrent->Parts) parts.push_back(part);
  for (CarPart part : parts) ClearCustomPaint(part);
}

void CustomizationManager::DoStockPaint(CustomizationVariant variant, bool saveStockPaint) {
  if (!Active()) return;
  // The paint actions go first: with them gone, HaveCustomPaintedParts can be true only for parts
  // painted at the start. Going back to the start's factory paint after unbought colours therefore
  // records nothing, while doing so over a bought colour records the free action.
  RemoveAllPaintActions();
  // A car whose record names no factory paint shows one all the same: that one is no change.
  if (variant != dataOnStart_->ShownStockPaintVariant() || HaveCustomPaintedParts()) {
    // The stock paints are free: a price of no gold.
    auto free = New<wire::Price>();
    free->SetPremiumAmount(0);
    AddAction(New<StockPaintAction>(free, StockPaintColor(variant)));
  }
  // Cleared only after the check above, which walks the current parts.
  ClearAllCustomPaints();
  DataCurrent->StockPaintVariant = variant;
  if (CarCustomizationApplierEditable* applier = Applier()) {
    applier->ApplyPaintWithDecals(*DataCurrent);
  }
  // From now on ResetColor returns to this look instead of the start's. A replayed draft passes
  // false and leaves the start as the point to return to.
  if (saveStockPaint) afterStockPaintData_ = DataCurrent->Clone();
}

// Compares in rounded thousandths: 0.5001 and 0.5004 both give 500 and are equal, while 0.500 and
// 0.501 differ. One step of 255 is about 3.9 thousandths, so neighbouring stored colours stay
// apart.
bool CustomizationManager::CompareColors(const glm::vec4& a, const glm::vec4& b) {
  for (int i = 0; i < 4; ++i) {
    if (std::nearbyint(a[i] * 1000) != std::nearbyint(b[i] * 1000)) return false;
  }
  return true;
}

void CustomizationManager::DoCustomPaint(CarPart part, const glm::vec4& color,
                                         std::optional<wire::PaintFinishType> finish) {
  if (!Active()) return;
  // A paint the part shows already, its own or an inherited one, changes nothing. A current paint
  // without a finish never matches here.
  if (Ptr<PartInfo> current = GetCurrentPaint(part);
      current && current->FinishType() && current->FinishType() == finish) {
    std::optional<glm::vec4> has = current->Color();
    // The colour as the look keeps it, in whole steps of 255 and without alpha: the server
    // prices the change it stores, so a nudge within one step paints nothing.
    const glm::vec4 kept = BaseTypesExtensions::IntToColor(BaseTypesExtensions::ColorToInt(color));
    if (!has || CompareColors(*has, kept)) return;
  }
  // Painting the whole car replaces the paint of the single parts and the factory paint, so all
  // their actions go. Painting one part replaces only that part's action.
  if (part == CarPart::ALL) {
    ClearAllCustomPaints();
    RemoveAllPaintActions();
  } else {
    RemoveCustomPaintActions(part);
  }
  // Back to the paint the part wore at the start, the car keeps the look it had: the server
  // prices nothing for it, so the cart holds nothing for it either.
  // A part that wore the whole car's paint or the factory paint is back to it only while the car
  // still wears that paint: over a new one, the start's colour is a paint of the part's own.
  Ptr<PartInfo> own = dataOnStart_->GetCustomPaintInfo(part);
  const bool inherited = !(own && own->Color());
  const bool back = part != CarPart::ALL && WearsAtStart(part, color, finish) &&
                    (!inherited || KeepsStartBasePaint(*dataOnStart_, *DataCurrent));
  // With a hood that had its own red at the start, blue adds an action; red again removes it, adds
  // none and writes red back. A hood that wore the factory paint instead loses its own entry and
  // inherits again.
  if (!back) AddAction(New<CustomPaintAction>(GetCustomPaintPrice(part, finish), part, color));
  if (back && inherited) {
    // The part wore the whole car's paint or the factory paint: it wears that again.
    ClearCustomPaint(part);
  } else {
    DataCurrent->Paint(part, finish, color);
  }
  if (CarCustomizationApplierEditable* applier = Applier()) {
    applier->ApplyCustomPaint(part, *DataCurrent);
  }
}

bool CustomizationManager::WearsAtStart(CarPart part, const glm::vec4& color,
                                        std::optional<wire::PaintFinishType> finish) const {
  if (!dataOnStart_) return false;
  // What the part showed: its own paint, else the whole car's, else the factory paint, which
  // the paint screens take up in the plain finish.
  glm::vec4 worn;
  std::optional<wire::PaintFinishType> wornFinish = wire::PaintFinishType::NORMAL;
  Ptr<PartInfo> own = dataOnStart_->GetCustomPaintInfo(part);
  Ptr<PartInfo> all = dataOnStart_->GetCustomPaintInfo(CarPart::ALL);
  // An entry may hold a variant without a colour, so both the part's entry and the whole car's
  // count only when they have one.
  if (Ptr<PartInfo> painted = own && own->Color() ? own : all && all->Color() ? all : nullptr) {
    worn = *painted->Color();
    wornFinish = painted->FinishType();
  } else {
    worn = StockPaintColor(dataOnStart_->ShownStockPaintVariant());
    if (worn.a == 0) return false;  // a model without factory paints
  }
  // Compared as the look keeps colours, in whole steps of 255.
  return wornFinish == finish &&
         BaseTypesExtensions::ColorToInt(worn) == BaseTypesExtensions::ColorToInt(color);
}

// Returns the part to the last factory paint chosen with saving, or else to the start. For ALL,
// the paints of the single parts are brought back as well.
void CustomizationManager::ResetColor(CarPart part) {
  RemoveCustomPaintActions(part);
  const Ptr<CarCustomizationData>& source =
      afterStockPaintData_ ? afterStockPaintData_ : dataOnStart_;
  Ptr<PartInfo> info = source->GetCustomPaintInfo(part);
  bool all = false;
  if (info && info->Color()) {
    DataCurrent->Paint(part, info->FinishType().value_or(wire::PaintFinishType::NORMAL),
                       *info->Color());
    all = part == CarPart::ALL;
  } else if (part == CarPart::ALL) {
    ClearAllCustomPaints();
    all = true;
  } else if (source->Parts->Contains(part)) {
    if (Ptr<PartInfo> current = DataCurrent->Parts->Get(part)) current->SetColor(std::nullopt);
  } else {
    ClearCustomPaint(part);
  }
  if (all) {
    // A bought paint of the whole car is what the reset returns to: it lies over the factory
    // paint, so going back to the factory paint (and pricing that) would lose it.
    const bool boughtPaint = info && info->Color();
    if (source->StockPaintVariant && !boughtPaint) {
      ClearAllCustomPaints();
      // Passing false matters: source may refer to afterStockPaintData_ itself, and saving would
      // replace the data that is copied below.
      DoStockPaint(*source->StockPaintVariant, false);
    } else if (source->StockPaintVariant) {
      RemoveAllPaintActions();
      // This also clears the whole car's paint set above; the loop below brings it back from the
      // source together with the paints of the single parts.
      ClearAllCustomPaints();
      DataCurrent->StockPaintVariant = source->StockPaintVariant;
    }
    // Cloned so that the entries put into DataCurrent are not shared with the source, where later
    // edits would change what a reset returns to.
    Ptr<CarCustomizationData> copy = source->Clone();
    for (const auto& [p, entry] : *copy->Parts) {
      // An entry with a variant alone has no paint to bring back, and the variant the player has
      // chosen stays.
      if (!entry || (!entry->Color() && !entry->FinishType())) continue;
      if (Ptr<PartInfo> current = DataCurrent->Parts->Get(p)) {
        current->SetColor(entry->Color());
        current->SetFinishType(entry->FinishType());
      } else {
        DataCurrent->Parts->Set(p, entry);
      }
    }
  }
  if (CarCustomizationApplierEditable* applier = Applier()) {
    applier->ApplyCustomPaint(part, *DataCurrent);
  }
}

// ---- Parts

void CustomizationManager::DoCustomPart(CarPart part, CustomizationVariant variant) {
  // A single action stands for all changed body parts and carries one price: changing three parts
  // costs as much as changing one.
  if (!customPartsAction_) {
    Ptr<wire::Price> price =
        TheSettings().GetPrice(wire::network_commonConstants::CUSTOMIZABLE_PARTS_PRICE_ID);
    customPartsAction_ = New<CustomPartsAction>(price, New<CustomPartsAction::PartsMap>());
    AddAction(customPartsAction_);
  }
  Ptr<PartInfo> entry = DataCurrent->Parts->Get(part);
  if (!entry) entry = New<PartInfo>();
  entry->SetCarPartVariant(variant);
  // The action and DataCurrent hold the same entry, so a later paint of the part shows in both.
  customPartsAction_->Parts->Set(part, entry);
  DataCurrent->Parts->Set(part, entry);
  if (CarCustomizationApplierEditable* applier = Applier()) applier->ApplyAll(*DataCurrent);
  // All parts are compared again, not just this one: with the bumper back to the installed variant
  // and the hood still changed, the action stays. Entries holding only paint do not count.
  bool differs = false;
  for (const auto& [p, info] : *DataCurrent->Parts) {
    if (!info || !info->CarPartVariant()) continue;
    std::optional<CustomizationVariant> installed = dataOnStart_->GetInstalledCarPartVariant(p);
    if (!installed || *installed != *info->CarPartVariant()) differs = true;
  }
  if (!differs) {
    RemoveAction(customPartsAction_);
    // Forgotten so that the next changed part makes a new action instead of filling one no longer
    // in the cart.
    customPartsAction_ = nullptr;
  }
}

// Puts the variants back and leaves the paint. It only forgets the parts action; taking it out of
// the cart is left to the callers.
void CustomizationManager::ResetCustomParts() {
  // The keys are copied because entries may be erased during the loop.
  std::vector<CarPart> parts;
  for (const auto& [part, info] : *DataCurrent->Parts) parts.push_back(part);
  for (CarPart part : parts) {
    Ptr<PartInfo> current = DataCurrent->Parts->Get(part);
    if (Ptr<PartInfo> start = dataOnStart_->Parts->Get(part)) {
      current->SetCarPartVariant(start->CarPartVariant());
    } else if (current->Color()) {
      // A part painted since the start keeps its entry for the colour and loses just the variant.
      current->SetCarPartVariant(std::nullopt);
    } else {
      DataCurrent->Parts->Erase(part);
    }
  }
  customPartsAction_ = nullptr;
}

void CustomizationManager::DoResetCustomParts() {
  if (customPartsAction_) RemoveAction(customPartsAction_);
  ResetCustomParts();
  if (CarCustomizationApplierEditable* applier = Applier()) applier->ApplyAll(*DataCurrent);
}

bool CustomizationManager::HasCustomParts(CarGeometry& geometry) const {
  const auto& catalogue = Catalogue();
  if (!catalogue || !catalogue->CustomParts()) return false;
  for (const auto& [part, variants] : *catalogue->CustomParts()) {
    if (HasCustomPart(geometry, part)) return true;
  }
  return false;
}

bool CustomizationManager::HasCustomPart(CarGeometry& geometry, CarPart part) const {
  const auto& catalogue = Catalogue();
  if (!catalogue || !catalogue->CustomParts() || !catalogue->CustomParts()->Contains(part)) {
    return false;
  }
  CustomizablePart* customizable = geometry.GetPart(part);
  const Ptr<List<CustomizationVariant>>& listed = catalogue->CustomParts()->At(part);
  if (!customizable || !listed) return false;
  // Counts the variants that the catalogue lists and the model has. At least two are needed, as
  // one leaves nothing to choose: a catalogue with three and a model with one of them gives false.
  int both = 0;
  for (CustomizationVariant v : *listed) both += customizable->ContainsVariant(v) ? 1 : 0;
  return both > 1;
}

// ---- Rims

std::optional<int32_t> CustomizationManager::GetRimsId(const CarCustomizationData* data) const {
  if (!Active() || !data || !data->Rims || !data->Rims->HasRimsId()) return std::nullopt;
  return data->Rims->RimsId();
}

std::optional<glm::vec4> CustomizationManager::GetCurrentRimsColor() const {
  if (!Active() || !DataCurrent->Rims || !DataCurrent->Rims->HasColor()) return std::nullopt;
  return BaseTypesExtensions::IntToColor(DataCurrent->Rims->Color());
}

bool CustomizationManager::IsCurrentRimProfileLow() const {
  return Active() && DataCurrent->Rims && DataCurrent->Rims->HasLowProfile() &&
         DataCurrent->Rims->LowProfile();
}

bool CustomizationManager::IsNewRim(int32_t rimId) const {
  const Ptr<::Config>& config = TheSettings().Config();
  const Ptr<wire::Config>& record = config ? config->GetThriftData() : nullptr;
  if (!record || !record->NewRims() || !record->NewRims()->Contains(rimId)) return false;
  const Ptr<::Profile>& profile = TheSettings().Profile();
  // Without the stored history, a listed rim counts as not seen yet.
  if (!profile || !profile->CrossSessionData) return true;
  const auto& seen = profile->CrossSessionData->SeenNewRims();
  return std::find(seen.begin(), seen.end(), rimId) == seen.end();
}

void CustomizationManager::AddRimToSeenNewRims(int32_t rimId) {
  // Ids that are not new or were seen before are left out, so the stored list does not take the
  // same id twice.
  if (!IsNewRim(rimId)) return;
  if (const Ptr<::Profile>& profile = TheSettings().Profile();
      profile && profile->CrossSessionData) {
    profile->CrossSessionData->AddToSeenNewRims(rimId);
  }
}

// Rims and their colour are priced separately and added up. The low profile has no price of its
// own, and without an asset even a colour is free.
Ptr<wire::Price> CustomizationManager::RimsPrice(const wire::CustomizationAsset* asset,
                                                 bool idDiffers, bool colorDiffers) const {
  auto price = New<wire::Price>();
  if (!asset) return price;
  if (idDiffers) AddPriceToCustomizationPrice(asset->PriceId(), *price);
  if (colorDiffers) AddPriceToCustomizationPrice(asset->PaintPriceId(), *price);
  return price;
}

// Builds the rims record anew from the three choices, so what is not passed is gone: leaving out
// the colour removes it. Then it replaces the cart's rims action, or just removes it when the
// choice equals the start.
void CustomizationManager::DoCustomRims(std::optional<int32_t> rimId,
                                        std::optional<glm::vec4> color, bool lowProfile) {
  if (!Active()) return;
  Ptr<wire::CustomizationAsset> asset;
  if (rimId) {
    std::vector<int32_t> keys = CatalogueKeys(false);
    asset = TheSettings().GetCarCustomizationAsset(*rimId, &keys);
  }
  // With no choice left the record becomes null instead of an empty one, so it compares equal to a
  // car that had no rims record.
  if (lowProfile || asset || color) {
    auto rims = New<wire::Rims>();
    if (asset) rims->SetRimsId(asset->Id());
    if (color) rims->SetColor(BaseTypesExtensions::ColorToInt(*color));
    // Set only when true; an absent field reads as not low.
    if (lowProfile) rims->SetLowProfile(true);
    DataCurrent->Rims = rims;
  } else {
    DataCurrent->Rims = nullptr;
  }
  if (CarCustomizationApplierEditable* applier = Applier()) applier->ApplyRims(*DataCurrent);
  RemoveAllAction<RimsAction>();
  std::optional<int32_t> startId = GetRimsId(dataOnStart_.get());
  bool idDiffers = rimId != startId;
  const Ptr<wire::Rims>& start = dataOnStart_->Rims;
  std::optional<glm::vec4> startColor;
  if (start && start->HasColor()) startColor = BaseTypesExtensions::IntToColor(start->Color());
  // Gaining or losing a colour is a difference in itself; two colours are compared below.
  bool colorDiffers = color.has_value() != startColor.has_value();
  if (color && startColor) {
    // The colour as the look keeps it, in whole steps of 255 and without alpha: the server
    // prices the change it stores, so a nudge within one step paints nothing.
    glm::vec4 kept = BaseTypesExtensions::IntToColor(BaseTypesExtensions::ColorToInt(*color));
    glm::vec4 d = kept - *startColor;
    // The squared distance of the two colours. A single step in one channel gives (1/255) squared,
    // about 0.000015, far above the limit, so only the same stored colour counts as unchanged.
    colorDiffers = glm::dot(d, d) >= 9.99999944e-11f;
  }
  bool profileDiffers = lowProfile != (start && start->LowProfile());
  if (!idDiffers && !colorDiffers && !profileDiffers) return;
  std::optional<std::string> name = asset ? GetRimsAssetName(asset.get()) : std::nullopt;
  AddAction(New<RimsAction>(RimsPrice(asset.get(), idDiffers, colorDiffers), color, name));
}

// ---- Tint

std::optional<glm::vec4> CustomizationManager::GetCurrentTintColor() const {
  if (!Active() || !DataCurrent->Tint || !DataCurrent->Tint->HasColor()) return std::nullopt;
  return BaseTypesExtensions::IntToColor(DataCurrent->Tint->Color());
}

void CustomizationManager::DoTint(const Ptr<wire::CustomizationColor>& tint) {
  if (!Active()) return;
  RemoveAllAction<TintAction>();
  // The null price becomes an empty one, so tints are free. A tint equal to the start's adds no
  // action, and as the old one is gone, choosing it again clears the cart of tints.
  if (!SameRecord(tint, dataOnStart_->Tint)) AddAction(New<TintAction>(nullptr, tint));
  DataCurrent->Tint = tint;
  if (CarCustomizationApplierEditable* applier = Applier()) applier->ApplyTint(*DataCurrent);
}

void CustomizationManager::ResetTint() {
  DoTint(dataOnStart_ ? dataOnStart_->Tint : nullptr);
}

// ---- Underglow

bool CustomizationManager::IsUderglowAssetExist() const {
  const auto& catalogue = Catalogue();
  // An absent price id reads as 0, like every absent number of the catalogue.
  return catalogue &&
         TheSettings().GetCarEntityPrice(catalogue->UnderglowAssetPriceId()) != nullptr;
}

// A null record means removal, which lets ResetUnderglow pass on a start without underglow.
void CustomizationManager::DoUnderglow(const Ptr<wire::Underglow>& underglow) {
  if (!underglow) {
    DeleteUnderglow();
  } else if (Active() && IsUderglowAssetExist()) {
    ApplyUnderglow(underglow, UnderglowActionType::Install);
  }
}

void CustomizationManager::DeleteUnderglow() {
  if (Active() && IsUderglowAssetExist()) ApplyUnderglow(nullptr, UnderglowActionType::Delete);
}

// Both callers have checked Active() and the price entry, so the catalogue and the start can be
// used here without a check.
void CustomizationManager::ApplyUnderglow(const Ptr<wire::Underglow>& underglow,
                                          UnderglowActionType type) {
  RemoveAllAction<UnderglowAction>();
  // Removing an underglow that was only tried on adds nothing: null equals the start's null, and
  // the install action is already gone.
  if (!SameRecord(underglow, dataOnStart_->Underglow)) {
    Ptr<wire::Price> price = TheSettings().GetCarEntityPrice(Catalogue()->UnderglowAssetPriceId());
    AddAction(New<UnderglowAction>(type, price));
  }
  DataCurrent->Underglow = underglow;
  if (CarCustomizationApplierEditable* applier = Applier()) applier->ApplyUnderglow(*DataCurrent);
}

void CustomizationManager::ResetUnderglow() {
  DoUnderglow(dataOnStart_ ? dataOnStart_->Underglow : nullptr);
}

Ptr<wire::Underglow> CustomizationManager::GetUnderglowOnStart() const {
  return dataOnStart_ ? dataOnStart_->Underglow : nullptr;
}

Ptr<wire::Underglow> CustomizationManager::GetCurrentUnderglow() const {
  return Active() ? DataCurrent->Underglow : nullptr;
}

// An underglow the car had at the start can be deleted until a removal is in the cart. Without one
// at the start, there is something to delete only while one is being tried on.
bool CustomizationManager::CanDeleteUnderglow() const {
  if (GetUnderglowOnStart()) {
    return std::none_of(actions_.begin(), actions_.end(), [](const Ptr<CustomizationAction>& a) {
      auto* u = dynamic_cast<const UnderglowAction*>(a.get());
      return u && u->ActionTypeOfUnderglow == UnderglowActionType::Delete;
    });
  }
  return Active() && DataCurrent->Underglow != nullptr;
}

// ---- Decals

Ptr<wire::DecalLayer> CustomizationManager::AddDecal(DecalView side,
                                                     const wire::CustomizationAsset& decalAsset) {
  // Changes the list alone: nothing is drawn and no action is recorded. The caller follows up with
  // ApplyAllDecals or ApplyDecalLayer, and with RefreshDecalsActions.
  auto view = static_cast<size_t>(side);
  if (view >= DataCurrent->Decals.size()) return nullptr;
  auto layer = New<wire::DecalLayer>();
  layer->SetDecalId(decalAsset.Id());
  layer->SetScale(500);
  layer->SetX(side == DecalView::TOP ? 650 : 500);
  layer->SetY(side == DecalView::TOP ? 500 : 200);
  DataCurrent->Decals[view]->Layers->Add(layer);
  return layer;
}

// Changes the list alone, as AddDecal does. The result lets the draft replay skip the redraw when
// nothing was taken off.
bool CustomizationManager::RemoveDecal(DecalView side, const Ptr<wire::DecalLayer>& layer) {
  auto view = static_cast<size_t>(side);
  if (view >= DataCurrent->Decals.size()) return false;
  return DataCurrent->Decals[view]->Layers->Remove(layer);
}

// Empties the current lists and redraws. The cart follows only when RefreshDecalsActions is
// called.
void CustomizationManager::RemoveAllDecals() {
  for (DecalView side : {DecalView::LEFT, DecalView::RIGHT, DecalView::TOP}) {
    LayersOf(*DataCurrent, side)->clear();
  }
  ApplyAllDecals();
}

// Rebuilds the decal actions from the two looks instead of following single edits, so it may be
// called at any time. A layer moved and moved back leaves no action.
void CustomizationManager::RefreshDecalsActions() {
  RemoveAllAction<DecalsAction>();
  for (DecalView side : {DecalView::LEFT, DecalView::TOP, DecalView::RIGHT}) {
    const auto& current = LayersOf(*DataCurrent, side);
    const auto& start = LayersOf(*dataOnStart_, side);
    for (const Ptr<wire::DecalLayer>& layer : *current) {
      Ptr<wire::DecalLayer> before = layer->TryGetSameInList(start);
      if (before && before->Equal(*layer)) continue;
      // An edited layer is priced like a new one, by its decal and whether it has a colour.
      AddAction(New<DecalsAction>(GetDecalPrice(layer->DecalId(), layer->HasColor()), side,
                                  before ? DecalsActionType::Edit : DecalsActionType::Add, layer,
                                  before));
    }
    for (const Ptr<wire::DecalLayer>& layer : *start) {
      if (layer->TryGetSameInList(current)) continue;
      // A removal is free, and it carries the start's layer so that DeleteAction can put it back.
      AddAction(New<DecalsAction>(nullptr, side, DecalsActionType::Delete, nullptr, layer));
    }
  }
}

// Hands out the session's own list, so a change to it changes the look. The result is null for a
// side out of range or without session data.
Ptr<List<Ptr<wire::DecalLayer>>> CustomizationManager::GetSideDecals(int side, bool current) const {
  if (side < 0 || side >= CarCustomizationData::DecalViewCount) return nullptr;
  const Ptr<CarCustomizationData>& data = current ? DataCurrent : dataOnStart_;
  return data ? data->Decals[static_cast<size_t>(side)]->Layers : nullptr;
}

bool CustomizationManager::HasDecals() const {
  if (!DataCurrent) return false;
  return std::any_of(DataCurrent->Decals.begin(), DataCurrent->Decals.end(),
                     [](const auto& info) { return info && info->Layers->Count() > 0; });
}

// Limited to the ids in the car's catalogue, so a decal offered for other cars only gives null.
Ptr<wire::CustomizationAsset> CustomizationManager::GetDecalAsset(int32_t id) const {
  if (id < 1) return nullptr;
  std::vector<int32_t> keys = CatalogueKeys(true);
  return TheSettings().GetCarCustomizationAsset(id, &keys);
}

bool CustomizationManager::IsNewDecal(int32_t decalId) const {
  const Ptr<::Config>& config = TheSettings().Config();
  const Ptr<wire::Config>& record = config ? config->GetThriftData() : nullptr;
  if (!record || !record->NewDecals() || !record->NewDecals()->Contains(decalId)) return false;
  const Ptr<::Profile>& profile = TheSettings().Profile();
  // Without the stored history, a listed decal counts as not seen yet.
  if (!profile || !profile->CrossSessionData) return true;
  const auto& seen = profile->CrossSessionData->SeenNewDecals();
  return std::find(seen.begin(), seen.end(), decalId) == seen.end();
}

// True tells that the decal was still new, even when there is no profile to remember it in.
bool CustomizationManager::AddToSeenNewDecals(int32_t decalId) {
  if (!IsNewDecal(decalId)) return false;
  if (const Ptr<::Profile>& profile = TheSettings().Profile();
      profile && profile->CrossSessionData) {
    profile->CrossSessionData->AddToSeenNewDecals(decalId);
  }
  return true;
}

// ---- Through to the applier

void CustomizationManager::ApplyAllDecals() {
  if (CarCustomizationApplierEditable* applier = Applier()) applier->ApplyAllDecals(*DataCurrent);
}

// Without a scene car the result is a default plane.
ProjectionPlane CustomizationManager::GetProjectionPlane(DecalView side) const {
  CarCustomizationApplierEditable* applier = Applier();
  return applier ? applier->GetProjectionPlane(side) : ProjectionPlane();
}

void CustomizationManager::BeginDecalEdit() {
  if (CarCustomizationApplierEditable* applier = Applier()) applier->BeginDecalEdit();
}

void CustomizationManager::EndDecalEdit() {
  if (CarCustomizationApplierEditable* applier = Applier()) applier->EndDecalEdit();
}

void CustomizationManager::BeginCustomPaint() {
  if (CarCustomizationApplierEditable* applier = Applier()) applier->BeginCustomPaint(*DataCurrent);
}

void CustomizationManager::EndCustomPaint() {
  if (CarCustomizationApplierEditable* applier = Applier()) applier->EndCustomPaint();
}

void CustomizationManager::ApplyDecalLayer(DecalView side, const Ptr<wire::DecalLayer>& layer) {
  const auto& layers = LayersOf(*DataCurrent, side);
  auto it = std::find(layers->begin(), layers->end(), layer);
  // A layer that is not in the side's list is passed on as -1.
  int index = it == layers->end() ? -1 : static_cast<int>(it - layers->begin());
  if (CarCustomizationApplierEditable* applier = Applier()) {
    applier->ApplyDecalLayer(*DataCurrent, side, index);
  }
}

// Takes a null layer as index 0, whereas a layer missing from the list gives -1; in a list of a, b
// and c, the layer b gives 1.
void CustomizationManager::CacheDecalLayers(DecalView side, const Ptr<wire::DecalLayer>& layer) {
  const auto& layers = LayersOf(*DataCurrent, side);
  int index = 0;
  if (layer) {
    auto it = std::find(layers->begin(), layers->end(), layer);
    index = it == layers->end() ? -1 : static_cast<int>(it - layers->begin());
  }
  if (CarCustomizationApplierEditable* applier = Applier()) {
    applier->CacheDecalLayers(*DataCurrent, side, index);
  }
}

// ---- Deleting one action

void CustomizationManager::DeleteAction(const Ptr<CustomizationAction>& action) {
  // An action that has already left the cart is ignored, so a late call cannot undo a newer choice
  // of the same kind.
  if (!action || std::find(actions_.begin(), actions_.end(), action) == actions_.end()) return;
  // A clone, so that the records put into DataCurrent below are not the ones later comparisons use
  // as the start.
  Ptr<CarCustomizationData> start = dataOnStart_->Clone();
  if (dynamic_cast<TintAction*>(action.get())) {
    DataCurrent->Tint = start->Tint;
  } else if (dynamic_cast<RimsAction*>(action.get())) {
    DataCurrent->Rims = start->Rims;
  } else if (dynamic_cast<StockPaintAction*>(action.get())) {
    // The look saved with this factory paint goes too; otherwise ResetColor would return to a
    // paint no longer chosen.
    afterStockPaintData_ = nullptr;
    DataCurrent->StockPaintVariant = dataOnStart_->StockPaintVariant;
    if (DataCurrent->StockPaintVariant) ClearAllCustomPaints();
    // Entries come from the clone: a record shared with the start would take later edits.
    for (const auto& [part, entry] : *start->Parts) {
      // Only colour and finish are put back, so a body variant chosen meanwhile stays.
      if (Ptr<PartInfo> current = DataCurrent->Parts->Get(part)) {
        current->SetColor(entry->Color());
        current->SetFinishType(entry->FinishType());
      } else {
        DataCurrent->Parts->Set(part, New<PartInfo>(entry->Info()));
      }
    }
  } else if (auto* paint = dynamic_cast<CustomPaintAction*>(action.get())) {
    if (Ptr<PartInfo> entry = start->Parts->Get(paint->CarPart)) {
      Ptr<PartInfo> current = DataCurrent->Parts->Get(paint->CarPart);
      if (!current) {
        current = New<PartInfo>();
        DataCurrent->Parts->Set(paint->CarPart, current);
      }
      current->SetColor(entry->Color());
      current->SetFinishType(entry->FinishType());
    } else {
      // The part had no entry at the start, so it goes back to inheriting its paint.
      ClearCustomPaint(paint->CarPart);
    }
    // Painting the whole car had removed the factory paint's action, so undoing it puts the
    // start's factory paint back as well.
    if (paint->CarPart == CarPart::ALL) {
      afterStockPaintData_ = nullptr;
      DataCurrent->StockPaintVariant = dataOnStart_->StockPaintVariant;
    }
  } else if (dynamic_cast<CustomPartsAction*>(action.get())) {
    // This clears customPartsAction_; the action itself leaves the cart through RemoveAction
    // below.
    ResetCustomParts();
  } else if (auto* decal = dynamic_cast<DecalsAction*>(action.get())) {
    const auto& layers = LayersOf(*DataCurrent, decal->Side);
    // The two layers cover all three kinds. An added decal has only the new one, which is taken
    // off; a deleted one has only the old, which is put back; an edited one has both and is
    // swapped.
    if (decal->DecalLayerNew) layers->Remove(decal->DecalLayerNew);
    // A copy: the start's own layer would take the player's later edits of it, and they would
    // then read as no change.
    if (decal->DecalLayerOld) layers->Add(wire::Clone(decal->DecalLayerOld));
  } else if (dynamic_cast<UnderglowAction*>(action.get())) {
    ResetUnderglow();
  }
  if (CarCustomizationApplierEditable* applier = Applier()) applier->ApplyAll(*DataCurrent);
  RemoveAction(action);
  // The draft is worked out from the looks, so it no longer holds the undone change, and undoing
  // the last one deletes the file.
  SaveDraft();
}
