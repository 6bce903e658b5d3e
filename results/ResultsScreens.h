// The results screens the application shell opens, gathered in one include.
#pragma once

#include "results/LeaderBoardShell.h"
#include "results/RecordBookShell.h"
#include "results/SaveGameShells.h"
#include "results/ScoreShell.h"
#include "results/SideBetDisplay.h"
#include "results/SkillsResults.h"
#include "results/StatsPages.h"
