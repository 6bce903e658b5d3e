// A round of stroke play: the holes from first to last, the golfers' turns
// (honours on the tee, farthest from the hole after), the rules (water,
// out of bounds, gimmes, pickups) and each golfer's scores and statistics.
// Lengths in inches, as in Shot.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Stats.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/flight/CourseGround.h"
#include "libs/golfsim/play/GolferProfile.h"
#include "libs/golfsim/play/PlanningGround.h"
#include "libs/golfsim/play/Rules.h"
#include "libs/golfsim/play/Shot.h"

namespace golfsim::play {

struct SavedRound;  // saved games: SavedRound.h

struct RoundSettings {
    int firstHole = 1;          // 1-based, inclusive
    int lastHole = 18;
    int tee = coursestore::kTees - 1;  // 0 (forward) .. 4 (back)
    double gimmeInches = 0;     // 0: no gimmes
    bool autoGimme = true;      // a ball at rest inside the gimme is holed at once
    std::vector<int> pins;      // pin placement per hole (index hole - 1); missing: 0
    Vec3 windMph;               // x and z used
    double stimp = 10;          // green speed, feet
    int roughLength = 2;        // 1 short .. 3 long
    int greenCondition = 3;     // 1 .. 5, the course settings' green condition
    uint64_t seed = 1;
    int maxStrokes = 10;        // the golfer picks up after so many strokes
};

enum class ShotOutcome {
    Rest,         // at rest where it stopped (or plugged in a bunker)
    Holed,        // in the cup
    Water,        // penalty stroke and a drop
    OutOfBounds,  // stroke and distance
    Missed,       // the club missed the ball
};

struct ShotRecord {
    int club = 0;
    Vec3 from;
    uint32_t fromLie = 0;
    double fromPin = 0;    // from the pin when struck
    Vec3 to;               // where the ball is now (after any drop)
    uint32_t toLie = 0;
    ShotOutcome outcome = ShotOutcome::Rest;
    Vec3 entry;            // water: the last dry point before the water
    int penalty = 0;
    bool gimme = false;    // holed by the gimme after this shot
    bool pickedUp = false; // the maximum was reached
    std::vector<Vec3> trail;
    double ballSpeedMph = 0;  // launched at; 0 for a putt or a miss
};

// One golfer's hole, while it is played and once finished.
struct HoleScore {
    int hole = 0;          // 1-based
    int par = 0;
    int strokes = 0;       // penalties included
    int putts = 0;
    int penalties = 0;
    bool holed = false;
    bool pickedUp = false;
    bool fairwayHit = false;  // par 4/5: the tee shot at rest on the fairway
    bool greenInRegulation = false;
    bool chipIn = false;
    bool fromSand = false;    // played from a bunker near the green
    double driveInches = 0;   // par 4/5 tee shot, start to rest

    // The strokes the hole counts for; a picked-up hole counts the maximum.
    int Score(int maxStrokes) const { return pickedUp && strokes < maxStrokes ? maxStrokes : strokes; }
    // The hole as the statistics count it.
    HoleResult Result(int maxStrokes) const;
};

// A relief the golfer is to take before it plays on (Rules.h).
struct PendingDrop {
    rules::Relief kind = rules::Relief::None;  // None: nothing pending
    rules::ReliefArea area;
    int penalty = 0;         // strokes still to count when the ball is back in play
    bool declared = false;   // an unplayable the golfer declared: it may take it back
    Vec3 before;             // the ball before the relief
    uint32_t beforeLie = 0;
    Vec3 spot;               // where the last drop struck the ground
    int drops = 0;           // drops made at the spot (a second one re-drops)
    bool lifted = false;
    bool rolledOut = false;  // the last drop came to rest outside the area

    bool Pending() const { return kind != rules::Relief::None; }
};

struct Golfer {
    std::string name;
    bool human = false;
    GolferProfile profile;  // its power is the power attribute
    Decider* decider = nullptr;  // not owned; null: the swing comes from outside
    uint32_t bag = 0;

