#pragma once

// The customization service: the tables that map the catalogue's numeric rim and decal ids
// to asset names, the rim names shown to the player, and the customization session.
//
//   Inject<CustomizationManager> customization{this};
//   std::optional<std::string> name = customization->GetRimsAssetName(7);  // "alurad4"
//
// A table is a text resource: some header lines, then one "id, asset name[, ...]" line per
// asset; further fields are ignored. The rim table "Rims" is read once when the service is
// made.
//
// A session runs on the current car of the customization scene:
//
//   customization->Start(sceneCar);
//   customization->DoCustomPaint(wire::CarPart::HOOD, red, wire::PaintFinishType::MATTE);
//   customization->PurchaseAndStop(onBought, onFailed);   // or RestoreTotalAndStop(false)
//
// It keeps the data at the start and the current data; every edit is applied to the scene car
// at once and recorded as a priced action. Unfinished work is kept as a draft file per profile
// and car (written atomically; a draft that cannot be read is dropped). The purchase and the
// draft file operations are virtual for offline mode. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "core/injector.h"
#include "customization/car_customization_data.h"
#include "customization/session/customization_action.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"

class ApplicationEventDispatcher;
class CarCustomizationApplierEditable;
class CarGarageCustomization;
class CarGeometry;
class EnvironmentManager;
class PlayerCar;
class ProjectionPlane;
class Settings;
class SystemTools;
class VipManager;
namespace wire {
class CarCustomizationDraftData;
class CustomizationAsset;
class Customizations;
}  // namespace wire

class CustomizationManager : public Object {
  REFLECTED;

 public:
  static constexpr const char* kRimsTable = "Rims";
  static constexpr const char* kDecalsTable = "Decals/Decals";
  static constexpr int kHeaderLines = 2;

  CustomizationManager();
  ~CustomizationManager() override;

  // Reads a table resource ("NAME" is the file NAME.txt under the assets); a missing one
  // gives an empty map. Throws std::runtime_error on a line that does not parse or an id
  // given twice.
  static Ptr<Map<int32_t, std::string>> ReadCustomizationAssets(std::string_view path,
                                                                int skipLines);

  // Null below 1 and for an id the table does not hold.
  std::optional<std::string> GetRimsAssetName(int32_t rimId) const;
  std::optional<std::string> GetRimsAssetName(const wire::CustomizationAsset* rimsAsset) const;
  // The localized "label" + asset name; null below 1.
  std::optional<std::string> GetRimsName(int32_t rimId) const;
  std::optional<std::string> GetRimsName(const wire::CustomizationAsset* rimsAsset) const;

  const Map<int32_t, std::string>& RimsById() const { return *rimsById_; }
  // The id of a rim name in the table; a name it lacks is added under the highest id + 1 (0 in
  // an empty table).
  int32_t RimIdOf(const std::string& rimName);
  // The rim table of another instance (the one a substitute replaces).
  void TakeRimTable(const CustomizationManager& other) { rimsById_ = other.rimsById_; }

  // ---- The session
  Inject<SystemTools> systemTools{this};
  Inject<EnvironmentManager> environmentManager{this};
  Inject<ApplicationEventDispatcher> applicationEventDispatcher{this};

  Ptr<CarCustomizationData> DataCurrent;
  int32_t CouponsUsed = 0;
  Event<> ActionsUpdated;

  void Start(CarGarageCustomization* car);
  // Ends the session with the start data on the car; true when a draft was saved.
  bool RestoreTotalAndStop(bool changesDiscarded);
  void PurchaseAndStop(Callback<> onSuccess, Callback<> onError);
  virtual void Customize(const Ptr<PlayerCar>& playerCar,
                         const Ptr<wire::Customization>& customization,
                         const Ptr<wire::Price>& price, Callback<> onSuccess,
                         Callback<Failure> onFailure);
  void DeletePaintActionsOfUnpaintableParts();
  void DeleteAction(const Ptr<CustomizationAction>& action);
  bool IsActive() const { return Active(); }
  const Ptr<PlayerCar>& SessionCar() const { return playerCar_; }
  const Ptr<CarCustomizationData>& DataOnStart() const { return dataOnStart_; }

