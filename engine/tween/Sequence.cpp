/*
 * Fills a sequence's timeline by editing its slot in the TweenManager: tweens and callbacks become
 * items with a start tick, while pauses only change times. The public methods reach the slot
 * through Open, which refuses a sequence that has ended, has started or sits in another one.
 * `duration` is the current end of the timeline and `lastStart` the start of the tween added last;
 * together they decide where Append and Join place the next one. Items stay in the order they were
 * added until the sequence starts, and are sorted by start time then.
 */
#include "engine/tween/Sequence.h"

#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace engine {

class SequenceBuilder {
public:
    // The sequence's slot if items may still be added, else null (with the reason logged).
    static TweenManager::Slot* Open(TweenManager* m, const TweenHandle& seq, const char* what) {
        TweenManager::Slot* s = m ? m->Resolve(seq) : nullptr;
        if (!s || s->hot->state != TweenManager::State::Active || s->hot->kind != TweenManager::Kind::Sequence) {
            Log::Error("Sequence: {} on a sequence that is not running; ignored", what);
            return nullptr;
        }
        // Startup sorts the items once and RunSpan keeps references into them across callbacks, so
        // nothing may be added after the start.
        if (s->started || s->hot->nested) {
            Log::Error("Sequence: {} after the sequence started or joined another; ignored", what);
            return nullptr;
        }
        return s;
    }

    // The flags override `at`: `atEnd` takes the current end of the timeline, `join` the start of
    // the tween added last.
    static bool Add(const TweenHandle& seq, const TweenHandle& tween, Ticks at, bool atEnd, bool join,
                    const char* what) {
        TweenManager* m = TweenManager::Existing();
        TweenManager::Slot* s = Open(m, seq, what);
        if (!s) return false;
        TweenManager::Slot* c = m->Resolve(tween);
        if (!c || c->hot->state != TweenManager::State::Active) {
            Log::Error("Sequence: {} of a tween that is not running; ignored", what);
            return false;
        }
        if (c->started || c->hot->nested || c->elapsed > 0) {
            Log::Error("Sequence: {} of a tween that already started or sits in a sequence; ignored", what);
            return false;
        }
        // A sequence cannot hold itself, directly or through one it sits in.
        for (std::uint32_t up = seq._slot; up != TweenManager::kNoSlot; up = m->At(up).parent) {
            // The climb begins at the sequence itself, so appending a sequence to itself is caught
            // in the first round.
            if (up == tween._slot) {
                Log::Error("Sequence: {} would put a sequence inside itself; ignored", what);
                return false;
            }
        }
        if (atEnd) at = s->hot->duration;
        // `lastStart` includes the previous tween's delay: one appended at 30 ticks with a delay
        // of 5 gives 35. Callbacks and appended pauses leave it alone.
        if (join) at = s->lastStart;
        return m->AddToSequence(seq._slot, tween._slot, at);
    }

    static Ticks Seconds(float seconds, const char* what) {
        if (!std::isfinite(seconds) || seconds < 0.0f) {
            Log::Error("Sequence: {} got {} seconds; 0 is used", what, seconds);
            return 0;
        }
        return SecondsToTicks(seconds);
    }

    static void AddCallback(const TweenHandle& seq, std::function<void()> callback, Ticks at, bool atEnd,
                            const char* what) {
        TweenManager* m = TweenManager::Existing();
        TweenManager::Slot* s = Open(m, seq, what);
        if (!s) return;
        TweenManager::Item item;
        item.start = atEnd ? s->hot->duration : at;
        item.callback = std::move(callback);
        // A callback past the end stretches the timeline: one at 50 in a sequence of 20 ticks
        // makes it 50 long.
        s->hot->duration = std::max(s->hot->duration, item.start);
        s->items.push_back(std::move(item));
    }
};

Sequence& Sequence::Append(const TweenHandle& tween) {
    SequenceBuilder::Add(*this, tween, 0, true, false, "Append");
    return *this;
}

Sequence& Sequence::Insert(float seconds, const TweenHandle& tween) {
    SequenceBuilder::Add(*this, tween, SequenceBuilder::Seconds(seconds, "Insert"), false, false, "Insert");
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    SequenceBuilder::Add(*this, tween, 0, false, true, "Join");
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    SequenceBuilder::AddCallback(*this, std::move(callback), 0, true, "AppendCallback");
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    SequenceBuilder::AddCallback(*this, std::move(callback), SequenceBuilder::Seconds(seconds, "InsertCallback"),
                                 false, "InsertCallback");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenManager* m = TweenManager::Existing();
    // A pause adds no item; the later end alone moves whatever is appended next.
    if (TweenManager::Slot* s = SequenceBuilder::Open(m, *this, "AppendInterval"))
        s->hot->duration += SequenceBuilder::Seconds(seconds, "AppendInterval");
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    TweenManager* m = TweenManager::Existing();
    TweenManager::Slot* s = SequenceBuilder::Open(m, *this, "PrependInterval");
    if (!s) return *this;
    const Ticks shift = SequenceBuilder::Seconds(seconds, "PrependInterval");
    // Items, end and `lastStart` must move together, or a following Join would land too early.
    // With a shift of 5, starts 0 and 10, end 25 and `lastStart` 10 become 5, 15, 30 and 15.
    for (TweenManager::Item& item : s->items) item.start += shift;
    s->hot->duration += shift;
    s->lastStart += shift;
    return *this;
}

}  // namespace engine
