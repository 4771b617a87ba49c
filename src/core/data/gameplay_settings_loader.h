#pragma once

// Designer-made gameplay settings by their place under "GameplaySettings/". Each loader
// returns the asset, or null when it is missing or of another type. T's name is its class
// name without namespace.

#include <string>
#include <string_view>

#include "core/log.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/resources.h"

namespace GameplaySettingsLoader {

// A faulty asset, one of another type among them, is logged and counts as none.
template <class T>
Ptr<T> LoadSettings(std::string_view path) {
  try {
    return Resources::Load<T>(path);
  } catch (const DataError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

// "GameplaySettings/T/T".
template <class T>
Ptr<T> LoadSettings() {
  std::string name(T::StaticType().Name());
  return LoadSettings<T>("GameplaySettings/" + name + "/" + name);
}

// "GameplaySettings/<path>/T".
template <class T>
Ptr<T> LoadSettingsCustomPath(std::string_view path) {
  return LoadSettings<T>("GameplaySettings/" + std::string(path) + "/" +
                         std::string(T::StaticType().Name()));
}

// "GameplaySettings/RacePass/Localization/T".
template <class T>
Ptr<T> LoadRacePassLocalization() {
  return LoadSettings<T>("GameplaySettings/RacePass/Localization/" +
                         std::string(T::StaticType().Name()));
}

// The stage settings of a tutorial type: those of its remote variant ("on", "off") when it has
// one and they exist, else the plain ones.
template <class T>
Ptr<T> LoadTutorialStageSettings(std::string_view tutorialType, std::string_view variant) {
  const std::string file = std::string(tutorialType) + "-Settings";
  if (!variant.empty()) {
    std::string path = "GameplaySettings/Tutorial/" + std::string(variant) + "/" + file;
    if (Resources::Exists(path + ".yaml")) {
      if (auto settings = LoadSettings<T>(path)) return settings;
    }
  }
  return LoadSettings<T>("GameplaySettings/Tutorial/" + file);
}

}  // namespace GameplaySettingsLoader
