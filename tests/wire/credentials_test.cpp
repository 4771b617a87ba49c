// The text form of the records that carry credentials shows a mask instead of them.
#include <gtest/gtest.h>

#include "wire/ClientStateData.h"
#include "wire/GameCenterIdentityVerification.h"
#include "wire/HuaweiLogin.h"
#include "wire/LoginRequest.h"
#include "wire/LoginResponse.h"
#include "wire/ProfileCredentialsData.h"
#include "wire/ProfileData.h"
#include "wire/SendTokenRequest.h"
#include "wire/UpdateProfileRequest.h"

namespace wire {
namespace {

// Goes into the binary fields, while the text fields get "hunter2"; ExpectMasked searches for both
// forms, so one helper serves every record here.
const Bytes kSecret = {0x53, 0x45, 0x43, 0x52};  // prints as 53454352

// Looking for the mask as well as for the missing secrets matters: a text form that simply left
// the field out would otherwise pass. One mask is enough to pass, however many secrets the record
// holds.
void ExpectMasked(const Record& record) {
  std::string text = record.ToString();
  EXPECT_EQ(text.find("53454352"), std::string::npos) << text;
  EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
  EXPECT_NE(text.find("***"), std::string::npos) << text;
}

TEST(WireCredentials, AreMaskedInTheTextForm) {
  auto login = New<LoginRequest>();
  login->SetPassword(kSecret);
  login->SetFacebookAccessToken("hunter2");
  login->SetGoogleIdToken("hunter2");
  login->SetAppleIdToken("hunter2");
  login->SetUserId(42);
  ExpectMasked(*login);
  // Masking must be per field: an ordinary value in the same record still prints, so a text form
  // that hid everything would fail here.
  EXPECT_NE(login->ToString().find("UserId: 42"), std::string::npos);

  auto session = New<LoginResponse>();
  session->SetSessionId(kSecret);
  session->SetPassword(kSecret);
  ExpectMasked(*session);

  auto update = New<UpdateProfileRequest>();
  // Both hashes hold the same bytes, so leaving either one unmasked fails the search.
  update->SetOldPasswordHash(kSecret);
  update->SetNewPasswordHash(kSecret);
  ExpectMasked(*update);

  auto token = New<SendTokenRequest>();
  token->SetToken("hunter2");
  ExpectMasked(*token);

  auto huawei = New<HuaweiLogin>();
  huawei->SetPlayerSSign("hunter2");
  ExpectMasked(*huawei);

  auto center = New<GameCenterIdentityVerification>();
  center->SetSalt(kSecret);
  ExpectMasked(*center);

  // The local files.
  auto state = New<ClientStateData>();
  // Two secrets in one record again, and neither may show.
  state->SetSessionId(kSecret);
  state->SetChannelSecret(kSecret);
  ExpectMasked(*state);
  auto credentials = New<ProfileCredentialsData>();
  credentials->SetPasswordHash(kSecret);
  ExpectMasked(*credentials);
  auto profile = New<ProfileData>();
  profile->SetPasswordHash(kSecret);
  ExpectMasked(*profile);
}

}  // namespace
}  // namespace wire
