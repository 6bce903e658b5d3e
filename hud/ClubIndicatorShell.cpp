/*
 * Shows the golfer's club in a small closed panel and, when that is clicked, slides up a rack of
 * the clubs in the bag to choose from. SetPlayerClubs loads a golfer and fills the bag, which the
 * rack's drawing and hit test then share by slot index. Clicks, keys and the wheel all end in
 * SetClub, which closes the rack, works out the shot type that goes with the club and sends both
 * to the session. Opening and closing block until the slide is over: SlideSelection drives the
 * animator itself, and the rack's own frame step moves the panel.
 */
#include "hud/ClubIndicatorShell.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/GolferBody.h"
#include "engine/AnimatedText.h"
#include "engine/Animate.h"
#include "engine/Animator.h"
#include "engine/Caddy.h"
#include "engine/Course.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/ImageRes.h"
#include "engine/MachineSettings.h"
#include "engine/NetworkPacket.h"
#include "engine/Player.h"
#include "engine/Position.h"
#include "engine/Profiler.h"
#include "engine/ScriptCommand.h"
#include "engine/TextInfo.h"
#include "hud/HudCodes.h"
#include "hud/HudText.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "round/PeerPackets.h"
#include "shell/DisplayableShell.h"
#include "shell/ShellManager.h"

namespace {

constexpr unsigned short kBackground = 12000;
constexpr int kClosedHeight = 39;  // 1024 x 768 units
constexpr unsigned short kRackBackground = 12900;
constexpr unsigned short kShelves[3] = {12901, 12902, 12903};
// Two bitmaps for each club, the plain one and the highlighted one right after it: club 3 has
// 12910 and 12911.
constexpr unsigned short kFirstIcon = 12904;
constexpr unsigned short kPutterIcon = 12944;
constexpr int kPutter = 20;
constexpr unsigned kFormatCentred = 37;
constexpr int kKeyComma = 188;
constexpr int kKeyPeriod = 190;
constexpr int kKeySlash = 191;
// 60 yards: below it a bump and run with an iron is a chip.
constexpr float kChipLimit = 2160.0f;
// A slide longer than this many frames is ended where it should end.
constexpr int kMaxSlidePasses = 600;
// Pixel positions inside the open rack, by index into the bag. Each row runs from right to left,
// an order the hit test in ClubIconAt depends on. They are not scaled with the screen, unlike the
// closed panel's measures.
constexpr POINT kSlots[ClubIndicatorShell::kBagSize] = {
    {210, 165}, {171, 156}, {137, 155}, {99, 151}, {65, 144},  // front
    {201, 101}, {168, 96},  {125, 85},  {83, 74},  {41, 65},   // middle
    {205, 50},  {161, 31},  {112, 15},  {60, 0},               // back
};


// Distance over the ground, height left out, in units of 36 to the yard. Without a golfer, hole or
// pin it is 1e9, so that every "nearer than" test in SetClub fails.
float DistanceToPin(CPlayer* p) {
    CHole* hole = p ? p->GetCurrentHole() : nullptr;
    const APosition* pin = hole ? hole->PinPosition() : nullptr;
    if (!pin) return 1e9f;
    const Position* ball = p->GetBallPosition();
    const double dx = double{ball->x} - pin->x;
    const double dz = double{ball->z} - pin->z;
    const double d = std::sqrt(dx * dx + dz * dz);
    return std::isfinite(d) ? static_cast<float>(d) : 1e9f;
}

ShowAnimate* MakeShow(unsigned short bitmap, int x, int y, float scale, int order, unsigned interval) {
    auto* a = new ShowAnimate(new SurfaceFrame(bitmap, CPoint(x, y), scale, GetBmpInstance(), nullptr), order,
                              interval, bitmap);
    // The panel keeps ownership; its destructor deletes these parts.
    a->AutoDelete(false);
    return a;
}

}  // namespace

