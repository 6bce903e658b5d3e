/*
 * Turns script text into a ScriptDef and back. ParseScript walks the image line by line through a
 * fixed order: the magic line, the script statement, then situations, each with its conditions
 * before its responses. Split cuts a line into words and notes which were quoted, and the name
 * tables turn words into enum values by position. The result grows in a local and is handed over
 * at the very end. LoadScriptFile puts reading from disk in front of this, and WriteScript uses
 * the same tables to give text in the order the parser demands.
 */
#include "libs/golfsim/script/ScriptFile.h"

#include <cstdio>
#include <cstring>

#include "platform/files.h"

namespace golfsim::script {

namespace {

// The position of a name is the value of its Trigger, so the order must follow the enum. The
// assert below catches a missing or extra name but not two that are swapped.
constexpr const char* kTriggerNames[] = {
    "BeginTournament",   "BeginHole",          "EndHole",          "BeginShot",
    "EndShot",           "Swing",              "BallInFlight",     "BallAtRest",
    "CameraChange",      "ClubChosen",         "ClubSelection",    "UserSituation",
    "CommentatorBallInFlight", "GreensComment", "RoughComment",    "WeatherComment",
    "WindComment",       "RoundFormatComment", "OnClubSelectionComment", "OnShotSetupComment",
    "GolferAddressBall", "GolferUnaddressBall", "GolferAmbientMotion", "GolferIntroMotion",
    "GolferStanceChange", "GolferWaitTurnMotion", "ReplayShot",
};
static_assert(sizeof kTriggerNames / sizeof kTriggerNames[0] == static_cast<size_t>(Trigger::Count));

constexpr const char* kKindNames[] = {"commentary", "golfer", "crowd", "music", "replay", "camera", "general"};
static_assert(sizeof kKindNames / sizeof kKindNames[0] == static_cast<size_t>(ScriptKind::Count));

constexpr const char* kFactNames[] = {"lie",   "par",     "hole",      "strokes", "topar",
                                      "yards", "hit",     "wind",      "holed",   "first",
                                      "addressed", "putter", "golfers", "male",   "lefty"};
static_assert(sizeof kFactNames / sizeof kFactNames[0] == static_cast<size_t>(Fact::Count));

// Indexed by LieValue; a condition on the lie stores this index as its value.
constexpr const char* kLieNames[] = {"none",  "tee",   "fairway", "rough", "fringe",
                                     "green", "bunker", "water",  "oob",   "hole"};
static_assert(sizeof kLieNames / sizeof kLieNames[0] == LIEV_COUNT);

// In the order of Op. No assert guards this table, so a new operator must be added to both in the
// same place.
constexpr const char* kOpNames[] = {"=", "!=", "<", ">", "<=", ">="};

constexpr const char* kPlaceholders[] = {"name", "hole", "par", "yards", "strokes", "wind", "course"};

// Numbers of conditions and replays stay well inside int.
constexpr int kMaxNumber = 100000;

bool Fail(std::string* error, int line, const std::string& why) {
    if (error) *error = line > 0 ? "line " + std::to_string(line) + ": " + why : why;
    return false;
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Splits a line into words; a word in double quotes may hold spaces. False
// for an unclosed quote or a quote inside a word.
bool Split(const std::string& line, std::vector<std::string>* words, std::vector<bool>* quoted) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size()) break;
        // Quotes are dropped from the word but remembered in quoted, which stays the same length
        // as words. An empty pair of quotes still counts as a word.
        if (line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos) return false;
            words->push_back(line.substr(i + 1, end - i - 1));
            quoted->push_back(true);
            i = end + 1;
            // A closing quote must end its word: "ab"c is refused rather than read as two words.
            if (i < line.size() && line[i] != ' ') return false;
        } else {
            size_t end = i;
            while (end < line.size() && line[end] != ' ') {
                if (line[end] == '"') return false;
                ++end;
            }
            words->push_back(line.substr(i, end - i));
            quoted->push_back(false);
            i = end;
        }
    }
    return true;
}

