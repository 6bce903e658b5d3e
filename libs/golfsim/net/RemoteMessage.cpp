// The engine's on-screen message lines.
#include "engine/RemoteMessage.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/AnimFrame.h"
#include "engine/AnimatedText.h"
#include "engine/Animator.h"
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
constexpr int kFontHeight = 14;
// A dark band under each line keeps it legible over sky and grass.
constexpr int kBandPad = 6;
constexpr uint32_t kBandColour = 0xB0000000u;
constexpr SortOrder kMessageOrder = 90;  // above the course and the HUD panels
constexpr SortOrder kBandOrder = 89;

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
    info = new TextInfo(s.c_str(), CRect(kLeft, kTop, kLeft + kWidth, kTop + kLineHeight), kFontHeight,
                        DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, 0xFFFFFFu, 0x000000u);
    text = new AnimatedText(info);
    text->SetSortOrder(kMessageOrder);
    text->Hide();
    int width = 0, height = 0;
    if (!s.empty() && platform::MeasureText(s.c_str(), static_cast<int>(s.size()), info->GetFont(), &width, &height) &&
        band.Create(std::min(width, kWidth) + 2 * kBandPad, kLineHeight)) {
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
        int top = kTop + static_cast<int>(m->line) * kLineHeight;
        m->text->MoveAnim(kLeft, top, 0);
        if (m->bandAnimation) m->bandAnimation->MoveAnim(kLeft - kBandPad, top, 0);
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
