/*
 * Turns a polled scene load into a task, converts duration text into 100 ns ticks, and ties a
 * cancellation token to a component's life. `ToTask` settles the task on the spot when it can and
 * otherwise leaves it to a routine that polls load and token. `Parse` normalises the text and then
 * takes one of two paths: a trailing unit letter selects floating-point arithmetic, anything else
 * the colon form in integers, with `Digits` checking each field.
 */
#include "core/extensions/task_extensions.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace TaskExtensions {
namespace {

// Parameters are taken by value because the routine outlives the `ToTask` call that made it;
// references would dangle once the wait suspends.
Routine WaitForLoad(Ptr<SceneLoad> load, Ptr<Task<bool>> task, CancellationToken token) {
  co_await WaitUntil{[load, token] { return load->IsDone() || token.IsCancellationRequested(); }};
  // Tested again after the wait, so a load that is done by the time the token fires still counts
  // as success.
  if (load->IsDone()) {
    task->SetResult(true);
  } else {
    task->Cancel();
  }
}

}  // namespace

Ptr<Task<bool>> ToTask(Ptr<SceneLoad> load, CancellationToken token) {
  auto task = New<Task<bool>>();
  if (load->IsDone()) {
    task->SetResult(true);
  } else if (token.IsCancellationRequested()) {
    task->Cancel();
  } else if (Runtime* runtime = Runtime::Current()) {
    runtime->Routines().Start(WaitForLoad(load, task, token), task.get());
  }
  return task;
}

}  // namespace TaskExtensions

namespace {

using Ticks = SerializableTimeSpan::Ticks;
constexpr int64_t kTicksPerMs = 10000;
constexpr int64_t kTicksPerSecond = 10000000;

std::invalid_argument Bad(const std::string& text) {
  return std::invalid_argument("'" + text + "' is not a duration");
}

// Digits only, at least one: the one sign of a duration stands before it, never in a field.
int64_t Digits(std::string_view s, const std::string& text) {
  // `from_chars` would accept a leading minus, so a field such as "-5" has to be stopped here.
  if (s.empty() || !std::isdigit(static_cast<unsigned char>(s.front()))) throw Bad(text);
  int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec == std::errc::result_out_of_range) throw std::overflow_error("'" + text + "' is too long");
  if (ec != std::errc() || p != s.data() + s.size()) throw Bad(text);
  return v;
}

}  // namespace

SerializableTimeSpan::Ticks SerializableTimeSpan::Parse(const std::string& text) {
  std::string t;
  for (char c : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t b = 0, e = t.size();
  while (b < e && std::isspace(static_cast<unsigned char>(t[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(t[e - 1]))) --e;
  t = t.substr(b, e - b);
  if (t.empty()) return Ticks(0);

  static constexpr std::pair<char, double> kUnits[] = {
      {'d', 86400.0}, {'h', 3600.0}, {'m', 60.0}, {'s', 1.0}};
  // The last character alone picks the unit: "30s" is thirty seconds, while a bare "30" falls
  // through to whole days.
  for (auto [letter, seconds] : kUnits) {
    if (t.back() != letter) continue;
    std::string number;
    for (char c : t)
      if (c != ' ') number += c;
    size_t nb = 0, ne = number.size();
    while (nb < ne && number[nb] == letter) ++nb;
    while (ne > nb && number[ne - 1] == letter) --ne;
    number = number.substr(nb, ne - nb);
    double value = 0;
    const char* first = number.data();
    const char* last = first + number.size();
    // `from_chars` takes a minus but no plus, so one plus is skipped by hand; "+-5" is emptied to
    // be rejected below.
    if (first != last && *first == '+' && ++first != last && *first == '-') first = last;
    auto [p, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || p != last || first == last) throw Bad(text);
    // "1.5h" gives 1.5 * 3600 * 1000 = 5400000 ms, hence 54000000000 ticks.
    const double ms = std::round(value * seconds * 1000.0);  // halves away from zero
    // Must precede the cast, since converting an out-of-range double to an integer is undefined;
    // it also stops "inf" and "nan", which `from_chars` reads as numbers.
    if (!std::isfinite(ms) ||
        std::fabs(ms) > double(std::numeric_limits<int64_t>::max() / kTicksPerMs))
      throw std::overflow_error("'" + text + "' is too long for a duration");
    return Ticks(static_cast<int64_t>(ms) * kTicksPerMs);
  }

  // [-][d.]hh:mm[:ss[.fffffff]], or whole days.
  std::string_view s = t;
  bool negative = false;
  if (!s.empty() && s.front() == '-') {
    negative = true;
    s.remove_prefix(1);
  }
  int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
  const size_t colon = s.find(':');
  if (colon == std::string_view::npos) {
    days = Digits(s, text);
  } else {
    std::string_view head = s.substr(0, colon);
    const size_t dot = head.find('.');
    if (dot != std::string_view::npos) {
      days = Digits(head.substr(0, dot), text);
      head = head.substr(dot + 1);
    }
    hours = Digits(head, text);
    std::string_view rest = s.substr(colon + 1);
    const size_t colon2 = rest.find(':');
    // Without a second colon this takes the whole rest, so "05:30" is five hours and thirty
    // minutes.
    minutes = Digits(rest.substr(0, colon2), text);
    if (colon2 != std::string_view::npos) {
      std::string_view sec = rest.substr(colon2 + 1);
      const size_t dot2 = sec.find('.');
      seconds = Digits(sec.substr(0, dot2), text);
      if (dot2 != std::string_view::npos) {
        std::string_view digits = sec.substr(dot2 + 1);
        if (digits.empty() || digits.size() > 7) throw Bad(text);
        fraction = Digits(digits, text);
        // Pads to seven places: ".5" becomes 5000000 ticks, ".05" becomes 500000.
        for (size_t i = digits.size(); i < 7; ++i) fraction *= 10;
      }
    }
    if (hours > 23 || minutes > 59 || seconds > 59)
      throw std::overflow_error("'" + text + "' has a part out of range");
  }
  // Staying a day below the limit leaves room for the time of day, so the sum below cannot
  // overflow.
  if (days > std::numeric_limits<int64_t>::max() / (86400 * kTicksPerSecond) - 1)
    throw std::overflow_error("'" + text + "' is too long for a duration");
  // "1.02:03:04.5" is 93784 s, or 937845000000 ticks; the sign then applies to the whole, so
  // "-1.02:00" is minus 26 hours.
  int64_t ticks =
      (((days * 24 + hours) * 60 + minutes) * 60 + seconds) * kTicksPerSecond + fraction;
  return Ticks(negative ? -ticks : ticks);
}

REFLECT(OnDestroyCancellationToken, Component);

CancellationToken OnDestroyCancellationToken::Token() const {
  if (disposed_) throw std::logic_error("the component's cancellation source is disposed");
  return source_.GetToken();
}

void OnDestroyCancellationToken::OnDestroy() {
  source_.Cancel();
  disposed_ = true;
}
