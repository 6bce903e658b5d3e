#include "hud/LieIndicatorShell.h"

#include <algorithm>

#include "engine/AnimatedText.h"
#include "engine/CourseFrames.h"
#include "engine/Position.h"

LieIndicatorShell::LieIndicatorShell(CAnimatedDisplayShell* owner, POINT at) : IndicatorShell(owner, at, INDICATOR_LIE) {
    const float ws = GetWidthScale();
    SetClosedByUser(false);
    SetPanelSize(ScaleX(109), ScaleY(32));
    AddBitmapPart(12970, 0, 0, ws);
    const float pictureScale = IsHardwareDisplay() ? ws : 2.0f * ws;
    const int dx = ScaleX(3);
    const int dy = static_cast<int>(7 * ws);
    picture = new ShowAnimate(new LieSurfaceFrame(0, CPoint(position.x + dx, position.y + dy), pictureScale), 13, 1, 0);
    picture->AutoDelete(false);
    parts.push_back(Part{picture, dx, dy, nullptr});
    lieText = AddTextPart("", ScaleX(32), static_cast<int>(10 * ws), static_cast<int>(75 * ws),
                          static_cast<int>(16 * ws), std::max(7, static_cast<int>(8 * ws)), false, 0, 37);
    Open();
    Move(&position, nullptr);
}

bool LieIndicatorShell::Open() {
    if (!IndicatorShell::Open()) return false;
    ShowParts();
    return true;
}

bool LieIndicatorShell::Close() {
    if (!IndicatorShell::Close()) return false;
    HideParts();
    return true;
}

void LieIndicatorShell::ShowLie(CCourse* course, const Position* ball) {
    if (!ball) return;
    auto* frame = static_cast<LieSurfaceFrame*>(picture->GetFrame());
    if (frame) frame->SetCourse(course);
    CString name;
    ball->GetLieText(name);
    lieText->SetText(static_cast<const char*>(name));
    const unsigned short id = ball->GetLieId();
    if (id == lieId) return;
    lieId = id;
    if (frame) frame->ReleaseSurfaces();
    picture->PreloadAnim(id, 0);
    // The frame shows the lie's picture from now on.
    picture->SwapAnim(id);
    ++pictureLoads;
}

std::string LieIndicatorShell::GetLieText() const {
    CString out;
    lieText->GetText(out);
    return static_cast<const char*>(out);
}
