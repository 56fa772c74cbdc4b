// Feeds arbitrary bytes to the script parser as a script file. Beyond not crashing, it checks what
// the runner relies on: every error names the file and its line, and every number a step carries
// is finite and within what the runner can count (a day of waiting, 100,000 pixels of drag).

#include "FuzzCheck.h"
#include "platform/app/Script.h"

#include <cmath>
#include <cstdint>
#include <string>

using facadia::fuzz::Broken;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const facadia::app::Script script = facadia::app::Script::Parse(text, "fuzz.txt");
    for (const std::string& error : script.errors)
        if (error.rfind("fuzz.txt:", 0) != 0) Broken("an error does not name the file and line");
    for (const auto& step : script.steps) {
        if (step.line < 1) Broken("a step has no line");
        if (!std::isfinite(step.seconds) || step.seconds < 0 || step.seconds > 24 * 60 * 60)
            Broken("a step waits outside 0 s to a day");
        for (const float v : {step.from.x, step.from.y, step.by.x, step.by.y})
            if (!std::isfinite(v) || std::fabs(v) > 100'000) Broken("a drag goes beyond 100,000 pixels");
    }
    return 0;
}
