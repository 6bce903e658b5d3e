// The screens' background: a frame that draws the background picture (a
// bitmap of a module) or, without one, a plain sky over ground; and the
// animation that keeps it in an animator, behind everything else.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/APosition.h"
#include "engine/AnimFrame.h"
#include "engine/Animate.h"
#include "platform/mfc_geometry.h"
#include "platform/win_types.h"

class AnimatedBackground;
class Animator;
class CachableTextureC;
namespace platform {
class FrameBuffer;
}

class BackgroundFrame : public AnimFrame {
public:
    // Background flags the engine reads (the shells read 0x10 themselves).
    static constexpr unsigned long kFlagInGame = 0x4;   // a screen shown over a game
    static constexpr unsigned long kFlagCentred = 0x8;  // a box: the picture at its own size, centred
    static constexpr unsigned long kFlagResizable = 0x10;

    BackgroundFrame();
    BackgroundFrame(const BackgroundFrame& o);
    BackgroundFrame& operator=(const BackgroundFrame& o);
    ~BackgroundFrame() override;

    // ---- header members ----
    bool UpdateCamera() const { return updateCamera; }
    bool UpdateGrid() const { return updateGrid; }
    // Stores the scale of the picture; 1 when it changed, 0 otherwise (also
    // for a scale that is not a positive number, which is refused).
    int SetScale(float s);

    // ---- library members ----
    // Module of the bitmaps and the flags; true when either changed.
    bool SetInstance(HINSTANCE module, unsigned long flags);
    void SetFlags(unsigned long value) { flags = value; }
    unsigned long GetFlags() const { return flags; }
    // Draws the background now into the rectangle (in 1024 x 768 design
    // coordinates, times the scale; null: the whole picture); returns the
    // area drawn.
    const CRect& DrawBackground(Animator* animator, CRect* area);

    using AnimFrame::Move;
    // The viewer's position: the view behind the screens moved.
    bool Move(const APosition& position) override;
    // Loads the picture when needed and takes the size of the drawing area.
    void Prep(Animator* animator) override;
    CRect& Draw(Animator* animator) override;
    bool DrawKey(uint64_t* key) override;

    float GetScale() const { return scale; }
    HINSTANCE GetModule() const { return module; }
    bool HasPicture() const;
    // True when drawing paints every pixel of the target opaquely (nothing
    // under it shows), so the target need not be cleared first.
    bool CoversOpaque(const platform::FrameBuffer& target);
    // The animation that shows the frame (set by AnimatedBackground).
    void SetOwner(AnimatedBackground* a) { owner = a; }

    HINSTANCE module;
    uint32_t flags;
    CachableTextureC* picture;  // owned
    CRect area;                 // the area drawn last
    AnimatedBackground* owner;
    uint32_t draws;             // pictures drawn
    bool updateCamera;
    bool updateGrid;
    uint32_t word1;
    bool missing;  // the module holds no picture of the current number
    bool spare;
    APosition positions[4];  // the viewer, and places of the engine's own
    uint32_t word2;
    float scale;
    uint32_t word3;

protected:
    // The frame numbers are bitmap ids; 0 shows no picture.
    bool SelectFrame(unsigned short frame) override;
    bool LoadFrame(unsigned short frame) override;

private:
    void Paint(platform::FrameBuffer* target, const CRect& into);

    // Forgets what was worked out from the loaded picture.
    void PictureChanged();

    int opaquePicture = -1;  // the loaded picture has no see-through pixel (-1: not looked at)
    // The opaque picture scaled to the area last drawn, copied from then on.
    std::unique_ptr<platform::FrameBuffer> scaled;
    CRect scaledArea;
};

// Keeps a background frame in an animator, drawn first. It owns the frame;
// a frame deleted before it is forgotten, never drawn or deleted again.
class AnimatedBackground : public Animate {
public:
    static constexpr SortOrder kSortOrder = 0;

    explicit AnimatedBackground(BackgroundFrame* frame);
    AnimatedBackground(const AnimatedBackground& o) : Animate(o), redraw(o.redraw) {}
    AnimatedBackground& operator=(const AnimatedBackground& o) {
        Animate::operator=(o);
        redraw = o.redraw;
        return *this;
    }

    // Lists the background in the animator (taking it out of the one it was
    // in); null only takes it out.
    void SetAnimator(Animator* animator);
    using Animate::SwapAnim;
    // Module, flags and picture of the background; true when anything changed.
    bool SwapAnim(int bitmapId, HINSTANCE module, unsigned long flags);
    // Has the whole background drawn again.
    void ForceRedraw();
    // A background stays until it is deleted.
    bool Done(bool markDone = false) override { return false; }
    // Paints the area of the target in place of a frame without a picture;
    // false leaves it to the frame's sky over ground.
    virtual bool PaintView(platform::FrameBuffer* target, const CRect& area) { return false; }

    BackgroundFrame* GetBackground() const { return static_cast<BackgroundFrame*>(frame); }

    bool redraw;

protected:
    bool NextFrame(float fraction) override;
};
