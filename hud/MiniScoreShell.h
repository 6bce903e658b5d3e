// The mini score: four players of the watched pairing at a time with one
// statistic each, one statistic per page; two arrows step the pages and
// pages that make no sense for the game are skipped. With more golfers than
// rows the rows turn to the next four every few seconds, and to the golfer
// whose turn it is when the turn passes.
#pragma once

#include <string>
#include <vector>

#include "hud/IndicatorShell.h"
#include "players/GolferNames.h"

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
    // How long one group of rows shows when the golfers do not fit.
    static constexpr unsigned long kGolferPageMs = 4000;

    MiniScoreShell(CAnimatedDisplayShell* owner, POINT defaultPoint);

    void Start() override;
    bool Update() override;
    // The golfer whose turn it is: its rows come into view.
    void SetPlayer(int player) override;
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
    // Shows the rows from the listed golfer `first` (rounded down to a group
    // of kRows; past the last, the first group).
    void ShowGolfersFrom(int first);

    // The page a step leads to (before any skipping).
    static int StepForward(int page, int typeOfPlay);
    static int StepBack(int page, int typeOfPlay);
    // "$1,234" (negative sums show as $0).
    static std::string PrintAmericanMoney(long long amount);

    // State as shown (tests and diagnostics).
    int GetPage() const { return page; }
    void SetPage(int p) { page = p; }
    int GetListedCount() const { return static_cast<int>(listed.size()); }
    const std::string& GetListedName(int i) const { return listed.at(static_cast<size_t>(i)).name; }
    // The listed golfer shown in row 0.
    int GetFirstRow() const { return firstRow; }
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
    // The listed player as the selection holds it now (null when that
    // golfer is no longer selected); RowPlayer by the row shown.
    CPlayer* ListedPlayer(int i);
    CPlayer* RowPlayer(int row) { return ListedPlayer(firstRow + row); }
    int FilledRows() const;
    void FillNames();
    void SetValue(int row, const std::string& text);
    void SetTitle(unsigned id);
    void FillCount(int which);
    bool FillScore();
    void LogRows();
    std::string lastLogged;
    void TitleSides();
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
    // Fits each text to its rectangle (smaller type where it is too wide).
    void FitTexts();
    static constexpr int kSmallestFont = 7;
    int rowFont = 8;
    int titleFont = 8;
    AnimatedText* names[kRows] = {};
    AnimatedText* values[kRows] = {};
    AnimatedText* title = nullptr;
    int layout[11] = {};
    // Golfers are kept by name and machine (two machines may bring golfers
    // of one name) and looked up in the selection each time: the selection
    // may be rebuilt while the panel lives.
    std::vector<golfernames::Key> listed;
    // Listed golfers that had quit when the panel started: shown unnamed.
    std::vector<bool> quitAtStart;
    int firstRow = 0;
    unsigned long golfersShownAt = 0;
    int page = MSPAGE_SCORE;
    bool lastStepForward = false;
    unsigned short previousBitmap = 1791;
    unsigned short nextBitmap = 1793;
    int pagesShown = 0;
};
