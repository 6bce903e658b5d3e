#include "hud/IndicatorShell.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/AnimatedText.h"
#include "engine/Animate.h"
#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/ImageRes.h"
#include "engine/TextInfo.h"
#include "platform/framebuffer.h"
#include "platform/registry.h"
#include "platform/win_messages.h"
#include "shell/DisplayableShell.h"

namespace hudreg {

bool Read(const char* name, void* buffer, unsigned long size) {
    if (!name || !buffer || size == 0) return false;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kInterfaceKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD type = 0;
    DWORD stored = 0;
    bool ok = RegQueryValueExA(key, name, nullptr, &type, nullptr, &stored) == ERROR_SUCCESS && stored == size;
    if (ok) {
        std::vector<BYTE> data(stored);
        DWORD got = stored;
        ok = RegQueryValueExA(key, name, nullptr, &type, data.data(), &got) == ERROR_SUCCESS && got == size;
        if (ok) std::memcpy(buffer, data.data(), size);
    }
    RegCloseKey(key);
    return ok;
}

bool Write(const char* name, const void* data, unsigned long size) {
    if (!name || !data) return false;
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kInterfaceKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, &disposition) !=
        ERROR_SUCCESS)
        return false;
    bool ok = RegSetValueExA(key, name, 0, REG_BINARY, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

std::string Indexed(const char* name, int index) { return std::string(name) + std::to_string(index); }

}  // namespace hudreg

bool IsHardwareDisplay() {
    CDisplay* display = GetDisplay();
    return display && display->IsHardware();
}

SIZE FullScreenSize() {
    if (CDisplay* display = GetDisplay()) {
        CRect r = display->FullScreenRect();
        if (r.Width() > 0 && r.Height() > 0) return SIZE{r.Width(), r.Height()};
    }
    return SIZE{1024, 768};
}

IndicatorShell::IndicatorShell(CAnimatedDisplayShell* owner, POINT defaultPoint, int id)
    : CMoveShell(owner), position(defaultPoint), ownerShell(owner), id(id) {
    SIZE screen = FullScreenSize();
    screenWidth = screen.cx;
    screenHeight = screen.cy;
    widthScale = static_cast<float>(screenWidth) / 1024.0f;
    heightScale = static_cast<float>(screenHeight) / 768.0f;
    closedByUser = !ReadOpenSetting(id);
    if (IsHardwareDisplay()) IndicatorShell::LoadPosition();
}

IndicatorShell::~IndicatorShell() {
    for (Part& p : parts) {
        DeletePart(p.anim);
        delete p.text;
    }
    parts.clear();
}

bool IndicatorShell::ReadOpenSetting(int id) {
    if (id == 0) return false;
    uint8_t closed = 0;
    if (hudreg::Read(hudreg::Indexed("Indicator", id).c_str(), &closed, 1) && closed != 0) return false;
    return true;
}

void IndicatorShell::SetClosedByUser(bool closed) {
    closedByUser = closed;
    if (id < 0) return;
    uint8_t value = closed ? 1 : 0;
    hudreg::Write(hudreg::Indexed("Indicator", id).c_str(), &value, 1);
}

bool IndicatorShell::Open() {
    if (closedByUser || open) return false;
    open = true;
    return true;
}

bool IndicatorShell::Close() {
    if (!open) return false;
    open = false;
    return true;
}

void IndicatorShell::LoadPosition() {
    int32_t xy[2] = {0, 0};
    // A value of another size is not a position: the default point stays.
    if (!hudreg::Read(hudreg::Indexed("IndicatorPos", id).c_str(), xy, sizeof xy)) return;
    position = POINT{xy[0], xy[1]};
    positionLoaded = true;
    SetPanelSize(panelWidth, panelHeight);
}

void IndicatorShell::SetPanelSize(int width, int height) {
    panelWidth = std::max(0, width);
    panelHeight = std::max(0, height);
    if (!positionLoaded) return;
    // A saved position from another screen or a damaged value: keep the whole
    // panel (at least a corner of it while its size is unknown) on screen.
    const int w = std::clamp(panelWidth > 0 ? panelWidth : 16, 1, screenWidth);
    const int h = std::clamp(panelHeight > 0 ? panelHeight : 16, 1, screenHeight);
    position.x = std::clamp<int>(position.x, 0, screenWidth - w);
    position.y = std::clamp<int>(position.y, 0, screenHeight - h);
}

