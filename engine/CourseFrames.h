// Course and swing frames of the golf engine (pictures of course objects,
// the lie picture, textured quads on the ground, the golfer figure, the
// three-click swing meter) and the utility library's placement records of
// flat course objects.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/APosition.h"
#include "engine/AnimFrame.h"
#include "engine/Animate.h"
#include "engine/Texture.h"
#include "platform/framebuffer.h"
#include "platform/com.h"
#include "platform/d3d8_types.h"
#include "platform/mfc_collections.h"
#include "platform/mfc_geometry.h"
#include "platform/mfc_object.h"

class BodyC;
class CCourse;
class CPlayer;
struct MouseC;
struct D3DLVERTEX;
struct D3DTLVERTEX;

// Projects a course point through the global renderer; false when there is
// no renderer or the point lies behind the viewer.
bool ProjectCoursePoint(const D3DXVECTOR3& point, float& sx, float& sy);

// ---- Frames on TextureFrame and SurfaceFrame ------------------------------------

class CourseTextureFrame : public TextureFrame {
public:
    CourseTextureFrame(CachableTextureC* texture, const CPoint& point, float scale, const CRect* clip = nullptr);
    CourseTextureFrame(const CourseTextureFrame&) = default;
    CourseTextureFrame& operator=(const CourseTextureFrame&) = default;

    virtual void SetCourse(CCourse* c) { course = c; }
    CCourse* GetCourse() const { return course; }

    CCourse* course;

protected:
    // Chooses the part of the texture shown.
    virtual void SetTextureCoordinates(CRect& area);
};

class CourseSurfaceFrame : public SurfaceFrame {
public:
    CourseSurfaceFrame(unsigned short bitmapId, const CPoint& point, float scale, HINSTANCE module,
                       const CRect* clip);
    CourseSurfaceFrame(const CourseSurfaceFrame&) = default;
    CourseSurfaceFrame& operator=(const CourseSurfaceFrame&) = default;

    virtual void SetCourse(CCourse* c) { course = c; }
    CCourse* GetCourse() const { return course; }

    CCourse* course;
};

// The lie indicator's picture. Its frame numbers are lie ids
// (Position::GetLieId); without a module the engine paints the lie's ground
// colour in a frame at the size it is drawn (kWidth x kHeight times the
// scale), with one the module's bitmap of that number is shown at the scale.
class LieSurfaceFrame : public CourseSurfaceFrame {
public:
    static constexpr int kWidth = 14;
    static constexpr int kHeight = 9;

    LieSurfaceFrame(unsigned short frame, const CPoint& point, float scale, HINSTANCE module = nullptr,
                    const CRect* clip = nullptr);
    LieSurfaceFrame(const LieSurfaceFrame&) = default;
    LieSurfaceFrame& operator=(const LieSurfaceFrame&) = default;

    // Frees the picture; the next preload or draw paints it again.
    void ReleaseSurfaces();
    CRect& Draw(Animator* animator) override;

protected:
    bool LoadFrame(unsigned short frame) override;

private:
    float paintScale;
};

// The ground colour painted for a lie id (0: unknown lie).
uint32_t LieColor(unsigned short lieId);

// A course object's picture standing upright on the ground at a course point,
// drawn at the size the view gives it.
class SortedTextureFrame : public CourseTextureFrame {
public:
    // One corner of the standing picture: 32 bytes.
    struct Corner {
        D3DXVECTOR3 point;  // course point
        float sx, sy;       // where the view shows it
        float u, v;         // texture coordinates
        uint32_t inView;    // projected in front of the viewer
    };
    static_assert(sizeof(Corner) == 32, "a corner record is 32 bytes");

    SortedTextureFrame(CachableTextureC* texture, float scale);
    SortedTextureFrame(const SortedTextureFrame&) = default;
    SortedTextureFrame& operator=(const SortedTextureFrame&) = default;

