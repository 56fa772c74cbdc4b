#include "engine/fx/ParticleSystem.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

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
    _simulated = -1;
    _rateEmitted = 0;
}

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

void ParticleSystem::Spawn(int count, Ticks now) {
    const glm::vec3 position = transform().Position();
    const Ticks life = SecondsToTicks(std::max(0.0f, startLifetime));
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(_particles.size()) >= std::max(0, maxParticles)) {
            _dropped += count - i;
            return;
        }
        _particles.push_back({position, startColor, now, now + life});
        ++_emitted;
    }
}

void ParticleSystem::Update() {
    const Ticks now = Now();
    Expire(now);
    if (_playing && !_cycleOver) {
        const Ticks cycleTime = now - _playedAt - SecondsToTicks(std::max(0.0f, startDelay));
        if (cycleTime > _simulated) {
            RunCycle(_simulated, cycleTime, now);
            _simulated = cycleTime;
        }
    }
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
    if (!loop && to >= length) {
        to = length;
        _cycleOver = true;
    }

    int count = 0;
    // The rate's total is worked out from the time played, not summed frame by frame, so 30 per
    // second is exactly 30 after one second whatever the frame step.
    if (rateOverTime > 0.0f && to > 0) {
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
