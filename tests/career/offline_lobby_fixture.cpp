/*
 * Brings the offline player to the lobby before a test body runs: clears the injector, sets up the
 * race scene, sets the two offline flags, loads the lobby and waits until it is shown and takes
 * input.
 */
#include "career/offline_lobby_fixture.h"

#include "lobby/lobby_screen.h"

namespace career_testing {

void OfflineLobbyTest::SetUp() {
  DependencyInjector::ClearCache();
  RaceSceneTest::SetUp();
  // Atlas pictures from the game's assets, as the game reads them.
  resources_->Pictures().SetFileReader([](std::string_view name) {
    // The ".svg" file wins and the bare name is the fallback: "a/b" is tried as "ui/a/b.svg", then
    // as "ui/a/b".
    const std::string base = std::string("ui/") += name;
    if (auto bytes = Resources::LoadBytes(base + ".svg")) return bytes;
    return Resources::LoadBytes(base);
  });
  SceneInitializer::OfflineModeEntered = true;
  SceneInitializer::AppStartInitialized = true;
  Ui().LoadScene(SceneName::Lobby);
  ASSERT_TRUE(Until([&] {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    return lobby && lobby->Shown() && Ui().IsInputEnabled();
  }));
}

}  // namespace career_testing
