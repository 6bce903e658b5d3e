// Timed on-screen text lines of the engine (chat lines, side-bet and gimme
// notices). The engine owns every message made: it shows each until its time
// is up, keeps the newest few to show again on request, and flushes them at a
// new session.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Animate.h"
#include "engine/Texture.h"

class AnimatedText;
class TextInfo;

class RemoteMessage {
public:
    static constexpr int kMaxMessages = 8;       // kept, shown or not; the oldest goes beyond this
    static constexpr int kMaxLength = 255;       // longer texts are cut
    static constexpr uint32_t kShowTime = 8000;  // milliseconds on screen

    // Queues a message line (owned by the engine from then on).
    RemoteMessage(const char* text, int kind);
    // Engine-owned: never copied.
    RemoteMessage(const RemoteMessage&) = delete;
    RemoteMessage& operator=(const RemoteMessage&) = delete;
    ~RemoteMessage();

    AnimatedText* GetMessageA() const { return text; }

    // Lays out the live messages in the engine's animator, newest last, and
    // takes those whose time is up off the screen. With show (the menu's
    // message command) every kept message is shown again for its full time;
    // the frame passes false.
    static void UpdateMessages(bool show);
    // Ends the time of every message on screen with exactly this text (kept
    // for the message command); true when there was one.
    static bool TakeOff(const char* text);
    // Drops every queued message; true when there were any.
    static bool Flush(int kind);
    // The kept messages, oldest first.
    static const std::vector<RemoteMessage*>& Messages();

    AnimatedText* text;
    Timer timer;
    uint32_t kind;
    uint32_t line;  // place in the list when last laid out
    uint32_t shown;  // 1 once laid out on screen
    int lines = 1;   // lines of the screen it takes

private:
    TextInfo* info;
    // The dark band under the line, as wide as its text.
    CachableTextureC band;
    Animate* bandAnimation = nullptr;
};
