/*
 * Fetches a release description over HTTP on a background thread and leaves the comparison with
 * the running version for another thread to read. HttpGet drives one libcurl transfer, in which
 * WriteBody gathers the body and Progress watches the stop token, both through one Transfer on
 * HttpGet's stack. Run parses the body, fills result and sets done last, so a reader must see Done
 * return true before it reads the result.
 */
#include "app/notice/ReleaseCheck.h"

#include <cstdlib>
#include <memory>

#include <curl/curl.h>

#include "platform/Utils.h"

namespace ostra {

namespace {

struct Transfer {
    std::string body;
    size_t limit = 0;
    bool overflow = false;
    std::stop_token stop;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Checked before appending, so the body never grows past the limit, while one of exactly the
    // limit is accepted. Returning 0 for a chunk that holds data makes libcurl fail the transfer.
    // This also covers an answer that does not declare its length, which CURLOPT_MAXFILESIZE_LARGE
    // cannot refuse up front.
    if (transfer.body.size() + bytes > transfer.limit) {
        transfer.overflow = true;
        return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // Any value but 0 makes libcurl abort the transfer.
    return static_cast<Transfer*>(user)->stop.stop_requested() ? 1 : 0;
}

// libcurl's global set-up is not thread-safe; the first check does it once.
void EnsureCurlInitialised()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

bool IsHttpUrl(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

} // namespace

std::optional<std::string> HttpGet(const std::string& url, std::stop_token stop, const HttpLimits& limits)
{
    if (!IsHttpUrl(url))
        return std::nullopt;
    EnsureCurlInitialised();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
    if (!easy || !multi)
        return std::nullopt;
    Transfer transfer{{}, limits.maxBodyBytes, false, stop};
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "OstraStudio");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBodyBytes));
    // Keeps libcurl from using signals for its timeouts, which must not happen off the main
    // thread.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
    // The progress callback is only called while NOPROGRESS is 0.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &transfer);
    curl_multi_add_handle(multi.get(), e);
    // Waiting in short slices lets a stop request end the transfer at once,
    // also while nothing arrives.
    int running = 1;
    while (running > 0 && !stop.stop_requested()) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK)
            break;
        if (running > 0)
            curl_multi_poll(multi.get(), nullptr, 0, 20, nullptr);
    }
    // Starts as a failure, so a loop left by a stop or a multi error, with no DONE message queued,
    // does not pass for success.
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued))
        if (message->msg == CURLMSG_DONE)
            code = message->data.result;
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi.get(), e);
    // The status needs its own test: libcurl reports CURLE_OK for a complete 404 answer too.
    if (stop.stop_requested() || code != CURLE_OK || transfer.overflow || status < 200 || status > 299)
        return std::nullopt;
    return std::move(transfer.body);
}

std::string ReleaseEndpoint()
{
    const char* custom = std::getenv("OSTRA_RELEASE_URL");
    // A variable that is set but empty counts as not set.
    return custom && *custom ? std::string(custom) : std::string(Utils::LatestReleaseUrl);
}

// The thread is the last member, so result and done exist before Run can touch them and the thread
// is joined before they are destroyed. The lambda owns its copies of the strings, so the arguments
// need not outlive the constructor.
ReleaseCheck::ReleaseCheck(std::string url, std::string shownVersion, int betaNumber, HttpLimits limits)
    : thread([this, url = std::move(url), shown = std::move(shownVersion), betaNumber, limits](std::stop_token stop) {
          Run(stop, url, shown, betaNumber, limits);
      })
{
}

// The jthread asks the transfer to stop and joins it.
ReleaseCheck::~ReleaseCheck() = default;

void ReleaseCheck::Run(std::stop_token stop, const std::string& url, const std::string& shownVersion, int betaNumber,
                       HttpLimits limits)
{
    if (std::optional<std::string> body = HttpGet(url, stop, limits))
        if (std::optional<ReleaseDescription> release = ParseReleaseDescription(*body)) {
            result.tag = release->tag;
            result.newer = IsNewerRelease(release->tag, shownVersion, betaNumber);
            result.downloadAvailable = result.newer && HasPlatformAsset(*release);
        }
    // Pairs with the acquire load in Done, which makes the writes to result visible to the reader.
    // It is reached after a failure as well; the tag is then empty and both flags are false.
    done.store(true, std::memory_order_release);
}

} // namespace ostra
