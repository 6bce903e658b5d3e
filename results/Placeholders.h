// Record-book pages that are not built yet.
// PLACEHOLDER: the record book's statistics pages show only their title.
#pragma once

#include <memory>

#include "results/LeaderBoardShell.h"
#include "results/RecordBookShell.h"
#include "results/SaveGameShells.h"
#include "shell/TabShell.h"
#include "platform/mfc_string.h"
#include "results/ScoreShell.h"
#include "results/SideBetDisplay.h"
#include "results/SkillsResults.h"
#include "shell/PlaceholderScreen.h"

class AnimatedText;
class CAppShell;
class TextInfo;
class CCourse;
class CPlayer;

// PLACEHOLDER: a record-book statistics page that shows only its title
// (the tab button's label) while active.
class StatisticsPlaceholderTab : public TabShell {
public:
    StatisticsPlaceholderTab(CDialogScreen* book, const RECT& bounds, unsigned titleTextId);
    ~StatisticsPlaceholderTab() override;
    bool Activate() override;
    bool Deactivate() override;

private:
    std::unique_ptr<TextInfo> info;
    AnimatedText* text = nullptr;
};

// PLACEHOLDER: overall statistics of the record-book golfer.
class OverallTab : public StatisticsPlaceholderTab {
public:
    OverallTab(CDialogScreen* book, const RECT& bounds, CString player)
        : StatisticsPlaceholderTab(book, bounds, 26524), player(player) {}
    const CString& GetPlayerName() const { return player; }

private:
    CString player;
};

// PLACEHOLDER: course statistics.
class CourseTab : public StatisticsPlaceholderTab {
public:
    CourseTab(CDialogScreen* book, const RECT& bounds) : StatisticsPlaceholderTab(book, bounds, 26525) {}
};

// PLACEHOLDER: season statistics.
class SeasonTab : public StatisticsPlaceholderTab {
public:
    SeasonTab(CDialogScreen* book, const RECT& bounds) : StatisticsPlaceholderTab(book, bounds, 26526) {}
};
