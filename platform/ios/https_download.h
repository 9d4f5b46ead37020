#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace vosk {

// One https GET through libcurl (redirects followed, https only), made in the media module.
struct HttpsDownload {
    // The transfer ran to its end, or stopped at maxBytes (the bytes up to there are kept).
    bool read = false;
    long status = 0;
    // Where the redirects ended.
    std::string finalUrl;
    std::string bytes;
    // libcurl's words for how the transfer ended.
    std::string error;

    // Gives up when cancel is set or after timeoutSeconds; caFile (PEM), when not empty, is the
    // only authority trusted. Filled by the media module as it loads.
    static HttpsDownload (*get)(const std::string& url, const std::atomic<bool>& cancel,
                                const std::string& caFile, size_t maxBytes, long timeoutSeconds);
};

}  // namespace vosk