  // Edits.
  void DoStockPaint(wire::CustomizationVariant variant, bool saveStockPaint);
  void DoCustomPaint(wire::CarPart detail, const glm::vec4& color,
                     std::optional<wire::PaintFinishType> material);
  void ResetColor(wire::CarPart detail);
  void DoCustomPart(wire::CarPart part, wire::CustomizationVariant variant);
  void DoResetCustomParts();
  void DoCustomRims(std::optional<int32_t> id, std::optional<glm::vec4> color, bool lowProfile);
  void DoTint(const Ptr<wire::CustomizationColor>& tint);
  void ResetTint();
  void DoUnderglow(const Ptr<wire::Underglow>& underglow);
  void DeleteUnderglow();
  void ResetUnderglow();
  Ptr<wire::DecalLayer> AddDecal(wire::DecalView side, const wire::CustomizationAsset& decalAsset);
  bool RemoveDecal(wire::DecalView side, const Ptr<wire::DecalLayer>& layer);
  void RemoveAllDecals();
  void RefreshDecalsActions();

  // Through to the scene car's editable applier, with the current data.
  void ApplyAllDecals();
  ProjectionPlane GetProjectionPlane(wire::DecalView side) const;
  void BeginDecalEdit();
  void EndDecalEdit();
  void BeginCustomPaint();
  void EndCustomPaint();
  void ApplyDecalLayer(wire::DecalView side, const Ptr<wire::DecalLayer>& layer);
  void CacheDecalLayers(wire::DecalView side, const Ptr<wire::DecalLayer>& layer);

  // Queries.
  Ptr<CarCustomizationData::CarPartInfo> GetCurrentPaint(wire::CarPart part) const;
  // Whether the part wore this colour, as the look keeps it, in this finish at the start.
  bool WearsAtStart(wire::CarPart part, const glm::vec4& color,
                    std::optional<wire::PaintFinishType> finish) const;
  Ptr<CarCustomizationData::CarPartInfo> CreateStockPaintInfo(
      const CarCustomizationData& data) const;
  Ptr<wire::Price> GetCustomPaintPrice(wire::CarPart part,
                                       std::optional<wire::PaintFinishType> finish) const;
  Ptr<wire::Price> GetDecalPrice(int32_t decalId, bool colored) const;
  bool HasCustomParts(CarGeometry& geometry) const;
  bool HasCustomPart(CarGeometry& geometry, wire::CarPart part) const;
  std::optional<int32_t> GetRimsId(const CarCustomizationData* data) const;
  std::optional<int32_t> GetCurrentRimsId() const { return GetRimsId(DataCurrent.get()); }
  std::optional<int32_t> GetStartRimsId() const { return GetRimsId(dataOnStart_.get()); }
  std::optional<glm::vec4> GetCurrentRimsColor() const;
  bool IsCurrentRimProfileLow() const;
  bool IsNewRim(int32_t rimId) const;
  void AddRimToSeenNewRims(int32_t rimId);
  std::optional<glm::vec4> GetCurrentTintColor() const;
  Ptr<wire::Underglow> GetUnderglowOnStart() const;
  Ptr<wire::Underglow> GetCurrentUnderglow() const;
  bool CanDeleteUnderglow() const;
  Ptr<List<Ptr<wire::DecalLayer>>> GetSideDecals(int side, bool current) const;
  bool HasDecals() const;
  Ptr<wire::CustomizationAsset> GetDecalAsset(int32_t id) const;
  bool IsNewDecal(int32_t decalId) const;
  bool AddToSeenNewDecals(int32_t decalId);
  bool HasChangedCustomParts() const { return customPartsAction_ != nullptr; }
  // Equal to three decimals in every channel.
  static bool CompareColors(const glm::vec4& a, const glm::vec4& b);
  // A copy of a car's customization, as the server sends it, without what the car's catalogue
  // does not offer: a factory paint, rims, decal layers, decal views, parts or part variants it
  // does not list are dropped, each with a log line, and everything else is kept. Null stays null.
  static Ptr<wire::Customization> FitCustomizationToCar(
      const Ptr<wire::Customization>& customization, const Ptr<wire::Customizations>& catalogue);