// The open panel's background; its frame step drives the slide.
class ClubIndicatorShell::RackAnimate : public ShowAnimate {
public:
    RackAnimate(ClubIndicatorShell* panel, int x, int y)
        // Behind the shelves and icons it carries.
        : ShowAnimate(new SurfaceFrame(kRackBackground, CPoint(x, y), 1.0f, GetBmpInstance(), nullptr), 10, 1,
                      kRackBackground),
          panel(panel) {}

protected:
    bool NextFrame(float t) override {
        const bool shown = ShowAnimate::NextFrame(t);
        // SlideStep stands first so that it runs on every frame; after the || it would be skipped
        // whenever the base class reports a change.
        return panel->SlideStep(t) || shown;
    }

private:
    ClubIndicatorShell* panel;
};

ClubIndicatorShell::ClubIndicatorShell(CAnimatedDisplayShell* owner, POINT at)
    : IndicatorShell(owner, at, INDICATOR_CLUB) {
    const float s = GetWidthScale();
    const int h = OwnerHeight();
    // The rack and, further down, its shelves and icons start at the owner's height, just below
    // the bottom edge, where the slide begins.
    rack = new RackAnimate(this, kOpenX, h);
    rack->AutoDelete(false);
    rack->ChangeInterval(200);
    // 39 high as the other panels of the bottom row (40 at the row's 729
    // ran a row past the bottom of a 768-high screen).
    SetPanelSize(ScaleX(95), ScaleX(kClosedHeight));
    nameOffset = POINT{ScaleX(42), ScaleX(10)};
    pictureOffset = POINT{ScaleX(9), ScaleX(7)};

    background = MakeShow(kBackground, position.x, position.y, s, 11, 1);
    if (owner) owner->AddAnimation(background);
    picture = MakeShow(12012, position.x, position.y, s, 11, 3);
    if (owner) owner->RestartAnimation(picture, 0);
    closedRect = RECT{position.x, position.y, position.x + ScaleX(95), position.y + ScaleX(kClosedHeight)};

    // The name runs to the panel's right edge (2 short of 95): 39 wide cut
    // "3 Wood" and the irons.
    CRect r(0, 0, ScaleX(51), ScaleY(16));
    nameInfo = new TextInfo("", r, ScaleX(12), kFormatCentred, 0xFFFFFF, TextInfo::kNoColor);
    nameInfo->SetFont(std::max(7, ScaleX(10)), "Arial", false, true, -1);
    nameInfo->SetTextColorOn(0, TextInfo::kNoColor);
    nameInfo->SetTextColorOff(0, TextInfo::kNoColor);
    name = new AnimatedText(nameInfo);
    name->SetSortOrder(12);
    name->AutoDelete(false);
    if (owner) owner->RestartAnimation(name, 0);

    for (int i = 0; i < kBagSize; ++i) slots[i] = kSlots[i];
    // The panel is still closed, so Move takes its closed branch and leaves alone the shelves and
    // icons, which are only made below. It reads closedRect and both offsets, which must be set by
    // now.
    Move(&position, nullptr);

    for (int i = 0; i < 3; ++i) shelves[i] = MakeShow(kShelves[i], kOpenX, h, 1.0f, 11, 0);
    for (int i = 0; i < kIcons; ++i) {
        const auto bitmap = static_cast<unsigned short>(i == kPutter ? kPutterIcon : kFirstIcon + 2 * i);
        icons[i] = MakeShow(bitmap, kOpenX, h, 1.0f, i == kPutter ? 12 : 11, 1);
    }
}

ClubIndicatorShell::~ClubIndicatorShell() {
    // The shell manager must let go of an open panel before its parts are deleted.
    if (IsOpen()) CShellManager().RemoveModal(this);
    for (Animate*& a : icons) {
        DeletePart(a);
        a = nullptr;
    }
    for (Animate*& a : shelves) {
        DeletePart(a);
        a = nullptr;
    }
    DeletePart(rack);
    DeletePart(name);
    DeletePart(picture);
    DeletePart(background);
    delete nameInfo;
}