// Reads a plain decimal number between lo and hi, with an optional minus but no plus sign. At most
// 7 characters are taken, enough for -100000, and the largest value they can spell, 9999999,
// cannot overflow the int. On failure out keeps its value.
bool ParseNumber(const std::string& s, int lo, int hi, int* out) {
    if (s.empty() || s.size() > 7) return false;
    size_t i = 0;
    bool negative = false;
    if (s[0] == '-') {
        negative = true;
        i = 1;
        if (s.size() == 1) return false;
    }
    int v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    if (negative) v = -v;
    if (v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Gives the position of a word in a name table, or -1. The comparison is exact, so case matters.
template <size_t N>
int IndexOf(const char* const (&names)[N], const std::string& word) {
    for (size_t i = 0; i < N; ++i)
        if (word == names[i]) return static_cast<int>(i);
    return -1;
}

// A spoken line: printable ASCII, braces only around known placeholders.
bool CheckText(const std::string& text, std::string* why) {
    if (text.empty()) {
        *why = "an empty line to say";
        return false;
    }
    if (text.size() > kMaxTextLength) {
        *why = "a line to say longer than " + std::to_string(kMaxTextLength) + " characters";
        return false;
    }
    // Each character is tested in turn, but a placeholder is tested as a whole and then stepped
    // over, so a '}' met by this loop has no partner.
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c > 0x7E) {
            *why = "a character that is not printable";
            return false;
        }
        if (c == '}') {
            *why = "a '}' without its '{'";
            return false;
        }
        if (c == '{') {
            // The key runs to the nearest '}', so a nested brace becomes part of the key and is
            // refused as unknown.
            const size_t end = text.find('}', i);
            if (end == std::string::npos || !IsPlaceholder(text.substr(i + 1, end - i - 1))) {
                *why = "an unknown placeholder";
                return false;
            }
            i = end;
        }
    }
    return true;
}

}  // namespace

// A value outside the enum gives "?" instead of reading past the table. KindName, FactName and
// LieName do the same.
const char* TriggerName(Trigger t) {
    const size_t i = static_cast<size_t>(t);
    return i < static_cast<size_t>(Trigger::Count) ? kTriggerNames[i] : "?";
}

bool TriggerByName(const std::string& name, Trigger* out) {
    const int i = IndexOf(kTriggerNames, name);
    if (i < 0) return false;
    *out = static_cast<Trigger>(i);
    return true;
}

const char* KindName(ScriptKind k) {
    const size_t i = static_cast<size_t>(k);
    return i < static_cast<size_t>(ScriptKind::Count) ? kKindNames[i] : "?";
}

const char* FactName(Fact f) {
    const size_t i = static_cast<size_t>(f);
    return i < static_cast<size_t>(Fact::Count) ? kFactNames[i] : "?";
}

const char* LieName(int lie) { return lie >= 0 && lie < LIEV_COUNT ? kLieNames[lie] : "?"; }

// These names are written and read without quotes, so a space or a quote in one would break its
// line into other words.
bool IsScriptName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (char c : name)
        if (!IsNameChar(c)) return false;
    return true;
}

bool IsPlaceholder(const std::string& key) { return IndexOf(kPlaceholders, key) >= 0; }

// Added up afresh from the situations at each call, so there is no stored count to keep in step.
int ScriptDef::TotalResponses() const {
    int n = 0;
    for (const SituationDef& s : situations) n += static_cast<int>(s.responses.size());
    return n;
}

