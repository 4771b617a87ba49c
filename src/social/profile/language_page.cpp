#include "social/profile/language_page.h"

#include <string>

#include "core/application_event_dispatcher.h"
#include "core/settings/options.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "social/profile/profile_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"

REFLECT(LanguagePage, ProfileTab, FIELD(profileScreen), FIELD(applyButton),
        reflect::Field<Self, &Self::languageButtonPaths>("languageButtons"),
        METHOD(ApplyLanguageChange));

namespace {

// The language a toggle stands for: the first whose name its object's name holds, the
// longer name first so that "AmericanSpanish" is not read as "Spanish".
std::optional<Language> LanguageOf(const std::string& objectName) {
  std::optional<Language> best;
  size_t bestLength = 0;
  for (int i = 0; i <= static_cast<int>(Language::Persian); ++i) {
    const auto language = static_cast<Language>(i);
    const std::string_view name = LanguageName(language);
    if (name.size() > bestLength && objectName.find(name) != std::string::npos) {
      best = language;
      bestLength = name.size();
    }
  }
  return best;
}

}  // namespace

void LanguagePage::OnAwaked() {
  languageButtons.clear();
  for (const std::string& path : languageButtonPaths) {
    SceneObject* found = GameObject()->Find(path);
    languageButtons.emplace_back(found ? found->GetComponent<UiToggle>() : nullptr);
  }
  // The stored choice, which stays the current language even while its texts fall back to
  // English.
  chosenLanguage_ = Options::GetLanguage();
  const std::string current(LanguageName(chosenLanguage_));
  bool switched = false;
  for (const Ref<UiToggle>& button : languageButtons) {
    UiToggle* toggle = button.get();
    if (!toggle) continue;
    const std::string& name = toggle->GameObject()->Name();
    // The current language's toggle: the first whose name holds the language's name.
    if (!switched && name.find(current) != std::string::npos) {
      toggle->SetIsOnSilently(true);
      switched = true;
    }
    if (std::optional<Language> language = LanguageOf(name)) {
      const Language chosen = *language;
      toggle->changed += {this, [this, chosen](bool on) {
                            if (on) SetLanguage(chosen);
                          }};
    }
  }
  ShowApply();
}

void LanguagePage::OnEnabled() {
  ShowApply();
}

void LanguagePage::SetLanguage(Language language) {
  chosenLanguage_ = language;
  ShowApply();
}

void LanguagePage::ShowApply() {
  applyButton->SetActive(chosenLanguage_ != Options::GetLanguage());
}

void LanguagePage::ApplyLanguageChange() {
  Options::SetLanguage(chosenLanguage_);
  Localization::SetLanguage(Options::GetLanguage());
  eventDispatcher->FireOnLanguageChange();
  if (uiManager->CurrentSceneName() == "Lobby") {
    uiManager->LoadScene(SceneName::Lobby);
  } else if (ProfileScreen* screen = profileScreen.get()) {
    screen->CloseScreen();
  }
}
