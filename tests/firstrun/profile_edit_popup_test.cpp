// The account popup's checks of what was typed, mode by mode, before anything is sent.
#include "firstrun/profile_edit_popup_screen.h"

#include <gtest/gtest.h>

namespace {

using Popup = ProfileEditPopupScreen;

TEST(ProfileEditPopupTest, EachModeRefusesWhatItMustAndSendsTheRest) {
  struct Case {
    std::string refusal, expected;
  };
  std::string mail100 = std::string(88, 'a') + "@example.com";
  const Case cases[] = {
      // The recovery: a name or an address of 3 to 128 characters.
      {Popup::CheckRestore(""), "labelLoginTooShort"},
      {Popup::CheckRestore("12"), "labelLoginTooShort"},
      {Popup::CheckRestore(std::string(129, 'a')), "labelLoginTooBig"},
      {Popup::CheckRestore(mail100), ""},
      {Popup::CheckRestore("incorrectLogin"), ""},
      {Popup::CheckRestore("no way!"), "labelLoginInvalidCharacters"},
      // A new name: not the default prefix, 3 to 30 of the allowed characters; the same name
      // passes (and closes without a request).
      {Popup::CheckName("", "racer"), "labelLoginTooShort"},
      {Popup::CheckName("myPLAYERname", "racer"), "labelLoginInvalidCharacters"},
      {Popup::CheckName("racer", "racer"), ""},
      {Popup::CheckName("ab", "racer"), "labelLoginTooShort"},
      {Popup::CheckName(std::string(31, 'a'), "racer"), "labelLoginTooBig"},
      {Popup::CheckName("fast.lane", "racer"), "labelLoginInvalidCharacters"},
      {Popup::CheckName("Fast Lane_7", "racer"), ""},
      // A new address: typed twice alike, and plausible.
      {Popup::CheckEmail("", ""), "errorConfirmEmail"},
      {Popup::CheckEmail("a@b.cd", "a@b.ce"), "errorConfirmEmail"},
      {Popup::CheckEmail("not-an-address", "not-an-address"), "UPDATE_PROFILE_EMAIL_INVALID"},
      {Popup::CheckEmail("racer+1@mail.example", "racer+1@mail.example"), ""},
      // A new password: typed twice alike, 3 to 30 characters.
      {Popup::CheckNewPassword("abc", "abd"), "errorConfirmPassword"},
      {Popup::CheckNewPassword("", ""), "labelPasswordTooShort"},
      {Popup::CheckNewPassword(std::string(31, 'x'), std::string(31, 'x')), "labelPasswordTooBig"},
      {Popup::CheckNewPassword("s3cret", "s3cret"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.refusal, c.expected);
}

TEST(ProfileEditPopupTest, InputsKeepPlainAsciiWithoutTheQuestionMark) {
  EXPECT_EQ(Popup::KeepAscii("r\xC3\xA9sum\xC3\xA9?@mail.example"), "rsum@mail.example");
  EXPECT_EQ(Popup::KeepAscii("plain-text_1"), "plain-text_1");
}

}  // namespace
