// Software views of a hole: the perspective course view (sky, ground
// coloured by lie and shaded by slope, the cup, pin and flag, golfers, balls
// with shadow and flight trail, all depth tested) and the overhead map.
// Lengths are inches, y up; +x is to the right when looking along +z.
#pragma once

#include <cstdint>
#include <vector>

#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/course/Ground.h"
#include "libs/golfsim/view/RenderOptions.h"
#include "libs/golfsim/view/ViewChanges.h"
#include "platform/framebuffer.h"

namespace golfsim::view {

struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    bool operator==(const Vec3&) const = default;
};

struct Camera {
    Vec3 eye;
    Vec3 target;
    float fovY = 45.0f;  // vertical field of view, degrees
    float nearPlane = 12.0f;
    bool operator==(const Camera&) const = default;
};

// A right-handed golfer stands to the left of its aim line, facing the ball;
// a left-handed one to the right, its figure mirrored.
enum class GolferPose {
    Standing,  // upright, the club grounded in front
    Swing,     // at the ball; Golfer::swing says where in the swing
};

// Where a swing is, as Golfer::swing: 0 address, then the backswing to its
// top, the downswing to impact and the follow-through to the finish (1).
constexpr float kSwingAddress = 0.0f;
constexpr float kSwingTop = 0.5f;
constexpr float kSwingImpact = 0.7f;
constexpr float kSwingFinish = 1.0f;
// The ball lies this far (inches) to the right of the feet at address.
constexpr float kAddressStance = 30.0f;

// A motion a figure plays besides the swing (what the body updates run).
// Golfer::motionTime says how far into it the figure is, in seconds.
enum class GolferMotion : uint8_t {
    None,           // the pose alone
    Waggle,         // at address, the club waggled over the ball
    Walk,           // walking (loops)
    IdleLook,       // standing: looks about
    IdleShift,      // standing: shifts its weight
    IdleStretch,    // standing: stretches with the club
    ReactGood,      // after a good shot
    ReactBad,       // after a poor shot
    IntroWave,      // menus' intro: waves
    IntroPractice,  // menus' intro: a practice swing
    IntroTwirl,     // menus' intro: twirls the club
};
constexpr int kGolferMotionCount = 11;
// Length of a motion in seconds (0 for None); a looping motion repeats.
float MotionSeconds(GolferMotion motion);
bool MotionLoops(GolferMotion motion);

struct Golfer {
    Vec3 at;                          // feet
    uint32_t shirt = 0xFF2050C0u;     // 0xAARRGGBB
    float facing = 0.0f;              // the aim: radians from +z towards +x
    GolferPose pose = GolferPose::Standing;
    float swing = kSwingAddress;      // 0..1, in the Swing pose
    uint32_t trousers = 0;            // 0: the standard trousers
    uint32_t cap = 0;                 // 0: bare head
    uint32_t shoes = 0;               // 0: no shoes drawn
    bool leftHanded = false;          // stands on the other side of its aim line, mirrored
    GolferMotion motion = GolferMotion::None;
    float motionTime = 0.0f;          // seconds into the motion
    bool female = false;              // the female build
    uint32_t skin = 0;                // 0: the standard skin
    uint32_t hair = 0;                // 0: the standard hair
    float scale = 1.0f;               // the build's size (1: its standard body)
    bool operator==(const Golfer&) const = default;
};

// The joints of a golfer's figure in world space.
struct GolferJoints {
    Vec3 leftFoot, rightFoot, leftKnee, rightKnee, hips, neck, head;
    Vec3 leftShoulder, rightShoulder, hands;
    Vec3 clubHead;  // the middle of the clubhead's sole
    Vec3 toe;       // unit, from the clubhead's heel to its toe
};
GolferJoints PoseGolfer(const Golfer& golfer);
// The farthest any joint of figure a (its bones and the clubhead) lies from
// the same joint of figure b on a width x height picture from the camera,
// in pixels; infinite when a joint is behind the camera.
float FigureMovePixels(const Golfer& a, const Golfer& b, const Camera& camera, int width, int height);

// Distance fog: past start (inches along the view) the picture blends
// towards the colour, reaching the density (0..1) at end and beyond; the
// sky takes the full density.
struct Fog {
    bool on = false;
    float start = 0.0f, end = 0.0f;
    float density = 0.0f;
    uint32_t color = 0xFFC8CCD0u;
    bool operator==(const Fog&) const = default;
};

