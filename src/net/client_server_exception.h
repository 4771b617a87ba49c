// A failure reported by the server: the response's error code and, for some answers, the
// response itself.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/runtime/object.h"
#include "wire/ResponseError.h"
#include "wire/record.h"

class ClientServerException : public std::runtime_error {
 public:
  explicit ClientServerException(wire::ResponseError error, Ptr<wire::Record> response = nullptr);

  wire::ResponseError Error() const { return error_; }
  const Ptr<wire::Record>& Response() const { return response_; }

  // The code's name, or its number when the enumeration does not name it.
  static std::string ErrorName(wire::ResponseError error);

 private:
  wire::ResponseError error_;
  Ptr<wire::Record> response_;
};

// True when the failure is the server's answer with this error code.
bool IsServerError(const std::exception_ptr& failure, wire::ResponseError error);
