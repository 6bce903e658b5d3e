// Results screens that are not built yet.
// PLACEHOLDER: plain titled pages. In-game popups just close (0); the
// end-of-round leaderboard and skills results lead back from the game (103).
#pragma once

#include <memory>

#include "results/RecordBookShell.h"
#include "results/SaveGameShells.h"
#include "results/StatsPages.h"
#include "shell/TabShell.h"
#include "platform/mfc_string.h"
#include "results/ScoreShell.h"
#include "results/SideBetDisplay.h"
#include "shell/PlaceholderScreen.h"

class AnimatedText;
class CAppShell;
class TextInfo;
class CCourse;
class CPlayer;

class CLeaderBoardShell : public PlaceholderScreen {
public:
    explicit CLeaderBoardShell(int) : PlaceholderScreen("Leaderboard", 0) {}
    void SetEndOfRound() {
        endOfRound = true;
        SetCode(103);
    }
    void SetBetweenHoles(bool on) { betweenHoles = on; }
    void SetAutoCloseTime(int seconds) { SetAutoClose(seconds * 1000); }
    bool IsEndOfRound() const { return endOfRound; }
    bool IsBetweenHoles() const { return betweenHoles; }

private:
    bool endOfRound = false;
    bool betweenHoles = false;
};

class CSkillsDisplayShell : public PlaceholderScreen {
public:
    // 1: the end of a skills game (back from the game), 0: a look during it.
    explicit CSkillsDisplayShell(int endOfGame)
        : PlaceholderScreen("Skills Results", endOfGame ? 103 : 0), mode(endOfGame) {}
    int GetMode() const { return mode; }

    // The skills game hands over a finished skill: its winner line is the
    // screen's title and the single-skill competition is over.
    static void SetCompetitionOver(bool over) { competitionOver = over; }
    static bool IsCompetitionOver() { return competitionOver; }
    static void SetTitleText(const CString& text) { titleText = text; }
    static const CString& GetTitleText() { return titleText; }

private:
    int mode;
    static inline bool competitionOver = false;
    static inline CString titleText = "Skills Competition";
};

class CSkillsDetailShell : public PlaceholderScreen {
public:
    CSkillsDetailShell(CString first, CString second)
        : PlaceholderScreen("Skill Details", 0), first(first), second(second) {}
    const CString& GetFirst() const { return first; }
    const CString& GetSecond() const { return second; }

private:
    CString first, second;
};
