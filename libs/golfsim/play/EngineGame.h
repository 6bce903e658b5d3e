// The engine games of a session, one per pairing, each a round over the
// loaded course with its golfers' turns and the flying balls played back over
// the clock. The kernel's game manager (engine/GameManager.h) holds them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameManager.h"
#include "engine/SwingInfo.h"
#include "libs/golfsim/career/CareerTrophies.h"
#include "libs/golfsim/play/Formats.h"
#include "libs/golfsim/play/Replay.h"
#include "libs/golfsim/play/Round.h"
#include "libs/golfsim/view/BodyMotions.h"
#include "platform/win_types.h"

struct HoleResult;

class CPlayer;
class CGameSettings;
class CHole;
class LoadStatus;
class SwingMessageCallBackC;

class CTeam;
class CGolfBall;
class Tee1Manager;
class Divot1Manager;

namespace golfsim::play {

// Where a golfer is in its turn.
enum class TurnPhase {
    Waiting,    // not its turn
    Preshot,    // at the ball, turn started
    InFlight,   // the ball flies (played back over the clock)
    Postshot,   // the ball is at rest
    Finished,   // turn over; back to Waiting at the next StartTurn
};

struct GameGolfer {
    CPlayer* player = nullptr;          // the settings' golfer, not owned
    std::unique_ptr<Decider> decider;   // computer golfers only
    GolferProfile profile;              // its power is the power attribute (1 = tour player)
    TurnPhase phase = TurnPhase::Waiting;
    int club = 0;                       // the club in hand
    bool clubChosen = false;            // picked by the golfer this turn (not suggested)
    // The flight being played back: trail points 10 ms apart.
    std::vector<Vec3> trail;
    DWORD flightStart = 0;
    DWORD flightMs = 0;
    bool rollsOnGreen = false;          // the flight's ball runs on the green or its fringe
    int soundTag = 0;                   // the flight's sounds still to come
    double distanceHit = 0;             // inches, the last shot start to rest
    float meterSwing = -1;              // the figure's swing while the meter runs (< 0: none)
    OrvaneInfo orvane;                  // the last full meter swing's mouse-swing figures
    bool hasOrvane = false;
    career::TrophyWatch trophies;       // a career golfer's trophies won in this game

    // Shot setup and the turn's other operations (GameShot.cpp).
    std::vector<uint8_t> waitRecord;    // the synchronise record WaitChanged last answered for
    bool ignoreShotTypeComment = false; // the shot type changed with the club unchanged
    bool hasSuggestedPlan = false;      // the next human swing plays suggestedPlan
    ShotPlan suggestedPlan;
    unsigned long motion = 0;           // the motion the figure plays (0: none)
    DWORD motionStart = 0;
    // ---- what the figure plays (Game.cpp's UpdateScene) ----
    DWORD restAt = 0;                   // the ball came to rest
    bool addressing = false;            // at its ball for its go, since addressAt
    DWORD addressAt = 0;
    int scriptMotions = 0;              // motions the scripts asked of it, seen so far
    uint8_t asked = 0;                  // the last one (view::GolferMotion), since askedAt
    DWORD askedAt = 0;
    DWORD askedEnds = 0;                // when it ends; the next waits a while after it
    // ---- the golfer's body and ball (GameBody.cpp) ----
    // Where the figure stands: at rest at `at`, or walking from `at` to
    // `to` over [walkStart, walkStart + walkMs).
    struct Body {
        bool placed = false;    // false: not yet put anywhere on this hole
        Vec3 at;
        Vec3 to;
        bool walking = false;
        DWORD walkStart = 0;
        DWORD walkMs = 0;
        bool byHand = false;    // put somewhere by the person: kept until the ball moves
        Vec3 byHandBall;        // the ball it was put there for
        bool moveToBall = false;  // the next MoveToPosition goes to the ball
    } body;
    std::shared_ptr<CGolfBall> ball;    // the golfer's ball on screen
};

// One pairing's game. Every turn operation takes the golfer's index and
// answers false / 0 for a golfer that does not exist.
class EngineGame {
public:
    // Trail points of the flight and putt simulations are this far apart.
    static constexpr DWORD kTrailStepMs = 10;
    // Games are seeded kBaseSeed + pairing index, so a game replays exactly.
    static constexpr uint64_t kBaseSeed = 0x5EED;

    EngineGame(int pairing, CGameSettings* settings, std::shared_ptr<const coursestore::CourseDef> course);
    ~EngineGame();
    EngineGame(const EngineGame&) = delete;
    EngineGame& operator=(const EngineGame&) = delete;

