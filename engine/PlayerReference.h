// A reference to a golfer: the referenced player object.
#pragma once

class CPlayer;

class PlayerReference {
public:
    PlayerReference() = default;
    PlayerReference(const PlayerReference&) = default;
    PlayerReference& operator=(const PlayerReference& o) {
        player = o.player;
        return *this;
    }

    CPlayer* GetPlayer() const { return player; }
    CPlayer* operator->() const { return player; }

protected:
    CPlayer* player = nullptr;
};
