#include "hud/NotesOverheadView.h"

#include "engine/AnimFrame.h"
#include "engine/Animate.h"
#include "engine/GameCommand.h"
#include "engine/ImageRes.h"
#include "engine/Player.h"
#include "engine/PlayerCommand.h"
#include "engine/Position.h"
#include "engine/Texture.h"
#include "hud/CourseNotesShell.h"
#include "platform/win_messages.h"
#include "shell/DialogScreen.h"

namespace {
CDialogScreen* ScreenOf(CourseNotesShell* page) { return page ? page->GetOwnerScreen() : nullptr; }
}  // namespace

NotesOverheadViewShell::NotesOverheadViewShell(CourseNotesShell* p, CPoint at, float pageScale)
    : CAnimatedControlShell(ScreenOf(p)), scale(pageScale * 1.5f), page(p) {
    size[0] = size[1] = static_cast<int>(256 * scale);
    position = CPoint(at.x - render.GetOverheadLeftBuffer(), at.y);
    map = new ShowAnimate(new SurfaceFrame(kMapBitmap, position, scale, GetBmpInstance(), nullptr),
                          static_cast<SortOrder>(12), 1, 0);
    map->AutoDelete(false);
    CGameCommand g;
    render.GetOverheadView(g.GetHoleNumber());
    if (CachableTextureC* texture = render.GetTexture())
        map->SetFirstFrame(new PassedSurfaceFrame(texture, position, scale, nullptr), 0);
    currentBall = new ShowAnimate(new SurfaceFrame(kCurrentBall, position, scale, GetBmpInstance(), nullptr),
                                  static_cast<SortOrder>(12), 1, 0);
    currentBall->AutoDelete(false);
    clock.Stamp(0);
    clock.Stamp(1);
}

NotesOverheadViewShell::~NotesOverheadViewShell() {
    CDialogScreen* screen = ScreenOf(page);
    for (Animate* a : {static_cast<Animate*>(map), static_cast<Animate*>(currentBall)}) {
        if (screen) screen->DropAnimation(a);
        delete a;
    }
    DeleteMarkers();
}

void NotesOverheadViewShell::DeleteMarkers() {
    CDialogScreen* screen = ScreenOf(page);
    for (Marker& m : markers) {
        if (screen) screen->DropAnimation(m.anim);
        delete m.anim;
    }
    markers.clear();
}

void NotesOverheadViewShell::Start() {
    CAnimatedControlShell::Start();
    SIZE s{size[0], size[1]};
    POINT p{position.x, position.y};
    Move(&p, &s);
}

void NotesOverheadViewShell::Move(const POINT* topLeft, const SIZE*) {
    SIZE own{size[0], size[1]};
    CAnimatedControlShell::Move(topLeft, &own);
}

void NotesOverheadViewShell::SetGame(int g) {
    game = g;
    BuildMarkers();
    PlaceMarkers();
}

void NotesOverheadViewShell::BuildMarkers() {
    DeleteMarkers();
    CGameCommand g;
    g.Select(game);
    const int n = std::max(0, g.GetNumPlayers());
    for (int i = 0; i < n; ++i) {
        auto* anim = new ShowAnimate(
            new SurfaceFrame(static_cast<unsigned short>(kFirstBall + i % 4), position, scale, GetBmpInstance(), nullptr),
            static_cast<SortOrder>(12), 1, 0);
        anim->AutoDelete(false);
        markers.push_back({anim, false});
    }
}

bool NotesOverheadViewShell::BallPlace(int g, int player, int* x, int* y) {
    PlayerCommand pc;
    APosition ball;
    if (!pc.Select(g, player) || !pc.GetBallPosition(ball)) return false;
    int px = -1, py = -1;
    render.GetXYCoordinate(ball, scale, px, py);
    *x = position.x + px - static_cast<int>(3.5f * scale);
    *y = position.y + py - static_cast<int>(3.5f * scale);
    return true;
}