    Vec3 ball;
    uint32_t lie = 0;
    HoleScore current;             // the hole being played
    std::vector<HoleScore> holes;  // finished holes, in order
    ShotRecord lastShot;
    int shots = 0;                 // shots played in the round
    bool suspended = false;        // left a network game: plays no more
    PlayerStats stats;             // the finished holes and round

    // Shootout: knocked out, plays no more holes. Skills and chip-off: the
    // golfer's one shot of the hole is played.
    bool eliminated = false;
    bool holeDone = false;
    int team = -1;              // -1: plays alone
    bool playedStroke = false;  // a team's shot of this stroke is played
    double chipOffInches = -1;  // the chip-off's distance to the pin
    // The hole as it stood before the last shot, for a retaken shot.
    HoleScore beforeLastShot;
    bool holeDoneBeforeLastShot = false;
    bool mayRetake = false;  // a shot of this hole was played and not retaken
    // Relief: the drop the golfer is to take; a golfer who drops by hand
    // waits for the program's drop flow, others take the relief at once.
    PendingDrop drop;
    bool handDrops = false;

    bool Finished() const { return current.holed || current.pickedUp || eliminated || holeDone || suspended; }
    int TotalStrokes(int maxStrokes) const;
    int TotalPar() const;
};

// How a team's golfers play: each its own ball, or every member plays and
// the team goes on from the ball it chooses (every stroke, or the tee shot
// only, then the members alternate), or the members alternate throughout.
enum class TeamPlay { OwnBall, Scramble, Greensomes, Alternate };

class Round {
public:
    // Null with the reason in error for settings the course cannot hold.
    static std::unique_ptr<Round> Create(std::shared_ptr<const coursestore::CourseDef> course,
                                         const RoundSettings& settings, std::string* error);

    // Index of the new golfer, -1 once the game started or for a power
    // attribute that is not finite.
    int AddGolfer(const std::string& name, bool human, double powerAttr, Decider* decider,
                  uint32_t bag = 0);
    // A peer's golfer takes the power attribute its owner plays it with
    // (clamped as AddGolfer's); false for a golfer not in the round or a
    // value that is not finite.
    bool SetPowerAttr(int golfer, double powerAttr);
    // The golfer's attributes and equipment (its power held as
    // SetPowerAttr's); false for a golfer not in the round or a power that
    // is not finite.
    bool SetProfile(int golfer, const GolferProfile& profile);
    // Where the golfer's ball is struck from, as the launch reads it.
    LieSetting LieFor(int golfer) const;

    // False without golfers or when already started.
    bool StartGame();
    // Puts every golfer on the tee of the current hole; false when the game
    // is not started, a hole is being played or the round is over.
    bool StartHole();
    // One step of hole logic: the next golfer plays when a Decider swings
    // for it. True while the hole goes on, false once every golfer is in
    // the hole or picked up.
    bool PlayHole();
    // Plays the next golfer's shot through its Decider; false when the hole
    // is over or the next golfer has none.
    bool PlayNextShot();
    // Plays the given golfer's swing; false when it is not that golfer's turn
    // or the swing cannot be launched.
    bool PlayShot(int golfer, const SwingResult& swing);
    bool IsGimmeAvailable(int golfer) const;
    bool TakeGimme(int golfer);
    // A mulligan: the golfer's last shot of the hole is taken back (its
    // stroke, penalty and result) and the ball goes back where it was struck;
    // the golfer plays again at once. False without such a shot, in a
    // chip-off or for a team that shares its ball.
    bool TakeMulligan(int golfer);
    bool PickUp(int golfer);
    // One penalty stroke on the hole in play (a shot clock's), counted on the card.
    bool AddPenaltyStroke(int golfer);
    // Records the finished hole and moves on; false while the hole goes on.
    bool FinishHole();
    bool IsLastHole() const { return started_ && holeNumber_ == settings_.lastHole; }
    bool IsEndOfRound() const { return endOfRound_; }
    // Adds the round to each golfer's statistics; false when not started or
    // already ended.
    bool EndGame();

