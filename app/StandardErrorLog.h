#pragma once
// The program's log output: every message from the Info level up goes to
// standard error, one line each.
#include "platform/log/Log.h"

namespace ostra {

class StandardErrorLog : public ILogOutput {
public:
    void LogMessage(const std::string& text) override;
    void ReportProgress(float) override {}
    bool AbortOperation() const override { return false; }
};

} // namespace ostra