    // Builds the round; false with the reason for settings the course
    // cannot hold or a pairing without golfers.
    bool Build(std::string* error);

    int Pairing() const { return pairing_; }
    CGameSettings* Settings() const { return settings_; }
    Round* GetRound() const { return round_.get(); }
    int NumGolfers() const { return static_cast<int>(golfers_.size()); }
    GameGolfer* Golfer(int i);
    int IndexOf(const CPlayer* player) const;

    bool StartGame(LoadStatus* status);
    bool StartHole();
    // One frame: plays the flights on. True while the hole goes on.
    bool PlayHole();
    bool FinishHole();
    bool EndGame();
    // Moves the game to a hole (first..last) before the hole is started.
    bool SetHoleNumber(int hole);
    int HoleNumber() const;
    bool IsViewed() const;
    // EndGame was called: the golfers may be gone, nobody reads them.
    bool IsEnded() const { return ended_; }
    // The golfer the camera follows in this game: the one the camera
    // selected, else the one whose go it is. -1 while the game is not viewed.
    int ViewedPlayer() const;
    // The game's current golfer: the one in the middle of a turn, else the
    // one whose go it is; -1 when nobody is to play.
    int CurrentPlayer() const;
    void SetViewedPlayer(int i);
    // The golfer stands at its ball for its shot (it is placed there, it
    // does not walk).
    bool AtBallPosition(int i) const;
    // Plays a golfer's whole turn at once, unseen (its go, not on screen).
    bool PlayUnseenTurn(int i);

    // Wind: direction radians from +z towards +x, speed mph.
    void GetWind(float* direction, float* speed) const;
    void SetWind(float direction, float speed);

    // Turns.
    bool WaitTurn(int i) const;
    bool IsNextToPlay(int i) const;
    bool IsGone(int i) const;
    bool StartTurn(int i);
    bool SetPreshot(int i);
    bool SetPostshot(int i);
    bool IsPostshot(int i) const;
    bool Swing(int i, SwingMessageCallBackC* cb);
    bool IsBallInFlight(int i);
    bool WaitForBall(int i);
    bool EndTurn(int i);
    bool FinishTurn(int i);
    bool IsTurnFinished(int i) const;
    // The golfer's player left a network game: it plays no more turns.
    bool Suspend(int i);
    bool IsBallInCup(int i);
    bool IsGimmieAvailable(int i) const;
    bool TakeGimmie(int i);
    bool IsPickupSuggested(int i) const;
    // The last shot is retaken: the ball goes back where it was struck, its
    // stroke is taken back and the golfer waits to start its turn again.
    bool TakeMulligan(int i);
    bool MissedBall(int i);
    bool ChangeClub(int i, int club);

    // Puts the round's view of the golfer into its CPlayer: ball and body
    // positions with their lies, hole, strokes and putts of the hole.
    void SyncPlayer(int i);
    // Fills the camera manager's scene when this game is viewed.
    void UpdateScene();
    // The pose and motion of the golfer's figure now.
    view::FigureChoice FigureNow(int i);

