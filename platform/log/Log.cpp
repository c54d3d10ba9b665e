/*
 * Passes a message to the installed output when its level reaches the minimum severity, and keeps
 * the text as the last message of that level either way. The state sits in one shared object: the
 * output pointer and the threshold are atomics, while the stored texts are guarded by a mutex. The
 * log does not own the output, so it must outlive its installation and any call still running on
 * another thread.
 */
#include "platform/log/Log.h"

#include <array>
#include <mutex>

namespace ostra {
namespace {

constexpr int kLevelCount = static_cast<int>(LogSeverity::Count);

struct LogState {
    std::atomic<ILogOutput*> output{nullptr};
    std::atomic<int> minSeverity{static_cast<int>(LogSeverity::Info)};
    // File readers on worker threads log too; the slots are guarded so two
    // writers never tear one string.
    std::mutex lastMessageMutex;
    std::array<std::string, kLevelCount> lastMessage;
};

LogState& State()
{
    // Built on first use, so code that logs during static initialisation elsewhere finds it ready.
    static LogState state;
    return state;
}

bool IsValidLevel(LogSeverity level)
{
    const int index = static_cast<int>(level);
    return index >= 0 && index < kLevelCount;
}

} // namespace

void Log::LogMessage(LogSeverity level, std::string_view text)
{
    // Count itself, or a number cast to the enum, would index past both arrays.
    if (!IsValidLevel(level))
        return;
    LogState& state = State();
    ILogOutput* output = state.output.load();
    if (output != nullptr && static_cast<int>(level) >= state.minSeverity.load())
        output->LogMessage(SeverityStrings[static_cast<int>(level)] + std::string(text));
    // Locked only after the output has been called, so an output that asks for the last messages
    // does not deadlock here.
    std::lock_guard lock(state.lastMessageMutex);
    state.lastMessage[static_cast<size_t>(level)] = std::string(text);
}

void Log::LogMessageConditional(bool condition, LogSeverity level, std::string_view text)
{
    if (condition)
        LogMessage(level, text);
}

void Log::SetLogOutput(ILogOutput* output, LogSeverity minSeverity)
{
    // The threshold is stored first: a thread that already sees the new output then sees its
    // threshold too.
    State().minSeverity = static_cast<int>(minSeverity);
    State().output = output;
}

void Log::ClearLogOutput() { State().output = nullptr; }

ILogOutput* Log::LogOutput() { return State().output.load(); }

LogSeverity Log::MinSeverity() { return static_cast<LogSeverity>(State().minSeverity.load()); }

std::string Log::GetLastMessage(LogSeverity level)
{
    if (!IsValidLevel(level))
        return {};
    std::lock_guard lock(State().lastMessageMutex);
    return State().lastMessage[static_cast<size_t>(level)];
}

void Log::ClearLastMessages()
{
    std::lock_guard lock(State().lastMessageMutex);
    for (std::string& message : State().lastMessage)
        message.clear();
}

void Log::ReportProgress(float progress)
{
    if (ILogOutput* output = State().output.load())
        output->ReportProgress(progress);
}

bool Log::ShouldAbortOperation()
{
    ILogOutput* output = State().output.load();
    return output != nullptr && output->AbortOperation();
}

} // namespace ostra