// Works on a local ScriptDef and stops at the first broken rule. haveMagic and haveHeader record
// how far the fixed opening has come; after that the last situation in the list is the one that
// conditions and responses are added to.
bool ParseScript(const char* data, size_t size, ScriptDef* out, std::string* error) {
    if (!data && size > 0) return Fail(error, 0, "no data");
    // Checked before any line is copied, which bounds the work of the loop for callers that did
    // not come through LoadScriptFile.
    if (size > kMaxFileSize) return Fail(error, 0, "the file is larger than " + std::to_string(kMaxFileSize) + " bytes");
    ScriptDef script;
    bool haveMagic = false, haveHeader = false;
    int responses = 0;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos < size) {
        size_t end = pos;
        while (end < size && data[end] != '\n') ++end;
        ++lineNumber;
        std::string line(data + pos, end - pos);
        // Steps over the newline. A last line without one ends at size, and the loop stops there.
        pos = end < size ? end + 1 : end;
        // Lines that end in CR LF read the same as lines that end in LF; the CR does not count
        // towards the length limit.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kMaxLineLength)
            return Fail(error, lineNumber, "longer than " + std::to_string(kMaxLineLength) + " characters");
        // A std::string can carry a zero byte, but uses of c_str() would cut the text short there.
        if (line.find('\0') != std::string::npos) return Fail(error, lineNumber, "a zero byte");
        // Split knows only the space as a separator. This also turns a tab inside quotes into a
        // space, so a spoken line may hold one where CheckText would refuse the tab.
        for (char& c : line)
            if (c == '\t') c = ' ';
        // Skipped lines have already been counted, so reported numbers match a text editor. A #
        // further along a line is ordinary text.
        size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || line[first] == '#') continue;

        std::vector<std::string> w;
        std::vector<bool> quoted;
        if (!Split(line, &w, &quoted)) return Fail(error, lineNumber, "a broken quotation");
        // The line is known to hold something other than spaces, so a successful Split gives at
        // least one word and index 0 exists.
        if (quoted[0]) return Fail(error, lineNumber, "a statement cannot be quoted");
        const std::string& word = w[0];
        // Counts arguments without the statement word: "when par = 4" has three. It must be tested
        // before w or quoted is read past index 0.
        auto argCount = [&](size_t n) { return w.size() == n + 1; };

        if (!haveMagic) {
            // The version is first read in a wide range so that an unsupported one gets its own
            // message: VOSCRIPT 2 is told that version 2 is not read, while VOSCRIPT x is told
            // that this is not a script file.
            int version = 0;
            if (word != kMagic || !argCount(1) || quoted[1] || !ParseNumber(w[1], 0, 1000, &version))
                return Fail(error, lineNumber, std::string("not a script file (no \"") + kMagic + "\" line)");
            if (version != kVersion)
                return Fail(error, lineNumber, "version " + std::to_string(version) + " is not read here");
            haveMagic = true;
            continue;
        }
        if (word == "script") {
            if (haveHeader) return Fail(error, lineNumber, "a second script statement");
            if (!argCount(2) || quoted[1] || quoted[2]) return Fail(error, lineNumber, "script takes a name and a kind");
            if (!IsScriptName(w[1])) return Fail(error, lineNumber, "a bad script name");
            const int kind = IndexOf(kKindNames, w[2]);
            if (kind < 0) return Fail(error, lineNumber, "an unknown script kind");
            script.name = w[1];
            script.kind = static_cast<ScriptKind>(kind);
            haveHeader = true;
            continue;
        }
        if (!haveHeader) return Fail(error, lineNumber, "the script statement must come first");
        if (word == "situation") {
            // A situation without responses could be chosen but never answer. It is caught when
            // the next one opens, and the last one is caught after the loop.
            if (!script.situations.empty() && script.situations.back().responses.empty())
                return Fail(error, lineNumber, "the situation before has no response");
            if (static_cast<int>(script.situations.size()) >= kMaxSituations)
                return Fail(error, lineNumber, "more than " + std::to_string(kMaxSituations) + " situations");
            SituationDef s;
            if (!argCount(2) || quoted[1] || quoted[2]) return Fail(error, lineNumber, "situation takes a trigger and a group");
            if (!TriggerByName(w[1], &s.trigger)) return Fail(error, lineNumber, "an unknown trigger");
            if (!ParseNumber(w[2], 0, kMaxGroup, &s.group)) return Fail(error, lineNumber, "a bad event group");
            script.situations.push_back(std::move(s));
            continue;
        }
        if (script.situations.empty()) return Fail(error, lineNumber, "a condition or response outside a situation");
        // Valid for this line only: a later push_back onto situations may move the elements.
        SituationDef& s = script.situations.back();
        if (word == "when") {
            // Keeps a condition from looking as if it applied just to the responses after it;
            // conditions belong to the whole situation.
            if (!s.responses.empty()) return Fail(error, lineNumber, "conditions must come before the responses");
            if (static_cast<int>(s.conditions.size()) >= kMaxConditions)
                return Fail(error, lineNumber, "more than " + std::to_string(kMaxConditions) + " conditions");
            if (!argCount(3) || quoted[1] || quoted[2] || quoted[3]) return Fail(error, lineNumber, "when takes a fact, an operator and a value");
            Condition c;
            const int fact = IndexOf(kFactNames, w[1]);
            const int op = IndexOf(kOpNames, w[2]);
            if (fact < 0) return Fail(error, lineNumber, "an unknown fact");
            if (op < 0) return Fail(error, lineNumber, "an unknown operator");
            c.fact = static_cast<Fact>(fact);
            c.op = static_cast<Op>(op);
            // A lie is given by name and kept as its index, so "when lie = green" stores
            // LIEV_GREEN. The order of those numbers has no meaning for a script, so only equality
            // is allowed.
            if (c.fact == Fact::Lie) {
                c.value = IndexOf(kLieNames, w[3]);
                if (c.value < 0) return Fail(error, lineNumber, "an unknown lie");
                if (c.op != Op::Eq && c.op != Op::Ne) return Fail(error, lineNumber, "a lie is compared with = or != only");
            } else if (!ParseNumber(w[3], -kMaxNumber, kMaxNumber, &c.value)) {
                return Fail(error, lineNumber, "a bad number");
            }
            s.conditions.push_back(c);
            continue;
        }
        ResponseDef r;
        if (word == "say") r.kind = ResponseKind::Say;
        else if (word == "motion") r.kind = ResponseKind::Motion;
        else if (word == "sound") r.kind = ResponseKind::Sound;
        else if (word == "replay") r.kind = ResponseKind::Replay;
        else return Fail(error, lineNumber, "an unknown statement");
        // Both limits are needed: 256 situations of 32 responses would make 8192, far above the
        // 2048 allowed in a whole script.
        if (static_cast<int>(s.responses.size()) >= kMaxResponsesPerSituation)
            return Fail(error, lineNumber, "more than " + std::to_string(kMaxResponsesPerSituation) + " responses in a situation");
        if (responses >= kMaxResponses) return Fail(error, lineNumber, "more than " + std::to_string(kMaxResponses) + " responses");
        if (!argCount(2) || quoted[1]) return Fail(error, lineNumber, word + " takes a weight and a value");
        // The lowest weight is 1, so each response can be drawn and a situation's weights add up
        // to more than zero. The highest sum is 32 times 100, or 3200.
        if (!ParseNumber(w[1], 1, kMaxWeight, &r.weight)) return Fail(error, lineNumber, "a bad weight");
        std::string why;
        switch (r.kind) {
            case ResponseKind::Say:
                // The quotes are required even for a single word, which keeps spoken text apart
                // from the bare names that motion and sound take.
                if (!quoted[2]) return Fail(error, lineNumber, "the line to say must be quoted");
                if (!CheckText(w[2], &why)) return Fail(error, lineNumber, why);
                r.text = w[2];
                break;
            case ResponseKind::Motion:
            case ResponseKind::Sound:
                if (quoted[2] || !IsScriptName(w[2])) return Fail(error, lineNumber, "a bad " + word + " name");
                r.text = w[2];
                break;
            case ResponseKind::Replay:
                if (quoted[2] || !ParseNumber(w[2], 0, kMaxNumber, &r.number)) return Fail(error, lineNumber, "a bad replay number");
                break;
        }
        s.responses.push_back(std::move(r));
        ++responses;
    }
    // Also reached when the file holds nothing but blank lines and comments.
    if (!haveMagic) return Fail(error, 0, "an empty file");
    if (!haveHeader) return Fail(error, 0, "no script statement");
    // The loop makes this test only when a further situation begins, so the last one needs it
    // here.
    if (!script.situations.empty() && script.situations.back().responses.empty())
        return Fail(error, lineNumber, "the last situation has no response");
    *out = std::move(script);
    return true;
}

