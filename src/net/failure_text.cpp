/*
 * Rethrows the stored exception to read its message, since an exception_ptr cannot be inspected
 * directly.
 */
#include "net/failure_text.h"

std::string FailureText(const std::exception_ptr& failure) {
  if (!failure) return "unknown failure";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}