void IndicatorShell::SetGame(int g) {
    game = g;
    gameCommand.Select(g);
}

void IndicatorShell::SetPlayer(int player) {
    playerIndex = player;
    playerCommand.Select(game, player);
}

bool IndicatorShell::IsInputHeldByPlay() {
    CGameSettings* s = CSystemCommand().GetGameSettings();
    if (s && (s->IsLoadedReplay() || s->IsReplayRunning())) return true;
    return playerIndex >= 0 && playerCommand.IsBallInFlight();
}

CPlayer* IndicatorShell::GetSelectedPlayer() {
    if (playerIndex < 0) return nullptr;
    PlayerCommand pc;
    return pc.Select(game, playerIndex) ? pc.GetPlayer() : nullptr;
}

void IndicatorShell::Move(const POINT* topLeft, const SIZE* size) {
    if (!topLeft) return;
    position = *topLeft;
    MoveParts();
    if (id != 0) {
        int32_t xy[2] = {static_cast<int32_t>(topLeft->x), static_cast<int32_t>(topLeft->y)};
        hudreg::Write(hudreg::Indexed("IndicatorPos", id).c_str(), xy, sizeof xy);
    }
    SIZE own{panelWidth, panelHeight};
    CShell::Move(topLeft, size ? size : &own);
}

POINT IndicatorShell::SnapPoint(POINT at, int screenHeight, float widthScale) {
    int x = at.x;
    if (x % 2 != 0) x += 1;
    // The pitch is at least 1 whatever the width (a narrow window gave 0).
    const int pitch = std::max(1, static_cast<int>(19.0f * widthScale));
    const int anchor = static_cast<int>(static_cast<double>(screenHeight) / 768.0 * 729.0) % pitch;
    const int y = at.y;
    const int r = (pitch - anchor + y) % pitch;
    int snapped = y;
    if (r == 0) {
        snapped = y;
    } else if (r < 9) {
        snapped = y - r;
    } else {
        snapped = y + pitch - r;
    }
    return POINT{x, snapped};
}

void IndicatorShell::EndDrag() {
    dragging = false;
    POINT at = SnapPoint(position, screenHeight, widthScale);
    SIZE size{panelWidth, panelHeight};
    Move(&at, &size);
}

bool IndicatorShell::IsMovable() { return IsHardwareDisplay() && open; }

bool IndicatorShell::OnSetCursor(const MouseInput* input) {
    POINT pt = input->point;
    if (HitTest(&pt) && open) {
        SetDragCursor();
        return true;
    }
    return CShell::OnSetCursor(input);
}

// ---- parts ----

namespace {

// A picture of the bitmap library painted at the size it is drawn.
class PaintedSurfaceFrame : public SurfaceFrame {
public:
    PaintedSurfaceFrame(unsigned short bitmapId, const CPoint& point, float paintScale)
        : SurfaceFrame(bitmapId, point, 1.0f, GetBmpInstance(), nullptr),
          paintScale(std::isfinite(paintScale) && paintScale > 0.0f ? paintScale : 1.0f) {
        if (LoadFrame(bitmapId)) currentFrame = bitmapId;
    }

protected:
    bool LoadFrame(unsigned short id) override {
        imageres::BitmapLook look;
        if (!imageres::FindBitmap(id, &look)) return false;
        const int w = std::max(1, static_cast<int>(look.width * paintScale));
        const int h = std::max(1, static_cast<int>(look.height * paintScale));
        platform::FrameBuffer picture;
        if (!imageres::LoadBitmap(module, id, &picture, w, h)) return false;
        if (!ownTexture->Create(picture.Width(), picture.Height())) return false;
        ownTexture->Image()->Blit(0, 0, picture);
        return ShowOwnTexture();
    }

private:
    float paintScale;
};

}  // namespace