bool LoadScriptFile(const char* path, ScriptDef* out, std::string* error) {
    if (!path || !*path) return Fail(error, 0, "no file name");
    std::string bytes;
    // Too large a file has its own message; any other result but Read is reported as a file that
    // cannot be opened.
    switch (platform::ReadWholeFile(path, kMaxFileSize, bytes)) {
        case platform::WholeFile::Read: break;
        case platform::WholeFile::TooLarge:
            return Fail(error, 0, std::string(path) + " is larger than " + std::to_string(kMaxFileSize) + " bytes");
        default: return Fail(error, 0, std::string("cannot open ") + path);
    }
    std::string why;
    if (!ParseScript(bytes.data(), bytes.size(), out, &why)) return Fail(error, 0, std::string(path) + ": " + why);
    return true;
}

// Writes statements in the order ParseScript insists on. Comments and the spacing of the source
// are not kept in a ScriptDef, so they do not come back. The values are not checked here: a
// ScriptDef built by hand must keep the parser's limits for its text to be readable.
std::string WriteScript(const ScriptDef& script) {
    std::string s = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    s += "script " + script.name + " " + KindName(script.kind) + "\n";
    for (const SituationDef& sit : script.situations) {
        s += "situation " + std::string(TriggerName(sit.trigger)) + " " + std::to_string(sit.group) + "\n";
        for (const Condition& c : sit.conditions) {
            // The operator indexes its table without a range check, unlike the names taken from
            // functions.
            s += "  when " + std::string(FactName(c.fact)) + " " + kOpNames[static_cast<int>(c.op)] + " ";
            // The parser takes a lie by name only, so its number must be turned back into the
            // word.
            s += c.fact == Fact::Lie ? std::string(LieName(c.value)) : std::to_string(c.value);
            s += "\n";
        }
        for (const ResponseDef& r : sit.responses) {
            const std::string weight = std::to_string(r.weight);
            switch (r.kind) {
                // The text goes out with no escaping, which works because a parsed line cannot
                // contain a double quote. The longest such line has 10 characters before the
                // quotes, 2 quotes and 240 of text: 252, well inside the limit of 400.
                case ResponseKind::Say: s += "  say " + weight + " \"" + r.text + "\"\n"; break;
                case ResponseKind::Motion: s += "  motion " + weight + " " + r.text + "\n"; break;
                case ResponseKind::Sound: s += "  sound " + weight + " " + r.text + "\n"; break;
                case ResponseKind::Replay: s += "  replay " + weight + " " + std::to_string(r.number) + "\n"; break;
            }
        }
    }
    return s;
}

}  // namespace golfsim::script
