// What the engine plays, and when: the shot's sounds from the swing to the
// cup, the crowds, the course's ambience, the interface and the music, at
// the volumes of the machine settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "libs/golfsim/flight/BallFlight.h"
#include "platform/win_types.h"

class CMachineSettings;

namespace golfsim::sound {

// Starts the output (once; later calls do nothing). Each sound is
// generated when it is first played.
void Start();

// The groups' volumes from the machine settings: the ambient volume for the
// effects, the ambience and the interface; the crowd and music volumes for
// theirs. 0..100, read as a share.
void ApplyVolumes(const CMachineSettings& settings);

// How the club met the ball.
enum class Strike { Pure, Thin, Heavy };
// Kind of club by index: woods 0-4, irons to the pitching wedge, wedges, putter.
const char* ClubKind(int club);
// The impact's sound name for a club and strike ("impact_iron_thin").
std::string ImpactSound(int club, Strike strike);
// The strike of a swing: pure near the intended line and power, heavy when
// well short of it, thin otherwise.
Strike StrikeOf(double power, double plannedPower, double errorDeg);
// The landing sound of a lie (LIE_* bits); empty for out of bounds.
std::string LandingSound(uint32_t lie);

// One shot's sounds, all from the instant the ball leaves (now): the swing
// and the impact at once, then each after its delay (ms; negative: none).
struct ShotSounds {
    int club = 0;
    bool missed = false;
    bool putt = false;
    Strike strike = Strike::Pure;
    double power = 1.0;  // share of a full swing
    int treeMs = -1;
    int landingMs = -1;
    uint32_t landingLie = 0;
    int cupMs = -1;
};
// Reads a flight's trail (points stepMs apart) over the ground: when the
// ball first meets the trees and the ground, and the lie where it lands. A
// ball that never leaves the ground (a putt) does not land.
void FindLanding(const std::vector<flight::Vec3>& trail, const flight::Ground& ground, int stepMs, ShotSounds* out);
// Plays them; returns the tag that CancelShot takes.
int PlayShot(const ShotSounds& shot);
// Drops the shot's sounds not yet begun (the ball was put down early).
void CancelShot(int tag);

// A crowd's reaction by name, louder for a better shot (0..1).
void PlayCrowd(const std::string& name, float excitement);

// Keeps the course's ambience going for a couple of seconds more: birds in
// fair weather, wind by its speed (mph), and a murmuring gallery in
// tournament ambience. Called about once a second while a round runs; it
// fades out when the calls stop.
void KeepAmbience(double windMph, int skyType, bool gallery);

// Music by state (every state plays the theme) and its stop.
void StartMusic();
void StopMusic();

}  // namespace golfsim::sound
