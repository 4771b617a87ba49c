#pragma once
// HTTP and HTTPS requests, blocking, for worker threads.
//
// Certificates and host names are always checked; only http and https are spoken, redirects
// included. A transfer that fails (no connection, a bad certificate, the time-out, a body
// larger than the limit) throws HttpError; any answer from the server, 4xx and 5xx included,
// is a response. Each call is independent and may run on any thread.

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class HttpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct HttpRequest {
  std::string method = "GET";  // GET, POST, PUT, DELETE, HEAD
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::chrono::milliseconds timeout{30000};  // for the whole transfer
  size_t maxResponseBytes = 32u << 20;
};

struct HttpResponse {
  long status = 0;
  std::map<std::string, std::string> headers;  // names in lower case; the last value wins
  std::string body;
};

HttpResponse SendHttp(const HttpRequest& request);

// The value of an "Authorization" header for HTTP Basic authorization.
std::string BasicAuthorization(const std::string& user, const std::string& password);

}  // namespace platform