Animate* ClubIndicatorShell::GetRackBackground() const { return rack; }

// Falls back to the screen's height without an owner, or while the owner's rectangle has no
// height.
int ClubIndicatorShell::OwnerHeight() const {
    if (owner) {
        const RECT* r = owner->GetRect();
        if (r->bottom - r->top > 0) return r->bottom - r->top;
    }
    return GetScreenHeight();
}

// ---- clubs ----

int ClubIndicatorShell::FoldClub(int club) { return BaseClub(club); }

int ClubIndicatorShell::ClubIconWidth(int club) {
    if (club == 0 || club == 1) return 79;
    if (club >= 2 && club <= 7) return 64;
    if (club >= 8 && club <= 19) return 47;
    if (club == kPutter) return 77;
    return 64;
}

unsigned short ClubIndicatorShell::ClosedPicture(int club) {
    if (club == kPutter) return 12015;
    if (club == 0 || club == 1) return 12012;
    if (club >= 2 && club <= 7) return 12013;
    return 12014;
}

unsigned ClubIndicatorShell::NameTextId(int club) { return 29330u + static_cast<unsigned>(club); }

void ClubIndicatorShell::ShowClub(CPlayer* p) {
    player = p;
    // Without a golfer the last name and picture stay as they are.
    if (!p) return;
    const int c = p->GetLastClub();
    shownClub = c;
    // Only ids the text table can hold: the bag's clubs and their variants.
    if (c >= 0 && c <= kLastVariantClub) {
        name->SetText(NameTextId(c));
    } else {
        name->SetText("");
    }
    const unsigned short want = ClosedPicture(c);
    if (want != pictureId) {
        picture->SwapAnim(want);
        pictureId = want;
    }
}

void ClubIndicatorShell::SetPlayerClubs(CPlayer* p, int g, int index) {
    // Passing the current club makes SetClub close the rack and return at its equality test, so no
    // shot type or club is sent for the golfer being left.
    if (IsOpen()) SetClub(currentClub);
    ShowClub(p);
    player = p;
    currentClub = p ? p->GetLastClub() : 0;
    chipping = currentClub >= 21 && currentClub <= 32;
    // Clubs 21 to 32 are the chipping variants of 8 to 19. currentClub keeps the base number, so
    // 21 becomes 8, and the chipping flag remembers the rest.
    if (chipping) currentClub -= 13;
    // The bag holds 14 clubs: a golfer listing more keeps the first 14 found.
    bagCount = 0;
    if (p) {
        // Counting down puts the putter, if there is one, into slot 0 at the front right. With
        // more than 14 clubs it is the lowest numbers that are left out.
        for (int i = kPutter; i >= 0 && bagCount < kBagSize; --i)
            if (p->ClubExists(i)) bag[bagCount++] = i;
    }
    gameIndex = g;
    playerIndexForPackets = index;
}

// Goes up in club number, towards the putter, skipping clubs the golfer lacks. It does not wrap:
// past the last club it returns false and changes nothing.
bool ClubIndicatorShell::SelectNextClub() {
    if (!player) return false;
    for (int c = FoldClub(currentClub) + 1; c <= kPutter; ++c) {
        if (player->ClubExists(c)) {
            SetClub(c);
            return true;
        }
    }
    return false;
}

bool ClubIndicatorShell::SelectPreviousClub() {
    if (!player) return false;
    // The min keeps the search from starting above the putter: a folded club of 30 would begin at
    // 20.
    for (int c = std::min(FoldClub(currentClub), kPutter + 1) - 1; c >= 0; --c) {
        if (player->ClubExists(c)) {
            SetClub(c);
            return true;
        }
    }
    return false;
}

