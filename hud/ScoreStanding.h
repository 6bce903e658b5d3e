// A golfer's standing in the round as the name panel and the mini score show
// it, by type of play: the score against par, Stableford points, the match
// status or the skins won.
#pragma once

#include <string>

class CPlayer;

namespace standing {

bool IsMatchFormat(int typeOfPlay);
// The score box text: "+3", "E", "7 pts", "2 Up", "All Square", "Skins 2";
// the skills won ("1 won") in a skills competition.
std::string ScoreText(CPlayer* golfer);
// Match formats: "2 Up", "1 Down" or "All Square" for the golfer's side;
// empty in other formats or when the golfer is in no game.
std::string MatchText(CPlayer* golfer);
// Holes of the round left after the last finished one (0 after the last).
int HolesToPlay(CPlayer* golfer);
// Skins at stake on the hole being played: the hole's own and those carried.
int SkinsAtStake(CPlayer* golfer);
// Nassau: the three matches (front nine, back nine, the whole round) as
// "F 1 Up  B AS  T 1 Up"; empty in other formats.
// Brief: single spaces and "Dn", for a narrow panel.
std::string NassauText(CPlayer* golfer, bool brief = false);
// Skills: the golfer's measure in the skill being played (its side's best),
// negative when none yet.
float SkillsMeasure(CPlayer* golfer);
// Skills: the skill being played, by name ("" outside a skills game).
std::string SkillName();
// Wolf: the hole's wolf and its partner: "Wolf: Hartley & Okafor", "Wolf:
// Hartley alone", or "Wolf: Hartley" before the wolf has chosen.
std::string WolfText(CPlayer* golfer);
// The sides of a game whose sides have partners: "Hartley & Okafor v
// Lindqvist & Moreau"; empty when every golfer plays alone.
std::string SidesText(CPlayer* golfer);

}  // namespace standing
