// The main window's command ids, their mapping to toolbar ids and the
// packets the commands send to the session.
#pragma once

#include "hud/HudCodes.h"

class NetworkPacket;

// Command ids of the accelerator table that have names.
enum FrameCommand : int {
    CMD_TRANCER = 735,
    CMD_REMOTE_MESSAGES = 7052,
    CMD_HIGH_LATENCY = 7060,
    CMD_MENU = 7061,
    CMD_GOTO_HOLE_19 = 7076,
    CMD_GOTO_HOLE_21 = 7078,
    CMD_GOTO_HOLE_LAST = 7096,
    CMD_QUIT_GAME = 7105,
    CMD_EXIT = 7107,
    CMD_LEADERBOARD = 7108,
    CMD_VIEWS_ON_TOP = 7140,
    CMD_SAVE_WINDOW = 7141,
    CMD_TOOLTIPS = 7142,
    CMD_TOOLBAR_COLLAPSE = 7144,
};

// Game-settings flag: leaving asks nothing.
constexpr unsigned long kGameFlagNoQuitQuestion = 512;

// The toolbar id a command stands for; ids without one map to themselves.
int MapCommandToToolbarId(int id);
// Club after command 533 or 653 from club c; c outside the ranges stays.
int NextClub(int command, int club);
// Hole of a go-to-hole command (7076..7096), 0 for other ids.
int GotoHoleNumber(int id);

// The packets of the commands, with their header fields set.
NetworkPacket* MakeToolbarCommandPacket(int id, int game, int player);
NetworkPacket* MakeClubChangePacket(int club, int game, int player);
NetworkPacket* MakePlayerInputPacket(int subtype, int game, int player);
NetworkPacket* MakeGotoHolePacket(int hole, int game);
