// Gets the player into the game: registers a device account for a new install, logs in with
// the stored credentials, and runs the chain that follows every login (sync, lobby sync,
// first scene). Main thread only.
#pragma once

#include <string>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "net/async_client.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class Client;
class InformingScreen;
class LobbyRequestsManager;
class PlayerManager;
class Profile;
class Settings;
class UIManager;

class LoginManager : public Object {
  REFLECTED;

 public:
  LoginManager();
  ~LoginManager() override;

  // True while a platform sign-in is in progress (no silent re-sync meanwhile).
  static inline bool IsAuthProcessing = false;
  Event<> OnPlayerLoggedIn;
  bool PrivacyPolicyRejected() const { return privacyPolicyRejected_; }
  bool IsPlayerCreated() const { return playerCreated_; }
  bool IsFirstTutorComplete() const { return firstTutorAccepted_; }

  virtual void RegisterPlayerAndLogin(Callback<> onSuccess, bool beforeRaceTutorial);
  virtual void LoginActiveProfile();
  virtual void LoginExistingProfile(const std::string& username, const std::string& password,
                                    Callback<> onSuccess, Callback<Failure> onFailure);
  void LoadCurrentScene(bool isNewUser, Callback<> onDone);

  // The first tutorial race: the race waits for IsFirstTutorComplete before its intro and,
  // once IsPlayerCreated, calls ShowTutorialMessageAfterRace when it has ended.
  void ShowTutorialMessageAfterRace();
  // The first-car choice that follows the tutorial race.
  void LoadCarShowroom();
  void LoadLobby();

  Inject<Settings> settings{this};
  Inject<Client> client{this};
  Inject<PlayerManager> playerManager{this};
  Inject<LobbyRequestsManager> lobbyRequests{this};
  Inject<UIManager> uiManager{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};

 protected:
  void OnPrivacyPolicyError(Ptr<wire::LoginRequest> request,
                            Callback<int64_t, std::string, bool, std::string> onSuccess,
                            Callback<Failure> onFailure);
  void OnFail(Failure failure);

 private:
  void OnLoginSuccess(bool newPlayer, bool beforeRaceTutorial, Callback<> onDone);
  void InitProfile(const Ptr<Profile>& profile, const std::string& hash);
  void StartNewInstall();
  void OnPrivacyRejected();
  void OpenInformingScreen();
  void CompleteFirstTutor();
  [[nodiscard]] Routine WaitFrameRateStabilized();
  [[nodiscard]] Routine LoadCarShowroomWhenPlayerCreated();

  bool privacyPolicyRejected_ = false;
  bool playerCreated_ = false;
  bool firstTutorAccepted_ = false;
  Ref<InformingScreen> informingScreen_;
};