    CRect& Draw(Animator* animator) override;
    bool InView() const { return inView != 0; }

    uint32_t objectId;
    float depth;       // distance along the view of the base point at the last placing
    uint32_t inView;   // all corners projected
    Corner corners[4];  // bottom left, bottom right, top right, top left
    uint8_t block[52];
    uint16_t shorts[2];
    uint32_t word;

protected:
    void ClipRects() override;
    void SetTextureCoordinates(CRect& area) override;
    // Stands the picture with its bottom centre on the course point.
    virtual void SetPointPositions(const D3DXVECTOR3& base);
};

// The engine's projection of course points to the screen, as a frame keeps
// it: views of vertex arrays that belong to the course view.
// Placeholder: the course view's vertex records are not built yet, so the
// arrays stay empty.
class TransformGlobalToScreen {
public:
    TransformGlobalToScreen() = default;
    TransformGlobalToScreen(const TransformGlobalToScreen&) = default;
    TransformGlobalToScreen& operator=(const TransformGlobalToScreen&) = default;
    // The arrays are the view's: nothing is freed here.
    ~TransformGlobalToScreen() = default;

    D3DLVERTEX* GetCurrentPoints() const { return currentPoints; }
    D3DTLVERTEX* GetScreenPoints() const { return screenPoints; }
    int GetNumPoints() const { return numPoints; }

    D3DLVERTEX* currentPoints = nullptr;
    D3DTLVERTEX* screenPoints = nullptr;
    int32_t numPoints = 0;
};

class SortedSurfaceFrame : public CourseSurfaceFrame {
public:
    SortedSurfaceFrame(unsigned short bitmapId, const CPoint& point, float scale, HINSTANCE module,
                       const CRect* clip);
    SortedSurfaceFrame(const SortedSurfaceFrame&) = default;
    SortedSurfaceFrame& operator=(const SortedSurfaceFrame&) = default;

    TransformGlobalToScreen transform;
    uint32_t words[3];

protected:
    // The engine places the frame itself.
    void ClipRects() override {}
};

// ---- Frames directly on AnimFrame ------------------------------------------------

// The swing meter's picture: a bar from -15 % to 100 % with the accuracy zone
// around 0, the power reached, the moving marker and the accuracy mark.
class SwingMeterFrame : public AnimFrame {
public:
    enum Part { PART_FACE, PART_BAR, PART_ZONE, PART_POWER, PART_MARKER, PART_DIRECTION, PART_COUNT };
    // One drawn part: 32 bytes.
    struct MeterPart {
        CRect rect;
        uint32_t color;
        int32_t visible;
        int32_t reserved[2];
    };
    static_assert(sizeof(MeterPart) == 32, "a meter part is 32 bytes");

    static constexpr int kBaseWidth = 200;
    static constexpr int kBaseHeight = 24;
    static constexpr float kLowest = -15.0f;
    static constexpr float kHighest = 100.0f;

    SwingMeterFrame(const CPoint& point, float scale);
    SwingMeterFrame(const SwingMeterFrame&) = default;
    SwingMeterFrame& operator=(const SwingMeterFrame&) = default;

    using AnimFrame::Move;
    using AnimFrame::Size;
    bool Move(int x, int y, int z) override;
    bool Size(float width, float height) override;
    CRect& Draw(Animator* animator) override;
    void Prep(Animator*) override {}

    // The readings shown (percent of the bar).
    void SetReadings(float marker, float power, bool powerShown, float direction, bool directionShown);
    // Screen x of a percent of the bar.
    int PercentToX(float percent) const;
    const MeterPart& GetPart(Part p) const { return parts[p]; }

    float marker;
    float power;
    float direction;
    MeterPart parts[PART_COUNT];
    CachableTextureC face;    // pictures of the meter (not loaded: the parts are painted)
    CachableTextureC needle;
    char captions[2][129];

protected:
    bool SelectFrame(unsigned short) override { return false; }
    bool LoadFrame(unsigned short) override { return false; }

private:
    void Layout();
};

