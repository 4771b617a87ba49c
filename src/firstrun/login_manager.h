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
class FacebookClient;
class GooglePlusLoginHelper;
class HuaweiLoginHelper;
class SystemTools;
class TickersManager;
class LobbyRequestsManager;
class PlayerManager;
class Profile;
class Settings;
class UIManager;

// What a platform game-service login found; values as stored.
enum class GCLoginResult {
  FakeGcManager = 0,
  UserIsntLoggedIn = 1,
  Error = 2,
  GameCenterIdIsFree = 3,
  ProfileLoggedInSettings = 4,
};

class LoginManager : public Object {
  REFLECTED;

 public:
  LoginManager();
  ~LoginManager() override;

  // True while a platform sign-in is in progress (no silent re-sync meanwhile).
  static inline bool IsAuthProcessing = false;
  // Set by the start switch --tutorials-played: a new account skips the first tutorial race
  // and goes from the privacy policy to the starter car showroom.
  static inline bool NewPlayersSkipTheFirstRace = false;
  // The texts of the message a new player reads before the first race.
  static constexpr const char* FirstRaceMessageHeader = "TutorialLoadingHeader_1";
  static constexpr const char* FirstRaceMessageBody = "TutorialLoadingBody_1";
  Event<> OnPlayerLoggedIn;
  bool PrivacyPolicyRejected() const { return privacyPolicyRejected_; }
  bool IsPlayerCreated() const { return playerCreated_; }
  bool IsFirstTutorComplete() const { return firstTutorAccepted_; }

  virtual void RegisterPlayerAndLogin(Callback<> onSuccess, bool beforeRaceTutorial);
  virtual void LoginActiveProfile();
  virtual void LoginExistingProfile(const std::string& username, const std::string& password,
                                    Callback<> onSuccess, Callback<Failure> onFailure);
  // Calls `onDone`, then loads the scene that follows a login: the car showroom for a new
  // user, else a stored deep link, the current career race or the lobby.
  void LoadCurrentScene(bool isNewUser, Callback<> onDone);

  // Platform and social sign-ins: the provider's sign-in, the game login, a sync and a lobby
  // sync, then `onSuccess` with whether the server made a new profile; no scene is loaded.
  // Facebook ends a failed login in `onFailure`; Google, Apple and Huawei end it in the
  // failure step, and call `onLoginFailure` when the provider's sign-in did not complete. A
  // sync refused after the login ends in the sign-in's own failure callback as well, while a
  // failed lobby sync leads on to `onSuccess`. A failed or refused Google login makes the
  // profile that was active before it active again.
  virtual void LoginFacebook(Callback<bool> onSuccess, Callback<> onFailure);
  // Throws GoogleLoginException when the store's services are missing.
  virtual void LoginGoogle(Callback<bool> onSuccess, Callback<> onLoginFailure);
  virtual void LoginAppleId(Callback<bool> onSuccess, Callback<> onLoginFailure);
  virtual void LoginHuaweiId(Callback<bool> onSuccess, Callback<> onLoginFailure);
  // A new account bound to the platform's game-service player, then the chain after a login;
  // true once the chain reaches its scene step.
  void RegisterNewGameCenterPlayer(Ptr<wire::GameCenterIdentityVerification> param,
                                   Callback<bool> callback);
  // Logs in the account bound to that player, without making one and without a sync.
  void LoginGameCenter(Ptr<wire::GameCenterIdentityVerification> param,
                       Callback<GCLoginResult> callback);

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
  Inject<FacebookClient> facebookClient{this};
  Inject<GooglePlusLoginHelper> googleLogin{this};
  Inject<HuaweiLoginHelper> huaweiLogin{this};
  Inject<SystemTools> systemTools{this};
  Inject<TickersManager> tickers{this};

 protected:
  // For logins that make the account at once, without a sync (offline mode).
  void MarkPlayerCreated() { playerCreated_ = true; }
  // For a first start that shows no opening message: the tutorial race need not wait for it.
  void MarkFirstTutorAccepted() { firstTutorAccepted_ = true; }
  void OnPrivacyPolicyError(Ptr<wire::LoginRequest> request,
                            Callback<int64_t, std::string, bool, std::string> onSuccess,
                            Callback<Failure> onFailure);
  void OnFail(Failure failure);

 private:
  // Tells the player, once, that the saves could not be read before a new account replaces
  // the old one; the login goes on when the message is closed. False when there is nothing to
  // tell.
  bool TellAboutUnreadableSaves();
  void OnLoginSuccess(bool newPlayer, bool beforeRaceTutorial, Callback<> onDone);
  // The login chain's scene step: the game progress is reported, `onDone` called and
  // `OnPlayerLoggedIn` raised, then the scene loads.
  void FinishLoginChain(bool isNewUser, Callback<> onDone);
  void InitProfile(const Ptr<Profile>& profile, const std::string& hash);
  // The stored profile of the id, or a new one with an empty hash; the hash is stored and the
  // profile made active.
  Ptr<Profile> TakeProfile(int64_t userId, const std::string& hash);
  // The sync and the lobby sync of a platform or social sign-in; a failed sync ends in
  // `onFailure`.
  void OnSocialLoginSuccess(int64_t userId, const std::string& hash, bool newPlayer,
                            Callback<bool> onSuccess, Callback<> onFailure);
  // The steps after every sync of a login.
  void OnPlayerSync();
  // The login chain once the player is synced: the lobby sync or pre-sync, then the scene.
  void OnPlayerSynced(bool newPlayer, bool beforeRaceTutorial, Callback<> onDone);
  // A new device account was made: it becomes the active profile and the login chain goes on.
  void OnNewPlayerRegistered(int64_t userId, const std::string& hash, bool beforeRaceTutorial,
                             Callback<> onSuccess);
  // The popup after the tutorial race was closed: the player goes to choose a first car.
  void OnTutorialMessageAfterRaceClosed();
  // After a lobby sync, the current career race, or the lobby when there is none.
  void TryLoadRace();
  // The policy screen for a login the server refused for want of agreement: agreeing sends the
  // same login again.
  void OpenPrivacyPolicyScreen(Ptr<wire::LoginRequest> request,
                               Callback<int64_t, std::string, bool, std::string> onSuccess,
                               Callback<Failure> onFailure);
  Callback<Ptr<wire::LoginRequest>, Callback<int64_t, std::string, bool, std::string>,
           Callback<Failure>>
  PrivacyPolicyHandler();
  void SendHuaweiLoginRequest(Callback<bool> onSuccess, Callback<> onLoginFailure);
  void StartNewInstall();
  void OnPrivacyRejected();
  void OpenInformingScreen();
  void CompleteFirstTutor();
  [[nodiscard]] Routine WaitFrameRateStabilized();
  [[nodiscard]] Routine LoadCarShowroomWhenPlayerCreated();

  bool privacyPolicyRejected_ = false;
  bool playerCreated_ = false;
  bool firstTutorAccepted_ = false;
};
