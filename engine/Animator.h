// The animation library's drawing context: the animator lists animations and
// draws their frames, in draw order, into the global renderer's picture.
#pragma once

#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/AnimFrame.h"
#include "platform/d3d8_types.h"
#include "platform/mfc_geometry.h"

class Animate;
class LoadStatus;
class Render3D;
namespace platform {
class FrameBuffer;
}

class AnimatorSurfaces {
public:
    AnimatorSurfaces();
    virtual ~AnimatorSurfaces();

    // Marks an area to redraw; null means the whole picture.
    virtual void RefreshRect(CRect* rect);
    virtual void RefreshRect(CRectList& rects);

    Render3D* GetSurface() const;
    Render3D* GetRenderer() const;
    // Size of the drawing area (after a display mode change).
    bool Resize(const CSize& size, D3DFORMAT format);

    // Refresh requests since the last redraw.
    int GetRefreshCount() const { return refreshCount; }
    bool NeedsFullRedraw() const { return fullRedraw; }
    const CRect& GetDirtyRect() const { return dirtyRect; }

    int refreshCount;
    D3DFORMAT format;
    CRect dirtyRect;  // bounds every area asked for
    bool fullRedraw;

protected:
    void ClearRefresh();
    // The areas asked for, each as given (few: beyond a handful, dirtyRect alone).
    std::vector<CRect> refreshAreas;
};

class Animator : public AnimatorSurfaces {
public:
    Animator();
    ~Animator() override;
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    bool IsPaused() const { return pauseCount != 0; }
    float GetAspectRatio() const { return static_cast<float>(width) / static_cast<float>(height); }

    // Lists the animation (once) by its draw order, after others of the same
    // order (taking it from another animator that listed it); returns it.
    Animate* AddAnimation(Animate* anim);
    // Unlists the animation; it is not deleted.
    void RemoveAnimation(Animate* anim);
    // Places the animation again after its draw order changed.
    void SortAnimation(Animate* anim);
    bool Contains(const Animate* anim) const;
    int Count() const { return static_cast<int>(list.size()); }
    // The listed animations in draw order.
    const std::vector<Animate*>& Animations() const { return list; }
    // Unlists everything; those set to auto-delete are deleted.
    void FlushAll();

    // Pause counting: while paused nothing steps or draws.
    void Pause() { ++pauseCount; }
    void Play() {
        if (pauseCount > 0) --pauseCount;
    }

    // Fills the area with the background colour (black).
    void EraseBackground(CRect& area);
    // Steps every animation on the clock; done auto-delete animations are
    // unlisted and deleted. True when any picture changed.
    bool Step();
    // Draws what changed since the last draw: the areas asked for and those
    // of animations that stepped, moved, faded, showed, hid or came and went.
    // Within them the picture is filled black (unless an opaque background
    // covers it) and every shown animation there is drawn in draw order
    // (backgrounds are frames too). A new or resized picture is drawn whole.
    // False when there is nothing to draw into.
    bool Draw();
    // The area the last Draw painted (empty: nothing changed): it bounds the
    // separate areas drawn, which may leave unchanged pixels between them.
    const CRect& GetPaintedRect() const { return painted; }
    // Step, draw, and present through the renderer. False while paused or
    // with nothing to draw into.
    bool UpdateAnimations();
    // Paints what is on screen now without stepping the animations: a frame
    // of a loop that must not run the frames' own logic (the swing meter's).
    bool PaintOnly();
    // The picture drawn into (the global renderer's), or null.
    platform::FrameBuffer* GetTarget() const;

    int pauseCount;
    int width;
    int height;

private:
    // What an animation looked like when last drawn.
    struct DrawnState {
        AnimFrame* frame = nullptr;
        CRect rect;
        float fade = 0.0f;
        bool shown = false;
        uint32_t touches = 0;
        unsigned short currentFrame = 0;
        bool keyed = false;  // the frame tells when its drawing changes
        uint64_t key = 0;
    };
    DrawnState StateOf(Animate* anim) const;
    // Shown, not faded out, and still in the list.
    bool OnScreen(Animate* a) const;
    void PrepFrames(const std::vector<Animate*>& animations);
    // Draws the shown animations over each area (disjoint, already clipped to the target).
    // States by animation, sorted by address (kept from frame to frame: no allocation once grown).
    using DrawnStates = std::vector<std::pair<const Animate*, DrawnState>>;
    static const DrawnState* Find(const DrawnStates& states, const Animate* anim);
    static DrawnState* Find(DrawnStates& states, const Animate* anim);
    void Paint(platform::FrameBuffer& target, const std::vector<CRect>& areas, const std::vector<Animate*>& animations,
               const DrawnStates& states);
    bool DrawAndPresent();
    // A frame nobody reads: prepared, not painted; the next draw is whole.
    bool SkipPaint();
    // Draws the shown animations over the area (already clipped to the target).
    void Paint(platform::FrameBuffer& target, const CRect& area, const std::vector<Animate*>& animations,
               const DrawnStates& states);

    std::vector<Animate*> list;
    std::unordered_set<const Animate*> members;  // those in the list
    DrawnStates drawn;
    std::vector<const Animate*> stepped;  // changed in steps since the last draw
    // Buffers kept between frames (a nested loop that finds one in use makes its own).
    std::vector<Animate*> snapshotBuffer;
    DrawnStates statesBuffer;
    std::vector<CRect> areasBuffer, againBuffer;
    const platform::FrameBuffer* lastTarget = nullptr;
    int lastWidth = 0;
    int lastHeight = 0;
    CRect painted;
    bool presentPending = false;
};

// Moves the animation library's clock (once a frame of the game loop).
void UpdateGlobalClock();
// Long loads inside the library report their progress to the sink.
void BeginLoadStatus(LoadStatus* status);
void EndLoadStatus();
// The sink of the load in progress, or null.
LoadStatus* GetLoadStatus();

// The library's font resources.
class FontManager {
public:
    FontManager() = default;
    // Closes the open fonts; they are opened again when next needed.
    void ClearResources();
};
