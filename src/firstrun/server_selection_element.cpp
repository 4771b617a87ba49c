/*
 * Fills a dropdown with server choices and applies the chosen one to the stored options and the
 * running client. The position in hosts_ is the link between the two halves: Init writes hosts_
 * and the dropdown in the same order, and OnHostSelected turns an index back into a tag and an
 * endpoint. The options are written before any scene is loaded, so whatever starts next reads the
 * new choice.
 */
#include "firstrun/server_selection_element.h"

#include <algorithm>

#include "core/device/server_utils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_dropdown.h"
#include "net/client.h"
#include "player/settings.h"
#include "ui/screens/scene_initializer.h"
#include "ui/screens/ui_manager.h"

REFLECT(ServerSelectionElement, Component, FIELD(dropdown), METHOD(OnHostSelected));

void ServerSelectionElement::Init() {
#ifdef STREVO_DEVELOPMENT
  Init(true);
#else
  Init(false);
#endif
}

void ServerSelectionElement::Init(bool developmentBuild) {
  DependencyInjector::InjectObject(*this);
  // An assigned dropdown wins; the component on the same object is only the fallback.
  if (!dropdown) dropdown = GetComponent<UiDropdown>();
  GameObject()->SetActive(developmentBuild);
  if (!developmentBuild || !dropdown) return;
  // Clearing the list here, and the handler and options further down, lets Init run again without
  // doubling entries or calls.
  hosts_.clear();
  for (const std::string& tag : ServerUtils::Tags())
    hosts_.emplace_back(tag, ServerUtils::GetHost(tag));
  hosts_.emplace_back(kOffline, std::string());
  const std::string custom = Options::CustomHost();
  // The custom entry appears only if the stored address parses, so choosing it always yields a
  // host and port.
  if (ServerUtils::TryParseHost(custom)) hosts_.emplace_back(kCustom, custom);

  dropdown->changed.RemoveOwner(this);
  dropdown->ClearOptions();
  std::vector<std::string> tags;
  for (const auto& [tag, endpoint] : hosts_) tags.push_back(tag);
  dropdown->AddOptions(tags);
  auto found = std::find(tags.begin(), tags.end(), Options::HostTag());
  // A stored tag that is not in the list shows the first entry, while the stored option itself
  // stays unchanged.
  dropdown->SetValueWithoutNotify(found == tags.end() ? 0 : static_cast<int>(found - tags.begin()));
  // Bound only now, so that the first selection changes nothing.
  dropdown->changed += {this, &ServerSelectionElement::OnHostSelected};
}

void ServerSelectionElement::OnHostSelected(int index) {
  if (index < 0 || index >= static_cast<int>(hosts_.size())) return;
  // Copies the pair, so tag and endpoint do not depend on hosts_ during the scene changes below.
  const auto [tag, endpoint] = hosts_[static_cast<size_t>(index)];
  const std::string previous = Options::HostTag();
  if (tag == previous) return;
  Log::Info("Server selected: " + tag + " " + endpoint);
  Options::SetHostTag(tag);
  Options::SetHost(endpoint);
  if (tag == kOffline) {
    // The next scene starts offline.
    SceneInitializer::AppStartInitialized = false;
    uiManager->ClearOnlyForTests();
    uiManager->LoadScene(SceneName::Lobby);
    return;
  }
  if (previous == kOffline) {
    // Back online: every service goes, and the game starts again from its first scene.
    SceneInitializer::AppStartInitialized = false;
    uiManager->ClearOnlyForTests();
    DependencyInjector::ClearCache();
    // Resolved anew because the cache was just cleared; the injected uiManager is the one from
    // before.
    DependencyInjector::Resolve<UIManager>()->LoadScene(SceneName::First);
  }
  if (auto parsed = ServerUtils::TryParseHost(endpoint)) {
    auto client = DependencyInjector::Resolve<Client>();
    client->Host = parsed->host;
    client->Port = parsed->port;
  }
  DependencyInjector::Resolve<Settings>()->RequestReSync();
}
