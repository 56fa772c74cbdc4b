/*
 * Emits particles on the world's clock and removes them when their time is up. Each `Update`
 * expires the dead, works out how far the cycle has come, and has `RunCycle` count what fell due
 * since the last handled time, `_simulated`; `Spawn` then makes that many. `Emit` goes straight to
 * `Spawn`, outside the cycle. Variation is computed from the running count `_emitted`, so the same
 * sequence of spawns with the same settings scatters alike.
 */
#include "engine/fx/ParticleSystem.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

Ticks ParticleSystem::Now() const { return world().Clock().now; }

void ParticleSystem::Start() {
    if (playOnAwake && !_playing) Play();
}

void ParticleSystem::Play() {
    _playing = true;
    _cycleOver = false;
    _playedAt = Now();
    // Stretches leave out their start, so -1 lets the first one include time 0 and a burst set
    // there fires.
    _simulated = -1;
    _rateEmitted = 0;
}

// Without `clear`, live particles stay until `Update` expires them, which it does even when not
// playing.
void ParticleSystem::Stop(bool clear) {
    _cycleOver = true;
    _playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    Spawn(count, Now());
}

namespace {

// Four numbers in [0, 1) that follow from `n` alone (splitmix64).
glm::vec4 Dice(std::uint64_t n) {
    glm::vec4 out;
    for (int i = 0; i < 4; ++i) {
        // Each `n` owns four counters, so no two share a number's input: 0 uses 1 to 4, 1 uses 5
        // to 8.
        std::uint64_t z = (n * 4 + static_cast<std::uint64_t>(i) + 1) * 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 24 bits fit a float exactly, so the result cannot round up to 1.
        out[i] = static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }
    return out;
}

}  // namespace

void ParticleSystem::Spawn(int count, Ticks now) {
    const glm::vec3 origin = transform().Position();
    const glm::quat rotation = transform().Rotation();
    const Ticks life = SecondsToTicks(std::max(0.0f, startLifetime));
    const bool moving = startSpeed != 0.0f;
    // A direction of almost no length cannot be normalized, so up stands in for it.
    const glm::vec3 way = glm::length(direction) > 1e-6f ? glm::normalize(rotation * direction) : glm::vec3(0, 1, 0);
    for (int i = 0; i < count; ++i) {
        // With 95 alive, a limit of 100 and 8 asked for, five are made and three are added to
        // `_dropped`.
        if (static_cast<int>(_particles.size()) >= std::max(0, maxParticles)) {
            _dropped += count - i;
            return;
        }
        Particle p{origin, startColor, now, now + life};
        // Particle number e uses rows 2e and 2e + 1, so position and motion never share dice.
        const glm::vec4 a = Dice(static_cast<std::uint64_t>(_emitted) * 2);
        if (shapeBox != glm::vec3(0.0f)) p.position += rotation * ((glm::vec3(a) - 0.5f) * shapeBox);
        const glm::vec4 b = Dice(static_cast<std::uint64_t>(_emitted) * 2 + 1);
        if (moving) {
            // A direction on the sphere, turned into the half space around `way`.
            const float z = b.x * 2.0f - 1.0f, phi = b.y * 6.2831853f, r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            glm::vec3 any(r * std::cos(phi), r * std::sin(phi), z);
            if (glm::dot(any, way) < 0.0f) any = -any;
            // Spread 0 goes straight along `way`, 1 anywhere in the half space. As `any` never
            // points against `way`, the small last term keeps the sum from being zero.
            const glm::vec3 d = glm::normalize(way * (1.0f - std::clamp(spread, 0.0f, 1.0f)) + any * std::clamp(spread, 0.0f, 1.0f) + way * 1e-4f);
            p.velocity = d * startSpeed * (0.6f + 0.4f * b.z);
        }
        p.gravity = gravity;
        p.size = startSize;
        p.homing = homing;
        p.home = homeTo;
        // The remainder guards the index should the product round up to the palette's size.
        if (!palette.empty()) p.color = palette[static_cast<std::size_t>(b.w * static_cast<float>(palette.size())) % palette.size()];
        _particles.push_back(p);
        ++_emitted;
    }
}

void ParticleSystem::Update() {
    const Ticks now = Now();
    // Expiring first frees room under `maxParticles` for this frame's particles.
    Expire(now);
    if (_playing && !_cycleOver) {
        const Ticks cycleTime = now - _playedAt - SecondsToTicks(std::max(0.0f, startDelay));
        // During the start delay the cycle time is negative and nothing runs; a frame in which the
        // clock stood still emits nothing twice.
        if (cycleTime > _simulated) {
            RunCycle(_simulated, cycleTime, now);
            _simulated = cycleTime;
        }
    }
    // A finished cycle still counts as playing until its last particle is gone.
    if (_playing && _cycleOver && _particles.empty()) _playing = false;
}

// Emits what the cycle holds for cycle times t with from < t <= to.
void ParticleSystem::RunCycle(Ticks from, Ticks to, Ticks now) {
    const Ticks length = SecondsToTicks(duration);
    if (length <= 0) {
        Log::Warning("ParticleSystem on '{}': duration {} s is not positive; nothing emitted", gameObject().name, duration);
        _cycleOver = true;
        return;
    }
    // Cutting the stretch at the end keeps a long frame from emitting more than one cycle holds.
    if (!loop && to >= length) {
        to = length;
        _cycleOver = true;
    }

    int count = 0;
    // The rate's total is worked out from the time played, not summed frame by frame, so 30 per
    // second is exactly 30 after one second whatever the frame step.
    if (rateOverTime > 0.0f && to > 0) {
        // The tiny addition lets a product that falls just short of a whole number, such as
        // 29.9999999999, count as 30.
        const double owed = std::floor(static_cast<double>(rateOverTime) * TicksToSeconds(to) + 1e-9);
        const auto target = static_cast<std::int64_t>(std::min(owed, 1e15));
        if (target > _rateEmitted) {
            count += static_cast<int>(std::min<std::int64_t>(target - _rateEmitted, 1'000'000'000));
            _rateEmitted = target;
        }
    }
    for (const Burst& b : bursts) {
        const Ticks at = SecondsToTicks(b.time);
        if (b.count <= 0 || at < 0 || at >= length) continue;
        // Burst times of every cycle that falls in (from, to].
        const Ticks firstCycle = from < at ? 0 : (from - at) / length + 1;
        // With length 100, a burst at 20 and a stretch from 110 to 330, the first cycle is 1 and
        // the last 3: three bursts, at 120, 220 and 320.
        const Ticks lastCycle = to < at ? -1 : (to - at) / length;
        const Ticks cycles = loop ? lastCycle - firstCycle + 1 : (firstCycle == 0 && lastCycle >= 0 ? 1 : 0);
        if (cycles > 0) count += static_cast<int>(std::min<Ticks>(cycles * b.count, 1'000'000'000));
    }
    Spawn(count, now);
}

void ParticleSystem::Expire(Ticks now) {
    std::erase_if(_particles, [now](const Particle& p) { return p.diesAt <= now; });
}

}  // namespace engine
