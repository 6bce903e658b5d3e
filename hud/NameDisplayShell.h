// The name panel: the player's picture, name, score, hole, par and strokes,
// and after a shot the distance the ball travelled.
#pragma once

#include <string>

#include "engine/StampClock.h"
#include "engine/Texture.h"
#include "hud/IndicatorShell.h"

class CPlayer;

class NameDisplayShell : public IndicatorShell {
public:
    static constexpr const char* kGenericPicture = "data\\players\\generic_quor_pic.dds";

    NameDisplayShell(CAnimatedDisplayShell* owner, POINT defaultPoint);
    ~NameDisplayShell() override;

    bool Update() override;
    void EndDrag() override { dragging = false; }
    void Move(const POINT* topLeft, const SIZE* size) override;
    void FadeIn(int ms) override;
    void FadeOut(int ms) override;

    void ShowPlayer(CPlayer* player);
    // The picture file of a golfer's mug shot: a bare name in the players
    // folder, else the generic picture.
    static std::string PicturePath(const char* mugShot);
    void ShowPicture(const char* path);
    void SetSecondName(const char* name);
    void ShowShotDistance(CPlayer* player);

    // Texts as shown (tests and diagnostics).
    std::string GetPartText(int index) const;
    bool IsDistancePending() const { return distancePending; }
    const std::string& GetPictureName() const { return pictureName; }
    bool HasPicture() const { return picture != nullptr; }

    enum PartIndex { kBackground, kName, kScore, kHole, kPar, kStrokes, kShotDistance, kSecondName };

    // Gives the score part the largest type at which the standing fits its
    // box, on one line or split at its first space on two; true for two.
    bool FitScore(const std::string& score);
    int GetScoreFontSize() const;

private:
    static constexpr int kSmallestScoreFont = 7;
    std::string lastLogged;  // the last line written to the log
    void ShowSecondLine(bool show);
    void FadeInPendingDistance();
    void ClearShotDistance();

    AnimatedText* text[8] = {};
    Animate* picture = nullptr;
    CachableTextureC pictureTexture;
    std::string pictureName;
    std::string refusedMugShot;  // logged once
    int pictureDx;
    int pictureDy;
    StampClock clock;
    bool distancePending = false;
    const CPlayer* distanceOf = nullptr;  // the golfer whose shot the distance is
    bool fadedIn = true;
    bool secondNameSet = false;
    bool secondLineShown = false;
};
