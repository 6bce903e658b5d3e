// The engine's course cameras and the course effects drawn as animations:
// the flag on the green, drifting motes and the coloured slope grid.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Animation.h"
#include "engine/DXObjects.h"
#include "engine/Position.h"
#include "engine/SwingInfo.h"

class CCourse;

class BackgroundFrame;
class CachableTextureC;
class Camera;
namespace golfsim::view {
class CameraRig;
struct Scene;
struct Vec3;
}  // namespace golfsim::view
namespace coursestore {
struct CourseDef;
struct HoleDef;
}  // namespace coursestore
namespace platform {
class FrameBuffer;
}

// The engine's course cameras and what they show: the scene a game fills
// (until then the first hole of the loaded course from its tee), the course
// view each camera draws, and the overhead map of a hole.
class CCameraManager {
public:
    static constexpr int kOverheadSize = 256;  // texels on a side of the overhead map

    CCameraManager();
    ~CCameraManager();
    // Owns its cameras: copying would free them twice.
    CCameraManager(const CCameraManager&) = delete;
    CCameraManager& operator=(const CCameraManager&) = delete;

    // Places of cameras: a camera keeps its index; a forgotten camera's place
    // is free (GetCamera null) for the next one, and free places at the end go.
    int GetNumCameras() const { return static_cast<int>(entries.size()); }
    // A new camera over the frame (the camera owns the frame, the manager the
    // camera) in the first free place; its index, or -1 for a null frame. A
    // camera deleted elsewhere is forgotten (Forget).
    int CreateCamera(BackgroundFrame* frame);
    Camera* GetCamera(int index) const;
    int IndexOf(const Camera* camera) const;
    void Forget(const Camera* camera);
    // The camera's model, its shot brought up to date (null outside).
    golfsim::view::CameraRig* GetRig(int index);
    void SelectGame(int index, int game);
    void SelectPlayer(int index, int player);
    // The game a camera follows (-1 when none was selected).
    int GetGame(int index) const;
    int GetPlayer(int index) const;
    // Copies the camera's place into its position and orientation (pitch, pan, field of view).
    void SyncCamera(int index);

    // What the game shows; balls and golfers are the viewed game's, by player.
    void SetScene(const golfsim::view::Scene& scene);
    void ClearScene();
    bool HasScene() const { return hasScene; }
    const golfsim::view::Scene& GetScene() const;

    // The kernel's loaded course (null: none), its hole by number (0: the first).
    const coursestore::CourseDef* Course() const;
    const coursestore::HoleDef* HoleOf(int number) const;
    // The hole shown: the scene's, else the first.
    const coursestore::HoleDef* ShownHole() const;
    float TerrainHeight(float x, float z) const;

    // Draws the camera's view into the area of the target; false when the
    // camera is not one of these. NeedsRedraw: its view changed since.
    bool DrawCamera(const Camera* camera, platform::FrameBuffer* target, const RECT& area);
    bool NeedsRedraw(const Camera* camera) const;
    // Brings the camera's view, width x height, up to date ahead of its
    // painting: *changed gets the areas of the view that changed (none: as
    // painted last; the whole view when it was drawn whole). False when the
    // camera is not one of these.
    bool UpdateView(const Camera* camera, int width, int height, std::vector<RECT>* changed);
    // A new frame of the camera begins: a view updated in the last frame
    // is not taken as this frame's (its painting prepares the view again).
    void BeginFrame(const Camera* camera);
    // How many times a camera's view was prepared (brought up to date for
    // an update or a painting): once a frame while a camera is shown.
    long ViewPreparations() const { return preparations; }
    // How many times the course view was drawn rather than copied from the
    // last picture: whole or by parts (the areas of what moves over the
    // kept still picture); the views drawn whole, and the pixels drawn by parts.
    int ViewsDrawn() const;
    // How many times a camera's shot was brought up to date (each scene
    // change does it for every camera held).
    long CameraUpdates() const { return cameraUpdates; }
    int ViewsDrawnWhole() const;
    int64_t PixelsDrawnByParts() const;

    // The overhead map of a hole (number; 0: the shown hole): false without
    // a course or hole. Texel and world points convert through its layout.
    bool RenderOverhead(int hole);
    CachableTextureC* OverheadTexture() const;
    bool OverheadToTexel(const APosition& world, float* tx, float* ty) const;
    bool TexelToWorld(float tx, float ty, APosition* world) const;
    int overheadLeftBuffer = 0;

private:
    struct Entry;
    struct Views;
    Entry* Find(const Camera* camera) const;
    Entry* At(int index) const;  // null: no camera there
    void UpdateFrame(Entry& entry);
    // The kinds the camera reports: what its anchors are, the ball in flight.
    void UpdateKinds(Entry& entry);
    // The ball of the camera's golfer in the scene (null: none).
    const golfsim::view::Vec3* ViewedBall(const Entry& entry) const;
    // Draws the entry's view into the kept picture of width x height when
    // it changed (changed: the areas that did).
    void Prepare(Entry& entry, const Camera* camera, int width, int height, std::vector<RECT>* changed);

    long preparations = 0;
    std::vector<std::unique_ptr<Entry>> entries;
    std::unique_ptr<Views> views;
    std::unique_ptr<golfsim::view::Scene> scene;
    bool hasScene = false;
    uint32_t sceneRevision = 0;
    long cameraUpdates = 0;
};

// The flag's shadow on the green (not drawn by this engine).
class Flag1Shadow;

