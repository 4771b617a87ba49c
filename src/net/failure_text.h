// The words of a failure handed to a callback, for the log.
#pragma once

#include <exception>
#include <string>

// The failure's message, or "unknown failure" where it is empty or carries no message.
std::string FailureText(const std::exception_ptr& failure);
