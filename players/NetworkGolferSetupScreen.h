// Who's playing in a network game: every machine chooses its own golfers.
// A client must have the game's course, sends its golfers to the host and
// leaves the game when the host goes; the host is warned when nobody else
// has joined and decides about players who leave while the screen is open:
// the golfers of a player who is gone leave the game list (nobody would
// play them).
#pragma once

#include "engine/NetworkCommand.h"
#include "players/WhosPlayingShell.h"

class NetworkGolferSetupScreen : public CWhosPlayingShell {
public:
    NetworkGolferSetupScreen();

    void Start() override;
    bool OnMessage(const MessageInput* input) override;
    bool OnOK() override;
    CHighlightBtnShell* CreateForwardButton(unsigned short bitmapId) override;
    bool CanLeaveGame(bool) override;

    virtual bool OnPlayerList(const MessageInput* input);
    virtual bool OnPlayerLeaving(const MessageInput* input);
    virtual bool OnGameClosed(const MessageInput* input);
    // A player left the game of its own accord (network message 53).
    bool OnPlayerLeft(const MessageInput* input);

    bool LeavesWithoutAsking() const { return leaveWithoutAsking; }
    int GetHostId() const { return hostId; }

protected:
    virtual bool IsHostMachine() { return network.GetClientId(-1) == network.GetHostId(); }
    // The game's course is installed here.
    virtual bool HasCourse();
    // Takes the golfers of that client out of the game list.
    void DropGolfersOf(int client);

    NetworkCommand network;
    bool leaveWithoutAsking = false;
    int32_t hostId = -1;
};
