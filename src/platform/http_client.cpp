/*
 * Runs one blocking libcurl transfer per call. SendHttp sets up a fresh handle, and while
 * curl_easy_perform runs, curl calls back on the same thread to fill a Transfer on the stack with
 * headers and body. Failures become exceptions only after curl has returned, so none is thrown
 * through curl's C code by the size check. The calls share nothing but curl's global set-up.
 */
#include "platform/http_client.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace platform {
namespace {

struct Transfer {
  const HttpRequest* request;
  HttpResponse response;
  bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t bytes = size * count;
  // Checked before appending, so the body never grows past the limit; one of exactly
  // maxResponseBytes still passes.
  if (transfer->response.body.size() + bytes > transfer->request->maxResponseBytes) {
    transfer->tooLarge = true;
    return 0;  // aborts the transfer
  }
  transfer->response.body.append(data, bytes);
  return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::string line(data, size * count);
  if (line.starts_with("HTTP/")) {
    transfer->response.headers.clear();  // a redirect or 100-continue starts a new header block
  } else if (auto colon = line.find(':'); colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    // Header names are case-insensitive in HTTP, so "Content-Type" and "content-type" must end
    // under one key.
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    std::string value = line.substr(colon + 1);
    auto first = value.find_first_not_of(" \t");
    auto last = value.find_last_not_of(" \t\r\n");
    transfer->response.headers[name] =
        first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
  }
  return size * count;
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

HttpResponse SendHttp(const HttpRequest& request) {
  static std::once_flag initialised;
  // Concurrent first calls wait here until the set-up is done, as it must come before any handle
  // is made.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) throw HttpError("cannot start an HTTP transfer");
  CURL* c = curl.get();
  Transfer transfer{&request, {}, false};
  char errorText[CURL_ERROR_SIZE] = "";

  std::unique_ptr<curl_slist, ListDeleter> headers;
  for (const auto& [name, value] : request.headers) {
    std::string line = name + ": " + value;
    curl_slist* list = curl_slist_append(headers.get(), line.c_str());
    if (!list) throw HttpError("out of memory for headers");
    // curl_slist_append returns the head of the list, the same one once the list has entries, so
    // ownership is let go first; a plain reset would free the list still in use. On failure the
    // old list stays owned and is freed by the throw.
    headers.release();
    headers.reset(list);
  }

  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps curl from using signals for its time-outs, which would be unsafe with several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  if (request.method == "HEAD") {
    // HEAD needs this option rather than a custom method name, or curl would wait for a body that
    // never comes.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else if (request.method != "GET") {
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  if (!request.body.empty() || request.method == "POST" || request.method == "PUT") {
    // curl does not copy the body, so the request must live until the transfer ends. The explicit
    // size lets zero bytes through, and an empty POST or PUT still sends a length of 0.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }

  CURLcode result = curl_easy_perform(c);
  // Asked first, because the aborted transfer also sets an error code, whose general write error
  // would hide the real cause.
  if (transfer.tooLarge) {
    throw HttpError(request.method + " " + request.url + ": the answer is larger than " +
                    std::to_string(request.maxResponseBytes) + " bytes");
  }
  if (result != CURLE_OK) {
    throw HttpError(request.method + " " + request.url + ": " +
                    (errorText[0] ? errorText : curl_easy_strerror(result)));
  }
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &transfer.response.status);
  return std::move(transfer.response);
}

std::string BasicAuthorization(const std::string& user, const std::string& password) {
  std::string plain = user + ":" + password;
  // Every 3 bytes, or part of them, become 4 characters, and EVP_EncodeBlock adds a closing zero:
  // "ab:c" is 4 bytes, so 4 * 2 + 1 = 9 are reserved and the returned length, 8, drops the zero.
  std::string encoded(4 * ((plain.size() + 2) / 3) + 1, '\0');
  int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                               reinterpret_cast<const unsigned char*>(plain.data()),
                               static_cast<int>(plain.size()));
  encoded.resize(static_cast<size_t>(length));
  return "Basic " + encoded;
}

}  // namespace platform
