/*
 * Fits a newly started drag HUD to the race it runs in. Start looks the race up and stores it in
 * race, and the later steps read that field to decide what to build, show or hide. The profile
 * comes from Settings and supplies the chosen emoji pack and the fallback car. Without a race, the
 * strip is not built, the sign-in button is hidden and the gear elements stay as they are.
 */
#include "race/hud/drag_hud_builder.h"

#include <optional>

#include "car_scene/physics/car_calculator.h"
#include "car_scene/physics/car_details_extension.h"
#include "core/injector.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/hud/drag_hud.h"
#include "race/hud/racers_paths.h"
#include "race/modes/drag_race.h"
#include "social/emojis/emoji_animation.h"
#include "social/emojis/in_race_emojis.h"
#include "tutorial/race_tutorial.h"
#include "ui/screens/screen_type.h"
#include "ui/screens/ui_manager.h"
#include "wire/CarDetails.h"
#include "wire/EmojiPackType.h"
#include "wire/EventType.h"
#include "wire/PlayerCar.h"

class TutorialSignInScreen;

// The quoted name and OpenSignIn are what the template refers to, so renaming either one here
// breaks the template's link to it.
REFLECT(DragHUDBuilder, Component, FIELD(dragHud), FIELD(racersPaths), FIELD(emojisPrefab),
        FIELD(elementsParent), FIELD(signInButton),
        reflect::Field<Self, &Self::gearshiftElementPaths>("gearshiftElements"),
        METHOD(OpenSignIn));

::Profile* DragHUDBuilder::Profile() const {
  // Asked only once a race is known: a HUD on its own has no player.
  Ptr<Settings> s = DependencyInjector::Resolve<Settings>();
  return s ? s->Profile().get() : nullptr;
}

InRaceEmojis* DragHUDBuilder::Emojis() const {
  return emojis_.get();
}

bool DragHUDBuilder::IsInGameEmojisAvailable() const {
  Race* r = race.get();
  return r && r->RaceEventType == wire::EventType::REALTIME_BET;
}

// Race::Find has to come first, because the three steps below test race by its event type or its
// class.
void DragHUDBuilder::Start() {
  race = Race::Find();
  BuildHud();
  SetUpSignInButton();
  SetUpGearshiftElements();
}

void DragHUDBuilder::BuildHud() {
  // The emojis_ test keeps a second call from adding a second strip. Exists takes the path with
  // its extension, LoadTemplate the path without it.
  if (!IsInGameEmojisAvailable() || emojis_ || !Resources::Exists(emojisPrefab + ".yaml")) return;
  SceneObject* parent = elementsParent ? elementsParent.get() : GameObject();
  Ptr<SceneObject> block = Resources::LoadTemplate(emojisPrefab)->Instantiate(parent);
  InRaceEmojis* strip = block->GetComponent<InRaceEmojis>();
  if (!strip) return;
  // Stays empty without a profile or with a negative choice; a stored 2 becomes the pack whose
  // enum value is 2.
  std::optional<wire::EmojiPackType> pack;
  ::Profile* profile = Profile();
  if (profile && profile->CrossSessionData) {
    // -1 is the free set.
    if (int32_t chosen = profile->CrossSessionData->CurrentEmojiPack(); chosen >= 0)
      pack = static_cast<wire::EmojiPackType>(chosen);
  }
  RacersPaths* paths = racersPaths.get();
  strip->Init(pack, paths ? paths->PlayerEmojiParent() : nullptr,
              paths ? paths->OpponentEmojiParent() : nullptr);
  emojis_ = strip;
  dragHud->SetInGameEmojis(strip);
}

// The sign-in button calls OpenSignIn from the template; only the tutorial race shows it.
void DragHUDBuilder::SetUpSignInButton() {
  // With no race the cast yields null as well, so the button is hidden.
  signInButton->SetActive(dynamic_cast<RaceTutorial*>(race.get()) != nullptr);
}

void DragHUDBuilder::OpenSignIn() {
  if (Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>())
    ui->Open(ScreenType<TutorialSignInScreen>());
}

// A launch and five shifts make 6 points, so the car shifts; a lone launch point makes 1, so it
// does not. A car without details counts as shifting, which keeps its controls visible.
bool DragHUDBuilder::ShiftsGears(const ::PlayerCar& car) {
  if (!car.Thrift() || !car.Thrift()->Details()) return true;
  vehicle::VehicleDesc desc = CarDetailsExtension::ToCarDesc(*car.Thrift()->Details());
  float revLimiter = DragRace::StockRevLimiter(&car, desc.engine.revLimiter);
  return CarCalculator::OptimalLaunchAndShiftPointsRpm(desc, revLimiter).size() > 1;
}

// Can be run again: it switches the elements on or off from the car found at that moment. An early
// return leaves them as they were.
void DragHUDBuilder::SetUpGearshiftElements() {
  auto* drag = dynamic_cast<DragRace*>(race.get());
  if (!drag) return;
  ::Profile* profile = Profile();
  if (!profile || !profile->PlayerCars || profile->PlayerCars->Count() == 0) return;
  // The car the race drives: a test drive, a rented car or a race in the rival's car is not the
  // garage's current car.
  Ptr<::PlayerCar> car = drag->PlayerCar ? drag->PlayerCar : profile->PlayerCars->CurrentCar();
  if (!car) return;
  const bool shifts = ShiftsGears(*car);
  for (const std::string& path : gearshiftElementPaths) {
    if (SceneObject* o = GameObject()->Find(path)) o->SetActive(shifts);
  }
}