Animate* IndicatorShell::AddPaintedBitmapPart(unsigned short bitmapId, int dx, int dy, float scale, int sortOrder) {
    auto* anim = new ShowAnimate(new PaintedSurfaceFrame(bitmapId, CPoint(position.x + dx, position.y + dy), scale),
                                 sortOrder, 1, bitmapId);
    anim->AutoDelete(false);
    parts.push_back(Part{anim, dx, dy, nullptr});
    return anim;
}

Animate* IndicatorShell::AddBitmapPart(unsigned short bitmapId, int dx, int dy, float scale, int sortOrder) {
    auto* anim = new ShowAnimate(
        new SurfaceFrame(bitmapId, CPoint(position.x + dx, position.y + dy), scale, GetBmpInstance(), nullptr),
        sortOrder, 1, bitmapId);
    anim->AutoDelete(false);
    parts.push_back(Part{anim, dx, dy, nullptr});
    return anim;
}

AnimatedText* IndicatorShell::AddTextPart(const char* text, int dx, int dy, int width, int height, int fontSize,
                                          bool bold, unsigned long colour, unsigned format) {
    CRect r(position.x + dx, position.y + dy, position.x + dx + width, position.y + dy + height);
    auto* info = new TextInfo(text ? text : "", r, fontSize, format, colour, TextInfo::kNoColor);
    info->SetFont(fontSize, "Arial", false, bold, 0);
    auto* anim = new AnimatedText(info);
    anim->SetSortOrder(14);
    anim->AutoDelete(false);
    parts.push_back(Part{anim, dx, dy, info});
    return anim;
}

// The width drawn: tab-separated columns start at the text's tab stops
// (past the last one, four font heights apart).
int IndicatorShell::DrawnWidth(const TextInfo* info, const std::string& shown, int size) {
    if (!info) return 0;
    platform::FontSpec font = info->GetFont();
    font.height = size;
    int x = 0, widest = 0, column = 0;
    for (size_t from = 0;;) {
        const size_t tab = std::min(shown.find('\t', from), shown.size());
        int w = 0, h = 0;
        if (tab > from && platform::MeasureText(shown.c_str() + from, static_cast<int>(tab - from), font, &w, &h))
            widest = std::max(widest, x + w);
        if (tab == shown.size()) break;
        x += column < info->tabStops.GetSize() ? static_cast<int>(info->tabStops[column]) : size * 4;
        ++column;
        from = tab + 1;
    }
    return widest;
}

void IndicatorShell::FitText(AnimatedText* text, int largest, int smallest) {
    TextInfo* info = text ? text->GetTextInfo() : nullptr;
    if (!info) return;
    CString held;
    const std::string shown = text->GetText(held);
    const int room = info->GetRect().Width();
    auto width = [&](int size) { return DrawnWidth(info, shown, size); };
    int size = largest;
    while (size > smallest && width(size) > room) --size;
    if (size == info->GetFont().height) return;
    const platform::FontSpec& font = info->GetFont();
    info->SetFont(size, font.face.c_str(), false, font.bold, 0);
    text->SetText(static_cast<const char*>(held));
}

void IndicatorShell::ShowParts() {
    CAnimatedDisplayShell* display = owner;
    for (Part& p : parts) {
        if (display) display->RestartAnimation(p.anim, 0);
        p.anim->Show();
    }
}

void IndicatorShell::HideParts() {
    CAnimatedDisplayShell* display = owner;
    for (Part& p : parts)
        if (display) display->RemoveAnimation(p.anim);
}

void IndicatorShell::MoveParts() {
    for (Part& p : parts) p.anim->MoveAnim(position.x + p.dx, position.y + p.dy, 0);
}

void IndicatorShell::DeletePart(Animate* anim) {
    if (!anim) return;
    if (owner) owner->DropAnimation(anim);
    delete anim;
}

void IndicatorShell::FadeIn(int ms) {
    for (Part& p : parts) p.anim->FadeIn(static_cast<uint32_t>(std::max(0, ms)));
}

void IndicatorShell::FadeOut(int ms) {
    for (Part& p : parts) p.anim->FadeOut(static_cast<uint32_t>(std::max(0, ms)));
}