    // Formats (GameFormats.cpp). The type of play's rules run at the start
    // and finish of each hole.
    int TypeOfPlay() const { return typeOfPlay_; }
    // Shootout: the hole is over with a tie for the worst score and no
    // chip-off played yet.
    bool IsChipOffRequired() const;
    bool SetupChipOff();
    // The golfer the over hole knocks out (-1: none yet) and its name.
    int ShootoutLoser() const;
    const std::string& EliminatedName();
    // The last golfer left in (-1 while two or more are).
    int ShootoutWinner() const;
    // Skins: the skins carried past the last hole; extension by a hole.
    bool IsLastHoleSkinsCarry() const { return typeOfPlay_ == 7 && lastCarry_; }
    bool SetExtended(bool on);
    bool IsExtended() const { return extended_; }
    int SkinsWon(int i) const;
    // Bingo bango bongo: the golfer's points of the round so far.
    int BingoBangoBongoPoints(int i) const;
    // After each ball at rest: first on the green, closest once all are
    // on, first in the hole.
    void ScoreBingoBangoBongo(int i);
    // Wolf: the hole's wolf (golfers take it in turn, hole by hole), its
    // partner once every tee shot is at rest (-1: not yet; the wolf itself:
    // it plays alone) and each golfer's points of the round.
    int WolfOfHole() const;
    int WolfOf(int hole) const;
    int WolfPartner() const { return wolfPartner_; }
    int WolfPoints(int i) const;
    void ChooseWolfPartner();
    void ScoreWolfHole();
    // Skins carried into the hole being played (tied holes before it).
    int SkinsCarried() const { return carried_; }
    // Match formats (2, 5, 10, 11, 12): sides are teams, or golfers who
    // play alone; a side's hole score is its best golfer's. The leading
    // side's margin in holes (0: all square), its golfers' names joined by
    // " & " (empty when all square), and whether a local human plays on it.
    bool IsMatchFormat() const;
    int MatchWinnerScore() const;
    std::string MatchWinnerName() const;
    bool IsMatchWinnerHuman() const;
    // A match whose planned holes are over with the sides all square.
    bool IsMatchTiedAtEnd() const;
    // Skills: the skill of the hole, each golfer's measure per skill (< 0:
    // none), the skill's winner.
    int Skill() const { return skill_; }
    int SkillOfHole(int n) const;
    bool IsSkillFinished(int skill) const;
    double SkillMeasure(int skill, int i) const;
    // The purse money a golfer won with a skill (its winner's share).
    int SkillMoney(int skill, int i) const;
    int SkillWinner(int skill) const;
    int OverallSkillsWinner() const;
    bool OneSkillOnly() const;
    // Shot setup and the turn's other operations (GameShot.cpp).
    // The setup the golfer's next swing plays: its shot type, the setup its
    // body's skeleton took from the HUD, its hand.
    ShotSetup SetupFor(int i);
    // The swing with the club, aim and strength the computer golfers'
    // planner chooses for the golfer's ball, hit through the meter.
    bool SuggestSwing(int i, SwingMessageCallBackC* cb);
    // A tracked shot: the planner's shot struck as planned.
    bool TrackedSwing(int i, SwingMessageCallBackC* cb);
    // The golfer waits (WaitTurn) and its synchronise record changed since
    // the last time this answered true.
    bool WaitChanged(int i);
    bool RotateToFlag(int i);
    // The caddie takes the club for the lie and the shot type that suits it.
    bool CaddyConsultation(int i);
    // The caddie takes the club and the golfer the shot type that suits it,
    // its setup cleared for the HUD to set again.
    void TakeShotTypeFor(int i, int club);
    static constexpr DWORD kMotionMs = 1500;
    bool DoMotion(int i, unsigned long motion);
    bool IsMotionPlaying(int i) const;
    // Ends the motions the golfers play (a box opens, the golfer addresses
    // the ball at once): each stands in its plain pose, and the next idle
    // motion waits its rest.
    void FlushMotions();
    // The meter runs, or the ball has just left the club.
    bool IsSwingInProgress(int i) const;
    void SetIgnoreShotTypeComment(int i, bool ignore);
    bool IgnoreShotTypeComment(int i) const;
    void HideGolfers(bool hide);
    bool GolfersHidden() const { return golfersHidden_; }
    // Every golfer of the game left it (suspended).
    bool IsCanceled() const;
    // The hole is played and no golfer has struck a shot on it yet.
    bool IsGroupOnTee() const;

    // Teams: a golfer's team (-1 alone); its choice of ball.
    int TeamOf(int i) const;
    bool IsTeamChoiceOpen(int i) const;
    bool HasHumanMember(int team, bool localOnly) const;
    bool ChooseTeamShot(int i);
    // Computer teams choose their ball at once.
    void SettleTeamChoices();

