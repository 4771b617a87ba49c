// What a prize crate can give: the drop chances of its table (cars of one class and tier, and
// blueprints or suspension upgrades of one level, each grouped into one row), two carousels of
// the cars of the car and featured-car milestones, and on top the buy buttons and milestone
// tracks of the shop's crate widget. Opened from that widget's drop-information button; made
// anew each time, so its rows are built once. Main thread only; the carousels run over frames.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "player/catalogue/cars.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class CarAssetManager;
class Cars;
class Settings;
class SpriteManager;
class UIAssetManager;
class UiButton;
class UiPicture;
class UiRect;
class UiSprite;
class UiText;

namespace Crates {

class BuyingCrateButton;
class CommonCratesView;
class CratePurchasingRewards;
class Crates;
class SingleBuyingCrateButton;

// Two pictures that take turns: the car in the centre slides out to the left while the next
// slides in from the right, then the roles swap and the next car is loaded into the waiting
// one. Fewer than two cars: nothing is shown and nothing scrolls.
class CarsCarouselView : public Component {
  REFLECTED;

 public:
  static constexpr int32_t MinCarsForScrolling = 2;

  Inject<::Settings> settings{this};
  Inject<CarAssetManager> carAssetManager{this};

  // Set from the template.
  float scrollTime = 0.6f;  // seconds of one slide
  float delayTime = 2.5f;   // seconds a car stays in the centre
  Ref<UiRect> carParent;    // its width is one step
  Ref<UiPicture> currentCar, nextCar;
  Ref<UiText> currentCarBrandLabel, currentCarModelLabel;  // may be absent

  int32_t CurrentCarId() const;
  bool IsCarsLessThanMinCarsForScrolling() const;
  bool IsScrollingAvailable() const;
  bool IsScrolling() const { return isScrolling_; }
  const std::vector<int32_t>& CarIds() const { return carIds_; }
  // The picture in the centre and the one waiting beside it.
  UiPicture* ShownPicture() const;
  UiPicture* WaitingPicture() const;

  void Init(const Ptr<Set<int32_t>>& carIds);
  void StartScrolling();
  void StopScrolling();
  void SetCarsImage();
  void SetCurrentCar();
  void SetNextCarImage();
  void SetCurrentCarDescription(const Ptr<::Cars::Car>& car);
  void IncrementCarsIndex();

 private:
  [[nodiscard]] Routine Cycle();
  [[nodiscard]] Routine Scroll();
  void SetCarTexture(UiPicture* picture, int32_t carId);
  Ptr<::Cars::Car> GetCar(int32_t carId) const;

  std::vector<int32_t> carIds_;
  int32_t currentCarIndex_ = 0;
  Ref<UiPicture> current_, next_;
  glm::vec2 currentStart_{0, 0}, nextStart_{0, 0};
  bool isScrolling_ = false;
};

// One row of the drop chances: an icon and the chance in percent.
class DropChance : public Component {
  REFLECTED;

 public:
  static constexpr const char* ChancePostfix = "%";

  // Set from the template.
  Ref<UiPicture> icon;
  Ref<UiText> chanceLabel;

  void Init(const Ptr<UiSprite>& iconSprite, float chanceValue);
  void Enable();
};

class DropChances : public Component {
  REFLECTED;

 public:
  static constexpr const char* DropChancePrefab = "rewards/Element-CrateDropChance";

  Inject<SpriteManager> spriteManager{this};
  Inject<UIAssetManager> uiAssetManager{this};

  // Set from the template: where the rows go.
  Ref<SceneObject> dropChanceParent;

  void Init(const Ptr<::Cars>& cars, const Ptr<List<Ptr<wire::CrateContentOption>>>& drop);
  int32_t TotalProbability() const { return totalProbability_; }
  const std::vector<Ref<DropChance>>& Rows() const { return rows_; }

  // The class and tier of a catalogue car as one number; -1 for a car the catalogue lacks.
  int32_t GetCarClassTierSum(int32_t carId) const;
  Ptr<UiSprite> GetDropIcon(const wire::Prize& prize);

 private:
  using Grouped = std::vector<std::pair<int32_t, Ptr<wire::CrateContentOption>>>;
  void CombineDrop(const Ptr<List<Ptr<wire::CrateContentOption>>>& drop);
  void StorePrizeCar(const Ptr<wire::CrateContentOption>& option);
  static void StoreSpecificDrop(Grouped& into, int32_t key,
                                const Ptr<wire::CrateContentOption>& option);
  void CreateDropChances();
  void CreateDropChance(const Ptr<wire::CrateContentOption>& option);
  Ptr<::Cars::Car> GetCar(int32_t carId) const;

  Ptr<::Cars> cars_;
  // Kept in order of first appearance.
  Grouped carsDropInfo_, blueprintsDropInfo_;
  std::vector<Ptr<wire::CrateContentOption>> otherDropInfo_;
  int32_t totalProbability_ = 0;
  std::vector<Ref<DropChance>> rows_;
};

class CratesInfoScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};

  // Set from the template.
  Ref<SingleBuyingCrateButton> buyCrateButton;
  Ref<BuyingCrateButton> buyCratesButton;
  Ref<CratePurchasingRewards> cratePurchasingRewards;
  Ref<DropChances> dropChances;
  Ref<CarsCarouselView> firstCarsCarouselView, secondCarsCarouselView;

  void Init(::Crates::Crates* crates);
  void InitView();
  void Close();
  CommonCratesView* Common() const { return commonCratesView_.get(); }

 protected:
  void OnShow() override;
  void OnHide() override;
  void OnClose() override;

 private:
  Ref<::Crates::Crates> crates_;
  Ptr<CommonCratesView> commonCratesView_;
};

}  // namespace Crates
