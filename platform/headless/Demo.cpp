// The headless demo: builds a small scene, runs a routine and delayed calls on the simulated
// clock, and prints what happened, frame by frame. It shows the engine working without a window.

#include "engine/app/QuitSignals.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/world/World.h"
#include "game/app/Utility.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <optional>

namespace {

using namespace engine;

// A lamp that a routine switches on and off, while delayed calls count down to the end.
class Lamp : public ComponentOf<Lamp> {
public:
    int blinks = 3;
    float period = 0.5f;

    void Start() override {
        Log::Info("{:>7.3f}s frame {:>4}  Start: the lamp begins to blink", Time::time(), Time::frameCount());
        StartRoutine(Blink());
        Invoke(&Lamp::Halfway, blinks * period / 2);
        Invoke(&Lamp::Done, blinks * period + 0.25f);
    }

    void Halfway() { Log::Info("{:>7.3f}s frame {:>4}  delayed call: halfway", Time::time(), Time::frameCount()); }

    void Done() {
        Log::Info("{:>7.3f}s frame {:>4}  delayed call: done, the lamp is destroyed", Time::time(), Time::frameCount());
        Destroy(gameObject());
    }

    void OnDestroy() override { Log::Info("{:>7.3f}s frame {:>4}  OnDestroy", Time::time(), Time::frameCount()); }

private:
    Routine Blink() {
        for (int i = 0; i < blinks; ++i) {
            const int colour = Manager::Utility::Random(3);
            Log::Info("{:>7.3f}s frame {:>4}  routine: blink {} in colour {}", Time::time(),
                      Time::frameCount(), i + 1, colour);
            co_await WaitForSeconds{period};
        }
        Log::Info("{:>7.3f}s frame {:>4}  routine: finished", Time::time(), Time::frameCount());
    }
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Facadia headless demo"};
    std::int64_t stepMicros = FixedStepClock::kPlayStep;
    double seconds = 2.5;
    std::optional<std::uint32_t> seed;
    std::string level = "info";
    app.add_option("--step-us", stepMicros, "simulated frame step in microseconds")->check(CLI::PositiveNumber);
    app.add_option("--seconds", seconds, "game time to simulate")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", seed, "seed of the shared random generator (default: the clock)");
    app.add_option("--log-level", level, "debug, info, warning, error or off");
    CLI11_PARSE(app, argc, argv);

    LogLevel logLevel;
    if (!Log::ParseLevel(level, logLevel)) {
        fmt::print(stderr, "unknown log level '{}'\n", level);
        return 2;
    }
    Log::SetLevel(logLevel);
    Manager::Utility::Seed(seed);

    World world(std::make_unique<FixedStepClock>(stepMicros));
    GameObject& lamp = world.GetScene().CreateObject("Lamp");
    lamp.AddComponent<Lamp>();
    // Ctrl-C or SIGTERM ends the run cleanly: the world quits and saves on the next frame.
    QuitSignals::Install();
    world.AddSystem<QuitOnSignalSystem>(FramePhase::Input);
    const Ticks end = SecondsToTicks(seconds);
    while (world.Clock().now < end && !world.QuitRequested()) world.Step();
    fmt::print("simulated {} frames, {:.3f} s of game time, seed {}; {} objects left\n",
               world.Clock().frame, TicksToSeconds(world.Clock().now),
               Manager::Utility::CurrentSeed(), world.GetScene().RootCount());
    return 0;
}