    // ---- replays and practice retakes (GameReplay.cpp) ----
    // Each golfer's shots as played, for replays.
    const ReplayStore& Replays() const { return replays_; }
    // A shot read from a replay file becomes the golfer's latest kept shot.
    bool KeepShot(int i, KeptShot shot);
    // Before a replay of the golfer's latest shot; false when it has none.
    // In a loaded replay the shot comes from the file, and its hole is
    // started with the golfer's ball where the shot was struck.
    bool SetupReplay(int i);
    // A loaded replay is watched, not played; and while a replay plays
    // nobody is next to play.
    bool IsLoadedReplayGame() const;
    bool IsWatchingReplay() const { return IsLoadedReplayGame() || playback_.Active(); }
    // Plays the golfer's latest kept shot back from now, in place of what
    // the scene shows of it; false when it has none.
    bool StartReplay(int i);
    // The golfer whose shot is being played back (-1: none).
    int ReplayGolfer() const { return playback_.Active() ? replayGolfer_ : -1; }
    // The played-back ball is still on its way.
    bool IsReplaying(int i) const;
    // Asked every frame while a replay plays: the scene follows the replayed
    // ball when no hole is being played (the hole-end pause); IsReplaying.
    bool ReplayFrame(int i);
    // Ends the playback; the scene shows the game as it stands again. A
    // golfer whose ball is at rest has its turn finished.
    bool FinishReplay(int i);
    // Practice: the last shot is not counted and the ball goes back where it
    // was struck; the golfer then plays it again (once per shot).
    bool TakeAnotherShot(int i);
    // Practice: the golfer plays on from the spot on the course (where its
    // ball came to rest, or where it is put); the last shot stands and a
    // turn whose ball was at rest is over.
    bool FollowLastShot(int i, const Vec3& at);
    // Practice: the hole being played is left unscored (for another hole).
    bool LeavePracticeHole();
    // ---- relief and drops (GameRelief.cpp) ----
    // A relief is due before the golfer plays on (not one it declared).
    bool IsDropRequired(int i) const;
    bool IsFreeRelief(int i) const;
    // The dropped ball came to rest outside the relief's area.
    bool IsBallUnplayable(int i) const;
    // Radians from +z towards +x: from the hole back through the relief's reference.
    float DropZoneDir(int i) const;
    bool AllowsBackDrop(int i, float distance) const;
    // A pending relief starts; without one a person declares the ball unplayable.
    bool BeginDrop(int i);
    bool PickupBall(int i);
    // Drops where the golfer stands (a computer: at the rule's spot).
    bool DropBall(int i);
    bool FinishDrop(int i);
    bool CancelDrop(int i);
    bool Redrop(int i);
    bool PlaceDrop(int i);
    // The relief taken at once at the rule's spot.
    bool MoveToFairwayRelief(int i);
    // Stroke and distance (CPlayer::UseReHit).
    bool ReHit(int i);
    // The engine game that plays this golfer, and its index there.
    static EngineGame* OfPlayer(const CPlayer* player, int* index);
    // ---- moving the golfer and its ball (GameBody.cpp) ----
    // Walking pace, and the longest walk shown: a golfer farther away
    // starts that far from where it goes.
    static constexpr double kWalkInchesPerSecond = 66.0;  // 3.75 mph
    static constexpr DWORD kMaxWalkMs = 4000;
    // A body sent this close to its ball addresses the ball.
    static constexpr double kAtBallReach = 60.0;
    // How far from its ball the person may put the golfer.
    static constexpr double kHandReach = 30.0 * 36.0;
    // The golfer's position is the spot it plays from (its ball's point at
    // address, on the ground); its figure's feet stand beside it, square to
    // the aim.
    Vec3 AddressSpot(int i, const Vec3& ball) const;
    Vec3 AddressSpot(int i) const;
    Vec3 Feet(int i, const Vec3& spot) const;
    // The golfer's position now (a walk in progress moves on with the clock).
    Vec3 BodyNow(int i);
    bool IsBodyWalking(int i);
    // Puts the body at a point at once, or walks it there (at once when
    // the game is not on screen). byHand: the person put it there.
    void PlaceBody(int i, const Vec3& at, bool byHand);
    void WalkBody(int i, const Vec3& to, bool byHand);
    // The body sent to a point, walking or at once: a point beside its ball
    // (when addressBall) means "address the ball"; anywhere else the golfer
    // stands where it is put.
    void SendBody(int i, const Vec3& at, bool walk, bool addressBall = true);
    // Ends a walk where it was going.
    void FinishWalk(int i);
    // A walk to address a ball at the point (refused off the course); the
    // move-to-ball allowance sends it to the golfer's own ball.
    bool MoveToPosition(int i, const Vec3& ballPoint);
    bool MoveBodyBy(int i, double forward, double right, double aim);
    // The tee box of the golfer's hole holds the point and the golfer has
    // not played from the tee yet.
    bool IsInTeeZone(int i, double x, double z) const;
    // Tees the ball elsewhere in the tee box; false anywhere else.
    bool MoveBallTo(int i, const Vec3& at);
    // Between shots: the golfer sets off for its ball, aimed at the pin.
    void WalkToBall(int i);
    // The tee struck away, or a divot cut, by the shot just played.
    void LeaveDebris(int i);
    // The team goes on from this golfer's ball (its choice made).
    bool IsShotSelected(int i) const;
    // Every golfer's ball and figure brought up to date; once a frame.
    void StepBodies();
    // The golfer's ball on screen (null when it has none).
    CGolfBall* BallOf(int i);
    Tee1Manager* Tees() const { return tees_.get(); }
    Divot1Manager* Divots() const { return divots_.get(); }