  // ---- Actions and prices
  void AddAction(const Ptr<CustomizationAction>& action);
  void RemoveAction(const Ptr<CustomizationAction>& action);
  template <class T>
  void RemoveAllAction();
  void RemoveAllActions();
  void RemoveAllPaintActions();
  void RemoveCustomPaintActions(wire::CarPart part);
  int ActionsCount() const { return static_cast<int>(actions_.size()); }
  bool HaveActions() const { return Active() && !actions_.empty(); }
  Ptr<CustomizationAction> GetAction(int index) const;
  const std::vector<Ptr<CustomizationAction>>& Actions() const { return actions_; }
  bool HaveCustomPaintAction(wire::CarPart part) const;
  // False while an action has a price the server sent below zero: such a price is no price, and
  // the styling is not for sale until that action goes.
  bool ActionsForSale() const;
  Ptr<wire::Price> GetTotalActionsPrice(bool applyCoupons) const;
  int32_t CouponsLeft() const;
  Ptr<wire::Price> OneCouponDiscount() const;
  Ptr<wire::Price> UsedCouponsDiscount() const;
  void UseCoupon();
  void DiscardUsedCoupons() { CouponsUsed = 0; }
  std::vector<std::string> GetActionsForAnalytics() const;
  static std::string GetGameStatsCustomizationType(const CustomizationAction& action);
  // The analytics types of the actions with their counts, in the order of their first action.
  std::vector<std::pair<std::string, int>> GameStatsCustomizationGroups() const;
  void SendCustomizationGameStatsEvents();
  void AddPriceToCustomizationPrice(int32_t priceId, wire::Price& price) const;

  // ---- Drafts
  bool SaveDraft();
  bool LoadDraft();
  void DeleteDraft();
  // The draft of a car whose session has ended.
  void DeleteDraft(int64_t playerCarId);
  std::string GetDraftDirectoryPath() const;
  std::string GetDraftFilePath(int64_t playerCarId) const;
  std::string GetDraftFilePath(int64_t playerCarId, const std::string& directoryPath) const;

 protected:
  void PostConstruct();

  virtual void InternalSaveThriftDraft(const std::string& draftPath,
                                       const wire::CarCustomizationDraftData& draft);
  virtual Ptr<wire::CarCustomizationDraftData> InternalLoadThriftDraft(
      const std::string& draftFilePath);
  virtual void InternalDeleteThriftDraft(const std::string& draftPath);

 private:
  bool Active() const;
  void Stop();
  void InternalRestore();
  bool InternalSaveDraft();
  bool InternalLoadDraft();
  // Whether every rim, part variant, stock paint and decal the draft names is offered by the car.
  // The draft without what the car does not offer (each dropped item is logged); null when
  // nothing is left.
  Ptr<wire::CarCustomizationDraftData> FitDraftToCar(
      const wire::CarCustomizationDraftData& draft) const;
  // Subscribes the session's suspend, resume and screen-size handlers once, or removes them.
  void ListenToApplication(bool listen);
  void OnAppSuspend();
  void OnAppResumeOrScreenSizeChanged();
  // The scene car's applier, or null once the car is gone.
  CarCustomizationApplierEditable* Applier() const;
  CarGeometry* SceneGeometry() const;
  const Ptr<wire::Customizations>& Catalogue() const;
  std::vector<int32_t> CatalogueKeys(bool decals) const;
  glm::vec4 StockPaintColor(wire::CustomizationVariant variant) const;
  bool HaveCustomPaintedParts() const;
  void ClearCustomPaint(wire::CarPart part);
  void ClearAllCustomPaints();
  void ResetCustomParts();
  bool IsUderglowAssetExist() const;
  void ApplyUnderglow(const Ptr<wire::Underglow>& underglow, UnderglowActionType type);
  Ptr<wire::Price> RimsPrice(const wire::CustomizationAsset* asset, bool idDiffers,
                             bool colorDiffers) const;

