/*
 * Holds the one set of font metrics shared by the whole process, and falls back to a fixed-advance
 * set while none is installed.
 */
#include "engine/ui/FontMetrics.h"

namespace engine {
namespace {

std::shared_ptr<const FontMetrics>& Installed() {
    static std::shared_ptr<const FontMetrics> installed;
    return installed;
}

}  // namespace

float FixedAdvanceFontMetrics::Advance(char32_t codepoint, float size) const {
    // Line breaks and other controls take no room.
    return codepoint < 0x20 ? 0.0f : size * 0.5f;
}

// Don't keep the returned reference across an Install, which may destroy the metrics behind it.
const FontMetrics& FontMetrics::Current() {
    static const FixedAdvanceFontMetrics standIn;
    const auto& installed = Installed();
    return installed ? *installed : standIn;
}

void FontMetrics::Install(std::shared_ptr<const FontMetrics> metrics) { Installed() = std::move(metrics); }

}  // namespace engine
