// The engine's settings of the current game (seed: the replay flags the shell tree reads).
#pragma once

class CGameSettings {
public:
    bool IsReplayRunning() const { return replayRunning; }
    bool IsReplayStarted() const { return replayStarted; }
    void SetReplayRunning(bool on) { replayRunning = on; }
    void SetReplayStarted(bool on) { replayStarted = on; }

private:
    bool replayRunning = false;
    bool replayStarted = false;
};
