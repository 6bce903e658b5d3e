// Animations of the animation library: a frame moved over time, and the
// timers that drive them. Time comes from the library's global clock, which
// UpdateGlobalClock moves once a frame.
#pragma once

#include <cstdint>

#include "engine/AnimFrame.h"
#include "engine/APosition.h"
#include "engine/FlagHandler.h"

class Animator;

// Milliseconds of the animation clock (as of the last UpdateGlobalClock).
int64_t GetGlobalClock();

class Timer {
public:
    Timer() : Timer(0) {}
    explicit Timer(uint32_t interval);
    Timer(const Timer& o) = default;
    Timer& operator=(const Timer& o) = default;

    // Fraction of the interval gone, 0 to 1 (1 at once for interval 0).
    virtual float TimeDone();
    // Milliseconds gone since the start, at most the interval.
    virtual int64_t Time();

    bool IsPaused() const { return paused; }
    // Starts again now with a new interval.
    void ReStart(uint32_t interval);
    // Stops or resumes the time; paused time does not count.
    void Pause(bool pause);
    int64_t Interval() const { return interval; }
    void SetInterval(uint32_t value) { interval = value; }
    // Milliseconds gone, unbounded.
    int64_t Elapsed() const;

    bool paused;
    int64_t start;     // clock time of the start (while paused: the time gone)
    int64_t interval;
};

// A timer that keeps running past its interval: TimeDone grows beyond 1.
class ConstantTimer : public Timer {
public:
    ConstantTimer() : Timer(0) {}
    explicit ConstantTimer(uint32_t interval) : Timer(interval) {}
    float TimeDone() override;
    int64_t Time() override;
};

enum FadeState : int32_t {
    FADE_NONE = 0,
    FADE_IN = 1,
    FADE_OUT = 2,
    FADE_GONE = 3,  // faded out completely
};

// Draw order: lower values are drawn first (behind).
using SortOrder = int32_t;

class Animate {
public:
    // Flag bits of the animation's state.
    enum : unsigned long {
        kDone = 0x1,
        kAutoDelete = 0x2,
        kHidden = 0x4,
        kInUse = 0x8,
        kStatic = 0x10,
        kTouched = 0x20,
        kPaused = 0x40,
    };

    // Shows the frame (owned by the animation: deleted with it) in draw
    // order for an interval.
    explicit Animate(AnimFrame* frame = nullptr, SortOrder order = 11, uint32_t interval = 1,
                     unsigned short firstFrame = 0);
    // A copy shares the frame but does not own it, and is listed in no animator.
    Animate(const Animate& o);
    Animate& operator=(const Animate& o);
    virtual ~Animate();

    virtual void FadeIn(uint32_t time);
    virtual void FadeOut(uint32_t time);
    virtual void Fade(float value) {
        if (frame) frame->Fade(value);
    }
    virtual void Hide();
    virtual void Show();
    virtual void AddTo(Animator* animator);
    virtual void RemoveFrom(Animator* animator);
    // Marks the animation as listed by an animator (or not); returns the new state.
    virtual bool InUse(bool inUse);
    // Starts again now; interval 0xFFFFFFFF keeps the interval.
    virtual void Restart(uint32_t interval);
    // True once the animation has played out; true marks it so.
    virtual bool Done(bool markDone = false);
    // Sets the done state; returns the earlier one.
    virtual bool ForceDone(bool done);
    virtual bool ForceNextFrame() { return false; }
    // Sets whether the animator deletes the animation once it is done; returns that choice.
    virtual bool AutoDelete(bool autoDelete);
    // Marks the animation done and to be deleted by its animator.
    virtual void ForceAutoDelete();

    // ---- header members ----
    bool IsGolfer() { return frame && frame->IsGolfer(); }
    FadeState GetFadeState() const { return fadeState; }
    void SetAnimator(Animator* a) { animator = a; }
    Animator* GetAnimator() const { return animator; }
    SortOrder GetSortOrder() const { return sortOrder; }
    void SetSortOrder(SortOrder order) { sortOrder = order; }

