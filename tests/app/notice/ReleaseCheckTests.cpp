// The release check against a server on this machine, and the reading and
// comparing of what it answers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <stop_token>

#include "app/notice/ReleaseCheck.h"
#include "platform/Utils.h"
#include "app/notice/LocalHttpServer.h"

namespace ostra::testing {
namespace {

using namespace std::chrono_literals;

// Polls until the check is done, for 15 seconds at most. Running out of time is recorded as a
// failure, but the result is still fetched and returned.
ReleaseCheck::Result Await(ReleaseCheck& check)
{
    const auto until = std::chrono::steady_clock::now() + 15s;
    while (!check.Done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(check.Done());
    return check.GetResult();
}

TEST(ReleaseVersions, TagsCompareNumberByNumber)
{
    // The parts compare as numbers: 1.0.10 is newer than 1.0.9 because 10 > 9, though as text it
    // would sort first. A missing part counts as 0, so 1.0 equals 1.0.0. With a beta number above
    // 0 an equal release is newer, as the final version follows its betas. One leading v or V is
    // skipped; an empty tag, a letter, an empty part, a sign or a second v makes the tag
    // unreadable, and that is never newer.
    const struct {
        const char* tag;
        const char* shown;
        int beta;
        bool newer;
    } cases[] = {
        {"1.0.10", "1.0.9", 0, true},  {"v1.0.10", "1.0.9", 0, true}, {"1.0.9", "1.0.10", 0, false},
        {"1.1", "1.0.9", 0, true},     {"1.0", "1.0.0", 0, false},    {"1.0", "1.0.0", 2, true},
        {"2.0.0", "2.0.0", 0, false},  {"2.0.0", "2.0.0", 1, true},   {"V3.0.0", "2.9.9", 0, true},
        {"", "1.0.0", 1, false},       {"1.x.0", "1.0.0", 0, false},  {"1..0", "1.0.0", 0, false},
        {"1.0.0-rc1", "0.9.0", 0, false}, {"-1.0.0", "0.9.0", 0, false}, {"vv2", "1.0.0", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNewerRelease(c.tag, c.shown, c.beta), c.newer) << c.tag << " vs " << c.shown << " beta " << c.beta;
}

TEST(ReleaseDescriptions, OnlyTypeCheckedValuesAreRead)
{
    // A null tag reads as an empty one, while a number as tag, a list at the top or broken JSON
    // refuses the whole answer. Wrong types among the assets are passed over: a name of 7, a bare
    // string, an entry without a name, or an object where the list belongs. The platform name is
    // found regardless of case, so OSTRA-LINUX.zip counts.
    const struct {
        const char* body;
        bool parses;
        const char* tag;
        bool platformAsset;
    } cases[] = {
        {R"({"tag_name":"1.2.0","assets":[{"name":"ostra-linux-x64.tar.gz"}]})", true, "1.2.0", true},
        {R"({"tag_name":"1.2.0","assets":[{"name":"ostra-win64.zip"},{"name":"OSTRA-LINUX.zip"}]})", true, "1.2.0",
         true},
        {R"({"tag_name":"1.2.0","assets":[{"name":"ostra-win64.zip"}]})", true, "1.2.0", false},
        {R"({"tag_name":"1.2.0","assets":[{"name":7},"linux",{"label":"linux"}]})", true, "1.2.0", false},
        {R"({"tag_name":"1.2.0","assets":{"name":"linux"}})", true, "1.2.0", false},
        {R"({"tag_name":null,"assets":[]})", true, "", false},
        {R"({"tag_name":12})", false, "", false},
        {R"(["tag_name","1.2.0"])", false, "", false},
        {R"({"tag_name":"1.2.0",)", false, "", false},
        {"", false, "", false},
    };
    for (const auto& c : cases) {
        const std::optional<ReleaseDescription> release = ParseReleaseDescription(c.body);
        ASSERT_EQ(release.has_value(), c.parses) << c.body;
        // A refused body has no tag or assets to look at, and the assertion above has already
        // compared the refusal with the table.
        if (!release)
            continue;
        EXPECT_EQ(release->tag, c.tag) << c.body;
        EXPECT_EQ(HasPlatformAsset(*release), c.platformAsset) << c.body;
    }
}

TEST(ReleaseCheck, AnswersOfTheServerAsResults)
{
    const std::string newer = R"({"tag_name":"v99.0.0","assets":[{"name":"x.zip"},{"name":"ostra-linux.tgz"}]})";
    // A newer tag without a file for this platform is still newer, but offers no download. The 404
    // and 500 rows carry the good body, so it is the status alone that makes their results empty.
    const struct {
        int status;
        std::string body;
        const char* tag;
        bool isNewer;
        bool download;
    } cases[] = {
        {200, newer, "v99.0.0", true, true},
        {200, R"({"tag_name":"99.0","assets":[{"name":"ostra-win.zip"}]})", "99.0", true, false},
        {200, R"({"tag_name":"0.0.1","assets":[{"name":"ostra-linux.tgz"}]})", "0.0.1", false, false},
        {404, newer, "", false, false},
        {500, newer, "", false, false},
        {200, "<html>not json</html>", "", false, false},
        // Over the 1 MiB the check reads: refused whole.
        {200, R"({"tag_name":"v99.0.0","pad":")" + std::string(size_t(1) << 20, 'x') + R"("})", "", false, false},
    };
    for (const auto& c : cases) {
        // Each row gets its own server, so the count of one request belongs to that row and also
        // shows that a failed answer is not asked for again. The server is declared before the
        // check and so outlives it.
        LocalHttpServer server(c.status, c.body);
        ReleaseCheck check(server.Url(), "1.0.0", 0);
        const ReleaseCheck::Result result = Await(check);
        // Only the first 60 characters are printed, since one of the bodies is over a megabyte
        // long.
        EXPECT_EQ(result.tag, c.tag) << c.status << " " << c.body.substr(0, 60);
        EXPECT_EQ(result.newer, c.isNewer) << c.status << " " << c.body.substr(0, 60);
        EXPECT_EQ(result.downloadAvailable, c.download) << c.status << " " << c.body.substr(0, 60);
        EXPECT_EQ(server.Requests(), 1);
        EXPECT_NE(server.LastRequest().find("User-Agent: OstraStudio\r\n"), std::string::npos);
    }
}

TEST(ReleaseCheck, OnlyWebAddressesAreFetched)
{
    // Two other schemes, a plain path and an empty string must all come back without a value, even
    // where the file exists.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/latest", "/etc/hostname", ""})
        EXPECT_FALSE(HttpGet(url, std::stop_token()).has_value()) << url;
}

TEST(ReleaseCheck, RedirectsAreFollowedOnlyToWebAddresses)
{
    // The target is made first because the redirect needs its port. HttpGet has to return the body
    // of the last server and not the empty one of the 302.
    LocalHttpServer target(200, R"({"tag_name":"v99.0.0"})");
    LocalHttpServer toWeb(302, "", false, "Location: " + target.Url() + "\r\n");
    EXPECT_EQ(HttpGet(toWeb.Url(), std::stop_token()), std::optional<std::string>(R"({"tag_name":"v99.0.0"})"));
    // The first address is a web address here, so the scheme has to be checked again for the place
    // the redirect names.
    LocalHttpServer toFile(302, "", false, "Location: file:///etc/hostname\r\n");
    EXPECT_FALSE(HttpGet(toFile.Url(), std::stop_token()).has_value());
}

TEST(ReleaseCheck, TheEnvironmentReplacesTheEndpoint)
{
    // Cleared first, because the environment the tests run in may already set it, and again at the
    // end, because the change would last for the whole process.
    unsetenv("OSTRA_RELEASE_URL");
    EXPECT_EQ(ReleaseEndpoint(), Utils::LatestReleaseUrl);
    setenv("OSTRA_RELEASE_URL", "http://127.0.0.1:9/x", 1);
    EXPECT_EQ(ReleaseEndpoint(), "http://127.0.0.1:9/x");
    unsetenv("OSTRA_RELEASE_URL");
}

// Closing the program never waits on the network.
TEST(ReleaseCheck, AServerThatNeverAnswersDoesNotHoldUpShutdown)
{
    LocalHttpServer server(200, "", true);
    auto check = std::make_unique<ReleaseCheck>(server.Url(), "1.0.0", 0);
    // Waiting for the count makes sure that a request is under way when the check is destroyed.
    while (server.Requests() == 0)
        std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(check->Done());
    const auto start = std::chrono::steady_clock::now();
    // The server is still alive and keeps the connection open, so only the check itself can end
    // the wait. Its destructor has to abandon the request within 200 ms.
    check.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 200ms);
}

TEST(ReleaseCheck, TheTotalTimeoutEndsASilentRequest)
{
    LocalHttpServer server(200, "", true);
    HttpLimits limits;
    // At 100 ms the request gives up long before the 15 seconds of Await(), and the check then
    // counts as done with an empty result.
    limits.totalTimeoutMs = 100;
    ReleaseCheck check(server.Url(), "1.0.0", 0, limits);
    const ReleaseCheck::Result result = Await(check);
    EXPECT_EQ(result.tag, "");
    EXPECT_FALSE(result.newer);
}

} // namespace
} // namespace ostra::testing
