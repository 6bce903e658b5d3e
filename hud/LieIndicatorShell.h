// The lie panel: a picture and the name of the ground the ball lies on.
#pragma once

#include <string>

#include "hud/IndicatorShell.h"

class CCourse;
class Position;

class LieIndicatorShell : public IndicatorShell {
public:
    LieIndicatorShell(CAnimatedDisplayShell* owner, POINT defaultPoint);

    bool Open() override;
    bool Close() override;
    void ShowLie(CCourse* course, const Position* ball);

    std::string GetLieText() const;
    unsigned short GetLieId() const { return lieId; }
    int GetPictureLoads() const { return pictureLoads; }

private:
    Animate* picture = nullptr;
    AnimatedText* lieText = nullptr;
    unsigned short lieId = 0xFFFF;
    int pictureLoads = 0;
};