void ClubIndicatorShell::SetClub(int c) {
    SetClosedByUser(true);
    // Closing comes before the equality test, so that picking the current club still closes the
    // rack.
    CloseClubSelection();
    if (c == currentClub) return;
    currentClub = c;
    if (!player) return;

    const Position* ball = player->GetBallPosition();
    const bool bunker = ball->IsThis(LIE_BUNKER);
    CMachineSettings* machine = CSystemCommand().GetMachineSettings();
    const float limit = machine ? static_cast<float>(machine->ChippingDistance()) : 0.0f;
    const int st = player->GetShotType();
    const float distance = DistanceToPin(player);

    // This only switches chipping on; SetPlayerClubs settles it afresh when a golfer is loaded.
    if (st == SHOT_BUMP_AND_RUN && distance < limit && !bunker) chipping = true;
    // From here c may be the chipping variant, 8 becoming 21 and 19 becoming 32, and that number
    // picks the shot and is sent. currentClub was stored before and stays the base club.
    if (chipping && c >= 8 && c <= 44 && c != kPutter) c += 13;

    ClubCaddie* caddie = player->GetCaddie();
    // The caddie's choice is the starting point. The tests below replace it where the shot type in
    // use should survive the change of club; each asks for a different type, so at most one of
    // them applies.
    int shot = caddie ? caddie->ChooseShotType(c) : (c == kPutter ? SHOT_PUTT : SHOT_NORMAL);
    bool keep = false;
    if (!chipping && st == SHOT_BUMP_AND_RUN && c >= 8 && distance < kChipLimit && !bunker) shot = SHOT_CHIP;
    if (st == SHOT_POWER_TEE && c != kPutter) shot = SHOT_POWER_TEE;
    if (st == SHOT_HIGH_SPIN && c != kPutter && c >= 8) shot = SHOT_HIGH_SPIN;
    if (st == SHOT_PUNCH && c != kPutter) shot = SHOT_PUNCH;
    // A flop stays a flop only with clubs 17 to 19 or their chipping variants, 30 to 32.
    keep = st == SHOT_FLOP && ((c >= 17 && c <= 19) || (c >= 30 && c <= 32));

    PlayerCommand pc;
    if (pc.Select(gameIndex, playerIndexForPackets)) pc.SetIgnoreSetShotTypeForCommentary(false);
    // In a bunker, or with a flop that is kept, the golfer's shot type is left as it was.
    if (!bunker && !keep) player->SetShotType(static_cast<ShotTypeE>(shot));

    const int32_t shotValue = shot;
    peer::SendToSession(peer::Make(PACKET_PLAYER_INPUT, 0, 4, &shotValue, PKTSUB_SHOT_TYPE, gameIndex,
                                   playerIndexForPackets));
    // The club is not set on the golfer here, nor is the closed panel redrawn; ShowClub takes name
    // and picture from the golfer's last club when it is next called.
    const int32_t clubValue = c;
    peer::SendToSession(peer::Make(PACKET_PLAYER_INPUT, 0, 4, &clubValue, peer::kSubChangeClub, gameIndex,
                                   playerIndexForPackets));
    if (ownerShell) ownerShell->PostState(HUDCODE_CLUB_CHANGED);
}

// ---- the rack ----

int ClubIndicatorShell::ClubIconAt(POINT p) const {
    // p is in the panel's own coordinates. Rows are tried from front to back, so a club in front
    // wins where icons overlap.
    if (p.x < rackHit.left || p.x >= rackHit.right || p.y < rackHit.top || p.y >= rackHit.bottom) return -1;
    // An empty bag has no icon to answer with.
    if (bagCount <= 0) return -1;
    const int n = std::min(bagCount, kBagSize) - 1;
    auto width = [this](int i) { return ClubIconWidth(bag[i]); };
    // Slots are tried from left to right with only a right limit, so the icon before sets the left
    // one. With 47-wide clubs in slots 4 and 3 the limits are 87 and 121: the point (100, 190)
    // misses slot 4 and falls to slot 3.
    for (int i = std::min(4, n); i >= 0; --i)
        if (p.x < slots[i].x + width(i) - 25 && p.y > slots[i].y + 30) return bag[i];
    // The front right club also takes whatever lies to its right, beyond the limit used in the
    // loop.
    if (p.x > slots[0].x && p.y > slots[0].y + 15) return bag[0];
    for (int i = std::min(9, n); i >= 5; --i)
        if (p.x < slots[i].x + width(i) - 25 && p.y > slots[i].y + 25) return bag[i];
    for (int i = std::min(13, n); i >= 10; --i)
        if (p.x < slots[i].x + width(i) - 20 && p.y > slots[i].y + 25) return bag[i];
    return -1;
}

