// The engine's cameras: one command object per camera operation.
#pragma once

#include "engine/APosition.h"
#include "engine/GolfCommand.h"

class BackgroundFrame;
class Camera;
class ViewSettings;

// What a camera targets or is attached to, the path it moves along and how
// a transition starts (the engine's value sets).
enum ObjectType : int {};
enum PathType : int {};
enum TransitionStartType : int {};

// The int results are non-zero on success.
class CCameraCommand : public CGolfCommand {
public:
    CCameraCommand();
    CCameraCommand(const CCameraCommand&) = default;
    CCameraCommand& operator=(const CCameraCommand&) = default;
    ~CCameraCommand() override = default;

    // False when the camera does not exist; the selection is then unchanged.
    bool Select(int camera);
    void SelectGame(int game);
    void SelectPlayer(int player);
    bool Create(BackgroundFrame* background);
    // The selected camera (null when there is none); it belongs to the engine.
    Camera* GetCamera() const;
    APosition const* GetPosition();
    bool IsTransition();
    // Where a course point falls in this camera's view drawn over an area of
    // the size (pixels from its top-left); false behind the eye, for an
    // empty size or without a camera.
    bool ProjectPoint(const APosition& world, int width, int height, float& sx, float& sy);
    // The screen rectangle holding a course box (its low and high corners)
    // in this camera's view over an area of the size; false when a corner
    // is not seen.
    bool ProjectBox(const APosition& low, const APosition& high, int width, int height, RECT* out);

    // Views.
    int DefaultView(int view);
    void GetDefaultViewSettings(int view, ViewSettings* settings);
    void MoveToView(ViewSettings* settings);
    // The view's aim and eye anchors, the eye in the eye anchor's frame (as
    // a view record holds it), the second position, pan and pitch.
    void GetLastCameraData(ObjectType& target, ObjectType& attach, APosition& position, APosition& secondPosition,
                           float& pan, float& pitch);
    // The eye as above, then pitch and pan (the record's offsets 32, 4, 8).
    void CalculateCameraParamsFromCurrent(APosition& position, float& pitch, float& pan);
    void ViewFlagDynamic();
    void ViewFlagSoftware();
    void AdjustGolfers(int flags);
    void FlyOverHole(float speed);
    int LetterBox(float size, float time, TransitionStartType start);
    void ShotTarget(float time, TransitionStartType start);

    // Targets and attachments.
    int Target(ObjectType object, float time, APosition offset, PathType path, TransitionStartType start);
    int Target(ObjectType object, float time, PathType path, TransitionStartType start);
    int Attach(ObjectType object, float time, APosition offset, PathType path, TransitionStartType start,
               unsigned long flags);

    // Moving and turning: distance or angle, then time.
    int MoveForward(float distance, float time);
    int MoveBackward(float distance, float time);
    int MoveLeft(float distance, float time);
    int MoveRight(float distance, float time);
    int MoveUp(float distance, float time);
    int MoveDown(float distance, float time);
    int Pan(float angle, float time, TransitionStartType start);
    int Pitch(float angle, float time, TransitionStartType start);
    int RotateX(float angle, float time, TransitionStartType start);
    int RotateY(float angle, float time, TransitionStartType start);

private:
    int32_t value = 0;
};
