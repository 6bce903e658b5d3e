// The engine's on-screen message lines.
#include "engine/RemoteMessage.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/AnimFrame.h"
#include "engine/AnimatedText.h"
#include "engine/Animator.h"
#include "engine/Display.h"
#include "engine/GolfCommand.h"
#include "engine/TextInfo.h"
#include "platform/platform.h"

namespace {

// Stacked at the top left, under the in-game chat line and left of the name
// panel (which starts at x 528 on an 800-pixel screen).
constexpr int kLeft = 16;
constexpr int kTop = 60;
constexpr int kLineHeight = 18;
constexpr int kWidth = 480;
// The name panel's picture starts at 662 of 1024 (its default place); a line
// keeps left of it and a message too long for one line takes two.
constexpr int kNamePanelLeft = 662;
constexpr int kMaxLines = 2;
constexpr int kFontHeight = 14;
// A dark band under each line keeps it legible over sky and grass.
constexpr int kBandPad = 6;
constexpr uint32_t kBandColour = 0xB0000000u;
constexpr SortOrder kMessageOrder = 90;  // above the course and the HUD panels
constexpr SortOrder kBandOrder = 89;

// The widest a line may be on this screen.
int LineWidth() {
    int screen = 800;
    if (CDisplay* display = GetDisplay(); display && display->FullScreenRect().Width() > 0)
        screen = display->FullScreenRect().Width();
    return std::clamp(screen * kNamePanelLeft / 1024 - kLeft - 2 * kBandPad, 100, kWidth);
}

std::vector<RemoteMessage*>& Queue() {
    static auto* queue = new std::vector<RemoteMessage*>;  // outlives every message
    return *queue;
}

}  // namespace

RemoteMessage::RemoteMessage(const char* t, int k)
    : text(nullptr), timer(kShowTime), kind(static_cast<uint32_t>(k)), line(0), shown(0), info(nullptr) {
    std::string s = t ? std::string(t, strnlen(t, kMaxLength)) : std::string();
    // Control characters from outside show as spaces.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    const int most = LineWidth();
    info = new TextInfo(s.c_str(), CRect(kLeft, kTop, kLeft + most, kTop + kLineHeight), kFontHeight,
                        DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, 0xFFFFFFu, 0x000000u);
    int width = 0, height = 0;
    const bool measured =
        !s.empty() && platform::MeasureText(s.c_str(), static_cast<int>(s.size()), info->GetFont(), &width, &height);
    if (measured && width > most) {
        // Wrapped on words over two lines; the second ends in "..." only
        // when even two are too few.
        CRect two(kLeft, kTop, kLeft + most, kTop + kLineHeight * kMaxLines);
        RECT need = two;
        platform::MeasureLines(s.c_str(), static_cast<int>(s.size()), &need, DT_WORDBREAK, info->GetFont());
        lines = std::clamp(static_cast<int>((need.bottom - need.top + kLineHeight - 1) / kLineHeight), 1, kMaxLines);
        width = static_cast<int>(need.right - need.left);
        info->SetFormat(DT_WORDBREAK | DT_VCENTER | DT_END_ELLIPSIS);
        info->GetRect() = CRect(kLeft, kTop, kLeft + most, kTop + kLineHeight * lines);
    }
    text = new AnimatedText(info);
    text->SetSortOrder(kMessageOrder);
    text->Hide();
    if (measured && band.Create(std::min(width, most) + 2 * kBandPad, kLineHeight * lines)) {
        band.Image()->Fill(nullptr, kBandColour);
        bandAnimation = new ShowAnimate(new PassedSurfaceFrame(&band, CPoint(kLeft - kBandPad, kTop), 1.0f, nullptr),
                                        kBandOrder, 1, 0);
        bandAnimation->AutoDelete(false);
        bandAnimation->Hide();
    }
    auto& q = Queue();
    q.push_back(this);
    while (static_cast<int>(q.size()) > kMaxMessages) delete q.front();
}

RemoteMessage::~RemoteMessage() {
    auto& q = Queue();
    q.erase(std::remove(q.begin(), q.end(), this), q.end());
    delete text;  // leaves its animator
    delete bandAnimation;
    delete info;
}

const std::vector<RemoteMessage*>& RemoteMessage::Messages() { return Queue(); }

void RemoteMessage::UpdateMessages(bool show) {
    // The menu's message command (true) shows the kept lines again for their
    // full time; the frame's call (false) only lays out what is live.
    if (show)
        for (RemoteMessage* m : Queue()) m->timer.ReStart(kShowTime);

    CAnimationCommand command;
    Animator* animator = command.GetAnimator();
    uint32_t n = 0;
    int top = kTop;
    for (RemoteMessage* m : Queue()) {
        Animate* parts[] = {m->bandAnimation, m->text};
        if (m->timer.Elapsed() >= static_cast<int64_t>(kShowTime)) {
            // Time is up: off the screen, kept for the message command.
            for (Animate* a : parts) {
                if (!a) continue;
                a->Hide();
                if (animator && animator->Contains(a)) animator->RemoveAnimation(a);
            }
            continue;
        }
        m->line = n++;
        m->text->MoveAnim(kLeft, top, 0);
        if (m->bandAnimation) m->bandAnimation->MoveAnim(kLeft - kBandPad, top, 0);
        top += kLineHeight * m->lines;
        if (!animator) continue;
        for (Animate* a : parts) {
            if (!a) continue;
            if (!animator->Contains(a)) animator->AddAnimation(a);
            a->Show();
        }
        if (!m->shown) {
            m->shown = 1;
            CString said;
            platform::ReportScriptMark(std::string("message ") + static_cast<const char*>(m->text->GetText(said)));
        }
    }
}

bool RemoteMessage::TakeOff(const char* t) {
    if (!t) return false;
    const std::string wanted(t, strnlen(t, kMaxLength));
    bool any = false;
    for (RemoteMessage* m : Queue()) {
        CString said;
        if (m->timer.Elapsed() >= static_cast<int64_t>(kShowTime) || wanted != static_cast<const char*>(m->text->GetText(said)))
            continue;
        // Its time is up from now.
        m->timer.start = m->timer.paused ? kShowTime : GetGlobalClock() - kShowTime;
        any = true;
    }
    if (any) UpdateMessages(false);
    return any;
}

bool RemoteMessage::Flush(int) {
    auto& q = Queue();
    if (q.empty()) return false;
    while (!q.empty()) delete q.back();
    return true;
}
