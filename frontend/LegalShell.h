// The legal notice: a picture shown for 5 s between two half-second pauses,
// then the demonstration round.
#pragma once

#include <cstdint>

#include "shell/DialogScreen.h"

class ShowAnimate;

class LegalShell : public CDialogScreen {
public:
    static constexpr int kBackground = 1017;
    static constexpr int kNotice = 1004;
    enum : int { kShown = 101, kFirstPause = 102, kSecondPause = 103 };
    static constexpr uint32_t kPauseMs = 500;
    static constexpr uint32_t kNoticeMs = 5000;

    explicit LegalShell(CGolfShell* owner);
    ~LegalShell() override;

    void Start() override;
    bool Update() override;

    ShowAnimate* GetNotice() const { return notice; }

private:
    // Posts the state again while at most limit ms passed in this phase; false once over.
    bool Waiting(int state, uint32_t limit);

    uint32_t phaseStart = 0;
    ShowAnimate* notice = nullptr;
};
