/*
 * Fetches one URL over https with libcurl and installs that fetch as HttpsDownload::get when the
 * module loads. getOverHttps sets up an easy handle with two callbacks that share one Transfer as
 * user data: the write callback appends into the result up to a byte limit, and the progress
 * callback polls the caller's cancel flag. After the transfer it copies out the status, the final
 * URL and libcurl's message.
 */
#include "platform/ios/https_download.h"

#include <curl/curl.h>

namespace vosk {

namespace {

// Per-transfer state shared by both callbacks; it lives on getOverHttps's stack for the whole
// curl_easy_perform call.
struct Transfer {
    HttpsDownload* out = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    size_t maxBytes = 0;
};

size_t keep(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    // A chunk is kept whole or not at all: with maxBytes 100 and 90 already kept, a 20-byte chunk
    // returns 0, libcurl ends with CURLE_WRITE_ERROR, and bytes stays at 90.
    const size_t n = size * count;
    // Past the limit the transfer stops: what a caller wants sits at the top of the page.
    if (transfer->out->bytes.size() + n > transfer->maxBytes)
        return 0;
    transfer->out->bytes.append(data, n);
    return n;
}

// A non-zero return aborts the transfer, so setting cancel stops it at the next progress tick.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

HttpsDownload getOverHttps(const std::string& url, const std::atomic<bool>& cancel,
                           const std::string& caFile, size_t maxBytes, long timeoutSeconds) {
    HttpsDownload download;
    CURL* curl = curl_easy_init();
    if (!curl) {
        download.error = "libcurl could not start";
        return download;
    }
    Transfer transfer{&download, &cancel, maxBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    // Keeps libcurl from using signals to enforce the timeout.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (!caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &download.status);
    char* finalUrl = nullptr;
    curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &finalUrl);
    download.finalUrl = finalUrl ? finalUrl : url;
    // A write error while cancel is unset is taken as the maxBytes stop, so a capped page still
    // counts as read; a cancel or a timeout leaves read false.
    download.read = result == CURLE_OK || (result == CURLE_WRITE_ERROR && !cancel.load());
    download.error = curl_easy_strerror(result);
    curl_easy_cleanup(curl);
    return download;
}

}  // namespace

}  // namespace vosk

namespace {
const bool registered = [] {
    vosk::HttpsDownload::get = &vosk::getOverHttps;
    return true;
}();
}  // namespace
