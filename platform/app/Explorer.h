#pragma once
// --explore N: plays the whole game at random as a player could, for N actions from a seed, and
// checks after every action that nothing a player relies on broke. An action is one of: a press
// of a control that is drawn, usable and on top at its point (through real pointer events, so the
// engine's event system decides what is hit), a swipe, the back key, a wait, a pause and a resume
// after some time away, a jump of the calendar clock, new house-ad settings (cards that fill or
// not, answer late, close early or fail), and a quit with a restart on the same data directory.
// Every few hundred actions, and at the end, it goes home: the shortest way a patient player takes
// back to the main view's Play (claiming, declining, cancelling, closing, winning the level in
// play with the solver's slides), which must succeed within a bounded number of actions.
//
// The checks: no dead end (above); the ledger (the record's balance moved exactly by the gem
// sources minus the gem sinks reported to analytics, and once nothing counts in, the saved
// balance is the one shown); saved progress never goes back, across restarts too; nothing is
// logged at error level; at most one modal panel takes presses.
//
// The first violation ends the run with its seed and the actions that led to it, as scripts to
// replay one after the other on a fresh data directory.

#include "AppOptions.h"
#include "ExitCode.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace facadia::app {

class Explorer {
public:
    struct Report {
        /// Actions taken, the ways home included.
        long actions = 0;
        /// Empty when every check held.
        std::string violation;
        /// The runs' scripts: each a command line comment and its actions, up to the violation.
        std::vector<std::string> runs;
        /// Restarts made, ways home taken.
        int restarts = 0;
        int homes = 0;
    };

    /// Explores with the game options of `options` (its data directory: a fresh one is made
    /// when empty) from `seed`.
    Explorer(AppOptions options, std::uint32_t seed);
    ~Explorer();
    Explorer(const Explorer&) = delete;
    Explorer& operator=(const Explorer&) = delete;

    /// Takes at least `actions` actions, or stops at the first violation.
    Report Run(long actions);
    /// Runs and prints the outcome to `out` (the replay on a violation); Ok or ScriptFailed.
    ExitCode RunAndPrint(long actions, std::FILE* out);

private:
    class Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace facadia::app