void NotesOverheadViewShell::PlaceMarkers() {
    for (int i = 0; i < static_cast<int>(markers.size()); ++i) {
        PlayerCommand pc;
        if (!pc.Select(game, i)) continue;
        int x = 0, y = 0;
        if (pc.IsNextToPlay()) {
            HideMarker(i);
            if (BallPlace(game, i, &x, &y)) currentBall->MoveAnim(x, y, 0);
            continue;
        }
        CPlayer* p = pc.GetPlayer();
        if (pc.IsBallInCup() || (p && p->GetBallPosition()->IsThis(LIE_ON_TEE))) {
            HideMarker(i);
            continue;
        }
        if (BallPlace(game, i, &x, &y)) markers[i].anim->MoveAnim(x, y, 0);
        ShowMarker(i);
    }
}

void NotesOverheadViewShell::ShowMarker(int i) {
    if (markers[i].on) return;
    if (CDialogScreen* screen = ScreenOf(page)) screen->StartAnimation(markers[i].anim);
    markers[i].on = true;
}

void NotesOverheadViewShell::HideMarker(int i) {
    if (!markers[i].on) return;
    if (CDialogScreen* screen = ScreenOf(page)) screen->RemoveAnimation(markers[i].anim);
    markers[i].on = false;
}

bool NotesOverheadViewShell::ShowMap() {
    if (shown) return false;
    CDialogScreen* screen = ScreenOf(page);
    if (screen) {
        screen->StartAnimation(map);
        screen->StartAnimation(currentBall);
    }
    // The markers' places are taken now; their flags decide what shows.
    for (Marker& m : markers) m.on = false;
    PlaceMarkers();
    blinkOn = true;
    shown = true;
    clock.Stamp(1);
    return true;
}

bool NotesOverheadViewShell::HideMap() {
    if (!shown) return false;
    if (CDialogScreen* screen = ScreenOf(page)) {
        screen->RemoveAnimation(map);
        screen->RemoveAnimation(currentBall);
        for (Marker& m : markers)
            if (m.on) screen->RemoveAnimation(m.anim);
    }
    blinkOn = false;
    shown = false;
    return true;
}

bool NotesOverheadViewShell::Update() {
    if (shown) {
        CDialogScreen* screen = ScreenOf(page);
        const unsigned long since = clock.LastStamp(1);
        if (blinkOn && since > 1000) {
            for (Marker& m : markers)
                if (m.on && screen) screen->RemoveAnimation(m.anim);
            blinkOn = false;
            clock.Stamp(1);
        } else if (!blinkOn && since > 300) {
            for (Marker& m : markers)
                if (m.on && screen) screen->StartAnimation(m.anim);
            blinkOn = true;
            clock.Stamp(1);
        }
    }
    return CAnimatedControlShell::Update();
}

bool NotesOverheadViewShell::HitTest(const POINT* pt) {
    if (!pt || !CShell::HitTest(pt)) return false;
    CachableTextureC* texture = render.GetTexture();
    if (!texture || !(scale > 0.0f)) return false;
    const int tx = static_cast<int>((pt->x - position.x) / scale);
    const int ty = static_cast<int>((pt->y - position.y) / scale);
    uint32_t argb = 0;
    if (!ReadTexelA8R8G8B8(texture, tx, ty, &argb)) return false;
    return (argb >> 24) > 8;
}

bool NotesOverheadViewShell::OnMouse(const MouseInput* input) {
    if (shown && input) {
        POINT pt = input->point;
        if (!HitTest(&pt)) {
            if (hovering) {
                hovering = false;
                if (page) page->ClearPointInfo();
            }
        } else if (input->message == WM_MOUSEMOVE) {
            hovering = true;
            APosition world;
            render.GetWorldCoordinate(static_cast<int>((pt.x - position.x) / scale),
                                      static_cast<int>((pt.y - position.y) / scale), world);
            if (page) page->ShowPointInfo(world);
        }
    }
    return CAnimatedControlShell::OnMouse(input);
}
