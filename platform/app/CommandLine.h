#pragma once
// The command line of `facadia` (CLI11): every option with its meaning and default, and the exit
// codes, in --help.

#include "AppOptions.h"
#include "ExitCode.h"

#include <optional>

namespace facadia::app {

class CommandLine {
public:
    /// Parses the arguments into `options`. Returns an exit code when the program should end at
    /// once: Ok after --help, BadOptions (the reason printed on standard error) for anything it
    /// cannot use.
    static std::optional<ExitCode> Parse(int argc, const char* const* argv, AppOptions& options);
};

}  // namespace facadia::app