// Off the icons the answer is the current club, so a click there in the open rack closes it
// without a change, and a pointer there moves the highlight back.
int ClubIndicatorShell::ClubAtPoint(POINT p) const {
    const int c = ClubIconAt(p);
    if (c >= 0) return c;
    return currentClub >= 21 && currentClub <= 32 ? currentClub - 13 : currentClub;
}

void ClubIndicatorShell::ShowRow(Animate* shelf, int first, int last) {
    CAnimatedDisplayShell* display = Display();
    if (display) display->RestartAnimation(shelf, 0);
    shelf->Show();
    for (int i = first; i <= std::min(last, bagCount - 1); ++i) {
        const int c = bag[i];
        if (c < 0 || c >= kIcons) continue;
        if (display) display->RestartAnimation(icons[c], 0);
        icons[c]->Show();
        // Puts the plain bitmap back. CloseClubSelection forgets the highlighted icon without
        // swapping it, so it may still carry the bright one from last time.
        icons[c]->SwapAnim(icons[c]->SFrame());
    }
}

bool ClubIndicatorShell::OpenClubSelection() {
    // The panel must count as open from here on, since Move shifts the rack's parts only then.
    if (!IndicatorShell::Open()) return false;
    ScriptCommand(0).DisableEvents(14);
    FlushGolferAnimations();
    ShowRow(shelves[2], 10, 13);
    ShowRow(shelves[1], 5, 9);
    ShowRow(shelves[0], 0, 4);
    if (CAnimatedDisplayShell* display = Display()) display->RestartAnimation(rack, 0);
    rack->Show();
    currentClub = FoldClub(currentClub);
    highlighted = nullptr;
    // Has to follow ShowRow, which resets the icons to their plain bitmaps.
    if (currentClub >= 0 && currentClub < kIcons) Highlight(icons[currentClub]);
    ScriptCommand script(0);
    script.EnableEvents(0);
    script.ClubSelection();
    const int h = OwnerHeight();
    SlideSelection(h, h - kOpenHeight);
    // The panel becomes modal only once the slide has ended.
    CShellManager().PushModal(this);
    return true;
}

bool ClubIndicatorShell::CloseClubSelection() {
    if (!IsOpen()) return false;
    ScriptCommand script(0);
    script.EnableEvents(0);
    script.ClubChosen();
    const int h = OwnerHeight();
    // The slide needs the panel still open: after IndicatorShell::Close, Move would shift the
    // closed panel instead of the rack.
    SlideSelection(h - kOpenHeight, h);
    IndicatorShell::Close();
    CShellManager().RemoveModal(this);
    rack->Hide();
    for (Animate* shelf : shelves) shelf->Hide();
    for (int i = 0; i < bagCount; ++i)
        if (bag[i] >= 0 && bag[i] < kIcons) icons[bag[i]]->Hide();
    highlighted = nullptr;
    ScriptCommand(0).EnableEvents(14);
    // closedRect was left untouched while the rack was open, so it still holds the place to return
    // to.
    POINT at{closedRect.left, closedRect.top};
    SIZE size{closedRect.right - closedRect.left, closedRect.bottom - closedRect.top};
    Move(&at, &size);
    CAnimationCommand().Play();
    return true;
}