    // ---- saved games (SavedRound.cpp) ----
    // The round as it stands; false before StartGame or after EndGame.
    bool SaveState(SavedRound* out) const;
    // A loaded game goes on: with a round the settings hold for this
    // pairing, its finished holes come back and the hole goes on with each
    // ball where it lay and the strokes so far; without one (a file of an
    // older version) the hole starts from the tee.
    bool ResumeHole();
    // ---- end saved games ----

private:
    std::vector<std::vector<int>> MatchSides() const;
    // The match over the finished holes, and the golfers of its leader.
    MatchStanding Match(std::vector<int>* leaders) const;
    void FormatsAtStartHole();
    // Every golfer's ball to the first spot on the course from the pin
    // towards the tee, from inches on; false when there is none.
    bool PlaceFromPin(double from);
    // Every golfer's ball to one spot; false when the spot is refused.
    bool PlaceAll(const Vec3& at);
    // A shot lesson's ball to where its shot is needed (a lesson from the
    // tee stays there).
    bool PlaceForLesson(int lessonType);
    void FormatsAtFinishHole();  // before the round records the hole
    void FormatsAfterFinishHole();
    void UpdateTeams();
    // After a relief step: the golfer plays on from the ball in play.
    void AfterRelief(int i);
    // The first golfer other than except whose turn is under way; -1 when none.
    int MidTurn(int except) const;
    bool Hit(int i, const SwingResult& swing);
    // Ball position shown now for a golfer (in flight: along its trail).
    Vec3 ShownBall(int i);
    void LandBall(int i);
    void PlayShotSounds(int i, const SwingResult& swing);
    // A career golfer in a career event or challenge wins the trophies its
    // last shot earns.
    void AwardShotTrophies(int i);
    // Adds the holes of finished rounds and the rounds to the course's statistics file.
    void RecordCourseStats(const std::vector<HoleResult>& holes, const std::vector<int>& rounds);

    int pairing_;
    CGameSettings* settings_;
    std::shared_ptr<const coursestore::CourseDef> course_;
    std::vector<GameGolfer> golfers_;
    std::unique_ptr<Round> round_;
    Rng rng_;                // the computer golfers' errors
    Vec3 windMph_;
    int holeNumber_ = 0;     // before StartGame: the first hole
    int viewedPlayer_ = -1;  // chosen by the camera; -1: the golfer whose go it is
    bool started_ = false;
    bool ended_ = false;
    int typeOfPlay_ = 1;
    std::vector<int> chipTied_;
    int pendingLoser_ = -1;
    std::string eliminatedName_;
    int carried_ = 0;
    bool lastCarry_ = false;
    bool extended_ = false;
    int practiceStart_ = 0;      // practice: the hole it starts on (the round spans the course); else 0
    bool roundCounted_ = false;  // the round is in the golfers' and the course's statistics
    std::vector<HoleResult> roundHoles_;  // the round's finished holes, for the course's record at its end
    std::vector<int> skins_;
    std::vector<int> bbbPoints_;        // per golfer, the round's points
    std::vector<int> wolfPoints_;       // per golfer, the round's points
    int wolfPartner_ = -1;
    int bbbAwarded_[3] = {-1, -1, -1};  // this hole's bingo, bango and bongo
    int skill_ = 0;
    int skillHole_ = 0;  // holes of the competition played
    std::vector<std::vector<double>> skillMeasure_;  // [skill][golfer]
    std::vector<bool> skillFinished_;
    std::vector<std::vector<int>> skillMoney_;  // [skill][golfer]
    std::vector<CTeam*> teams_;  // by team index
    // Replays (GameReplay.cpp).
    void KeepLastShot(int i);
    ReplayStore replays_;
    ReplayPlayback playback_;
    int replayGolfer_ = -1;
    bool golfersHidden_ = false;  // HideGolfers

    // ---- balls, tees and divots (GameBody.cpp) ----
    // Each golfer gets a new ball, which it holds with the game.
    void MakeBalls();
    // The ball object follows the round: where it lies, flying, teed, holed.
    void SyncBall(int i);
    void SyncBody(int i);
    std::shared_ptr<Tee1Manager> tees_;
    std::shared_ptr<Divot1Manager> divots_;
};

}  // namespace golfsim::play