    // Formats. Each golfer of the hole plays one shot only (skills).
    void SetOneShot(bool on) { oneShot_ = on; }
    // Between StartHole and the first shot: the golfer's ball is put here
    // on the ground; false when it is not on the course.
    bool PlaceBall(int golfer, const Vec3& at);
    // Knocks a golfer out of the following holes.
    bool Eliminate(int golfer);
    // A chip-off for the tied golfers of an over hole: each plays one shot
    // from the spot; their hole scores stay as they were. False while the
    // hole goes on, for fewer than two golfers or a spot off the course.
    bool StartChipOff(const std::vector<int>& golfers, const Vec3& spot);
    bool IsChipOffPlayed() const { return chipOffPlayed_; }
    bool InChipOff() const { return chipOff_; }
    // Teams: the golfer's side (before StartGame); the way teams play.
    bool SetTeam(int golfer, int team);
    void SetTeamPlay(TeamPlay play) { teamPlay_ = play; }
    TeamPlay GetTeamPlay() const { return teamPlay_; }
    // Every member of the team played this stroke: the team's ball is to
    // be chosen before it plays on.
    bool IsTeamChoiceOpen(int team) const;
    // The team goes on from this member's ball; false when no choice is
    // open or the golfer is not a member.
    bool ChooseTeamShot(int team, int golfer);
    // The members of a team, in golfer order.
    std::vector<int> TeamMembers(int team) const;
    // Adds a hole past the last one when the course has it (a skins game
    // extended); false otherwise.
    bool ExtendRound();
    // Holes added after the planned last one by ExtendRound.
    int ExtraHoles() const { return extraHoles_; }
    // Ends the round after the hole just finished (a shootout with one
    // golfer left); false while a hole is played.
    bool EndRound();

    // Relief (the rules of Rules.h). A golfer who drops by hand keeps its
    // relief pending until DropBall / ReHit; a shared team ball never waits.
    bool SetHandDrops(int golfer, bool on);
    bool IsDropPending(int golfer) const;
    const PendingDrop* Drop(int golfer) const;
    // The golfer declares its ball unplayable (one stroke once it is back
    // in play); false on the tee before a stroke, on the green, in the
    // hole, or while another relief is pending.
    bool DeclareUnplayable(int golfer);
    // Takes back a declared unplayable before its ball was dropped.
    bool CancelDrop(int golfer);
    bool LiftBall(int golfer);
    // Drops the ball at the spot the golfer asks for, brought into the
    // relief's area (a re-drop drops at the first drop's spot). The ball
    // rolls; inside the area it is in play, else IsDropOutside holds.
    bool DropBall(int golfer, const Vec3& want);
    bool IsDropOutside(int golfer) const;
    // After a first drop that rolled out: the ball is lifted to be dropped again.
    bool Redrop(int golfer);
    // After a drop that rolled out: the ball is placed where it struck the ground.
    bool PlaceDrop(int golfer);
    // The pending relief taken by the rule: drop, re-drop, then place.
    bool SettleDrop(int golfer);
    // Stroke and distance: the ball back where the last shot was played, one
    // stroke unless a water penalty already counted it.
    bool ReHit(int golfer);
    // Replaces the roll of a dropped ball (tests); null restores the rule's.
    void SetDropRoll(std::function<Vec3(const Vec3& spot, int drop)> roll) { dropRoll_ = std::move(roll); }

    // ---- saved games (SavedRound.cpp) ----
    // The round as it stands now.
    void SaveState(SavedRound* out) const;
    // Between StartGame and the first StartHole: a saved round's finished
    // holes, honours and hole; false, changing nothing, when it does not fit
    // this round (other golfers, holes outside the round, bad numbers).
    bool RestoreHistory(const SavedRound& saved);
    // Right after StartHole of the saved hole: each ball where it lay with
    // its lie, the strokes, putts and penalties so far, and whose turn it is.
    bool RestoreBalls(const SavedRound& saved);
    // ---- end saved games ----