  Ptr<Map<int32_t, std::string>> rimsById_ = New<Map<int32_t, std::string>>();
  bool active_ = false;
  Ptr<PlayerCar> playerCar_;
  Ptr<CarCustomizationData> dataOnStart_;
  Ptr<CustomPartsAction> customPartsAction_;
  Ref<CarGarageCustomization> customizationCar_;
  Ptr<CarCustomizationData> afterStockPaintData_;
  std::vector<Ptr<CustomizationAction>> actions_;
};

template <class T>
void CustomizationManager::RemoveAllAction() {
  std::erase_if(actions_, [](const Ptr<CustomizationAction>& a) {
    return dynamic_cast<const T*>(a.get()) != nullptr;
  });
  ActionsUpdated.Fire();
}

// -------------------------------------------------------------------------------------------------
// How it fits together: Customization (`src/customization/`; `assets/Decals/`,
// `assets/shaders/PaintMap|Decal/`).
//
// - Every scene car carries a `CarCustomizationApplier`; the customization scene's car carries
//   `CarCustomizationApplierEditable` instead. An applier switches part variants
//   (`CustomizablePart`, models "Cars/CAR/NODE_v" under the part's node), copies the model's
//   materials per car, paints them, tints the windows, fits rims and the low profile, and adds or
//   removes the underglow (`CarUnderglow`, "CarVfx/CarUnderglow", four light pools laid on the
//   ground by the ray traces of a `GroundShadow` from `src/render/shadows/`).
// - Decals and stock liveries reach the car through one paint map per car: `PaintMapBuilder` draws
//   the car-paint sub-meshes into it in texture space, `DecalMapBuilder` projects each decal layer
//   from the plane of its view (`ProjectionPlane`) onto the body and writes it into that view's
//   band of the body layout (u 0..0.25 the left side, 0.25..0.75 the top, 0.75..1 the right). The
//   map holds premultiplied colour over a transparent ground; "Strevo/CarPaint" lays it over the
//   part's own colour. A car without decals or livery draws no map. The GL context must be open
//   when a car is dressed: headless tests capture a picture first.
// - `DecalLibrary` maps the table "Decals/Decals" ("pack/name") to pictures
//   "Decals/PACK/Decals/NAME" (SVG or PNG); a name with "Shape" is tinted by its layer's colour.
// - `CustomizationManager` runs the session on the scene car: `DataCurrent` against the start data,
//   one priced `CustomizationAction` per change (`session/`), the purchase (operation 6) and drafts
//   (`session/customization_drafts.cpp`): a compact record per profile and car in the cache folder,
//   written atomically; a draft that cannot be read or names what the car no longer offers is
//   dropped and the car left as it is. `OfflineCustomizationManager` charges the profile at once
//   and keeps drafts in memory.
// - Rim models: `CarAssetManager::LoadRimPrefab` takes "Rims/NAME.yaml" when there is one, else the
//   generated `CarContent::RimTemplate`: one `GeneratedRim` (`src/content/cars/`) that builds its
//   renderer from "RimModels/NAME" (the rim table's design at 18 inches, right and mirrored meshes,
//   materials shared by every copy) and takes the stock rim's place, turn and lip radius.
// - `UVPacker` packs rectangles into a growing atlas and bleeds their edges into the padding.
// - `bench/customization_bench.cpp` times dressing a car with six decals and an underglow on an
//   offscreen context, at paint maps of 1024 and 2048.
