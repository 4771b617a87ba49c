// A small card of an event's selected opponent: the car's thumbnail, the name, the bet and
// how hard the racer is, and the boss icon of the career stage the player is in.
#pragma once

#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "wire/OpponentComplexity.h"

class CarAssetManager;
class GameEventModel;
class Settings;
class ToolkitLayout;
class UiPicture;
class UiText;

class CareerOpponentView : public Component {
  REFLECTED;

 public:
  // The boss icons' children are named this and the stage number counted from 1.
  static constexpr const char* StageIconPrefix = "Texture-Stage-";

  Inject<::CarAssetManager> carAssetManager{this};
  Inject<::Settings> settings{this};

  Ref<UiPicture> opponentCarThumbnail;
  Ref<UiText> opponentNameLabel, betLabel, difficultyLabel;
  Ref<SceneObject> betImage, betInfo;
  Ref<ToolkitLayout> difficultyLayout;  // optional
  Ref<SceneObject> bossIconsContainer;  // optional

  void Init(const GameEventModel& model);

  // The name as the card shows it: upper case, every blank doubled.
  static std::string DisplayName(const std::string& name);
  // The difficulty's text key and colour.
  static std::string DifficultyKey(wire::OpponentComplexity complexity);
  static uint32_t DifficultyColor(wire::OpponentComplexity complexity);
};