// A textured quad lying on the course (ball shadow, aim arrow, hole marker).
class TextureFrame3D : public AnimFrame {
public:
    explicit TextureFrame3D(CachableTextureC* texture);
    TextureFrame3D(const TextureFrame3D&) = default;
    TextureFrame3D& operator=(const TextureFrame3D&) = default;

    // ---- header members ----
    void InsureAboveGround(bool keep, float h) {
        keepAboveGround = keep;
        height = h;
        hasChanged = true;
    }
    void SetVisible(bool v) {
        visible = v;
        hasChanged = true;
    }
    bool Visible() const { return visible; }
    bool HasChanged() const { return hasChanged; }

    // ---- library members ----
    using AnimFrame::Move;
    // Places the quad's centre on the course point.
    bool Move(const APosition& position) override;
    CRect& Draw(Animator* animator) override;
    APosition CPos() override { return position; }
    void Prep(Animator*) override {}
    // Scales the quad on the ground plane.
    void ScaleXZ(float sx, float sz);
    // The quad's corner on the course (0..3), as last drawn.
    D3DXVECTOR3 WorldCorner(int i) const;
    CachableTextureC* GetTexture() const { return texture; }

    bool hasChanged;
    bool visible;
    float height;               // kept above the ground
    CachableTextureC* texture;
    D3DXMATRIX local;           // the corners around the centre, one per row (x, y, z, 1)
    D3DXMATRIX scaling;         // ScaleXZ on the diagonal
    D3DXMATRIX world;           // the corners on the course, as last drawn
    bool keepAboveGround;
    CRect screenRect;           // the area last drawn
    uint32_t fillColor;         // drawn when the texture holds no picture
    APosition position;
    uint16_t shorts[2];
    uint32_t words[6];

protected:
    bool SelectFrame(unsigned short) override { return false; }
    bool LoadFrame(unsigned short) override { return false; }
    // Fills the corners around the centre.
    virtual void SetupPoints() = 0;
    // Projects the corners and draws the texture (or the fill colour) over them.
    CRect& DrawQuad(Animator* animator);
    void SetCorner(int i, float x, float z);
    // Fills the shape of the frame, given the quad's screen corners, when
    // there is no picture: the whole quad unless a frame says otherwise.
    virtual void FillShape(platform::FrameBuffer* target, const float* xs, const float* ys, uint32_t argb);
};

// The aim arrow: a quad three times as long (z) as it is wide; yellow
// without a picture.
class ArrowFrame : public TextureFrame3D {
public:
    static constexpr float kWidth = 24.0f;
    static constexpr float kLength = 72.0f;
    // The arrow starts this far ahead of the ball, which stays in sight.
    static constexpr float kGap = 10.0f;

    explicit ArrowFrame(CachableTextureC* texture);
    ArrowFrame(const ArrowFrame&) = default;
    ArrowFrame& operator=(const ArrowFrame&) = default;

protected:
    void SetupPoints() override;
    // An arrow within the quad: a shaft from the ball, then the head.
    void FillShape(platform::FrameBuffer* target, const float* xs, const float* ys, uint32_t argb) override;
};

// The temporary hole marker: a small square; black without a picture.
class TempHoleFrame : public TextureFrame3D {
public:
    static constexpr float kSide = 8.0f;

    explicit TempHoleFrame(CachableTextureC* texture);
    TempHoleFrame(const TempHoleFrame&) = default;
    TempHoleFrame& operator=(const TempHoleFrame&) = default;

protected:
    void SetupPoints() override;
};

// A golfer figure drawn as a frame at its course position.
class BodyFrame : public AnimFrame {
public:
    static constexpr float kFigureHeight = 70.0f;  // inches

    BodyFrame();
    BodyFrame(const BodyFrame&) = default;
    BodyFrame& operator=(const BodyFrame&) = default;