// The flag on the pin: a pole with a waving cloth.
class WavingFlag2 : public Animation, public CollidableObjectC {
public:
    static constexpr float kPoleHeight = 84.0f;   // inches
    static constexpr float kClothLength = 24.0f;  // inches
    static constexpr float kClothHeight = 16.0f;
    static constexpr uint32_t kWaveTime = 1200;   // milliseconds of one wave
    static constexpr uint32_t kScaleTime = 4000;  // milliseconds of ScaleUpAndDown

    WavingFlag2();
    WavingFlag2(const WavingFlag2&) = default;
    WavingFlag2& operator=(const WavingFlag2&) = default;
    ~WavingFlag2() override;

    Flag1Shadow* GetFlagShadowPtr() const { return shadow; }
    bool IsPinInHole() const { return pinOut == 0; }

    void HideFlag();
    void ShowFlag();
    bool IsFlagHidden() const { return hidden != 0; }
    // Grows the flag by the factor and back over kScaleTime (so it is seen
    // from afar).
    void ScaleUpAndDown(float factor);
    float CurrentScale() const { return scale; }
    // The size factor at a clock time (1 outside ScaleUpAndDown).
    float ScaleAt(int64_t now) const;
    bool IsScaling(int64_t now) const;

    bool Done(bool markDone = false) override;
    bool ForceNextFrame() override { return true; }
    using Animation::Move;
    // Stands the pole on the course point.
    bool Move(const APosition& position) override;
    CRect& Draw(Animator* animator) override;
    bool IsCollidable() const override { return false; }
    // The ball passes through: no collisions with the flag in this engine.
    bool DetectObjectCollision(CollisionInfoS&) { return false; }
    void HandleObjectCollision(CollisionInfoS&) override {}

    APosition pin;
    float phase;      // 0..1 through the wave
    float scale;      // current size factor
    float scaleGoal;  // ScaleUpAndDown's factor (1: none)
    int64_t scaleStart;
    uint8_t hidden;
    uint8_t pinOut;
    CVertexBuffer clothVertices;
    CIndexBuffer clothIndices;
    Flag1Shadow* shadow;

protected:
    bool NextFrame(float fraction) override;
};

// Motes drifting in the air about a course point, for ever.
class Particle1Manager : public Animation {
public:
    static constexpr int kParticles = 32;
    static constexpr float kRadius = 120.0f;      // inches about the centre
    static constexpr uint32_t kDriftTime = 4000;  // milliseconds of one drift

    Particle1Manager();
    Particle1Manager(const Particle1Manager&) = default;
    Particle1Manager& operator=(const Particle1Manager&) = default;
    ~Particle1Manager() override;

    // Where mote i is at the fraction (0..1) of its drift.
    APosition MoteAt(int i, float fraction) const;

    bool Done(bool markDone = false) override;
    bool ForceNextFrame() override { return true; }
    using Animation::Move;
    // Centres the motes on the course point.
    bool Move(const APosition& position) override;
    CRect& Draw(Animator* animator) override;

    APosition centre;
    float drift;  // 0..1 through the drift
    CVertexBuffer vertices;
    CIndexBuffer indices;

protected:
    bool NextFrame(float fraction) override;
};

// The grid of cells over the green coloured by the ground's slope: green
// flat, through yellow, to red steep. Shown or hidden for all grids at once.
// The course keeps one on the green of the hole being played and the course
// view lays its cells under the flag, balls and golfers; Draw lays them over
// whatever an animator holds.
class ColoredGrid : public Animation {
public:
    static constexpr int kCells = 16;          // cells on a side
    static constexpr float kCellSize = 48.0f;  // inches
    static constexpr uint32_t kAlpha = 140;    // the cells are see-through

    // Heights come from the course (null: flat ground).
    explicit ColoredGrid(CCourse* course = nullptr);
    ColoredGrid(const ColoredGrid&) = default;
    ColoredGrid& operator=(const ColoredGrid&) = default;
    ~ColoredGrid() override;

    // The grid as the player sees it: switched on (the animation command's
    // grid setting) and either asked for by the player or allowed by the
    // grid display option where the viewed ball lies (the current course's
    // grid keeps that). Toggle hides a grid that is seen and otherwise shows
    // it as asked for; it returns the new state.
    static bool Toggle();
    static void SetVisible(bool visible);
    static bool IsVisible();
    // The grid display option (Off, When putting, When aiming, Always)
    // allows the grid with the viewed ball on the green or off it.
    static bool OptionAllows(bool ballOnGreen);
    // This grid is seen (as IsVisible, with its own allowance).
    bool IsShown() const;

    // Centres the grid on the course point.
    void Place(const Position& centre);
    // The slope of cell (i, j) as rise over run, 0 for a cell outside.
    float CellSlope(int i, int j) const;
    static uint32_t SlopeColor(float slope);
    // Cell (i, j) is laid: inside the grid and, on a course with a hole
    // being played, with its middle on the green.
    bool CellShown(int i, int j) const;
    // The cell's corners on the ground, a little inside its bounds so the
    // cells stay apart (false outside the grid).
    bool CellCorners(int i, int j, APosition corners[4]) const;
    // The cell's slope colour with the see-through alpha at the fade.
    uint32_t CellColor(int i, int j) const;

    bool NextFrame(float fraction) override;
    using Animation::Draw;
    CRect& Draw(Animator* animator) override;

    CCourse* course;
    Position centre;
    bool visibleDrawn;    // IsShown at the last step
    bool allowed = true;  // the display option allows the grid where the viewed ball lies

private:
    float HeightAt(float x, float z) const;
};
