/*
 * Checks that log messages are remembered per severity, that an attached output receives those at
 * or above its minimum, and that both hold up under many threads. Log keeps its state in statics,
 * so the LogTest fixture clears it before and after each test. RecordingOutput is the attached
 * output: it stores what it receives and lets a test request an abort.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.h"

namespace ostra {
namespace {

class RecordingOutput : public ILogOutput {
public:
    void LogMessage(const std::string& text) override { messages.push_back(text); }
    void ReportProgress(float progress) override { progressValues.push_back(progress); }
    bool AbortOperation() const override { return abort; }

    std::vector<std::string> messages;
    std::vector<float> progressValues;
    bool abort = false;
};

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::ClearLogOutput();
        Log::ClearLastMessages();
    }
    void TearDown() override
    {
        // An output attached by a test is a local that no longer exists here, so Log must not keep
        // pointing to it. The call also sets the minimum back to Info, which the first test
        // expects to find.
        Log::SetLogOutput(nullptr, LogSeverity::Info);
        Log::ClearLastMessages();
    }
};

TEST_F(LogTest, WithoutOutputOnlyTheLastMessageIsKept)
{
    EXPECT_EQ(Log::MinSeverity(), LogSeverity::Info);
    // Debug is below the Info minimum and no output is attached, yet the message is still
    // remembered.
    Log::LogMessage(LogSeverity::Debug, "first");
    Log::LogMessage(LogSeverity::Debug, "second");
    EXPECT_EQ(Log::GetLastMessage(LogSeverity::Debug), "second");
    EXPECT_EQ(Log::GetLastMessage(LogSeverity::Info), "");
    Log::ClearLastMessages();
    EXPECT_EQ(Log::GetLastMessage(LogSeverity::Debug), "");
    EXPECT_FALSE(Log::ShouldAbortOperation());
}

TEST_F(LogTest, OutputReceivesPrefixedMessagesAtOrAboveTheMinimum)
{
    RecordingOutput output;
    Log::SetLogOutput(&output, LogSeverity::Warning);
    Log::LogMessage(LogSeverity::Info, "quiet");
    Log::LogMessage(LogSeverity::Warning, "careful");
    Log::LogMessage(LogSeverity::Error, "broken");
    Log::LogMessageConditional(false, LogSeverity::Error, "skipped");
    Log::LogMessageConditional(true, LogSeverity::Error, "kept");
    EXPECT_EQ(output.messages, (std::vector<std::string>{"Warning: careful", "Error: broken", "Error: kept"}));
    EXPECT_EQ(Log::GetLastMessage(LogSeverity::Info), "quiet") << "filtered messages are still remembered";
    EXPECT_EQ(Log::GetLastMessage(LogSeverity::Error), "kept");

    Log::ReportProgress(0.5f);
    output.abort = true;
    EXPECT_TRUE(Log::ShouldAbortOperation());
    EXPECT_EQ(output.progressValues, (std::vector<float>{0.5f}));

    // After detaching, the count stays at three: "after" must not reach the output.
    Log::ClearLogOutput();
    Log::LogMessage(LogSeverity::Error, "after");
    EXPECT_EQ(output.messages.size(), 3u);
}

TEST_F(LogTest, LastMessagesAreWholeWhenWrittenFromManyThreads)
{
    std::set<std::string> written;
    std::vector<std::string> texts;
    // Each text repeats one letter and has its own length, from 200 to 459 characters. A mix of
    // two texts, or one with another's length, therefore matches none of the eight.
    for (int t = 0; t < 8; ++t)
        texts.push_back(std::string(200 + t * 37, static_cast<char>('a' + t)));
    written.insert(texts.begin(), texts.end());
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is copied because the loop goes on changing it. The texts and the set are shared by
        // reference without a lock, since they are no longer modified once the threads start.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                Log::LogMessage(LogSeverity::Warning, texts[static_cast<size_t>(t)]);
                // Another thread may have logged in between, so this need not be the thread's own
                // text; it just has to be one of the eight in full.
                const std::string last = Log::GetLastMessage(LogSeverity::Warning);
                if (!written.count(last))
                    ADD_FAILURE() << "torn message of length " << last.size();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(written.count(Log::GetLastMessage(LogSeverity::Warning)));
}

} // namespace
} // namespace ostra