// How much of the course the view draws and animates (the render
// settings as the view sees them). The defaults draw everything at full
// detail with no effects.
struct ViewDetail {
    float clipDistance = 0.0f;    // ground and trees farther (across the ground) are not drawn (0: no clip)
    int animatedTrees = 0;        // the nearest this many trees sway in the wind
    float treeTransition = -1.0f; // trees farther than this are drawn flat (below 0: none)
    int rain = 0;                 // falling rain, 0 none to 4 the heaviest; the sky darkens
    int clouds = 0;               // clouds in the sky (0: no cloud layer)
    bool overcast = false;        // the clouds are grey
    bool reflections = false;     // water mirrors the sky and the trees near it
    bool lowDetailGolfers = false;// figures drawn as simple limbs
    bool golferShadows = false;   // figures cast shadows on the ground
    bool gallery = false;         // spectators where the hole places them
    bool galleryMoves = false;    // and they move
    float time = 0.0f;            // seconds: the trees sway, rain falls, clouds drift, the gallery moves
    RenderOptions options;
    bool operator==(const ViewDetail&) const = default;
};

// A see-through quad laid on the ground (a cell of the slope grid):
// corners in order around it, colour with its alpha.
struct GroundCell {
    Vec3 corners[4];
    uint32_t color = 0;
    bool operator==(const GroundCell&) const = default;
};

// What to draw over the ground.
struct Scene {
    int hole = 0;               // hole number shown (0: the course's first)
    bool hasPin = false;
    Vec3 pin;                   // the cup's centre on the ground
    float time = 0.0f;          // seconds, waves the flag
    bool flagShown = true;      // the pole and cloth on the pin (hidden: the cup alone)
    bool flagWaves = true;      // the cloth moves with the wind (else it stands still)
    float flagScale = 1.0f;     // the flag's size factor (grown to be seen from afar)
    float windX = 0.0f, windZ = 0.0f;  // mph the air moves along x and z
    Fog fog;
    std::vector<Vec3> balls;    // ball centres; one down in the cup (holed) is not drawn
    // Each golfer's ball by golfer index, drawn or not: what the cameras
    // follow (empty: the drawn balls are by golfer).
    std::vector<Vec3> viewBalls;
    // By golfer index as viewBalls: the ball flies (a shot, or one replayed).
    std::vector<bool> flying;
    std::vector<Golfer> golfers;
    std::vector<Vec3> trail;    // flight trail, oldest first
    float treeDistance = 0.0f;  // trees farther than this from the eye are not drawn (0: all)
    // Debris and markers on the ground: tees (their heads), divots, and the
    // coins that mark lifted balls.
    std::vector<Vec3> tees;
    std::vector<Vec3> divots;
    std::vector<Vec3> markers;
    // Blended over the ground, under everything standing on it; hidden
    // where nearer ground is in front.
    std::vector<GroundCell> groundCells;
    ViewDetail detail;
    bool operator==(const Scene&) const = default;
};

// Colours used by both views (0xAARRGGBB).
namespace colors {
constexpr uint32_t kFairway = 0xFF4CA83Cu;
constexpr uint32_t kRough = 0xFF2F7A26u;
constexpr uint32_t kGreen = 0xFF66CC55u;
constexpr uint32_t kFringe = 0xFF58B848u;
constexpr uint32_t kTee = 0xFF5AB84Au;
constexpr uint32_t kBunker = 0xFFE0D09Au;
constexpr uint32_t kWater = 0xFF2E6FC0u;
constexpr uint32_t kOutOfBounds = 0xFF1E4A1Cu;
constexpr uint32_t kFreeRelief = 0xFFB8AC90u;  // cart paths, ground under repair
constexpr uint32_t kPole = 0xFFFFFFFFu;
constexpr uint32_t kFlag = 0xFFE8201Cu;
constexpr uint32_t kBall = 0xFFFAFAFAu;
constexpr uint32_t kTrail = 0xFFFFF4B0u;
constexpr uint32_t kTrousers = 0xFF303848u;
constexpr uint32_t kSkin = 0xFFE8B890u;
constexpr uint32_t kShaft = 0xFF8C94A4u;
constexpr uint32_t kClubHead = 0xFF23262Cu;
constexpr uint32_t kSkyTop = 0xFF3A78D0u;
constexpr uint32_t kSkyHorizon = 0xFFBFD8F0u;
constexpr uint32_t kFarGround = 0xFF3E6A40u;
constexpr uint32_t kTrunk = 0xFF6A4A30u;
constexpr uint32_t kCanopy = 0xFF2A6E48u;  // bluer than any grass, so a tree stands out
constexpr uint32_t kTeePeg = 0xFFF8F8F4u;  // white, apart from the cream of the ball trail
constexpr uint32_t kDivot = 0xFF6B5030u;
constexpr uint32_t kMarker = 0xFFE0C020u;
}  // namespace colors