    // Turns.
    int NextToPlay() const;  // -1 when no hole is being played or it is over
    bool IsNextToPlay(int golfer) const { return golfer >= 0 && golfer == NextToPlay(); }
    bool IsHoleOver() const;
    bool IsHolePlaying() const { return holePlaying_; }
    const std::vector<int>& TeeOrder() const { return order_; }

    // The shot a golfer faces now.
    ShotContext ContextFor(int golfer) const;

    int NumGolfers() const { return static_cast<int>(golfers_.size()); }
    const Golfer* GetGolfer(int golfer) const;
    // The golfer plays no more shots (its player left a network game).
    void Suspend(int golfer) {
        if (golfer >= 0 && golfer < NumGolfers()) golfers_[static_cast<size_t>(golfer)].suspended = true;
    }
    int HoleNumber() const { return holeNumber_; }
    // Between holes: the next StartHole plays this hole (first..last);
    // holes passed over are not scored. False while a hole is played, after
    // the round's end or outside the round's holes.
    bool SetHoleNumber(int hole);
    const coursestore::HoleDef& Hole() const { return course_->holes[holeNumber_ - 1]; }
    const flight::Ground& HoleGround() const { return *ground_; }
    Vec3 Pin() const { return pin_; }
    const RoundSettings& Settings() const { return settings_; }
    // The wind of the shots from now on (mph, x and z used); a wind that is
    // not finite is ignored.
    void SetWind(const Vec3& mph);
    const coursestore::CourseDef& Course() const { return *course_; }
    // Strokes over (positive) or under par of the finished holes.
    int ScoreToPar(int golfer) const;
    // The lie of the hole's ground at a point (out of bounds off the hole).
    uint32_t LieAt(const Vec3& at) const;

    // Practice: the golfer plays on from a spot on the hole's ground (not
    // water, not out of bounds); its strokes stand, and its last shot may
    // still be taken back. False for a golfer whose ball is holed or who
    // plays no more.
    bool PlayOnFrom(int golfer, const Vec3& at);
    // Practice: the hole being played is left unscored, so that another (or
    // the same one again) can be started; false when none is being played.
    bool LeaveHole();

private:
    Round(std::shared_ptr<const coursestore::CourseDef> course, const RoundSettings& settings);
    double DistanceToPin(const Vec3& p) const;
    void PlaceOnGround(Vec3* p, uint32_t* lie) const;
    // The ball to a point on the ground; false in water or out of bounds.
    bool PutBallOnGround(Golfer& g, const Vec3& at) const;
    // Starts the relief a shot's rest calls for; false when none applies.
    bool StartRelief(Golfer& g, rules::Relief kind, const Vec3& reference, const Vec3& lastStroke, int penalty);
    void ResolveDrop(Golfer& g, bool byHand);
    void AfterShot(Golfer& g);
    void AfterTeamShot(int golfer);
    void CopyTeamBall(int team, int from);
    bool MayPlay(int golfer) const;

    std::shared_ptr<const coursestore::CourseDef> course_;
    RoundSettings settings_;
    Rng rng_;
    std::vector<Golfer> golfers_;
    std::vector<int> order_;  // honours order of the current hole
    int playsAgain_ = -1;     // the golfer who just missed the ball
    std::unique_ptr<flight::CourseGround> ground_;
    std::unique_ptr<PlanningGround> planning_;  // ground_ on a grid, for the computer golfers
    Vec3 pin_;
    int holeNumber_ = 0;
    int extraHoles_ = 0;
    bool started_ = false;
    bool holePlaying_ = false;
    bool endOfRound_ = false;
    bool ended_ = false;
    bool oneShot_ = false;
    bool chipOff_ = false;
    bool chipOffPlayed_ = false;
    std::vector<HoleScore> chipSaved_;  // per golfer: the hole before the chip-off
    TeamPlay teamPlay_ = TeamPlay::OwnBall;
    std::vector<int> choiceOpen_;   // teams whose ball is to be chosen
    std::vector<int> designated_;   // per team: the member to play, -1: all
    std::function<Vec3(const Vec3&, int)> dropRoll_;
};

}  // namespace golfsim::play
