/*
 * Turns the argument list into a CommandLine in three steps: CLI11 binds and checks single
 * options, the texts that were given move into optional fields, and then the rules between options
 * are tested. Help and version requests set exit_now and fill the output text. A bad argument sets
 * exit_now and exit code 2 and fills the error text. Nothing is printed here, so the caller has to
 * look at exit_now before it uses the other fields.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <sstream>

namespace {

// Both numbers are written as they are parsed, so w and h may have changed even when the result is
// false; the caller then gives up with an error.
bool ParseSize(const std::string& text, int& w, int& h) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  // from_chars stops at the first character that does not fit and reports no error, so the end
  // pointers are compared as well: 1280x720p reads 720 but stops before the p and is refused.
  auto [p1, e1] = std::from_chars(text.data(), text.data() + x, w);
  auto [p2, e2] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  return e1 == std::errc() && e2 == std::errc() && p1 == text.data() + x &&
         p2 == text.data() + text.size() && w >= 320 && h >= 240 && w <= 16384 && h <= 16384;
}

// Noon UTC of a YYYY-MM-DD day, in Unix milliseconds.
std::optional<int64_t> NoonOf(const std::string& text) {
  int y = 0;
  unsigned m = 0, d = 0;
  // The length is tested first, which makes the fixed positions below valid to read. A short form
  // such as 2031-1-5 is refused.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const char* s = text.data();
  // Succeeds only if the number fills the whole range, so a month written as 1a fails. Month and
  // day are unsigned, which also refuses a minus sign there.
  auto whole = [](const char* b, const char* e, auto& out) {
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
  };
  if (!whole(s, s + 4, y) || !whole(s + 5, s + 7, m) || !whole(s + 8, s + 10, d)) {
    return std::nullopt;
  }
  const std::chrono::year_month_day day{std::chrono::year{y}, std::chrono::month{m},
                                        std::chrono::day{d}};
  // ok() refuses days that the calendar lacks, such as 30 February. The year limit keeps the
  // result positive: 1970-01-01 gives 43200000.
  if (!day.ok() || y < 1970) return std::nullopt;
  const auto noon = std::chrono::sys_days{day} + std::chrono::hours{12};
  return std::chrono::duration_cast<std::chrono::milliseconds>(noon.time_since_epoch()).count();
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args, std::string& output,
                               std::string& error) {
  CommandLine cl;
  CLI::App app("Strevo: drag and drift racing. Without options it opens the lobby, offline.",
               "strevo");
  app.set_version_flag("--version", std::string("strevo ") + STREVO_VERSION);
  // CLI11 keeps references to these locals and fills them during parse. An empty string afterwards
  // means that the option was not given.
  std::string deployment, scene, test, screenshots, screenshot, size, data_dir, deep_link, record,
      replay, date;
  int frames = 0;
  app.add_option("--deployment", deployment,
                 "start in the first scene and play against the server that FILE names")
      ->type_name("FILE");
  app.add_option("--scene", scene, "start in another scene, in offline mode")->type_name("NAME");
  app.add_option("--test", test,
                 "run the scenarios whose name contains FILTER, in any case (such as "
                 "UITestTickers or UITestTickers.MessageTickerShown; all: every one); the exit "
                 "status says whether all passed")
      ->type_name("FILTER");
  // Bound straight to the field, so its default stays when the option is absent.
  app.add_option("--runner", cl.runner, "which scenarios --test runs")
      ->check(CLI::IsMember({"ui", "physics", "performance"}));
  app.add_flag("--headless", cl.headless, "no window, no sound");
  app.add_flag("--uncapped", cl.uncapped,
               "a window draws as fast as it can instead of at most 60 frames a second, for "
               "measuring (--runner performance draws so too)");
  app.add_option("--screenshots", screenshots,
                 "with --test: a PNG whenever a screen has been shown, and on failure")
      ->type_name("DIR");
  app.add_option("--frames", frames, "stop after N frames")
      ->type_name("N")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // An empty return accepts the text. Refusing 0 and negative numbers here lets a frames
            // value of 0 mean not given further down.
            int value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error == std::errc() && end == text.data() + text.size() && value >= 1) return {};
            return "wants a whole number of frames, 1 or more, not '" + text + "'";
          },
          "N >= 1"));
  app.add_option("--screenshot", screenshot, "with --frames: save the last frame as PNG")
      ->type_name("FILE");
  app.add_option("--size", size, "window size, for example 1280x720")->type_name("WxH");
  app.add_option("--data-dir", data_dir, "keep saves and preferences in DIR")->type_name("DIR");
  app.add_option("--deep-link", deep_link, "open this place once logged in, such as store")
      ->type_name("NAME");
  app.add_option("--record", record,
                 "offline: write the input events of this session to FILE, for --replay")
      ->type_name("FILE");
  app.add_option("--replay", replay,
                 "offline: play the input events that FILE recorded; the exit status says "
                 "whether the player's profile ended as it did then")
      ->type_name("FILE");
  app.add_option("--date", date,
                 "with --headless: the virtual clock starts at noon UTC of this day, so that a run "
                 "repeats whatever day it runs on (else it starts at the machine's time)")
      ->type_name("YYYY-MM-DD");
  app.add_flag("--tutorials-played", cl.tutorials_played,
               "a new player meets no tutorial: offline every tutorial counts as played, as "
               "in the tests (recorded sessions are made and replayed so); online a new "
               "account skips the first tutorial race and goes to the starter car showroom");
  app.add_flag("--club-member", cl.club_member,
               "offline: the new player is already in a club, as in the tests, so that the club "
               "invitation does not open; recorded sessions are made and replayed so");

  // The vector form of parse takes the arguments last first, so they are turned round; in their
  // own order, an option would be parted from its value.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // Help and version requests arrive as exceptions derived from ParseError, so their handlers must
  // stand before the general one; otherwise --help would end as an error with exit code 2.
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    output = app.help();
    cl.exit_now = true;
    return cl;
  } catch (const CLI::CallForVersion&) {
    output = std::string("strevo ") + STREVO_VERSION + "\n";
    cl.exit_now = true;
    return cl;
  } catch (const CLI::ParseError& e) {
    error = std::string("strevo: ") + e.what() + " (see --help)";
    cl.exit_now = true;
    cl.exit_code = 2;
    return cl;
  }
  // An option given with an empty value is treated as if it were absent.
  auto set = [](std::optional<std::string>& out, const std::string& v) {
    if (!v.empty()) out = v;
  };
  set(cl.deployment, deployment);
  set(cl.scene, scene);
  set(cl.test, test);
  set(cl.screenshots, screenshots);
  set(cl.screenshot, screenshot);
  set(cl.data_dir, data_dir);
  set(cl.deep_link, deep_link);
  set(cl.record, record);
  set(cl.replay, replay);
  if (frames > 0) cl.frames = frames;
  // Marks cl as failed and returns a copy of it, so each check below can report and leave in one
  // statement. The first broken rule is the one reported.
  auto fail = [&](const std::string& message) {
    error = "strevo: " + message;
    cl.exit_now = true;
    cl.exit_code = 2;
    return cl;
  };
  if (!size.empty() && !ParseSize(size, cl.width, cl.height)) {
    return fail("--size wants WIDTHxHEIGHT between 320x240 and 16384x16384, not '" + size + "'");
  }
  if (!date.empty()) {
    // NoonOf gives no value for a bad day, so the form is checked before the rules on combining
    // --date with other options.
    cl.clock_start = NoonOf(date);
    if (!cl.clock_start) return fail("--date wants a day as YYYY-MM-DD, not '" + date + "'");
    if (!cl.headless) return fail("--date needs --headless: a window runs on the machine's time");
    if (cl.replay) return fail("--date and --replay exclude each other: a replay keeps its own");
  }
  // The benchmark scenarios measure what a frame costs, so their window is not held to 60.
  if (cl.runner == "performance") cl.uncapped = true;
  if (cl.screenshot && !cl.frames) return fail("--screenshot needs --frames");
  if (cl.screenshots && !cl.test) return fail("--screenshots needs --test");
  if (cl.deployment && cl.scene) return fail("--deployment and --scene exclude each other");
  if (cl.record && cl.replay) return fail("--record and --replay exclude each other");
  // Recording and replaying share these limits, since both belong to an offline session.
  if ((cl.record || cl.replay) && (cl.deployment || cl.test))
    return fail("--record and --replay play offline, without --deployment or --test");
  // Only recording needs a window; --replay together with --headless passes.
  if (cl.record && cl.headless) return fail("--record needs a window: leave out --headless");
  return cl;
}
