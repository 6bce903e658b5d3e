// Script files: commentary, golfer-motion, crowd and replay scripts. A
// script is text, one statement a line:
//
//   VOSCRIPT 1                      the first line: the format and its version
//   script NAME KIND                the script's name and kind
//   situation TRIGGER GROUP         a situation: the trigger it answers and its
//                                   event group (0..31)
//   when KEY OP VALUE               a condition of the situation above
//   say WEIGHT "TEXT"               responses of the situation above, chosen by
//   motion WEIGHT NAME              weight: a line spoken, a golfer's motion,
//   sound WEIGHT NAME               a sound, a replay kept
//   replay WEIGHT NUMBER
//
// Blank lines and lines starting with # are skipped. Every length and count
// is checked: a file that breaks any rule is refused whole with the line and
// the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace golfsim::script {

constexpr const char* kMagic = "VOSCRIPT";
constexpr int kVersion = 1;

constexpr size_t kMaxFileSize = 256 * 1024;
constexpr size_t kMaxLineLength = 400;
constexpr size_t kMaxNameLength = 31;
constexpr size_t kMaxTextLength = 240;
constexpr int kMaxGroup = 31;
constexpr int kMaxWeight = 100;
constexpr int kMaxSituations = 256;
constexpr int kMaxConditions = 8;
constexpr int kMaxResponsesPerSituation = 32;
constexpr int kMaxResponses = 2048;

// What the program's triggers raise, in ScriptCommand's order.
enum class Trigger : uint8_t {
    BeginTournament,
    BeginHole,
    EndHole,
    BeginShot,
    EndShot,
    Swing,
    BallInFlight,
    BallAtRest,
    CameraChange,
    ClubChosen,
    ClubSelection,
    UserSituation,
    CommentatorBallInFlight,
    GreensComment,
    RoughComment,
    WeatherComment,
    WindComment,
    RoundFormatComment,
    OnClubSelectionComment,
    OnShotSetupComment,
    GolferAddressBall,
    GolferUnaddressBall,
    GolferAmbientMotion,
    GolferIntroMotion,
    GolferStanceChange,
    GolferWaitTurnMotion,
    ReplayShot,
    Count,
};
const char* TriggerName(Trigger t);
// false for a name that is no trigger.
bool TriggerByName(const std::string& name, Trigger* out);

enum class ScriptKind : uint8_t { Commentary, Golfer, Crowd, Music, Replay, Camera, General, Count };
const char* KindName(ScriptKind k);

// The facts a condition reads. Lies are numbered (LieValue); flags are 0/1.
enum class Fact : uint8_t {
    Lie,       // where the ball lies
    Par,       // the hole's par
    Hole,      // the hole's number
    Strokes,   // strokes taken on the hole
    ToPar,     // strokes - par
    Yards,     // ball to the pin
    Hit,       // the last shot's length, yards
    Wind,      // mph
    Holed,     // the ball is in the hole
    First,     // the first shot of the hole
    Addressed, // the golfer stands at address
    Putter,    // the putter is in hand
    Golfers,   // golfers in the game
    Male,
    Lefty,
    Count,
};
const char* FactName(Fact f);

enum class Op : uint8_t { Eq, Ne, Lt, Gt, Le, Ge };

// Lie values of the Lie fact.
enum LieValue : int {
    LIEV_NONE = 0,
    LIEV_TEE,
    LIEV_FAIRWAY,
    LIEV_ROUGH,
    LIEV_FRINGE,
    LIEV_GREEN,
    LIEV_BUNKER,
    LIEV_WATER,
    LIEV_OOB,
    LIEV_HOLE,
    LIEV_COUNT,
};
const char* LieName(int lie);

struct Condition {
    Fact fact = Fact::Lie;
    Op op = Op::Eq;
    int value = 0;
};

enum class ResponseKind : uint8_t { Say, Motion, Sound, Replay };

struct ResponseDef {
    ResponseKind kind = ResponseKind::Say;
    int weight = 1;
    std::string text;  // the line, the motion or sound name
    int number = 0;    // a replay's number
};

struct SituationDef {
    Trigger trigger = Trigger::BeginHole;
    int group = 0;
    std::vector<Condition> conditions;
    std::vector<ResponseDef> responses;
};

struct ScriptDef {
    std::string name;
    ScriptKind kind = ScriptKind::General;
    std::vector<SituationDef> situations;
    int TotalResponses() const;
};

// Reads a script image; false with "line N: reason" in error (out unchanged)
// for anything that is not a sound script.
bool ParseScript(const char* data, size_t size, ScriptDef* out, std::string* error);
// Reads a script file (program or POSIX path).
bool LoadScriptFile(const char* path, ScriptDef* out, std::string* error);
// The text of a script; a script ParseScript accepted writes back to text
// that reads the same.
std::string WriteScript(const ScriptDef& script);

// Script and model names: 1..31 letters, digits, '_' or '-'.
bool IsScriptName(const std::string& name);

// The placeholders a spoken line may hold: {name}, {hole}, {par}, {yards},
// {strokes}, {wind}, {course}.
bool IsPlaceholder(const std::string& key);

}  // namespace golfsim::script
