// The profile screen's language page: one toggle a language, matched to its language by the
// language's name within the toggle object's name (the first match in template order wins),
// and an apply button shown while the chosen language differs from the current one. Applying
// stores the choice, reloads the texts and tells the game; in the lobby the lobby scene is
// loaded again, elsewhere the profile screen closes. A language without its own texts shows
// the English ones. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/settings/language.h"
#include "social/profile/profile_tab.h"

class ApplicationEventDispatcher;
class ProfileScreen;
class UIManager;
class UiToggle;

class LanguagePage : public ProfileTab {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};

  // Set from the template.
  Ref<ProfileScreen> profileScreen;
  Ref<SceneObject> applyButton;
  std::vector<std::string> languageButtonPaths;  // in data `languageButtons`
  std::vector<Ref<UiToggle>> languageButtons;

  void SetLanguage(Language language);
  void ApplyLanguageChange();

 protected:
  void OnAwaked() override;
  void OnEnabled() override;

 private:
  void ShowApply();
  Language chosenLanguage_ = Language::English;
};
