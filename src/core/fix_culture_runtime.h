// Number and date formatting that reads the same on every device: the process's C and C++
// locales become the classic one ("C"), whatever the environment asks for. Run once at start,
// before anything formats or parses text; main thread.
#pragma once

namespace FixCultureRuntime {

void FixCulture();

}  // namespace FixCultureRuntime
