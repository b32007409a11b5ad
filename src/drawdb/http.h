#pragma once

#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace tsumugi {

// The HTTP layer failed: no connection, a timeout, a body over the cap, a broken
// transfer. what() is the library's own text, for the user.
class HttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HttpRequest {
    std::string host;
    int port = 80;
    std::string path; // starts with "/"
    std::string userAgent;
    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 30;
    std::size_t maxBodyBytes = 8u << 20;
    // When given and cleared, the transfer stops early (HttpError) so its window can close.
    const std::atomic<bool>* keepRunning = nullptr;
};

struct HttpResponse {
    long status = 0;
    std::string body; // raw bytes as sent
};

// One GET over plain HTTP. Redirects are returned, never followed; the proxy comes from
// the environment (http_proxy, no_proxy) as libcurl reads it. Throws HttpError.
HttpResponse httpGet(const HttpRequest& request);

} // namespace tsumugi
