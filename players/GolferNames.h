// Golfers as the screens name them. In a network game two machines may each
// bring a golfer of the same name (every install has the same golfers): where
// names repeat, a golfer is shown with its player, and golfers are told apart
// by their machine, never by their name alone.
#pragma once

#include <string>

#include "engine/PlayerReference.h"

class CPlayer;
class NetworkCommand;

namespace golfernames {

// The user a golfer belongs to: for another machine's golfer the alias its
// machine sent with it, for one of this machine's the user signed in here;
// empty when none is known (outside a network game).
std::string OwnerName(const CPlayer* golfer);

// The golfer's name, with its player's in brackets when another golfer of
// `golfers` has the same name (any case) and the player is known:
// "Alex (Robin)". With maxLength (a field's characters) the player's name is
// cut to fit, the brackets kept; a name that leaves no room stands alone.
std::string Shown(const CPlayer* golfer, const PlayerReference::Array* golfers, size_t maxLength = 0);
// The same among the golfers of the game (the settings' selected golfers).
std::string Shown(const CPlayer* golfer, size_t maxLength = 0);

// A golfer across rebuilt golfer lists: its name and the machine it is
// played on (this one, or the client that owns it).
struct Key {
    std::string name;
    bool remote = false;
    int owner = 0;
};
Key KeyOf(const CPlayer* golfer);
bool Is(const Key& key, const CPlayer* golfer);

// The name of a player (a client id) who leaves the game: the transport's
// alias while it still knows the player, else the alias that the player's
// golfers in `golfers` carry; empty when neither knows it.
std::string LeavingPlayerName(NetworkCommand& network, int client, const PlayerReference::Array* golfers);

}  // namespace golfernames
