/*
 * Shows one message at a time and moves along a chain that the localized texts define. Init looks
 * up the speaker, the message and the "-next" text under one prefix, and that last text decides
 * both which button is visible and what nextMessage_ holds. Next then either runs Init again with
 * the stored prefix or closes the screen. Close fires the caller's callback after the closing is
 * done, while the other buttons load a different scene.
 */
#include "career/career_message_screen.h"

#include "career/career_race_loader.h"
#include "lobby/lobby_screen.h"
#include "social/profile/profile_screen.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "cars/dealer/cars_filter.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/Profile.h"

REFLECT(CareerMessageScreen, ScreenController, FIELD(messageText), FIELD(characterImage),
        FIELD(charcterNameText), FIELD(buttonsParent), METHOD(Next), METHOD(Close),
        METHOD(EndCareer), METHOD(Shop), METHOD(Profile));

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative char values.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

// When Next calls this, prefix refers to nextMessage_ itself, which InitTextAndButtons overwrites.
// Anything that reads prefix must therefore stay before that call.
void CareerMessageScreen::Init(const std::string& prefix, const std::string& trigger) {
  currentMessagePrefix_ = prefix;
  trigger_ = trigger;
  std::string character = Localize(prefix + "-character");
  if (character == "clan-member") {
    const auto& profile = settings ? settings->Profile() : nullptr;
    int32_t clan = profile && profile->Thrift() ? profile->Thrift()->Clan() : 0;
    // The number picks both picture and name: clan 2 gives "clan-member2", and without a profile
    // it is "clan-member0".
    character += std::to_string(clan);
  }
  characterImage->SetPicture("Characters/" + character);
  charcterNameText->SetText(Localize(character));
  InitTextAndButtons();
}

void CareerMessageScreen::InitTextAndButtons() {
  CommonInitializationTextAndButtons();
  if (SceneObject* b = button_.get())
    CareerRaceLoader::Focus(*uiManager, *this, b->GetComponent<UiSelectable>());
}

void CareerMessageScreen::CommonInitializationTextAndButtons() {
  messageText->SetText(Localize(currentMessagePrefix_ + "-message"));
  std::string next = Localize(currentMessagePrefix_ + "-next");
  // A hyphen tells a message prefix from a button name. A text such as "1-11-start" is kept for
  // Next, while "close" shows the child "Button-Close", matched without regard to case.
  if (next.find('-') != std::string::npos) {
    ShowOnly("Button-Next", false);
    nextMessage_ = next;
  } else {
    ShowOnly("button-" + next, true);
    nextMessage_.clear();
  }
}

void CareerMessageScreen::ShowOnly(const std::string& name, bool ignoreCase) {
  SceneObject* parent = buttonsParent.get();
  if (!parent) return;
  std::string wanted = ignoreCase ? Lower(name) : name;
  // Cleared first, so that with no matching child button_ is null and InitTextAndButtons sets no
  // focus.
  button_ = nullptr;
  for (const Ptr<SceneObject>& child : parent->Children()) {
    if (!child) continue;
    std::string have = ignoreCase ? Lower(child->Name()) : child->Name();
    bool match = have == wanted;
    child->SetActive(match);
    if (match) button_ = child.get();
  }
}

void CareerMessageScreen::Next() {
  if (!nextMessage_.empty()) {
    Init(nextMessage_, trigger_);
  } else {
    Close();
  }
}

void CareerMessageScreen::Close() {
  // A second tap or a back press during the closing ends here, so the callback is not fired twice.
  if (closing_) return;
  closing_ = true;
  // The screen is gone when its close has finished: the manager carries the callback.
  Callback<> done = OnCloseCallback;
  CloseScreen({{uiManager.ptr(), [done] { done.Fire(); }}});
}

void CareerMessageScreen::EndCareer() {
  uiManager->LoadScene(SceneName::Lobby);
}

void CareerMessageScreen::Shop() {
  DependencyInjector::Resolve<CarsFilter>()->Reset();
  CareerRaceLoader::OpenCarDealer(*uiManager);
}

void CareerMessageScreen::Profile() {
  uiManager->LoadScene<LobbyScreen>(
      SceneName::Lobby, Callback<LobbyScreen*>{[](LobbyScreen*) {
        // Runs from the load's callback, as the profile opens over the lobby and not over this
        // screen.
        ProfileScreen::Open(ProfileScreen::StartingTab::ProfileEditSwitch);
      }});
}

void CareerMessageScreen::OnBackPressed() {
  Close();
}