    void Erase(Animator* animator, CRect& area, CRectList& dirty) override;
    CRect& Draw(Animator* animator) override;
    APosition CPos() override;
    bool IsGolfer() override { return true; }
    using AnimFrame::Move;

    uint32_t bodyId;
    uint8_t pose[577];  // the engine's pose record; it begins with the course position

protected:
    bool Move(const APosition& position) override;
    bool SelectFrame(unsigned short frame) override { return frame != currentFrame; }
    bool LoadFrame(unsigned short) override { return true; }
};

// ---- The three-click swing meter --------------------------------------------------

// The first click starts the swing (in two-click mode SetNewSwing does), the
// marker rises 100 % a second; the second click sets the power, the marker
// falls back at the same rate; the third click sets the accuracy, 0 being
// perfect. A marker that reaches 100 % or -15 % without a click misses.
class TriClickMeter : public Animate {
public:
    enum Phase : uint32_t { PHASE_IDLE, PHASE_READY, PHASE_POWER, PHASE_DIRECTION, PHASE_FINISHED };
    static constexpr float kRatePerMs = 0.1f;  // percent per millisecond
    static constexpr SortOrder kSortOrder = 12;

    TriClickMeter(const CRect* meterArea, float scale, CPoint point);
    TriClickMeter(const TriClickMeter&) = default;
    TriClickMeter& operator=(const TriClickMeter&) = default;

    // ---- header members ----
    void SetBody(BodyC* b) { body = b; }

    // ---- library members ----
    void AddTo(Animator* animator) override;
    // Done also ends the swing.
    bool ForceDone(bool done) override;
    bool ForceNextFrame() override { return false; }
    // The meter is never deleted by an animator.
    bool AutoDelete(bool) override { return false; }

    virtual void SetNewSwing(MouseC* mouse, CPlayer* player);
    virtual void ClearSwing();
    // Ends the swing where it stands: readings not yet set count as missed.
    virtual void FinishMeter();
    // Starts the same swing again.
    virtual void ResetMeter();
    virtual bool MissedPower() { return missedPower; }
    virtual bool MissedDirection() { return missedDirection; }
    virtual bool IsPowerSet() { return powerSet; }
    virtual bool IsDirectionSet() { return directionSet; }
    virtual float GetPowerPercent() { return percents[0]; }
    virtual float GetDirectionPercent() { return percents[1]; }
    virtual bool IsFinished() { return phase == PHASE_FINISHED; }
    // No marker running.
    virtual bool IsIdle() { return phase != PHASE_POWER && phase != PHASE_DIRECTION; }
    virtual void SetToTwoClick(bool on) { twoClick = on; }
    // Moves the meter's top-left corner to the point, kept inside the meter area.
    virtual void MoveInRect(CPoint point);
    virtual bool PtInRect(const CPoint& point);

    // The player's click, as the engine reads it from the mouse record;
    // false when the meter is not waiting for one.
    bool Click();
    Phase GetPhase() const { return static_cast<Phase>(phase); }
    float GetMarker() const { return marker; }
    float GetSwingAngle() const { return angle; }
    SwingMeterFrame* GetMeterFrame() const { return static_cast<SwingMeterFrame*>(frame); }

    uint32_t phase;
    CPoint origin;          // the meter's top-left corner
    float scale;
    uint32_t phaseStart;    // tick count when the running phase began
    float percents[2];      // power, direction
    float marker;
    float angle;            // backswing angle of the marker (radians)
    uint32_t clicks;
    bool twoClick;
    CRect meterArea;        // where the meter may be moved (empty: anywhere)
    int32_t width;
    int32_t height;
    MouseC* mouse;
    CPlayer* player;
    uint32_t reserved;
    bool powerSet;
    bool directionSet;
    bool shown;
    BodyC* body;
    bool missedPower;
    bool missedDirection;
    uint32_t powerTime;      // milliseconds the power click took
    uint32_t directionTime;  // milliseconds the accuracy click took

protected:
    bool NextFrame(float fraction) override;
    // The swing angle for the marker: up to pi at full power, back through 0.
    virtual float ComputeNewAngle();

private:
    void StartPhase(Phase p);
    void ClearReadings();
    void ShowReadings();
};

