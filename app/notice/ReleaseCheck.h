#pragma once
// The background check for a newer published release: one HTTP GET of the
// latest-release description on a thread of its own. Only http and https are
// followed, connecting gives up after 5 s and the whole request after 10 s,
// a body above 1 MiB is refused, and destroying the check aborts the request
// at once, so closing the program never waits on the network. Any failure
// ends the check quietly. The result is published after it is complete.
#include <atomic>
#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "app/notice/ReleaseDescription.h"

namespace ostra {

struct HttpLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    size_t maxBodyBytes = size_t(1) << 20;
};

// The body of a successful (2xx) answer; none on any failure or on stop.
std::optional<std::string> HttpGet(const std::string& url, std::stop_token stop, const HttpLimits& limits = {});

// OSTRA_RELEASE_URL when set, else the program's endpoint.
std::string ReleaseEndpoint();

class ReleaseCheck {
public:
    struct Result {
        std::string tag;
        bool newer = false;
        bool downloadAvailable = false;
    };

    ReleaseCheck(std::string url, std::string shownVersion, int betaNumber, HttpLimits limits = {});
    ~ReleaseCheck();
    ReleaseCheck(const ReleaseCheck&) = delete;
    ReleaseCheck& operator=(const ReleaseCheck&) = delete;

    bool Done() const { return done.load(std::memory_order_acquire); }
    // Read only after Done.
    const Result& GetResult() const { return result; }

private:
    void Run(std::stop_token stop, const std::string& url, const std::string& shownVersion, int betaNumber,
             HttpLimits limits);

    Result result;
    std::atomic<bool> done{false};
    std::jthread thread;
};

} // namespace ostra
