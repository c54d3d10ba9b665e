#pragma once
// The program's levelled message log. Without an installed output it only
// remembers the last message of every level.
#include <atomic>
#include <string>
#include <string_view>

namespace ostra {

enum class LogSeverity : int { Debug = 0, Info = 1, Warning = 2, Error = 3, Count = 4 };

class ILogOutput {
public:
    virtual ~ILogOutput() = default;
    virtual void LogMessage(const std::string& text) = 0;
    virtual void ReportProgress(float progress) = 0;
    virtual bool AbortOperation() const = 0;
};

class Log {
public:
    static constexpr const char* SeverityStrings[] = {"Debug: ", "Info: ", "Warning: ", "Error: "};

    static void LogMessage(LogSeverity level, std::string_view text);
    static void LogMessageConditional(bool condition, LogSeverity level, std::string_view text);
    static void SetLogOutput(ILogOutput* output, LogSeverity minSeverity);
    static void ClearLogOutput();
    static ILogOutput* LogOutput();
    static LogSeverity MinSeverity();
    // Empty when nothing was logged at that level since the last clear.
    static std::string GetLastMessage(LogSeverity level);
    static void ClearLastMessages();
    static void ReportProgress(float progress);
    static bool ShouldAbortOperation();
};

} // namespace ostra