    // ---- library members ----
    bool MoveAnim(int x, int y, int z);
    bool MoveAnim(const APosition& position);
    bool SwapAnim(unsigned short frameNumber);
    void TouchAnim() { Touch(true); }
    bool ScaleAnim(float scale);
    bool PreloadAnim(unsigned short first, unsigned short last);
    // Replaces the frame (the old one is deleted) and shows the frame number.
    void SetFirstFrame(AnimFrame* newFrame, unsigned short frameNumber);
    unsigned short SFrame() const { return firstFrame; }
    void ChangeInterval(uint32_t interval);
    void SetStatic(bool on);
    APosition CPos() { return frame ? frame->CPos() : APosition(); }
    // Steps the animation to a clock time; true when its picture changed.
    bool GetNext(uint32_t time);

    // ---- stand-in queries ----
    AnimFrame* GetFrame() const { return frame; }
    bool IsHidden() const { return flags.GetFlag(kHidden); }
    bool IsInUse() const { return flags.GetFlag(kInUse); }
    bool IsStatic() const { return flags.GetFlag(kStatic); }
    bool WantsAutoDelete() const { return flags.GetFlag(kAutoDelete); }
    float GetFadeValue() const { return fadeValue; }
    // One step on the animator's clock: timing, fading; true when the picture changed.
    bool Step(int64_t now);

    AnimFrame* frame;
    uint32_t frameCount;
    Timer timer;
    Animator* animator;
    FadeState fadeState;
    int64_t fadeStart;
    uint32_t fadeTime;
    float fadeValue;
    uint32_t touches;
    FlagHandler flags;
    SortOrder sortOrder;
    unsigned short firstFrame;

protected:
    // Advances to the time fraction (0..1 of the interval); true when the picture changed.
    virtual bool NextFrame(float fraction) = 0;
    void StartAnim();
    void Pause(bool pause);
    // Asks the animator to redraw the animation's area.
    void Touch(bool redraw);

private:
    void UpdateFade(int64_t now);
    float fadeFrom = 1.0f;
    bool ownsFrame = true;
};

// Shows one frame for an interval.
class ShowAnimate : public Animate {
public:
    ShowAnimate(PassedSurfaceFrame* frame, SortOrder order, uint32_t interval, unsigned short frameNumber);
    ShowAnimate(const ShowAnimate&) = default;
    ShowAnimate& operator=(const ShowAnimate&) = default;

    bool Done(bool markDone = false) override;
    bool ForceDone(bool done) override;
    void SetFlags(uint32_t value) { showFlags = value; }
    uint32_t GetFlags() const { return showFlags; }

    uint32_t showFlags;
    uint32_t shownFrames;
    uint32_t words[3];

protected:
    bool NextFrame(float fraction) override;
};

// Plays the frames first .. first + count - 1 of its picture over the interval.
class StillPlay : public ShowAnimate {
public:
    StillPlay(PassedSurfaceFrame* frame, SortOrder order, uint32_t interval, unsigned short firstFrame,
              unsigned short count);
    StillPlay(const StillPlay&) = default;
    StillPlay& operator=(const StillPlay&) = default;

    void Restart(uint32_t interval) override;
    bool ForceDone(bool done) override;
    bool PlayDone() const { return !playing; }

    unsigned short playIndex;
    bool playing;

protected:
    bool NextFrame(float fraction) override;
};

// Moves its frame from one position to another over the interval while playing.
class MovePlay : public StillPlay {
public:
    MovePlay(PassedSurfaceFrame* frame, SortOrder order, uint32_t interval, unsigned short firstFrame,
             unsigned short count, const APosition& from, const APosition& to);
    MovePlay(const MovePlay&) = default;
    MovePlay& operator=(const MovePlay&) = default;

    void Restart(uint32_t interval) override;
    bool MoveDone() const { return !moving; }

    APosition startPosition;
    APosition endPosition;
    bool moving;

protected:
    bool NextFrame(float fraction) override;
};
