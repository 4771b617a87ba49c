/*
 * Builds the exception's text from the error code, carries the code and the optional answer with
 * it, and tests a caught failure for one code.
 */
#include "net/client_server_exception.h"

#include "net/async_client.h"

ClientServerException::ClientServerException(wire::ResponseError error, Ptr<wire::Record> response)
    : std::runtime_error("ClientServerException: " + ErrorName(error)),
      error_(error),
      response_(std::move(response)) {}

std::string ClientServerException::ErrorName(wire::ResponseError error) {
  std::string_view name = wire::EnumName(error);
  if (!name.empty()) return std::string(name);
  return std::to_string(static_cast<int32_t>(error));
}

bool IsServerError(const std::exception_ptr& failure, wire::ResponseError error) {
  // A failure of another type gives null here and so never matches.
  const auto* e = FailureAs<ClientServerException>(failure);
  return e && e->Error() == error;
}
