// The display form of right-to-left texts: what is kept as written, what is changed for the
// language, and which texts are left alone.
#include "ui/text/rtl_string_processor.h"

#include <gtest/gtest.h>

namespace {

// Persian and Arabic words, spelled out so that the table reads without a right-to-left editor.
const std::string kCoins = "\u0633\u06A9\u0647";              // Persian, with keheh
const std::string kDays = "\u0631\u0648\u0632";               // Persian
const std::string kHello = "\u0645\u0631\u062D\u0628\u0627";  // Arabic
const std::string kRlm = "\u200F";

TEST(RTLStringProcessorTest, ReverseKeepsProtectedPartsAndReadiesTheRest) {
  struct Case {
    std::string in;
    Language lang;
    std::string out;
  } cases[] = {
      // Markup and placeholders as written; a figure outside them in Persian digits.
      {"<b>{0}</b> " + kCoins + " 5", Language::Persian, kRlm + "<b>{0}</b> " + kCoins + " \u06F5"},
      // A part that occurs twice is kept at both places.
      {"{0} " + kDays + " {0}", Language::Persian, kRlm + "{0} " + kDays + " {0}"},
      // A percent placeholder and a bracketed part keep their digits.
      {"%n1% (x2) " + kDays + " 7", Language::Persian, kRlm + "%n1% (x2) " + kDays + " \u06F7"},
      // A Latin name first: the mark makes the paragraph read from the right.
      {"VIP 3 " + kCoins, Language::Persian, kRlm + "VIP \u06F3 " + kCoins},
      // Arabic yeh and kaf become Persian yeh and keheh.
      {"\u064A\u0643", Language::Persian, kRlm + "\u06CC\u06A9"},
      // Arabic: diacritics go, Western digits stay.
      {"\u0645\u064E\u0631\u062D\u0628\u0627 12", Language::Arabic, kRlm + kHello + " 12"},
      // Each paragraph on its own: one without a right-to-left letter gets no mark.
      {kHello + "\nVIP 2", Language::Arabic, kRlm + kHello + "\nVIP 2"},
      // Already marked: not marked twice.
      {kRlm + kHello, Language::Arabic, kRlm + kHello},
      // An opening "<" without its closing one: a Persian text with tags is left unshaped.
      {"a < b " + kCoins + " 5", Language::Persian, "a < b " + kCoins + " 5"},
      {"", Language::Persian, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RTLStringProcessor::ReverseRTLString(c.in, c.lang), c.out) << c.in;
  }
}

TEST(RTLStringProcessorTest, OnlyTranslatedTextsOfRightToLeftLanguagesAreReadied) {
  struct Case {
    std::string val, file, english;
    Language lang;
    bool changed;
  } cases[] = {
      {"VIP 3 " + kCoins, "vip.txt", "VIP 3 coins", Language::Persian, true},
      {"VIP 3 " + kCoins, "vip.txt", "VIP 3 coins", Language::Arabic, true},
      // Untranslated: the English text stands.
      {"VIP 3", "vip.txt", "VIP 3", Language::Persian, false},
      // The notifications are laid out by the system.
      {"VIP 3 " + kCoins, "notifications.txt", "VIP 3 coins", Language::Persian, false},
      {"VIP 3 " + kCoins, "vip.txt", "VIP 3 coins", Language::Russian, false},
  };
  for (const Case& c : cases) {
    std::string val = c.val;
    RTLStringProcessor::FixRightToLeftLang(val, c.file, c.english, c.lang);
    EXPECT_EQ(val != c.val, c.changed) << c.file << " " << static_cast<int>(c.lang);
    if (c.changed) EXPECT_EQ(val, RTLStringProcessor::ReverseRTLString(c.val, c.lang));
  }
}

}  // namespace
