// A live golfer of the engine.
// PLACEHOLDER: only the question the application shell asks; the golfer
// classes come with the player records.
#pragma once

class CPlayer {
public:
    virtual ~CPlayer() = default;
    bool IsRemote() const { return remote; }
    void SetRemote(bool on) { remote = on; }

private:
    bool remote = false;
};
