#pragma once
// A sequence: tweens, callbacks and pauses laid out on one timeline and played as one tween.
//
//   Sequence seq = Tween::NewSequence();
//   seq.AppendCallback([] { PlaySound(); });
//   for (int i = 0; i < n; ++i) seq.Append(Tween::MoveLocalY(sponge, y + i + 1, step));
//   seq.Append(Tween::PunchPosition(sponge, {0, 0.4f, 0}, 0.1f))
//      .Insert(0, Tween::PunchScale(sponge, {0.4f, -0.4f, 0}, 0.1f))  // beside, not after
//      .SetEase(Ease::Linear);
//
// Fill a sequence in the frame it is made: it locks when it starts, and later additions are
// refused with a logged error. A tween placed in a sequence must be fresh (not yet started, in no
// other sequence); it then belongs to the sequence and plays on its time, and its own delay
// becomes an offset on the timeline. Items that share a time run in the order they were added;
// a tween's on-complete runs when the sequence passes its end. A sequence's default ease is linear.
//
// A sequence has no target of its own: kill it through its handle, or link it (`SetLink`) to the
// component its callbacks use. A tween inside it whose target is destroyed drops out silently and
// the rest plays on.

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public TweenSettings<Sequence> {
public:
    /// Adds `tween` at the end of the timeline.
    Sequence& Append(const TweenHandle& tween);
    /// Adds `tween` at `seconds` from the start, beside whatever plays then.
    Sequence& Insert(float seconds, const TweenHandle& tween);
    /// Adds `tween` at the start of the previously added tween, so that both run together.
    Sequence& Join(const TweenHandle& tween);
    /// Runs `callback` at the end of the timeline as it stands.
    Sequence& AppendCallback(std::function<void()> callback);
    /// Runs `callback` at `seconds` from the start.
    Sequence& InsertCallback(float seconds, std::function<void()> callback);
    /// Adds a pause of `seconds` at the end.
    Sequence& AppendInterval(float seconds);
    /// Adds a pause of `seconds` at the start, moving everything later.
    Sequence& PrependInterval(float seconds);

private:
    friend class Tween;
    friend class TweenManager;
};

}  // namespace engine
