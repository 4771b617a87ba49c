#include "firstrun/first_car_screen.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "car_scene/garage/garage_camera_mover.h"
#include "car_scene/garage/garage_environment.h"
#include "cars/car_thumbnail_renderer.h"
#include "cars/info/car_info.h"
#include "cars/tiles/car_tiles.h"
#include "core/log.h"
#include "engine/render/camera.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "firstrun/first_cars.h"
#include "firstrun/funnel_steps.h"
#include "lobby/lobby_requests_manager.h"
#include "lobby/lobby_screen.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/races_helper.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/LobbySyncResponse.h"

REFLECT(FirstCarScreen, CarScreen, FIELD(firstCars), FIELD(tileList), FIELD(carInfo),
        FIELD(selectButton), FIELD(freeSelectionPanel), METHOD(OnSelectPressed));

void FirstCarScreen::OnAwake() {
  firstCars->Inited += {this, &FirstCarScreen::Init};
  firstCars->FreeCarApproved += {this, &FirstCarScreen::OnFreeCarApproved};
  firstCars->CarSelectionSuccess += {this, &FirstCarScreen::OnCarSelectionSuccess};
  tileList->OnCarSelected += {this, &FirstCarScreen::SelectCar};
}

float FirstCarScreen::FittedFieldOfView(float fovDegrees, float aspect) {
  constexpr float kWide = 16.0f / 9.0f;
  if (!(aspect > 0) || aspect >= kWide) return fovDegrees;
  const float halfHeight = std::tan(glm::radians(fovDegrees) * 0.5f) * kWide / aspect;
  return glm::degrees(2.0f * std::atan(halfHeight));
}

float FirstCarScreen::CarPlaceAcross(float aspect) {
  return aspect < 1.9f ? 0.42f : 0.5f;
}

void FirstCarScreen::OnStart() {
  CarScreen::OnStart();
  AbstractGarageEnvironment* garage = Environment();
  GarageCameraMover* mover = garage ? garage->cameraMover.get() : nullptr;
  Camera* camera = garage ? garage->mainCamera.get() : nullptr;
  if (!mover || !camera) return;
  const float aspect = camera->Aspect();
  mover->SetDesired(FittedFieldOfView(mover->desiredFov, aspect),
                    {CarPlaceAcross(aspect), mover->desiredFovCenter.y});
  mover->InstantDesired();
}

void FirstCarScreen::OnShow() {
  UpdateGamepadSelected(selectButton.get());
}

void FirstCarScreen::OnClose() {
  // The subscriptions are owned by this screen and end with it.
}

void FirstCarScreen::Init() {
  std::vector<Ptr<Cars::Car>> shown;
  for (const auto& entry : firstCars->CustomBuildOrStockCars()) shown.push_back(entry->Car);
  tileList->Init(shown);
  const auto& map = *firstCars->Info().FirstCars;
  if (map.Count() == 0) {
    Log::Error("No first car to offer: the catalogue has none of the configured cars");
    return;
  }
  // The last car is shown first; its picture pass then leads to the first one.
  for (const auto& [id, entry] : map) lastEntry_ = entry;
  SelectCar(lastEntry_->CustomBuildOrStock->Car);
}

void FirstCarScreen::SelectCar(const Ptr<Cars::Car>& car) {
  if (!car || leaving_) return;
  CurrentCar = car;
  firstCars->SelectCar(car);
  Ptr<FirstCar> entry = firstCars->Info().FirstCars->Get(car->Id());
  selected_ = entry;
  LinkKeysToShownCar();
  LoadCar({{this, [this, entry] { AfterLoad(entry); }}});
}

