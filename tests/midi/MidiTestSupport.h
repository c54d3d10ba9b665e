#pragma once
// What the MIDI tests share: the fixture files, written once per test
// program by the committed scripts into a folder of its own, loading a file
// through the reader, and running the scripts and the probe tool.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "midi/MidiFileReader.h"
#include "model/project/Project.h"

namespace ostra::testing {

inline std::string SourcePath(const std::string& relative)
{
    return std::string(OSTRA_SOURCE_DIR) + "/" + relative;
}

// Runs a command and returns what it printed; `status` gets its exit code.
inline std::string RunCommand(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return output;
    }
    std::array<char, 4096> buffer;
    size_t read;
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), read);
    const int result = pclose(pipe);
    status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

inline std::string Quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

inline std::string RunPython(const std::string& script, const std::string& arguments, int& status)
{
    return RunCommand(std::string(OSTRA_MIDI_PYTHON) + " " + Quoted(SourcePath("tests/midi/generators/" + script)) +
                          " " + arguments + " 2>&1",
                      status);
}

// A folder removed when the test program ends.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ostra-midi-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline const std::filesystem::path& FixtureFolder()
{
    static const TemporaryFolder folder;
    static const bool written = [] {
        int status = 0;
        const std::string output = RunPython("make_fixtures.py", Quoted(folder.Path()), status);
        EXPECT_EQ(status, 0) << output;
        return status == 0;
    }();
    (void)written;
    return folder.Path();
}

inline std::filesystem::path Fixture(const std::string& name)
{
    return FixtureFolder() / name;
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct Imported {
    std::unique_ptr<Project> project;
    std::string error;
};

inline Imported ImportFile(const std::filesystem::path& path)
{
    Imported result;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    result.project = MidiFileReader().Load(in, result.error);
    return result;
}

} // namespace ostra::testing
