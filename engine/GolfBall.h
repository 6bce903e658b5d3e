// The engine's ball of one golfer (a ball animation the round moves), and
// the tee and divot debris the shots leave on the course.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/BallFrames.h"
#include "engine/Position.h"
#include "engine/SwingInfo.h"
#include "platform/mfc_string.h"

class CPlayer;

class CGolfBall : public GolfBallAnimate {
public:
    // The golfer's ball; tournament: a tournament ball (the same ball here).
    CGolfBall(CPlayer* player, bool tournament);
    CGolfBall(const CGolfBall&) = default;
    CGolfBall& operator=(const CGolfBall&) = default;
    ~CGolfBall() override;

    // ---- header members ----
    int GetLastRequestedPosition() const { return lastRequestedPosition; }
    CPlayer* GetPlayer() const { return player; }
    virtual const Position* EndPosition() const { return &endPosition; }
    OrvaneInfo* GetOrvaneInfo() { return &orvane; }
    void SetLogoTexture(const std::string& name) { logoTexture = name.c_str(); }
    CString GetLogoTexture() const { return logoTexture; }

    // ---- library members ----
    // The carry (inches) of a full swing of the club (0..20) by a golfer
    // of the power (percent, 100 a tour player); 0 for a club that does
    // not exist. Marks the ball as a distance test.
    float ClubDistanceTest(int club, int powerPercent);
    // Where the ball is now.
    Position GetPosition() const { return position; }
    // Lands a flying ball where its flight ends; true once it is at rest.
    bool WaitForBall();

    // Where the flight that is played ends (the ball's rest); set by the engine.
    void SetEndPosition(const Position& p) { endPosition = p; }
    bool IsDistanceTest() const { return distanceTest; }
    bool IsTournament() const { return tournament; }

    Position endPosition;
    int32_t lastRequestedPosition = 0;
    CPlayer* player = nullptr;
    OrvaneInfo orvane;
    CString logoTexture;

private:
    bool tournament = false;
    bool distanceTest = false;
};

// Debris of the shots: tees pushed into the tee box and divots of turf cut
// by iron shots. Move puts a new piece at the point; a struck tee or a cut
// divot flies a little way (NextFrame) and then lies on the ground. Each
// manager draws its pieces on the course (small, depth-less, projected).
class DebrisManager : public Animation {
public:
    struct Piece {
        APosition at;        // where it lies (or flies from)
        APosition velocity;  // inches per second while it flies
        float flying = 0.0f; // seconds of flight left
        float ground = 0.0f; // the height it comes down to
    };
    static constexpr size_t kMaxPieces = 64;  // the oldest goes first

    DebrisManager() = default;
    DebrisManager(const DebrisManager&) = default;
    DebrisManager& operator=(const DebrisManager&) = default;
    ~DebrisManager() override = default;

    bool Done(bool markDone = false) override;
    bool ForceNextFrame() override { return true; }
    using Animation::Move;
    // A new piece at the point; false for a point that is not finite.
    bool Move(const APosition& position) override;
    // The resting piece at `from` (within a few inches) goes to `to`; a new
    // piece when none lies there. False for a point that is not finite.
    bool Shift(const APosition& from, const APosition& to);
    CRect& Draw(Animator* animator) override;

    // Sends the newest piece near the point flying (the club hits it).
    void Strike(const APosition& near, float aim, float speed);
    // Moves the flying pieces on by so many seconds.
    void Advance(float seconds);
    // Moves them on by the time since the last step; true while one flies.
    bool Step();
    void Clear() { pieces.clear(); }
    const std::vector<Piece>& Pieces() const { return pieces; }

protected:
    bool NextFrame(float fraction) override;
    virtual uint32_t PieceColor() const = 0;
    virtual float PieceSize() const = 0;  // inches across

    std::vector<Piece> pieces;
    uint32_t lastFrameMs = 0;
};

class Tee1Manager : public DebrisManager {
public:
    static constexpr uint32_t kColor = 0xFFF2E6C8u;  // a wooden tee
protected:
    uint32_t PieceColor() const override { return kColor; }
    float PieceSize() const override { return 1.0f; }
};

class Divot1Manager : public DebrisManager {
public:
    static constexpr uint32_t kColor = 0xFF6B5030u;  // the turf's soil side
protected:
    uint32_t PieceColor() const override { return kColor; }
    float PieceSize() const override { return 4.0f; }
};
