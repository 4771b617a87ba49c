// Readable names of C++ types for logs and messages.
#pragma once

#include <exception>
#include <string>
#include <typeinfo>

// The type's name as the code writes it ("platform::SocketError"); the compiler's own name
// when it cannot be read back.
std::string DemangledName(const std::type_info& type);

// An exception's line for the log: its dynamic type's readable name, ": " and its message.
std::string ExceptionText(const std::exception& e);
