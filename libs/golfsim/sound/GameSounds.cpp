/*
 * Turns game events into named sounds on the platform's mixer, and keeps its own record of shot
 * tags, ambience voices and the music voice in one State. Start hands the mixer MakeSound as its
 * maker and registers EachPump, which reapplies the volumes and lets the ambience run out. A shot
 * goes through StrikeOf and FindLanding into a ShotSounds, which PlayShot queues with delays under
 * a single tag that CancelShot can take back. Ambience lives on a lease that KeepAmbience must
 * renew, while music plays until StopMusic.
 */
#include "libs/golfsim/sound/GameSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/GolfKernel.h"
#include "engine/MachineSettings.h"
#include "engine/Position.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/sound/SoundEffects.h"
#include "platform/platform.h"
#include "platform/sound.h"

namespace golfsim::sound {

namespace {

using platform::SoundGroup;

constexpr int kAmbienceTag = 1;
constexpr int kMusicTag = 2;
// Shot tags count up from here, clear of the fixed ambience and music tags, so stopping one kind
// by its tag leaves the others alone.
constexpr int kFirstShotTag = 16;
// How long one KeepAmbience call keeps the ambience, and its fade.
constexpr DWORD kAmbienceLeaseMs = 2500;
constexpr DWORD kAmbienceFadeMs = 500;

// The voice numbers of the three loops, their gains before any fade, and the platform::Now() time
// at which the lease ends.
struct Ambience {
    int birds = 0, wind = 0, gallery = 0;
    float birdsGain = 0, windGain = 0, galleryGain = 0;
    DWORD until = 0;
    bool on = false;
};

struct State {
    bool started = false;
    int nextTag = kFirstShotTag;
    Ambience ambience;
    int music = 0;
};

State& S() {
    static State s;
    return s;
}

// Out-of-range settings are clamped first: 35 gives 0.35 and 150 gives 1.0.
float Share(int volume) { return static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f; }

// The ambience fades over its last half second and stops when its lease ends.
void TendAmbience() {
    Ambience& a = S().ambience;
    if (!a.on) return;
    platform::Mixer& mixer = platform::SoundMixer();
    // Subtracting unsigned and reading the result as signed keeps the answer right when the
    // millisecond clock wraps: with until at 100 and the clock 100 ms before the wrap, left is
    // 200.
    const int32_t left = static_cast<int32_t>(a.until - platform::Now());
    if (left <= 0) {
        mixer.StopTagged(kAmbienceTag);
        // Clearing the record also clears on, so later calls return at once until KeepAmbience
        // takes a new lease.
        a = Ambience{};
        return;
    }
    // Full gain while more than 500 ms are left, then a straight line down: 250 ms left gives 0.5.
    const float fade = std::min(1.0f, static_cast<float>(left) / static_cast<float>(kAmbienceFadeMs));
    mixer.SetGain(a.birds, a.birdsGain * fade);
    mixer.SetGain(a.wind, a.windGain * fade);
    mixer.SetGain(a.gallery, a.galleryGain * fade);
}

// Reads the settings anew at each call, so a changed volume is heard without anyone reporting it.
// The ambience is tended even when there is no kernel.
void EachPump() {
    if (CGolfKernel* kernel = CGolfKernel::GetKernel())
        if (const CMachineSettings* settings = kernel->MachineSettings()) ApplyVolumes(*settings);
    TendAmbience();
}

}  // namespace

void Start() {
    State& s = S();
    // Both must hold: if the platform's sound has stopped since, a further call goes through the
    // whole start again.
    if (s.started && platform::SoundStarted()) return;
    platform::Mixer& mixer = platform::SoundMixer();
    // Each sound is made when first played: a start costs nothing.
    mixer.SetMaker(&MakeSound);
    platform::StartSound();
    platform::SetSoundVolumeSource(&EachPump);
    s.started = true;
    // Voice numbers from before a restart are forgotten. nextTag is kept, so a tag still held from
    // an old shot does not match a new one.
    s.ambience = Ambience{};
    s.music = 0;
}

void ApplyVolumes(const CMachineSettings& settings) {
    platform::Mixer& mixer = platform::SoundMixer();
    const float ambient = Share(settings.AmbientVolume());
    mixer.SetVolume(SoundGroup::Effects, ambient);
    mixer.SetVolume(SoundGroup::Ambience, ambient);
    mixer.SetVolume(SoundGroup::Interface, ambient);
    mixer.SetVolume(SoundGroup::Crowd, Share(settings.CrowdVolume()));
    mixer.SetVolume(SoundGroup::Music, Share(settings.MusicVolume()));
}

const char* ClubKind(int club) {
    const play::ClubData* c = play::Clubs::Get(club);
    // An unknown club counts as an iron, so ImpactSound still forms a name that MakeSound can
    // build.
    if (!c) return "iron";
    switch (c->kind) {
        case play::ClubKind::Wood: return "wood";
        case play::ClubKind::Wedge: return "wedge";
        case play::ClubKind::Putter: return "putter";
        default: return "iron";
    }
}

std::string ImpactSound(int club, Strike strike) {
    const std::string kind = ClubKind(club);
    // The putter has a single impact sound; MakeSound returns nothing for a thin or heavy putter.
    if (kind == "putter") return "impact_putter_pure";
    const char* q = strike == Strike::Thin ? "thin" : strike == Strike::Heavy ? "heavy" : "pure";
    return "impact_" + kind + "_" + q;
}

// Power is tested before direction, so a swing at 0.6 of a planned 0.9 (share 0.67) is heavy
// however far off line it went. Without a positive plan or a finite power the share counts as 1,
// and an error of exactly 2 degrees is still pure.
Strike StrikeOf(double power, double plannedPower, double errorDeg) {
    const double share = plannedPower > 0 && std::isfinite(power) ? power / plannedPower : 1.0;
    const double error = std::isfinite(errorDeg) ? std::fabs(errorDeg) : 0.0;
    if (share < 0.75) return Strike::Heavy;
    if (error > 2.0) return Strike::Thin;
    return Strike::Pure;
}

// A lie can carry several bits and the first match wins, so the order is the priority: a bunker
// bit beats a fairway bit. With none of these bits set the lie counts as rough.
std::string LandingSound(uint32_t lie) {
    if (lie & LIE_OUT_OF_BOUNDS) return {};
    if (lie & LIE_WATER) return "land_water";
    if (lie & LIE_BUNKER) return "land_sand";
    if (lie & (LIE_GREEN | LIE_FRINGE)) return "land_green";
    if (lie & LIE_TREES) return "land_trees";
    if (lie & LIE_FAIRWAY) return "land_fairway";
    return "land_rough";
}

void FindLanding(const std::vector<flight::Vec3>& trail, const flight::Ground& ground, int stepMs, ShotSounds* out) {
    if (!out) return;
    out->treeMs = out->landingMs = -1;
    out->landingLie = 0;
    // Two limits, so that a ball resting or rolling near the ground is not taken for a landing: it
    // must first rise above 6 inches, and only then does coming under 3 count.
    constexpr double kAirborne = 6.0, kContact = 3.0;  // inches above the ground
    bool airborne = false;
    double lastHeight = 0;
    bool falling = false;
    for (size_t i = 0; i < trail.size(); ++i) {
        const flight::Vec3& p = trail[i];
        flight::GroundSample g;
        // Points that are not finite or lie off the known ground are passed over, yet they still
        // count towards the time, since ms comes from the index.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !ground.At(p.x, p.z, &g)) continue;
        const double above = p.y - g.height;
        const int ms = static_cast<int>(i) * stepMs;
        if (out->treeMs < 0 && airborne && ground.InObstacle(p.x, p.y, p.z)) out->treeMs = ms;
        // Down to the ground, or turned back up near it (a bounce between points).
        const bool bounced = falling && p.y > lastHeight && above < 4 * kContact;
        // On flat ground, heights of 40, 5 and 9 inches never come under 3, but 9 is a rise after
        // a fall and below 12, so the landing is timed at that third point.
        if (airborne && (above < kContact || bounced)) {
            out->landingMs = ms;
            out->landingLie = g.lie;
            return;
        }
        // Set after the landing test, so the point that first lifts the ball clear cannot itself
        // be the landing.
        if (above > kAirborne) airborne = true;
        falling = i > 0 && p.y < lastHeight;
        lastHeight = p.y;
    }
}

int PlayShot(const ShotSounds& shot) {
    State& s = S();
    const int tag = s.nextTag++;
    if (s.nextTag < kFirstShotTag) s.nextTag = kFirstShotTag;
    // A power that is not finite counts as a full swing. Values above 1 are allowed here, but the
    // gains below cap them at 1: half power swings at 0.4 + 0.3 = 0.7.
    const float power = static_cast<float>(std::clamp(std::isfinite(shot.power) ? shot.power : 1.0, 0.0, 1.25));
    if (!shot.putt) platform::PlaySound("swing", SoundGroup::Effects, 0.4f + 0.6f * std::min(1.0f, power), 0, false, tag);
    // A miss still has its swish, unless it was a putt, but no impact or anything after it.
    if (shot.missed) return tag;
    const float hit = shot.putt ? 0.5f + 0.5f * std::min(1.0f, power) : 0.7f + 0.3f * std::min(1.0f, power);
    platform::PlaySound(ImpactSound(shot.club, shot.strike), SoundGroup::Effects, hit, 0, false, tag);
    if (shot.treeMs >= 0) platform::PlaySound("land_trees", SoundGroup::Effects, 0.8f, shot.treeMs, false, tag);
    if (shot.landingMs >= 0) {
        // Out of bounds gives an empty name, and the landing is then silent.
        const std::string land = LandingSound(shot.landingLie);
        if (!land.empty()) platform::PlaySound(land, SoundGroup::Effects, 0.8f, shot.landingMs, false, tag);
    }
    if (shot.cupMs >= 0) platform::PlaySound("cup", SoundGroup::Effects, 1.0f, shot.cupMs, false, tag);
    return tag;
}

void CancelShot(int tag) {
    // Smaller tags belong to the ambience and the music, or to a caller that has no shot yet and
    // holds 0.
    if (tag < kFirstShotTag) return;
    // The sounds already heard play out; the ones still due are dropped.
    platform::SoundMixer().StopPending(tag);
}

void PlayCrowd(const std::string& name, float excitement) {
    // An excitement that is not finite counts as 0.5, which plays at gain 0.7.
    const float e = std::clamp(std::isfinite(excitement) ? excitement : 0.5f, 0.0f, 1.0f);
    platform::PlaySound(name, SoundGroup::Crowd, 0.4f + 0.6f * e);
}

void KeepAmbience(double windMph, int skyType, bool gallery) {
    if (!platform::SoundStarted()) return;
    Ambience& a = S().ambience;
    platform::Mixer& mixer = platform::SoundMixer();
    const double mph = std::isfinite(windMph) ? std::clamp(windMph, 0.0, 40.0) : 0.0;
    // Birds sing in fair weather and fall quiet as the wind gets up.
    const bool fair = skyType <= 3;
    // Falls in a straight line with the wind: 15 mph gives 0.4, and at 30 it reaches zero. Beyond
    // that it would go negative, which the next line stops.
    a.birdsGain = fair ? static_cast<float>(0.8 * (1.0 - mph / 30.0)) : 0.0f;
    a.birdsGain = std::max(0.0f, a.birdsGain);
    // Calm air is silent; the wind rises with its speed.
    a.windGain = mph < 1.0 ? 0.0f : std::min(1.0f, static_cast<float>(0.2 + 0.8 * mph / 25.0));
    a.galleryGain = gallery ? 0.7f : 0.0f;
    // Starts a loop only when it should be heard and is not already running, so repeated calls do
    // not stack copies. A loop whose gain drops to zero is left running silently and can return
    // without a restart.
    auto keep = [&](int& voice, const char* name, SoundGroup group, float gain) {
        if (gain > 0 && !mixer.IsPlaying(voice)) voice = platform::PlaySound(name, group, gain, 0, true, kAmbienceTag);
    };
    keep(a.birds, "birdsong", SoundGroup::Ambience, a.birdsGain);
    keep(a.wind, "wind", SoundGroup::Ambience, a.windGain);
    keep(a.gallery, "murmur", SoundGroup::Crowd, a.galleryGain);
    // The lease must be renewed before TendAmbience runs, or an expired one would stop the loops
    // just started.
    a.until = platform::Now() + kAmbienceLeaseMs;
    a.on = true;
    // Sends the new gains to loops already playing, and brings back any that had begun to fade.
    TendAmbience();
}

void StartMusic() {
    State& s = S();
    // Makes repeated calls harmless: a theme already playing goes on without starting over.
    if (platform::SoundMixer().IsPlaying(s.music)) return;
    s.music = platform::PlaySound("music_theme", SoundGroup::Music, 1.0f, 0, true, kMusicTag);
}

void StopMusic() {
    platform::SoundMixer().StopTagged(kMusicTag);
    S().music = 0;
}

}  // namespace golfsim::sound
