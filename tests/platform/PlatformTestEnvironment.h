/*
 * Gives tests an environment and a folder that clean up after themselves. ScopedEnvironment notes
 * a variable's old value before each change and puts the values back when it is destroyed;
 * TemporaryFolder creates a uniquely named folder and deletes it with its contents. Neither can be
 * copied, since a second owner would undo the same thing twice.
 */
#pragma once
// Helpers for the platform tests: environment variables set for one scope and
// a temporary folder removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <stdlib.h>

namespace ostra::testing {

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        // Newest first, because a variable may have been changed twice. Its later entry holds the
        // first test value and its earlier entry the original, which must be written last.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            // A variable that did not exist is removed again, not left behind as an empty one.
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

    ScopedEnvironment& Set(const std::string& name, const std::string& value)
    {
        Save(name);
        setenv(name.c_str(), value.c_str(), 1);
        return *this;
    }

    ScopedEnvironment& Unset(const std::string& name)
    {
        Save(name);
        unsetenv(name.c_str());
        return *this;
    }

private:
    void Save(const std::string& name)
    {
        const char* value = std::getenv(name.c_str());
        // Copies the text, since the pointer from getenv may become invalid with the next setenv.
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        // mkdtemp replaces the six X characters in place, so the text must be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "ostra-platform-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TemporaryFolder()
    {
        // The overload with an error code reports failures without throwing, which matters inside
        // a destructor.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::filesystem::path path;
};

} // namespace ostra::testing
