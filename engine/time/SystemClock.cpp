/*
 * Answers calendar-time questions through one process-wide choice of clock plus an offset in
 * seconds. Current returns the installed clock itself while the offset is 0, and otherwise a
 * wrapper that asks the installed clock at each reading and adds the offset. A reference obtained
 * at offset 0 therefore does not follow a later offset, so fetch Current again for each reading.
 */
#include "engine/time/SystemClock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {
const RealSystemClock g_real;
const SystemClock* g_current = &g_real;
std::int64_t g_offsetSeconds = 0;

// The clock in force read through the offset.
class OffsetClock final : public SystemClock {
public:
    std::int64_t UtcFileTime() const override { return g_current->UtcFileTime() + g_offsetSeconds * 10'000'000; }
    std::int64_t LocalTicks() const override { return g_current->LocalTicks() + g_offsetSeconds * 10'000'000; }
};
const OffsetClock g_offset;

std::int64_t UnixNowFileTime() {
    using namespace std::chrono;
    auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // One file-time unit is 100 ns, so one second after the Unix epoch adds 1,000,000,000 / 100 =
    // 10,000,000 units.
    return kFileTimeUnixEpoch + sinceEpoch / 100;
}

// Seconds the local zone is ahead of UTC at the given Unix time (daylight saving included).
std::int64_t LocalOffsetSeconds(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}
}  // namespace

const SystemClock& SystemClock::Current() {
    if (g_offsetSeconds != 0) return g_offset;
    return *g_current;
}
void SystemClock::Install(const SystemClock* clock) { g_current = clock ? clock : &g_real; }
void SystemClock::SetOffsetSeconds(std::int64_t seconds) { g_offsetSeconds = seconds; }
std::int64_t SystemClock::OffsetSeconds() { return g_offsetSeconds; }

std::int64_t RealSystemClock::UtcFileTime() const { return UnixNowFileTime(); }

std::int64_t RealSystemClock::LocalTicks() const {
    std::int64_t utc = UnixNowFileTime();
    // Not "unix": the browser's compiler predefines that as a macro.
    const auto epochSeconds = static_cast<std::time_t>((utc - kFileTimeUnixEpoch) / 10'000'000);
    // The zone offset is looked up for this very instant; a zone one hour ahead adds 3,600 *
    // 10,000,000 ticks.
    return kTicksAtFileTimeEpoch + utc + LocalOffsetSeconds(epochSeconds) * 10'000'000;
}

ManualSystemClock::ManualSystemClock(std::int64_t utcFileTime, std::int64_t localOffsetSeconds)
    : _utc(utcFileTime), _localOffset(localOffsetSeconds) {}

std::int64_t ManualSystemClock::LocalTicks() const {
    return kTicksAtFileTimeEpoch + _utc + _localOffset * 10'000'000;
}

}  // namespace engine
