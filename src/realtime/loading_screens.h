// The components of three custom loading screens: the real-time race's start, which shows the
// two racers' cards, the rumble race's start, which shows the event's picture, and the game's
// first start, whose regional icon stays hidden.
#pragma once

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class OpponentGameWrapper;
class SearchOpponentRacer;
class UIAssetManager;
class UiPicture;

class LoadingRealTime : public Component {
  REFLECTED;

 public:
  static constexpr const char* kTemplate = "ui/loading/Loading-RTM";

  Ref<SearchOpponentRacer> player, opponent;
  Ref<SceneObject> botIcon;  // may be unset

  // The player's own card and the found opponent's; the holiday bot shows its mark.
  void Init(const Ptr<OpponentGameWrapper>& opponentGame);
};

class LoadingRumble : public Component {
  REFLECTED;

 public:
  static constexpr const char* kTemplate = "ui/loading/Loading-Rumble";
  static constexpr const char* kPicturePrefix = "RandomRumble/RumbleEvent-";

  Inject<UIAssetManager> assetManager{this};
  Ref<UiPicture> typeImage;

  // Shows the picture of the rumble event `id`; a missing one leaves the image empty.
  void Init(int id);

  void Awake() override;
};

class LoadingStart : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> iranIcon;

  void Awake() override;
};