// ---- Placement records of flat course objects (utility library) -----------

class C2DObjectInfo : public CObject {
public:
    C2DObjectInfo()
        : guid{},
          id(0),
          baseX(0),
          baseY(0),
          width(0),
          height(0),
          topBaseX(0),
          topBaseY(0),
          topWidth(0),
          topHeight(0),
          topValid(false),
          doTop(false),
          gallery(false) {}
    C2DObjectInfo(const C2DObjectInfo&) = default;
    C2DObjectInfo& operator=(const C2DObjectInfo&) = default;
    ~C2DObjectInfo() override = default;

    void SetGUID(GUID g) { guid = g; }
    GUID& Guid() { return guid; }
    void SetID(int v) { id = static_cast<uint32_t>(v); }
    uint32_t ID() const { return id; }
    void SetBaseX(int v) { baseX = v; }
    void SetBaseY(int v) { baseY = v; }
    void SetWidth(int v) { width = v; }
    void SetHeight(int v) { height = v; }
    // The base height, whatever do top says.
    int GetHeight() const { return height; }
    void SetTopBaseX(int v) { topBaseX = v; }
    void SetTopBaseY(int v) { topBaseY = v; }
    void SetTopWidth(int v) { topWidth = v; }
    void SetTopHeight(int v) { topHeight = v; }
    void SetTopValid(bool v) { topValid = v; }
    bool IsTopValid() const { return topValid; }
    void SetGallery(bool v) { gallery = v; }
    bool IsGallery() const { return gallery; }
    void DoTop(bool v) { doTop = v; }
    // The top picture's size when do top and top valid are both set.
    int Width() const { return doTop && topValid ? topWidth : width; }
    int Height() const { return doTop && topValid ? topHeight : height; }

    GUID guid;
    uint32_t id;
    int32_t baseX;
    int32_t baseY;
    int32_t width;
    int32_t height;
    int32_t topBaseX;
    int32_t topBaseY;
    int32_t topWidth;
    int32_t topHeight;
    bool topValid;
    bool doTop;
    bool gallery;
};

class C2DObjectInfoArray : public CObject {
public:
    C2DObjectInfoArray() : doTop(false) {}
    C2DObjectInfoArray(const C2DObjectInfoArray&) = default;
    C2DObjectInfoArray& operator=(const C2DObjectInfoArray&) = default;
    ~C2DObjectInfoArray() override = default;

    int GetSize() const { return objects.GetSize(); }
    void DoTop(bool v) { doTop = v; }
    bool IsTop() const { return doTop; }
    // Hands the array's do-top flag to the element, then returns it. An index
    // outside the array throws std::out_of_range.
    C2DObjectInfo& operator[](int i) {
        C2DObjectInfo& o = objects[i];
        o.DoTop(doTop);
        return o;
    }

    bool doTop;
    CArray<C2DObjectInfo> objects;
};

class PointInCube {
public:
    PointInCube() : spare{} {}
    PointInCube(const PointInCube&) = default;
    PointInCube& operator=(const PointInCube&) = default;

    CRect& Bounding() { return bounding; }

    CArray<D3DXVECTOR3> points;
    CArray<CRect> rects;
    uint8_t spare[8];
    CRect bounding;
};

class RenderDXExtents {
public:
    RenderDXExtents() = default;
    RenderDXExtents(const RenderDXExtents&) = default;
    RenderDXExtents& operator=(const RenderDXExtents&) = default;

    CRect& GetExtentRect() { return extent; }

    CRect extent;
};