// Blocks until the slide is over. UpdateAnimations steps the rack, whose NextFrame calls
// SlideStep, and that sets slideDelta to 0 at the end. Equal start and end skip the loop.
void ClubIndicatorShell::SlideSelection(int fromY, int toY) {
    slideStart = fromY;
    slideDelta = toY - fromY;
    slidePasses = 0;
    rack->Restart(0xFFFFFFFFu);
    CAnimationCommand animation;
    // The slide runs to its end here, frame by frame; it ends at once when
    // the animation or the animator is gone, drawing is paused, the program
    // is asked to stop, or it runs far too long.
    while (slideDelta != 0) {
        Animator* animator = animation.GetAnimator();
        MSG quit{};
        // PM_NOREMOVE leaves the quit message in the queue for the program's main loop to find.
        const bool stop = !animator || !animator->Contains(rack) || animator->IsPaused() ||
                          slidePasses >= kMaxSlidePasses || PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
        if (stop) {
            SlideStep(1.0f);
            break;
        }
        ++slidePasses;
        UpdateGlobalClock();
        animator->UpdateAnimations();
        Profiler::GetInstance().SetNextFrame();
    }
}

// t is the share of the slide that is done. From 768 with a delta of -300, t = 0.5 gives y = 618;
// 1 or more, or a value that is not finite, goes straight to the end and finishes the slide.
bool ClubIndicatorShell::SlideStep(float t) {
    if (slideDelta == 0) return false;
    POINT at{kOpenX, 0};
    if (std::isfinite(t) && t < 1.0f) {
        at.y = static_cast<int>(slideStart + slideDelta * std::max(0.0f, t));
    } else {
        slideStart += slideDelta;
        slideDelta = 0;
        at.y = slideStart;
    }
    Move(&at, nullptr);
    return true;
}

// The size passed in is ignored: the open rack has a fixed size and the closed panel keeps that of
// closedRect. Only the closed branch updates closedRect.
void ClubIndicatorShell::Move(const POINT* topLeft, const SIZE*) {
    if (!topLeft) return;
    const int x = topLeft->x;
    const int y = topLeft->y;
    if (IsOpen()) {
        rack->MoveAnim(x, y + 200, 0);
        shelves[0]->MoveAnim(x + 49, y + 231, 0);
        shelves[1]->MoveAnim(x + 60, y + 187, 0);
        shelves[2]->MoveAnim(x + 37, y + 141, 0);
        for (int i = 0; i < bagCount; ++i)
            if (bag[i] >= 0 && bag[i] < kIcons) icons[bag[i]]->MoveAnim(x + slots[i].x, y + slots[i].y + 38, 0);
        const SIZE open{kOpenWidth, kOpenHeight};
        IndicatorShell::Move(topLeft, &open);
        return;
    }
    background->MoveAnim(x, y, 0);
    picture->MoveAnim(x + pictureOffset.x, y + pictureOffset.y, 0);
    const int nw = closedRect.right - closedRect.left;
    const int nh = closedRect.bottom - closedRect.top;
    closedRect = RECT{x, y, x + nw, y + nh};
    name->MoveAnim(x + nameOffset.x, y + nameOffset.y, 0);
    SIZE size{nw, nh};
    IndicatorShell::Move(topLeft, &size);
}

bool ClubIndicatorShell::IsMovable() { return IsHardwareDisplay(); }

// ---- fading ----

void ClubIndicatorShell::FadeIn(int ms) {
    // A negative time counts as 0, as the cast would turn it into a huge one. Only the closed
    // panel's three parts fade, not the rack.
    const auto t = static_cast<uint32_t>(std::max(0, ms));
    for (Animate* a : {background, picture, static_cast<Animate*>(name)}) a->FadeIn(t);
}

void ClubIndicatorShell::FadeOut(int ms) {
    const auto t = static_cast<uint32_t>(std::max(0, ms));
    for (Animate* a : {background, picture, static_cast<Animate*>(name)}) a->FadeOut(t);
}

