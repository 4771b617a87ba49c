/*
 * Fills the showroom's panel with a car's class, rank and specs, and leads on to the lobby. When
 * shown, the screen lends its info view to the scene's initializer if that has none, and asks it
 * to update. ShowCarFacts writes the values and then hides the cells that are still unknown.
 * Continue and back share one exit, which starts loading the lobby once at most.
 */
#include "car_scene/garage/car_show_room_screen.h"

#include <cmath>
#include <string_view>

#include "car_scene/garage/garage_scene_initializers.h"
#include "career/class_badges.h"
#include "cars/car_info_view.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "ui/text/ui_format.h"

REFLECT(CarShowRoomScreen, ScreenController, FIELD(carInfo), FIELD(continueButton),
        FIELD(classBadge), FIELD(rankLabel), FIELD(specs), METHOD(OnContinuePressed));

void CarShowRoomScreen::OnShow() {
  if (UiButton* b = continueButton.get()) UpdateGamepadSelected(b);
  // The panel shows the car the scene has put on the podium, whichever comes up first.
  if (auto* initializer = dynamic_cast<CarShowRoomInitializer*>(SceneInitializer::Current());
      initializer && !initializer->carInfoView) {
    // An initializer that already has a view keeps it and is not asked to update again.
    initializer->carInfoView = carInfo;
    initializer->UpdateCarInfo();
  }
}

namespace {

// Returns null for a missing row, cell or label, so a template may leave any of them out.
UiText* CellValue(SceneObject* row, std::string_view cell) {
  SceneObject* value = row ? row->Find(std::string(cell) + "/Value") : nullptr;
  return value ? value->GetComponent<UiText>() : nullptr;
}

const char* UnitCell(CarInfoUnit::Attribute attribute) {
  switch (attribute) {
    case CarInfoUnit::Attribute::POWER:
      return "Power";
    case CarInfoUnit::Attribute::WEIGHT:
      return "Weight";
    case CarInfoUnit::Attribute::GRIP:
      return "Grip";
    case CarInfoUnit::Attribute::OTHER:
      break;
  }
  return nullptr;
}

}  // namespace

void CarShowRoomScreen::ShowCarFacts(const PlayerCar& car, const std::vector<CarInfoUnit>& units) {
  if (SceneObject* badge = classBadge.get()) {
    ClassBadges::Show(*badge, car.Class(), car.Tier());
    badge->SetActive(true);
  }
  if (UiText* rank = rankLabel.get()) {
    rank->SetText(std::string(UiFormat::CPR_ICON_SDF) + std::to_string(car.CarRank()));
    rank->GameObject()->SetActive(true);
  }
  SceneObject* row = specs.get();
  if (!row) return;
  // Resets the three cells first, so a fact missing from units ends up hidden instead of showing
  // the previous car's value.
  for (const char* cell : {"Power", "Weight", "Grip"})
    if (UiText* text = CellValue(row, cell)) text->SetText(CarInfoView::UnknownValue);
  // Units of kind OTHER have no cell and are skipped. The fraction is cut, not rounded: 312.9 is
  // shown as 312. If two units share an attribute, the later one wins.
  for (const CarInfoUnit& unit : units) {
    const char* cell = UnitCell(unit.attribute);
    if (UiText* text = cell ? CellValue(row, cell) : nullptr)
      text->SetText(Format("{0:n0}{1}", static_cast<int>(std::trunc(unit.quantity)), unit.suffix));
  }
  bool any = false;
  for (const Ptr<SceneObject>& cell : row->Children()) {
    SceneObject* value = cell ? cell->Find("Value") : nullptr;
    UiText* text = value ? value->GetComponent<UiText>() : nullptr;
    // A cell without a "Value" label has nothing to be unknown, so it stays visible.
    const bool known = !text || text->Text() != CarInfoView::UnknownValue;
    cell->SetActive(known);
    any = any || known;
  }
  // With no cell left to show, or none in the row at all, the whole row is hidden.
  row->SetActive(any);
}

void CarShowRoomScreen::OnContinuePressed() {
  if (leaving_) return;
  auto* initializer = dynamic_cast<CarShowRoomInitializer*>(SceneInitializer::Current());
  if (!initializer) {
    Log::Error("the showroom screen is open outside the showroom scene");
    return;
  }
  // Set only once the initializer is found, so a press that failed above does not block the next
  // one.
  leaving_ = true;
  initializer->LoadLobby();
}

void CarShowRoomScreen::OnBackPressed() {
  OnContinuePressed();
}
