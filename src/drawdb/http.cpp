/*
 * Performs one blocking HTTP GET with libcurl and turns every failure into an HttpError whose text
 * is a Japanese cause followed by libcurl's own words. httpGet builds the URL from host, port and
 * path, allows only the http protocol, leaves redirects unfollowed, and sends the body through
 * writeBody into the response under a byte cap. When a keepRunning flag is given, checkKeepRunning
 * polls it during the transfer and aborts once it is cleared. libcurl's global setup runs once per
 * process, before the first easy handle is made.
 */
#include "drawdb/http.h"

#include "drawdb/drawdb_texts.h"

#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace tsumugi {

namespace {

// The target of writeBody: the response body being filled, the cap taken from maxBodyBytes, and a
// flag that tells httpGet the transfer stopped because of the cap.
struct BodySink {
    std::string* body;
    std::size_t cap;
    bool overCap = false;
};

// A chunk that would push the body past the cap is refused whole, so the body never exceeds cap.
// For example, with 100 bytes left under the cap, a 200-byte chunk is refused and nothing of it is
// kept.
std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const std::size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->cap) {
        sink->overCap = true;
        return 0; // makes libcurl stop with CURLE_WRITE_ERROR
    }
    sink->body->append(data, bytes);
    return bytes;
}

// The four transfer counts are ignored; only the flag decides.
int checkKeepRunning(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* keepRunning = static_cast<const std::atomic<bool>*>(user);
    return keepRunning->load() ? 0 : 1; // non-zero aborts the transfer
}

void initialiseCurlOnce() {
    // curl_global_init is not thread-safe; workers may start the first request.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lets the unique_ptr release the easy handle on every return and throw path.
struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// The user reads the cause in Japanese; the library's own words follow for the details.
std::string networkFailureText(CURLcode code) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return drawdb_text::NetTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
        return drawdb_text::NetHostNotFound;
    case CURLE_COULDNT_RESOLVE_PROXY:
        return drawdb_text::NetProxyNotFound;
    case CURLE_COULDNT_CONNECT:
        return drawdb_text::NetRefused;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return drawdb_text::NetCut;
    // Raised when checkKeepRunning returns non-zero after keepRunning was cleared.
    case CURLE_ABORTED_BY_CALLBACK:
        return drawdb_text::NetStopped;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return drawdb_text::NetBadAddress;
    default:
        return drawdb_text::NetOther;
    }
}

} // namespace

HttpResponse httpGet(const HttpRequest& request) {
    initialiseCurlOnce();
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl)
        throw HttpError(drawdb_text::NetInitFailed);

    HttpResponse response;
    BodySink sink{&response.body, request.maxBodyBytes};
    // Zero-filled so that an empty first byte after a failure means libcurl wrote no detail, and
    // curl_easy_strerror is used instead.
    char errorText[CURL_ERROR_SIZE] = {};
    const std::string url = "http://" + request.host + ":" + std::to_string(request.port) + request.path;

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Plain HTTP only, whatever the host text tries to smuggle in.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(c, CURLOPT_USERAGENT, request.userAgent.c_str());
    // A redirect comes back as the response itself, with its 3xx status.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, request.connectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, request.totalTimeoutSeconds);
    // Lets libcurl refuse early when the server announces a larger size; writeBody's cap covers
    // bodies whose size is not announced.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    // Timeouts must not use signals: requests run on worker threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    // Without a flag, no progress callback is installed and the transfer runs until it ends or
    // times out.
    if (request.keepRunning) {
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, checkKeepRunning);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.keepRunning));
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }

    const CURLcode code = curl_easy_perform(c);
    // Checked before the general failure: the cap's refusal ends in CURLE_WRITE_ERROR, which would
    // otherwise be reported as NetOther.
    if (sink.overCap || code == CURLE_FILESIZE_EXCEEDED)
        throw HttpError(drawdb_text::NetTooLargePrefix + std::to_string(request.maxBodyBytes) +
                        drawdb_text::NetTooLargeSuffix);
    if (code != CURLE_OK) {
        const std::string library =
            errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
        throw HttpError(networkFailureText(code) + drawdb_text::DetailOpen + library +
                        drawdb_text::DetailClose);
    }
    // Reached only after a transfer without error; status stays 0 if libcurl gives none.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    return response;
}

} // namespace tsumugi
