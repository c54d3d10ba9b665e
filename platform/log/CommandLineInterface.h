#pragma once
// The batch mode: a log output that writes to the console of the process that
// started the program. Start-up never selects it; no batch command is wired.
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace ostra {

class CommandLineInterface : public ILogOutput {
public:
    explicit CommandLineInterface(std::vector<std::string> args) : args_(std::move(args)) {}

    bool HasAnythingToDo() const { return false; }
    bool Run() { return false; }

    void LogMessage(const std::string& text) override;
    void ReportProgress(float) override {}
    bool AbortOperation() const override { return false; }

    void InitializeConsole();
    void ShutdownConsole();
    void DisplayHelp();

    // Options are arguments "-name" or "-name:value", matched in lower case.
    bool HasOption(const std::string& name) const;
    std::string ParseOption(const std::string& name, const std::string& defaultValue) const;
    // A malformed number throws std::invalid_argument.
    int ParseOption(const std::string& name, int defaultValue, bool hexadecimal) const;
    std::vector<int> ParseOption(const std::string& name, const std::vector<int>& defaultValue) const;

    bool ValidateExtension(const std::string& path, const std::string& expectedExtension) const;

private:
    // The part after the last ':' of the first matching option, or nothing.
    const std::string* FindOption(const std::string& name) const;

    std::vector<std::string> args_;
};

} // namespace ostra
