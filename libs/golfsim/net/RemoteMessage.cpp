// The engine's on-screen message lines.
#include "engine/RemoteMessage.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/AnimatedText.h"
#include "engine/Animator.h"
#include "engine/GolfCommand.h"
#include "engine/TextInfo.h"

namespace {

constexpr int kLeft = 16;
constexpr int kTop = 60;
constexpr int kLineHeight = 20;
constexpr int kWidth = 600;
constexpr int kFontHeight = 16;
constexpr SortOrder kMessageOrder = 90;  // above the course and the HUD panels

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
    info = new TextInfo(s.c_str(), CRect(kLeft, kTop, kLeft + kWidth, kTop + kLineHeight), kFontHeight, 0, 0xFFFFFFu,
                        0x000000u);
    text = new AnimatedText(info);
    text->SetSortOrder(kMessageOrder);
    text->Hide();
    auto& q = Queue();
    q.push_back(this);
    while (static_cast<int>(q.size()) > kMaxMessages) delete q.front();
}

RemoteMessage::~RemoteMessage() {
    auto& q = Queue();
    q.erase(std::remove(q.begin(), q.end(), this), q.end());
    delete text;  // leaves its animator
    delete info;
}

const std::vector<RemoteMessage*>& RemoteMessage::Messages() { return Queue(); }

void RemoteMessage::UpdateMessages(bool show) {
    std::vector<RemoteMessage*> expired;
    for (RemoteMessage* m : Queue())
        if (m->timer.Elapsed() >= static_cast<int64_t>(kShowTime)) expired.push_back(m);
    for (RemoteMessage* m : expired) delete m;

    CAnimationCommand command;
    Animator* animator = command.GetAnimator();
    uint32_t n = 0;
    for (RemoteMessage* m : Queue()) {
        m->line = n++;
        m->shown = show ? 1 : 0;
        int top = kTop + static_cast<int>(m->line) * kLineHeight;
        m->text->MoveAnim(kLeft, top, 0);
        if (show && animator && !animator->Contains(m->text)) animator->AddAnimation(m->text);
        if (show)
            m->text->Show();
        else
            m->text->Hide();
    }
}

bool RemoteMessage::Flush(int) {
    auto& q = Queue();
    if (q.empty()) return false;
    while (!q.empty()) delete q.back();
    return true;
}
