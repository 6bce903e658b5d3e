// Replays and practice retakes: PlayerCommand's operations on the selected golfer.
#include <iterator>

#include "engine/CameraCommand.h"
#include "engine/GameSettings.h"
#include "engine/Position.h"
#include "libs/golfsim/view/CameraRig.h"
#include "libs/golfsim/commands/PlayerSelection.h"

namespace {

// The replay cameras of the Replay menu (its command ids) and the stored
// view each one plays the shot from: behind the golfer, beside the landing
// area, behind the green looking back, beside the golfer, high above the
// landing area.
constexpr int kFirstReplayCamera = 28221;
constexpr int kReplayViews[] = {0, 3, 4, 2, 9};
// The picture is framed top and bottom while a replay runs.
constexpr float kReplayLetterBox = 0.12f;

int ReplayView(const CGameSettings* settings) {
    const int camera = settings ? settings->GetReplayCamera() - kFirstReplayCamera : 0;
    return camera >= 0 && camera < static_cast<int>(std::size(kReplayViews)) ? kReplayViews[camera] : kReplayViews[0];
}

}  // namespace

// Practice: play on from the spot, the last shot counted.
void PlayerCommand::FollowLastShot(Position& position) {
    SELECTED();
    g->FollowLastShot(player, golfsim::play::Vec3{position.x, position.y, position.z});
}

// Practice: the ball back where the last shot was played, the shot not counted.
bool PlayerCommand::TakeAnotherShot() {
    SELECTED(false);
    return g->TakeAnotherShot(player);
}

// The golfer whose last shot a replay shows, set up for it (a loaded
// replay's hole started, the ball where the shot was struck); null when it
// has no shot kept.
CPlayer* PlayerCommand::SetupReplayShot() {
    SELECTED(nullptr);
    return g->SetupReplay(player) ? g->Golfer(player)->player : nullptr;
}

// Plays the golfer's last shot again in the course view, from the camera
// the Replay menu chose.
void PlayerCommand::ReplayShot() {
    SELECTED();
    if (!g->StartReplay(player)) return;
    CCameraCommand camera;
    if (!g->IsViewed() || !camera.Select(0)) return;
    camera.SelectPlayer(player);
    camera.DefaultView(ReplayView(g->Settings()));
    camera.LetterBox(kReplayLetterBox, 0.0f, TransitionStartType{});
}

// The replay is over: the course view shows the game as it stands, from
// behind the golfer.
void PlayerCommand::ReplayFinish() {
    SELECTED();
    if (!g->FinishReplay(player)) return;
    CCameraCommand camera;
    if (g->IsViewed() && camera.Select(0)) camera.DefaultView(golfsim::view::kViewBehindGolfer);
}
