// A golfer's standing in the round as the name panel and the mini score show
// it, by type of play: the score against par, Stableford points, the match
// status or the skins won.
#pragma once

#include <string>

class CPlayer;

namespace standing {

bool IsMatchFormat(int typeOfPlay);
// The score box text: "+3", "E", "7 pts", "2 Up", "All Square", "Skins 2";
// "--" in a skills competition.
std::string ScoreText(CPlayer* golfer);
// Match formats: "2 Up", "1 Down" or "All Square" for the golfer's side;
// empty in other formats or when the golfer is in no game.
std::string MatchText(CPlayer* golfer);
// Holes of the round left after the last finished one (0 after the last).
int HolesToPlay(CPlayer* golfer);
// Skins at stake on the hole being played: the hole's own and those carried.
int SkinsAtStake(CPlayer* golfer);

}  // namespace standing
