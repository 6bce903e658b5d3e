// A per-shot time limit on the HUD: a small panel with a two-digit countdown
// and five violation markers. A local human's turn counts down the set
// number of seconds; when the time runs out the golfer gets a violation and
// a warning, from the third one a penalty stroke (in a skills game every
// violation costs a stroke), and the digits blink until the next turn.
#pragma once

#include <cstdint>
#include <memory>

#include "controls/AnimatedControlShell.h"
#include "engine/StampClock.h"

class Animate;
class AnimatedText;
class CAnimatedDisplayShell;
class HumanPlayer;
class CPlayer;
class NameDisplayShell;
class TextInfo;

namespace shotclock {
// The longest limit the digit pictures can show.
constexpr int kMaxLength = 69;
constexpr int kMarkers = 5;
constexpr unsigned kLabelText = 24490;
constexpr unsigned kCaption = 24491;
constexpr unsigned kSkillsText = 24497;
// The three pictures for a number of seconds (clamped to 0..69): separator,
// tens and ones. Ten and more: the long style; below ten: the short style
// with a zero tens.
struct Digits {
    unsigned short separator;
    unsigned short tens;
    unsigned short ones;
};
Digits DigitBitmaps(int seconds);
unsigned short MarkerBitmap(int index);
// The message of a violation: the count's warning or penalty text, or in a
// skills game the text for the strokes of the hole.
unsigned ViolationText(int violations);
unsigned SkillsViolationText(int strokesThisHole);
// A violation from the third on costs a stroke.
bool ViolationCostsStroke(int violations);
}  // namespace shotclock

class CShotClockShell : public CAnimatedControlShell {
public:
    // A length above 69 is taken as 69; 0 or less switches the clock off.
    CShotClockShell(CAnimatedDisplayShell* owner, int length, NameDisplayShell* namePanel);
    ~CShotClockShell() override;

    bool Update() override;
    virtual void Hide();
    virtual void Show();

    void SetRunning(bool running);
    void StartTurn(CPlayer* golfer);
    void Stop();
    void Pause();
    void Resume();

    int GetLength() const { return length; }
    void SetLength(int seconds);
    bool IsTimeUp() const { return remaining == 0; }
    int GetRemaining() const { return remaining; }
    bool IsRunning() const { return running; }
    bool IsVisible() const { return visible; }
    bool IsPaused() const { return paused; }
    bool IsBlinkOn() const { return blinkOn; }
    const shotclock::Digits& ShownDigits() const { return shownIds; }

private:
    struct Node {
        HumanPlayer* golfer;
        Node* next;
    };

    void ChooseDigits();
    void ShowDigits();
    void HideDigits();
    int CurrentViolations() const;
    void Expire();
    Animate* MakePicture(unsigned short bitmapId, int x, int y);
    // The picture of a bitmap at the tens or ones place.
    Animate* DigitPicture(unsigned short bitmapId, bool tens);

    CAnimatedDisplayShell* owner;
    float scale;
    int originX = 350;
    int originY = 0;
    Animate* panel = nullptr;
    std::unique_ptr<TextInfo> labelInfo;
    AnimatedText* label = nullptr;
    // Separators (long, short), tens (7 long, the short zero), ones (10
    // long, 10 short) and the markers.
    Animate* separators[2] = {};
    Animate* tensPictures[8] = {};
    Animate* onesPictures[20] = {};
    Animate* markers[shotclock::kMarkers] = {};
    Animate* shown[3] = {};
    shotclock::Digits shownIds{0, 0, 0};
    int length;
    int remaining;
    NameDisplayShell* namePanel;
    StampClock clock;
    bool running = false;
    bool visible = false;
    bool blinkOn = false;
    bool paused = false;
    // The clock was counting when a replay paused it (an expired clock
    // stays expired across the replay).
    bool countingAtPause = false;
    int32_t elapsed = 0;
    Node* golfers = nullptr;
    Node* current = nullptr;
};
