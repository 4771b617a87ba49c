#pragma once
// Tells the game server the device's push token: once per login, and again after asking the
// push service for a fresh one. The token itself is never written to the log.
//
// Main thread only. A token that arrives before a player is logged in waits for the next
// login's sync.

#include <string>

#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/task.h"

class Client;

class FirebaseManager : public Object {
  REFLECTED;

 public:
  FirebaseManager();
  ~FirebaseManager() override;

  Inject<Client> client{this};

  bool IsTokenSent = false;
  bool IsUserExist = false;
  const std::string& Token() const { return token_; }

  // Sends the token unless it is empty or sent already for this login.
  void SendToken();
  // Deletes the current token, asks for a new one and sends it; fails when the service does.
  Ptr<Task<bool>> CreateNewToken();

 protected:
  void PostConstruct();
  void Dispose();

 private:
  void OnTokenReceived(const std::string& token);
  std::string token_;
};
