#pragma once

// The designers' description of one tutorial: whether it may start at all, the lowest client
// version a player must have registered with, and its stages. Each type has a plain asset
// "GameplaySettings/Tutorial/<TYPE>-Settings" and may have an "on" and an "off" copy in
// folders of those names, which the type's remote switch chooses between.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/runtime/reflection.h"
#include "engine/text/text_layout.h"
#include "wire/TutorialType.h"

struct DataNode;
class ParseContext;

// What the tutorial does after a stage's press; only Pause changes anything.
enum class TutorialStageType : int32_t { Complete = 0, InProgress = 1, Pause = 2 };
REFLECT_ENUM(TutorialStageType, Complete, InProgress, Pause);

// One stage record of a tutorial's settings.
struct TutorialStage {
  TutorialStageType stateType = TutorialStageType::Complete;
  int32_t stage = 0;
  bool hasMessage = false;
  std::string headerLocalizationKey;  // empty: no header
  std::string messageLocalizationKey;
  text::HAlign messageAligment = text::HAlign::Center;
  // The popup's continue button is then the only control that advances the stage.
  bool continueButtonAvailable = false;
  // The popup's local position (x, y) and width (z); the height (w) is the popup's own.
  glm::vec4 messageSize{0, 0, 0, 0};
  // Looked up without waiting for a screen (the race HUD).
  bool raceStage = false;
  bool hideTutorialUIBetweenStages = true;
  std::string analyticsEvent;  // onboarding step sent on the stage's press

  TutorialStageType StateType() const { return stateType; }
  int32_t Stage() const { return stage; }
  bool HasMessage() const { return hasMessage; }
  const std::string& HeaderLocalizationKey() const { return headerLocalizationKey; }
  const std::string& MessageLocalizationKey() const { return messageLocalizationKey; }
  text::HAlign MessageAligment() const { return messageAligment; }
  bool ContinueButtonAvailable() const { return continueButtonAvailable; }
  const glm::vec4& MessageSize() const { return messageSize; }
  bool RaceStage() const { return raceStage; }
  bool HideTutorialUIBetweenStages() const { return hideTutorialUIBetweenStages; }
  const std::string& AnalyticsEvent() const { return analyticsEvent; }

  // An unknown key is an error that names its line.
  static bool ParseData(const DataNode& node, TutorialStage& out, ParseContext& ctx);
};

class TutorialStagesSettings : public Object {
  REFLECTED;

 public:
  static constexpr const char* Folder = "GameplaySettings/Tutorial/";

  bool isEnable = true;
  int32_t minMajorVersion = 0, minMinorVersion = 0, minPathVersion = 0;
  std::vector<TutorialStage> stages;

  bool IsEnable() const { return isEnable; }
  int32_t MinMajorVersion() const { return minMajorVersion; }
  int32_t MinMinorVersion() const { return minMinorVersion; }
  int32_t MinPathVersion() const { return minPathVersion; }

  // The first record of that stage number; null when there is none. Valid while the
  // settings live.
  const TutorialStage* GetTutorialStage(int32_t stage) const;

  // The type's asset as its remote switch chooses it; null when there is none. Loaded anew at
  // every call.
  static Ptr<TutorialStagesSettings> Load(wire::TutorialType type);
};

// The enumeration's name of a type ("UPGRADE_NITRO"); the number for a value it does not name.
std::string TutorialTypeName(wire::TutorialType type);
