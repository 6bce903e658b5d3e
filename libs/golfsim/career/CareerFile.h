// Career files (".gcf"): a golfer's events with their rounds and results.
// The same layout serves the five level files of the install folder and the
// golfer's own copies. Little-endian, versioned; every count and length is
// checked against the bytes that remain before it is used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com.h"

namespace golfsim::career {

// Tournament formats of an event.
constexpr int kFormatNormal = 1;
constexpr int kFormatFinalTemplate = 2;  // the level's final event, never on the calendar
constexpr int kFormatFinal = 3;          // a placed copy of it

// Eligibility answered for a golfer who may play an event.
constexpr int kEligible = 4;
constexpr int kNotEligible = 1;

struct Round {
    GUID course{};
    std::string courseName;
    int32_t playType = 1;  // career play type, 1..17
    int32_t numHoles = 3;  // NUMBEROFHOLES
    uint32_t rules = 0;    // rules word, the settings' flag bits (8: sudden death)
    uint8_t gimmie = 0;
    uint8_t green = 0, rough = 0, wind = 0, sky = 0, fairway = 0;  // 0: open
    float greenSpeedFactor = 1.0f;
    uint8_t pinDifficulty = 0;
    bool completed = false;
};

struct Result {
    std::string name;
    int32_t score = 0;  // strokes over the rounds played (or points)
    int32_t position = 0;
    int32_t money = 0;
};

struct Event {
    int32_t id = 0;
    std::string name;
    std::string description;
    std::string opponents;
    int32_t format = kFormatNormal;
    int32_t year = 0, month = 1, day = 1;
    int32_t fee = 0;
    int32_t purse = 0;
    int32_t minLevel = 0;  // lowest golfer level that may enter
    int32_t currentRound = 1;
    bool inProgress = false;
    bool completed = false;
    std::vector<Round> rounds;
    std::vector<Result> results;
    std::string playoffWinner;  // a simulated playoff's winner (not kept in the file)
};

struct Career {
    static constexpr uint32_t kMagic = 0x31464347u;  // "GCF1"
    static constexpr uint32_t kVersion = 1;
    static constexpr uint32_t kMaxEvents = 2000;
    static constexpr uint32_t kMaxRounds = 4;
    static constexpr uint32_t kMaxResults = 64;
    static constexpr uint32_t kMaxText = 255;

    int32_t level = 0;         // level whose events the file started with
    int32_t currentEvent = -1; // id of the event being played
    int32_t nextId = 1;
    bool midRound = false;     // a round was saved in the middle
    std::vector<Event> events;

    // Whole-file bytes; Parse refuses anything damaged and leaves *this alone.
    std::vector<uint8_t> Serialise() const;
    bool Parse(const uint8_t* data, size_t size);

    // Program paths (backslashes, relative to the install folder). Write goes
    // through a scratch file renamed over the target.
    bool Read(const char* path);
    bool Write(const char* path) const;

    Event* FindEvent(int32_t id);
    int32_t LastYear() const;
};

// Level table: events names and opponent group short forms by level 0..4
// (any other level counts as 0).
const char* LevelEventsName(int level);
const char* LevelGroupShortForm(int level);

// The one career the engine has loaded, and the path it came from.
Career& Loaded();
bool IsLoaded();
void SetLoaded(bool on, const std::string& path);
const std::string& LoadedPath();

// The mid-round save beside a career file: "<career file>.sav".
std::string MidRoundPath(const std::string& careerPath);

}  // namespace golfsim::career
