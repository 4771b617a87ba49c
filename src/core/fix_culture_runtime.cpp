/*
 * Resets both process-wide locales; C++ streams constructed earlier keep their old one.
 */
#include "core/fix_culture_runtime.h"

#include <clocale>
#include <locale>

namespace FixCultureRuntime {

void FixCulture() {
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
}

}  // namespace FixCultureRuntime
