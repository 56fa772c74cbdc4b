#pragma once
// The calendar clock: what the game stores to measure time between runs, and what makes request
// addresses unique. Tests replace it with a clock they set by hand.

#include <cstdint>

namespace engine {

class SystemClock {
public:
    virtual ~SystemClock() = default;
    /// Now in UTC, as file time: 100-nanosecond intervals since 00:00 UTC, 1 January 1601.
    virtual std::int64_t UtcFileTime() const = 0;
    /// Now in local time, as ticks: 100-nanosecond intervals since 00:00, 1 January of the year 1.
    virtual std::int64_t LocalTicks() const = 0;

    /// The clock in force: the real one unless a test installed another, moved by the offset.
    static const SystemClock& Current();
    /// Installs `clock` (not owned) as the clock in force; null restores the real one.
    static void Install(const SystemClock* clock);
    /// Moves every reading of the clock in force by `seconds` (a restart "ten minutes later"
    /// without waiting); 0 reads it as it is.
    static void SetOffsetSeconds(std::int64_t seconds);
    /// The offset in force, in seconds.
    static std::int64_t OffsetSeconds();
};

/// The operating system's clock.
class RealSystemClock final : public SystemClock {
public:
    std::int64_t UtcFileTime() const override;
    std::int64_t LocalTicks() const override;
};

/// A clock that stands still until it is set or advanced.
class ManualSystemClock final : public SystemClock {
public:
    explicit ManualSystemClock(std::int64_t utcFileTime = 0, std::int64_t localOffsetSeconds = 0);
    std::int64_t UtcFileTime() const override { return _utc; }
    std::int64_t LocalTicks() const override;
    void SetUtcFileTime(std::int64_t value) { _utc = value; }
    void AdvanceSeconds(std::int64_t seconds) { _utc += seconds * 10'000'000; }

private:
    std::int64_t _utc;
    std::int64_t _localOffset;
};

/// File-time units between 1 January 1601 and the Unix epoch.
inline constexpr std::int64_t kFileTimeUnixEpoch = 116'444'736'000'000'000;
/// Tick units between 1 January of the year 1 and 1 January 1601.
inline constexpr std::int64_t kTicksAtFileTimeEpoch = 504'911'232'000'000'000;

}  // namespace engine