// The unshaded colour of a lie.
uint32_t LieColor(uint32_t lie);

// A triangle corner in screen space: pixels, 1/w (larger is nearer) and
// colour channels 0..255.
struct ScreenVertex {
    float x, y, invW;
    float r, g, b;
};

// The cup: 4.25 inches across, 4 deep.
constexpr float kCupRadius = 2.125f;
constexpr float kCupDepth = 4.0f;

// Pixels and depths of a rectangle of rows (pitch: elements per row).
struct RasterTarget {
    uint32_t* pixels = nullptr;
    float* depth = nullptr;
    int width = 0, height = 0, pitch = 0;
    uint32_t alpha = 0xFF000000u;  // the alpha byte written with each pixel
    bool small = false;             // most triangles are a few pixels (a figure): narrow ones take a quicker fill
};

// Fills the pixels whose centres the triangle covers (either winding) and
// that are nearer than the depth held, interpolating 1/w and colour. A
// centre on an edge goes to the triangle on the edge's left or top side
// only, so triangles sharing an edge neither leave a gap nor cover a pixel
// twice. Corners are snapped to 1/256 pixel; non-finite ones draw nothing.
void FillTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const RasterTarget& target);

// Blends each of the n pixels towards the fog's colour by its depth (1/w:
// larger is nearer, 0 the sky, as far as can be): amount 0 up to the fog's
// start, rising to 256 x density at its end, in 1/256 steps. Fog that is
// off, not finite or of no density leaves the pixels alone.
void ApplyFogToPixels(const Fog& fog, const float* invW, uint32_t* pixels, size_t n);

class CourseView {
public:
    // Builds the ground mesh of a hole (bounded grid). False for a hole
    // without areas; the view then draws sky and far ground only.
    bool SetHole(const coursestore::HoleDef& hole, const coursestore::TerrainDef& terrain);

    // Renders the scene in perspective into the whole frame buffer.
    void Render(const Scene& scene, const Camera& camera, platform::FrameBuffer* fb);
    // Renders the scene as Render does into a buffer that holds what this
    // call drew last. While the camera, the size and the still part of the
    // scene (all but the golfers and their shadows, the balls, the trail,
    // the flag, swaying trees, a moving gallery and drifting clouds) stay as
    // they were, only the areas where what moves was and is are drawn
    // again, over the kept still picture and its depths. *changed gets the
    // areas of the buffer that changed, apart (empty: none). True when the
    // whole view was drawn.
    bool RenderChanges(const Scene& scene, const Camera& camera, platform::FrameBuffer* fb,
                       std::vector<RECT>* changed);
    // The next RenderChanges draws the whole view.
    void ForgetKept() { kept_ = false; }
    // Whole views drawn, views drawn by parts and the pixels of those parts.
    struct Counts {
        int whole = 0, parts = 0;
        int64_t partPixels = 0;
    };
    const Counts& Drawn() const { return counts_; }
    // Draws golfer figures over what the buffer holds (no sky, no ground),
    // depth tested among themselves.
    void RenderGolfers(const std::vector<Golfer>& golfers, const Camera& camera, platform::FrameBuffer* fb);
    // Draws golfer figures as RenderGolfers does, into a layer that holds
    // only what the last such call drew (transparent elsewhere): that
    // drawing, within *area, is cleared first, pixels and depths, and *area
    // becomes the bounds of what this call drew. The depths are kept between
    // calls, so a figure costs no clear of the whole layer.
    void RedrawGolfers(const std::vector<Golfer>& golfers, const Camera& camera, platform::FrameBuffer* fb,
                       RECT* area);