void ClubIndicatorShell::Fade(float level) {
    const float v = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 1.0f;
    for (Animate* a : {background, picture, static_cast<Animate*>(name)}) a->Fade(v);
}

// ---- input ----

bool ClubIndicatorShell::OnKey(const KeyInput* input) {
    if (disabled) return false;
    if (IsInputHeldByPlay()) return CShell::OnKey(input);
    if (input->message != WM_KEYDOWN) return false;
    switch (static_cast<int>(input->key)) {
        // False when there is no further club, which leaves the key unhandled.
        case kKeyComma: return SelectNextClub();
        case kKeyPeriod: return SelectPreviousClub();
        case kKeySlash:
            SetClub(kPutter);
            return true;
        default: return false;
    }
}

void ClubIndicatorShell::Highlight(Animate* icon) {
    if (highlighted == icon) return;
    // Relies on SFrame still giving the plain bitmap's number after a swap to the bright one.
    if (highlighted) highlighted->SwapAnim(highlighted->SFrame());
    highlighted = icon;
    if (highlighted) highlighted->SwapAnim(static_cast<unsigned short>(highlighted->SFrame() + 1));
}

int ClubIndicatorShell::GetHighlightedClub() const {
    for (int i = 0; i < kIcons; ++i)
        if (highlighted && icons[i] == highlighted) return i;
    return -1;
}

bool ClubIndicatorShell::OnMouse(const MouseInput* input) {
    if (disabled) return false;
    if (IsInputHeldByPlay()) return IndicatorShell::OnMouse(input);
    POINT p = input->point;
    PointFromParent(&p);
    switch (input->message) {
        case WM_MOUSEMOVE: {
            if (!IsOpen()) break;
            const int c = ClubAtPoint(p);
            Animate* icon = c >= 0 && c < kIcons ? icons[c] : nullptr;
            if (icon && icon != highlighted) {
                CSoundCommand().Play(ISOUND_HIGHLIGHT);
                Highlight(icon);
                return true;
            }
            break;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (IsOpen()) {
                SetClub(ClubAtPoint(p));
            } else {
                SetClosedByUser(false);
                OpenClubSelection();
            }
            return true;
        case WM_MOUSEWHEEL:
            if (input->wheelDelta < 0) {
                SelectNextClub();
            } else if (input->wheelDelta > 0) {
                SelectPreviousClub();
            }
            // The wheel also goes on to the base class, whether or not the club changed.
            break;
        default:
            break;
    }
    return IndicatorShell::OnMouse(input);
}

bool ClubIndicatorShell::GetToolTip(const POINT* pt, CString& text) {
    if (!player || !player->DoDisplayGrid() || !pt) return false;
    int c;
    if (IsOpen()) {
        POINT p = *pt;
        PointFromParent(&p);
        // Uses ClubIconAt, not ClubAtPoint, so that empty places in the rack show no tip instead
        // of the current club's.
        c = ClubIconAt(p);
        if (c < 0) return false;
    } else {
        c = currentClub == kPutter ? kPutter : FoldClub(player->GetLastClub());
    }
    if (c == kPutter) {
        text = hudtext::Text(29350).c_str();
        return true;
    }
    // The club's full carry for this golfer, as the caddie knows it.
    ClubCaddie* caddie = player->GetCaddie();
    const int yards = caddie ? caddie->GetMaxClubDistance(c) : 0;
    // Yards become the 36-to-the-yard units of kChipLimit: 200 yards are passed as 7200. Without a
    // caddie the distance shown is that for 0.
    text = hudtext::PrintLongDistance(static_cast<float>(yards) * 36.0f, false).c_str();
    return true;
}

std::string ClubIndicatorShell::GetNameText() const {
    CString out;
    name->GetText(out);
    return static_cast<const char*>(out);
}
