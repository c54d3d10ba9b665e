#pragma once
// Compiling and linking the renderer's GLSL programs. Failures give program
// name 0 and put the compiler's or linker's log in the error log.
#include <span>
#include <string>
#include <string_view>

#include "render/gl/ShaderSource.h"

namespace ostra {

struct ShaderText {
    std::string_view name; // for the log, e.g. "Composite"
    std::string_view vertex;
    std::string_view fragment;
};

// Binds the vertex inputs to locations 0, 1, ... in declaration order and,
// where the GLSL version has no layout qualifiers, the fragment output to
// location 0, both before linking. Leaves the program current on success.
unsigned CompileAndLinkProgram(const GlslTarget& target, const ShaderText& text,
                               std::span<const std::string> defines = {});

} // namespace ostra