void FirstCarScreen::LinkKeysToShownCar() {
  // By position Down from the button lands on whichever tile lies nearest below it, and
  // nothing lies to its right: the keys go from the button to the car shown and its neighbours
  // in the row, and from any tile back up to the button.
  UiButton* take = selectButton.get();
  CarTileList* list = tileList.get();
  if (!take || !list) return;
  const auto& tiles = list->Tiles();
  size_t shown = tiles.size();
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (!tiles[i]) continue;
    if (UiSelectable* tile = tiles[i]->GetComponent<UiSelectable>())
      tile->nav_up = take->GameObject();
    if (tiles[i]->Car() == CurrentCar) shown = i;
  }
  if (shown == tiles.size()) return;
  auto at = [&](size_t i) { return tiles[i] ? tiles[i]->GameObject() : nullptr; };
  take->nav_down = at(shown);
  take->nav_left = at(shown > 0 ? shown - 1 : shown);
  take->nav_right = at(shown + 1 < tiles.size() ? shown + 1 : shown);
}

void FirstCarScreen::AfterLoad(Ptr<FirstCar> entry) {
  if (!firstLoadDone_) {
    firstLoadDone_ = true;
    // The shown car's thumbnail is rendered first, over frames; the first entry is selected
    // from its callback.
    Callback<> selectFirst{{this, [this] {
                              // The last tile shows the thumbnail just rendered.
                              if (CarTileList* list = tileList.get();
                                  list && !list->Tiles().empty() && lastEntry_) {
                                if (CarTileBase* last = list->Tiles().back().get())
                                  last->SetIcon(lastEntry_->CustomBuildOrStock->Car);
                              }
                              const auto& map = *firstCars->Info().FirstCars;
                              for (const auto& [id, first] : map) {
                                SelectCar(first->CustomBuildOrStock->Car);
                                break;
                              }
                            }}};
    // The garage's thumbnail camera frames the car as every other thumbnail is framed.
    auto* garage = dynamic_cast<GarageEnvironment*>(Environment());
    Ptr<Camera> camera = garage ? Ptr<Camera>(garage->thumbnailCamera.get()) : nullptr;
    const Ptr<Cars::CustomBuildOrStock> shown = entry ? entry->CustomBuildOrStock : nullptr;
    StartRoutine(CarThumbnailRenderer::Render(
        shown ? shown->Car : nullptr, shown ? shown->CustomBuild : nullptr, camera, selectFirst));
    return;
  }
  if (!entry) return;
  carInfo->Init(entry->CustomBuildOrStock, entry->ShowUpgrades);
  freeSelectionPanel->SetActive(entry->IsFree);
}

void FirstCarScreen::OnSelectPressed() {
  // Only the car the player has seen can be taken: not while the screen comes up, nor before
  // the garage shows a car (a key press that opened this screen must not buy one).
  if (!Shown() || !firstLoadDone_ || leaving_) return;
  firstCars->ApproveSelection(selected_);
}

void FirstCarScreen::OnFreeCarApproved(Callback<> continuation) {
  Loading* loading = uiManager->GetLoading();
  if (!loading) {
    continuation.Fire();
    return;
  }
  loading->ShowLoadingTips(continuation);
}

void FirstCarScreen::OnCarSelectionSuccess() {
  leaving_ = true;
  const Ptr<::Config>& config = settings ? settings->Config() : nullptr;
  if (config && config->SkipMainMenuAfterFirstCar() && lobbyRequestsManager) {
    Ptr<::Settings> s = settings.ptr();
    lobbyRequestsManager->LobbySync({{Keep{s},
                                      [s](const Ptr<wire::LobbySyncResponse>&) {
                                        if (s->Profile())
                                          RacesHelper::LoadCareerRace(*s->Profile());
                                      }}},
                                    {});
    return;
  }
  Ptr<UIManager> ui = uiManager.ptr();
  ui->LoadScene<LobbyScreen>(SceneName::Lobby,
                             Callback<LobbyScreen*>{{Keep{ui}, [](LobbyScreen*) {
                                                       FirstCarFunnelAnalytics::SendLobbyOpened();
                                                     }}});
}
