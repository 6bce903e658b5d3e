// The mini score: up to four players of the watched pairing with one
// statistic each, one statistic per page; two arrows step the pages and
// pages that make no sense for the game are skipped.
#pragma once

#include <string>
#include <vector>

#include "hud/IndicatorShell.h"

class CPlayer;
struct MessageInput;

enum MiniScorePage : int {
    MSPAGE_SCORE = 0,
    MSPAGE_BEST_YARDS = 1,
    MSPAGE_HOLE_YARDS = 2,
    MSPAGE_BIRDIES = 3,
    MSPAGE_PARS = 4,
    MSPAGE_BOGEYS = 5,
    MSPAGE_DOUBLE_BOGEYS = 6,
    MSPAGE_MONEY = 7,
    MSPAGE_MATCH = 8,
    MSPAGE_SIDE_BETS = 9,
};

class MiniScoreShell : public IndicatorShell {
public:
    static constexpr int kRows = 4;
    static constexpr int kWidth = 295;
    static constexpr int kHeight = 100;

    MiniScoreShell(CAnimatedDisplayShell* owner, POINT defaultPoint);

    void Start() override;
    bool Update() override { return CShell::Update(); }
    bool OnMessage(const MessageInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    void Move(const POINT* topLeft, const SIZE* size) override;
    bool HitTest(const POINT* pt) override;
    // Dropped where it is: this panel is not snapped to the bottom grid.
    void EndDrag() override { CMoveShell::EndDrag(); }
    bool Open() override;
    bool Close() override;
    void FadeIn(int ms) override;
    void FadeOut(int ms) override;
    void Fade(float level);

    void ShowPage();
    void NextPage();
    void PreviousPage();
    bool IsEnabled();

    // The page a step leads to (before any skipping).
    static int StepForward(int page, int typeOfPlay);
    static int StepBack(int page, int typeOfPlay);
    // "$1,234" (negative sums show as $0).
    static std::string PrintAmericanMoney(long long amount);

    // State as shown (tests and diagnostics).
    int GetPage() const { return page; }
    void SetPage(int p) { page = p; }
    int GetListedCount() const { return static_cast<int>(listed.size()); }
    const std::string& GetListedName(int i) const { return listed.at(static_cast<size_t>(i)); }
    std::string GetNameText(int row) const;
    std::string GetValueText(int row) const;
    std::string GetTitleText() const;
    RECT GetPreviousRect() const { return previousRect; }
    RECT GetNextRect() const { return nextRect; }
    unsigned short GetPreviousBitmap() const { return previousBitmap; }
    unsigned short GetNextBitmap() const { return nextBitmap; }
    int GetPagesShown() const { return pagesShown; }
    // Layout offsets in pixels: name x, y, value x, y, title x, y, previous
    // arrow x, y, next arrow x, y, row pitch.
    const int* GetLayout() const { return layout; }

private:
    // The listed player of a row as the selection holds it now (null when
    // that golfer is no longer selected).
    CPlayer* ListedPlayer(int i);
    int FilledRows() const;
    void SetValue(int row, const std::string& text);
    void SetTitle(unsigned id);
    void FillCount(int which);
    bool FillScore();
    void LogRows();
    std::string lastLogged;
    bool FillMatch();
    bool FillSideBets();
    void SkipPage();
    void SetArrowBitmap(Animate* arrow, unsigned short* current, unsigned short want);
    static std::string Text(const AnimatedText* text);

    RECT previousRect{0, 0, 0, 0};
    RECT nextRect{0, 0, 0, 0};
    Animate* previousArrow = nullptr;
    Animate* nextArrow = nullptr;
    Animate* background = nullptr;
    AnimatedText* names[kRows] = {};
    AnimatedText* values[kRows] = {};
    AnimatedText* title = nullptr;
    int layout[11] = {};
    // Golfers are kept by name and looked up in the selection each time:
    // the selection may be rebuilt while the panel lives.
    std::vector<std::string> listed;
    int page = MSPAGE_SCORE;
    bool lastStepForward = false;
    unsigned short previousBitmap = 1791;
    unsigned short nextBitmap = 1793;
    int pagesShown = 0;
};
