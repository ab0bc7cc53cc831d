// HttpGet on libcurl: one easy handle per fetch, so fetches on several threads never share state.
#include "engine/platform/web_fetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>

namespace tw {
namespace {

// Gathers the response across the repeated Append calls of one transfer. tooLong records that
// Append stopped the transfer itself, which the curl result code alone would not tell apart from
// another write failure.
struct Body {
    std::string text;
    bool tooLong = false;
};

// curl calls this once per received chunk. The limit is tested before the chunk is added, so text
// never exceeds kMaxWebFetchBytes, and a body of exactly that size is accepted.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* context) {
    auto* body = static_cast<Body*>(context);
    std::size_t n = size * count;
    if (body->text.size() + n > kMaxWebFetchBytes) {
        body->tooLong = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    body->text.append(data, n);
    return n;
}

bool HasWebScheme(std::string_view address) {
    auto starts = [&](std::string_view prefix) {
        return address.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), address.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    return starts("http://") || starts("https://");
}

}  // namespace

WebResult HttpGet(std::string_view address, std::chrono::milliseconds timeout) {
    WebResult result;
    // url.c_str() below ends at the first NUL, so an address containing one would be fetched in
    // shortened form.
    if (!HasWebScheme(address) || address.find('\0') != std::string_view::npos) {
        result.error = "not an http or https address";
        return result;
    }
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "could not start a transfer";
        return result;
    }
    std::string url(address);
    Body body;
    char errorText[CURL_ERROR_SIZE] = {};
    // curl reads a timeout of 0 as no limit, so zero and negative values become 1 ms.
    long ms = static_cast<long>(std::max<std::chrono::milliseconds::rep>(timeout.count(), 1));
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(ms, 5000L));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM tricks: fetches run on worker threads
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Trackwright");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    CURLcode rc = curl_easy_perform(curl);
    // The status lives in the handle, so it must be read before cleanup.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);

    result.text = std::move(body.text);
    // Tested before rc, because stopping in Append also makes rc an error, with a less useful
    // message.
    if (body.tooLong) {
        result.error = "response longer than " + std::to_string(kMaxWebFetchBytes) + " bytes";
        result.text.clear();
    } else if (rc != CURLE_OK) {
        result.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    } else if (result.status >= 400) {
        // The body of an HTTP error stays in result.text, although ok is not set.
        result.error = "HTTP " + std::to_string(result.status);
    } else {
        result.ok = true;
    }
    return result;
}

}  // namespace tw