    // Screen point and depth (distance along the view) of a world point;
    // false behind the camera or for an empty size.
    static bool Project(const Camera& camera, int width, int height, const Vec3& p, float* sx, float* sy,
                        float* depth = nullptr);

    // The hole from above, fitted to the buffer: ground by lie, the pin,
    // the tees and the balls.
    void RenderOverhead(const Scene& scene, platform::FrameBuffer* fb);
    // Screen point of a world point in the last overhead layout.
    bool OverheadToScreen(const Vec3& p, float* sx, float* sy) const;
    // The ground point (x, z) under a screen point of the last overhead layout.
    bool OverheadToWorld(float sx, float sy, float* x, float* z) const;

    int GridColumns() const { return cols_; }
    int GridRows() const { return rows_; }

private:
    struct Vertex {
        Vec3 p;
        uint32_t color;  // shaded
    };
    struct ClipVertex {
        Vec3 p;  // view space
        float r, g, b;
    };
    // A grid vertex seen from this frame's camera.
    struct FrameVertex {
        ClipVertex clip;
        ScreenVertex screen;
        unsigned outside;  // 1 behind the near plane; else sides of the screen it lies beyond
    };
    struct View;

    void DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, platform::FrameBuffer* fb);
    void DrawWorldTriangle(const View& v, const Vertex* tri, bool haze, platform::FrameBuffer* fb);
    void DrawClipTriangle(const View& v, const ClipVertex* in, platform::FrameBuffer* fb);
    void DrawDisc(float cx, float cy, float radius, float invW, uint32_t color, platform::FrameBuffer* fb);
    struct ScreenSegment {
        float ax, ay, bx, by;  // the ends on the screen
        float ia, ib;          // their inverse depths
    };
    static bool ProjectSegment(const View& v, Vec3 a, Vec3 b, ScreenSegment* out);
    void DrawSegment(const View& v, Vec3 a, Vec3 b, float widthWorld, uint32_t color, platform::FrameBuffer* fb);
    void DrawGolfer(const View& v, const Golfer& g, platform::FrameBuffer* fb);
    void DrawFlag(const View& v, const Scene& scene, platform::FrameBuffer* fb);
    void DrawGroundCells(const View& v, const Scene& scene, platform::FrameBuffer* fb);
    // The height of the ground as drawn this frame (the grid's triangles) at (x, z).
    float DrawnHeight(float x, float z) const;
    void DrawCup(const View& v, const Scene& scene, platform::FrameBuffer* fb);
    void ApplyFog(const Fog& fog, platform::FrameBuffer* fb);
    struct TreeOnScreen {
        float half;          // half the canopy's height
        Vec3 q;              // the canopy's centre in view space
        float sx, sy;        // and on the screen
        float rx, ry;        // the canopy's radii on the screen
    };
    static bool ProjectTree(const View& v, const course::Trees::Placed& t, float swayX, float swayZ,
                            TreeOnScreen* out);
    void DrawTrunk(const View& v, const course::Trees::Placed& t, float half, float swayX, float swayZ,
                   platform::FrameBuffer* fb);
    void DrawTree(const View& v, const course::Trees::Placed& t, uint32_t seed, platform::FrameBuffer* fb,
                  float swayX = 0.0f, float swayZ = 0.0f);
    void DrawFlatTree(const View& v, const course::Trees::Placed& t, platform::FrameBuffer* fb, float swayX,
                      float swayZ);
    // The trees within reach; those swaying are left for the moving pass (swaying_).
    void DrawTrees(const View& v, const Scene& scene, platform::FrameBuffer* fb);
    void DrawSwayingTree(const View& v, const Scene& scene, uint32_t tree, platform::FrameBuffer* fb);
    // Clouds, where nothing is drawn yet (depth 0), within clip (null: all);
    // each cloud's bounds go to rects when given (found even for an empty clip).
    void DrawClouds(const View& v, const Scene& scene, platform::FrameBuffer* fb, const RECT* clip,
                    std::vector<RECT>* rects);
    void DrawReflections(const View& v, const Scene& scene, platform::FrameBuffer* fb);
    void DrawShadow(const View& v, const Golfer& g, float darkness, platform::FrameBuffer* fb);
    void DrawSimpleGolfer(const View& v, const Golfer& g, platform::FrameBuffer* fb);
    void DrawSpectator(const View& v, const Scene& scene, size_t index, platform::FrameBuffer* fb);
    void DrawRain(const View& v, const Scene& scene, platform::FrameBuffer* fb);
    void DrawBlendedSegment(const View& v, Vec3 a, Vec3 b, float widthWorld, uint32_t color, unsigned alpha,
                            platform::FrameBuffer* fb);
    void DrawOverheadCanopies();

    void DrawStill(const View& v, const Scene& scene, platform::FrameBuffer* fb);
    void DrawThing(const View& v, const Scene& scene, const MovingThing& thing, platform::FrameBuffer* fb);
    void DrawWhole(const Scene& scene, const Camera& camera, platform::FrameBuffer* fb, bool keep);
    void BeginTrack();
    RECT EndTrack(int w, int h);

    coursestore::TerrainDef terrain_;
    coursestore::HoleDef hole_;
    course::Trees trees_;
    bool hasHole_ = false;
    int cols_ = 0, rows_ = 0;  // vertices per row / rows
    float gridX0_ = 0.0f, gridZ0_ = 0.0f, cell_ = 1.0f;  // the first vertex and the spacing
    std::vector<Vertex> grid_;
    std::vector<uint8_t> water_;  // by grid vertex: in water
    struct Spectator {
        Vec3 at;          // feet
        float facing;
        uint32_t shirt;
        float phase;
        int place;        // gallery place
        int rank;         // its number in the place
    };
    std::vector<Spectator> spectators_;
    std::vector<uint32_t> treeOrder_;  // scratch: trees by distance
    std::vector<uint16_t> shadowMark_;  // by pixel: the last shadow that darkened it
    uint16_t shadowStamp_ = 0;
    std::vector<FrameVertex> frame_;
    platform::FrameBuffer overheadGround_;
    std::vector<float> depth_;  // 1/w per pixel, larger is nearer
    std::vector<float> keptDepth_;  // RedrawGolfers' depths: zero outside its last drawing
    // RenderChanges' kept still picture (colours before fog) and its depths,
    // what it was drawn for, and where what moves was drawn last.
    std::vector<uint32_t> stillPixels_;
    std::vector<float> stillDepth_;
    bool kept_ = false;
    Scene keptScene_;
    Camera keptCamera_;
    const platform::FrameBuffer* keptTarget_ = nullptr;
    int keptW_ = 0, keptH_ = 0;
    std::vector<MovingThing> things_;  // what moves, where each was drawn last
    std::vector<RECT> cloudRects_;
    std::vector<uint32_t> swaying_;  // trees that sway, by index (this camera's nearest)
    Counts counts_;
    // While set, the bounds of the pixels drawn (left, top, right, bottom; empty: none).
    bool tracking_ = false;
    bool smallTriangles_ = false;  // drawing a figure's skin
    int drawnX0_ = 0, drawnY0_ = 0, drawnX1_ = 0, drawnY1_ = 0;
    // The bounds of the triangles' corners drawn while tracking (screen pixels).
    float cornersX0_ = 0.0f, cornersY0_ = 0.0f, cornersX1_ = 0.0f, cornersY1_ = 0.0f;
    void NoteDrawn(int x0, int y0, int x1, int y1) {
        if (x0 >= x1 || y0 >= y1) return;
        if (drawnX0_ >= drawnX1_) {
            drawnX0_ = x0, drawnY0_ = y0, drawnX1_ = x1, drawnY1_ = y1;
            return;
        }
        drawnX0_ = x0 < drawnX0_ ? x0 : drawnX0_, drawnY0_ = y0 < drawnY0_ ? y0 : drawnY0_;
        drawnX1_ = x1 > drawnX1_ ? x1 : drawnX1_, drawnY1_ = y1 > drawnY1_ ? y1 : drawnY1_;
    }
    // Overhead layout: x = (wx - ohX0_) * scale, y = (ohZ0_ - wz) * scale.
    float ohScale_ = 0.0f, ohX0_ = 0.0f, ohZ0_ = 0.0f;
};

}  // namespace golfsim::view
