#pragma once
// A particle system, headless: it keeps the books of what it emitted and what is still alive, on
// game time, and leaves drawing to the front end (which reads `Particles()`).
//
// Playing runs the system's cycle: after `startDelay` seconds it emits `rateOverTime` particles
// per second and the bursts at their times, for `duration` seconds (again and again when
// `loop`). `Emit(n)` emits at once, whether playing or not. Each particle lives `startLifetime`
// seconds and keeps the start colour and the system's world position of the moment it was born.
// At most `maxParticles` live at once; emissions beyond that are dropped (and counted).
//
// A particle may also move: it leaves at `startSpeed` along `direction` (spread out by `spread`)
// and falls by `gravity`. Its path is worked out from its birth (where it is at age t is
// position + velocity t + gravity t^2 / 2), so a moving particle costs nothing per frame. The
// choices each particle makes (direction, speed, place in `shapeBox`, colour from `palette`)
// follow from how many the system has emitted, so a run is the same every time.
//
// A particle born while `homing` is set flies to `homeTo` instead (gems into a counter): it leaves
// on its free path and is drawn onto that point, arriving as its life ends, and keeps its colour
// on the way rather than fading.
//
// On an interface (an object under a canvas) a particle system lives in canvas units: its speeds,
// gravity and sizes are scaled onto the screen as the canvas is, and it wears `sprite`.

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/time/Clock.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ParticleSystem final : public ComponentOf<ParticleSystem> {
public:
    struct Burst {
        float time = 0.0f;  ///< seconds into the cycle
        int count = 0;
    };
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec4 color{1.0f};
        Ticks bornAt = 0;
        Ticks diesAt = 0;
        glm::vec3 velocity{0.0f};
        glm::vec3 gravity{0.0f};
        float size = 0.0f;  ///< across at birth; 0: the renderer's default
        bool homing = false;
        glm::vec3 home{0.0f};  ///< where a homing particle arrives (world)
        /// Where its free path has taken it `seconds` after its birth.
        glm::vec3 At(float seconds) const { return position + velocity * seconds + gravity * (0.5f * seconds * seconds); }
        /// How much of the way from its free path onto its home a homing particle has come, at
        /// `age` (0 at birth, 1 at death): slow at first, then all the way.
        static float HomingWeight(float age) { return age * age * (3.0f - 2.0f * age); }
    };

    // --- main module ---
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    /// Seconds between Play and the first emission of each play.
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    glm::vec4 startColor{1.0f};
    int maxParticles = 1000;
    // --- emission module ---
    /// Particles per second while the cycle runs.
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
    // --- motion and look ---
    /// Units per second at birth (0: particles stay where they are born).
    float startSpeed = 0.0f;
    /// The way particles leave, in the object's own axes.
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    /// 0: all along `direction`; 1: anywhere in the half space around it.
    float spread = 1.0f;
    /// World units per second per second.
    glm::vec3 gravity{0.0f};
    /// Across at birth, shrinking to half by the end of life (0: the renderer's default).
    float startSize = 0.0f;
    /// Particles are born anywhere in this box around the object (its own axes, whole extent).
    glm::vec3 shapeBox{0.0f};
    /// Colours a particle takes, one in turn at random, instead of `startColor` (empty: that).
    std::vector<glm::vec4> palette;
    /// Particles born from now on fly to `homeTo` (world), reaching it as they die.
    bool homing = false;
    glm::vec3 homeTo{0.0f};
    /// The picture each particle wears on an interface (null: a plain square).
    std::shared_ptr<const Sprite> sprite;

    void Start() override;
    void Update() override;

    /// Starts the cycle from its beginning (does nothing to particles already alive).
    void Play();
    /// Stops the cycle at once; live particles run out their lives (or vanish too with `clear`).
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now.
    void Emit(int count);

    /// Played and not stopped: true during the cycle and, once a cycle that does not loop is
    /// over, until its last particle dies.
    bool IsPlaying() const { return _playing; }
    /// Emitting, or some particle is alive (whether or not the system was stopped).
    bool IsAlive() const { return IsEmitting() || !_particles.empty(); }
    /// The cycle is running and not over.
    bool IsEmitting() const { return _playing && !_cycleOver; }
    /// Particles alive now.
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    /// Particles emitted since the component was created.
    std::int64_t EmittedCount() const { return _emitted; }
    /// Emissions dropped because `maxParticles` were alive.
    std::int64_t DroppedCount() const { return _dropped; }
    /// The live particles, oldest first.
    const std::vector<Particle>& Particles() const { return _particles; }

private:
    Ticks Now() const;
    void Spawn(int count, Ticks now);
    void RunCycle(Ticks from, Ticks to, Ticks now);
    void Expire(Ticks now);

    std::vector<Particle> _particles;
    std::int64_t _emitted = 0;
    std::int64_t _dropped = 0;
    bool _playing = false;
    bool _cycleOver = false;
    Ticks _playedAt = 0;      // game time of Play
    Ticks _simulated = -1;    // cycle time (after the delay) emitted up to; -1 before the first
    std::int64_t _rateEmitted = 0;  // emitted by the rate during this play
};

}  // namespace engine
