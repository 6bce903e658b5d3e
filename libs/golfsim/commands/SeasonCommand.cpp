// Season files: the record of golfers, statistics and tournament results is
// read and written here; building and playing seasons is not available yet
// (those operations answer false, 0, null or empty).
#include "engine/SeasonCommand.h"

#include <cstring>

#include "engine/BaseUtil.h"
#include "engine/GolfKernel.h"
#include "engine/TBFile.h"

namespace {

// A name that can be a file name in the season folder.
bool SafeName(const char* name) {
    if (!name || !*name || std::strlen(name) > SeasonRecord::kMaxName) return false;
    if (std::strstr(name, "..")) return false;
    for (const char* c = name; *c; ++c)
        if (*c == '\\' || *c == '/' || *c == ':' || static_cast<unsigned char>(*c) < 32) return false;
    return true;
}

bool ReadText(TBFile& f, long size, std::string& out) {
    const uint32_t n = f.ReadUint32();
    if (f.Failed() || n > SeasonRecord::kMaxName || f.Tell() + static_cast<long>(n) > size) return false;
    out.assign(n, '\0');
    return n == 0 || f.Read(out.data(), n) == static_cast<int>(n);
}

void WriteText(TBFile& f, const std::string& s) {
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(s.size(), SeasonRecord::kMaxName));
    f.WriteUint32(n);
    if (n) f.Write(s.data(), n);
}

float ReadFloat(TBFile& f) {
    uint32_t bits = f.ReadUint32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v == v ? v : 0.0f;
}

void WriteFloat(TBFile& f, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    f.WriteUint32(bits);
}

constexpr long kGolferBytes = 4 * (SeasonRecord::kStats - 1) + 8;
constexpr long kResultBytes = 4 * (SeasonRecord::kRounds + 4);

// Stats where a smaller value ranks higher: putts and scoring.
bool LowerIsBetter(int stat) { return stat == 3 || stat == 4 || stat == 5; }

}  // namespace

bool SeasonRecord::Read(const char* file) {
    TBFile f;
    if (!file || !f.Open(file, "rb")) return false;
    const long size = f.Length();
    SeasonRecord r;
    if (f.ReadUint32() != kMagic || f.ReadUint32() != kVersion || f.Failed()) return false;
    if (!ReadText(f, size, r.name)) return false;
    const uint32_t golfers = f.ReadUint32();
    if (f.Failed() || golfers > kMaxGolfers) return false;
    for (uint32_t i = 0; i < golfers; ++i) {
        Golfer g;
        if (!ReadText(f, size, g.name) || f.Tell() + kGolferBytes > size) return false;
        for (int s = 1; s < kStats; ++s) g.stats[s] = ReadFloat(f);
        g.events = f.ReadInt32();
        g.money = f.ReadInt32();
        r.golfers.push_back(std::move(g));
    }
    const uint32_t tournaments = f.ReadUint32();
    if (f.Failed() || tournaments > kMaxTournaments) return false;
    for (uint32_t t = 0; t < tournaments; ++t) {
        Tournament tour;
        if (!ReadText(f, size, tour.name)) return false;
        if (f.Tell() + kResultBytes * static_cast<long>(golfers) > size) return false;
        tour.results.resize(golfers);
        for (Result& res : tour.results) {
            res.position = f.ReadInt32();
            res.tie = f.ReadInt32();
            for (int32_t& s : res.strokes) s = f.ReadInt32();
            res.score = f.ReadInt32();
            res.money = f.ReadInt32();
            if (res.position < 0) res.position = 0;
        }
        r.tournaments.push_back(std::move(tour));
    }
    if (f.Failed() || f.Tell() != size) return false;
    *this = std::move(r);
    return true;
}

bool SeasonRecord::Write(const char* file) const {
    if (golfers.size() > kMaxGolfers || tournaments.size() > kMaxTournaments) return false;
    TBFile f;
    if (!file || !f.Open(file, "wb")) return false;
    f.WriteUint32(kMagic);
    f.WriteUint32(kVersion);
    WriteText(f, name);
    f.WriteUint32(static_cast<uint32_t>(golfers.size()));
    for (const Golfer& g : golfers) {
        WriteText(f, g.name);
        for (int s = 1; s < kStats; ++s) WriteFloat(f, g.stats[s]);
        f.WriteInt32(g.events);
        f.WriteInt32(g.money);
    }
    f.WriteUint32(static_cast<uint32_t>(tournaments.size()));
    for (const Tournament& t : tournaments) {
        WriteText(f, t.name);
        for (size_t i = 0; i < golfers.size(); ++i) {
            Result res = i < t.results.size() ? t.results[i] : Result{};
            f.WriteInt32(res.position);
            f.WriteInt32(res.tie);
            for (int32_t s : res.strokes) f.WriteInt32(s);
            f.WriteInt32(res.score);
            f.WriteInt32(res.money);
        }
    }
    const bool ok = !f.Failed();
    f.Close();
    return ok;
}

SeasonCommand::SeasonCommand() : CGolfCommand(CGolfKernel::GetKernel()) {}

SeasonCommand::SeasonCommand(int season) : CGolfCommand(CGolfKernel::GetKernel()), seasonId(season) {}

SeasonCommand::~SeasonCommand() = default;

void SeasonCommand::Select(int season) { seasonId = season; }
void SeasonCommand::SelectTournament(int tournament) { tournamentId = tournament; }
void SeasonCommand::SelectRound(int round) { roundId = round; }
void SeasonCommand::SelectPlayer(int player) { playerId = player; }
// No season file, so no player of that name.
void SeasonCommand::SelectPlayer(const char*) {}

int SeasonCommand::Create() { return 0; }
int SeasonCommand::LoadFromFile(const char* name) {
    if (!SafeName(name)) return 0;
    CString folder;
    InstallDir(folder);
    CString path;
    path.Format("%s\\%s.gsf", static_cast<const char*>(folder), name);
    auto loaded = std::make_shared<SeasonRecord>();
    if (!loaded->Read(path)) return 0;
    record = std::move(loaded);
    playerId = 0;
    tournamentId = 0;
    return 1;
}
int SeasonCommand::MergeFromFile(const char*) { return 0; }
int SeasonCommand::SaveToFile() {
    if (!record || !SafeName(record->name.c_str())) return 0;
    CString folder;
    InstallDir(folder);
    CString path;
    path.Format("%s\\%s.gsf", static_cast<const char*>(folder), record->name.c_str());
    return record->Write(path) ? 1 : 0;
}
int SeasonCommand::Remove(bool) { return 0; }
int SeasonCommand::RemoveAll() {
    record.reset();
    return 1;
}
int SeasonCommand::RemoveFileOnly() { return 0; }
int SeasonCommand::Reset() { return 0; }
int SeasonCommand::LoadMidRound() { return 0; }
int SeasonCommand::SaveMidRound() { return 0; }
int SeasonCommand::ViewAsStats() { return 0; }
// The season folder: "Data\Seasons" under the install folder (which ends
// with its separator; empty: the working folder).
void SeasonCommand::InstallDir(CString& folder) { folder.Format("%sData\\Seasons", GetInstallDir()); }
const char* SeasonCommand::Name() const { return record ? record->name.c_str() : ""; }
void SeasonCommand::Name(const char*) {}
bool SeasonCommand::IsValidSeason() const { return record != nullptr; }
bool SeasonCommand::IsCompleted() const { return false; }
bool SeasonCommand::IsSavedMidRound() const { return false; }
int SeasonCommand::NumPlayers() const { return record ? static_cast<int>(record->golfers.size()) : 0; }
int SeasonCommand::NumTournaments() const { return record ? static_cast<int>(record->tournaments.size()) : 0; }

int SeasonCommand::TournamentAdd() { return 0; }
int SeasonCommand::TournamentCopy() { return 0; }
int SeasonCommand::TournamentReplace() { return 0; }
int SeasonCommand::TournamentRemove() { return 0; }
int SeasonCommand::TournamentBegin() { return 0; }
int SeasonCommand::TournamentFinish() { return 0; }
int SeasonCommand::TournamentSetPlayerScores() { return 0; }
void SeasonCommand::TournamentSimulateSuddenDeath(const char*) {}
bool SeasonCommand::IsTournamentCompleted() const { return false; }
bool SeasonCommand::IsTournamentCourseValid() const { return false; }
bool SeasonCommand::IsTournamentDateValid(int, int, int) const { return false; }
bool SeasonCommand::IsTournamentInProgress() const { return false; }
bool SeasonCommand::IsTournamentInSuddenDeath() const { return false; }
int SeasonCommand::TournamentCurrentRound() const { return 0; }
int SeasonCommand::TournamentNumRounds() const { return 0; }
int SeasonCommand::TournamentDateDay() const { return 0; }
void SeasonCommand::TournamentDateDay(int) {}
int SeasonCommand::TournamentDateMonth() const { return 0; }
void SeasonCommand::TournamentDateMonth(int) {}
int SeasonCommand::TournamentDateYear() const { return 0; }
void SeasonCommand::TournamentDateYear(int) {}
int SeasonCommand::TournamentDescription(CString& text) {
    text = "";
    return 0;
}
const char* SeasonCommand::TournamentName() const {
    if (!record || tournamentId < 0 || tournamentId >= NumTournaments()) return "";
    return record->tournaments[static_cast<size_t>(tournamentId)].name.c_str();
}
void SeasonCommand::TournamentName(const char*) {}
const char* SeasonCommand::TournamentOpponents() const { return ""; }
void SeasonCommand::TournamentOpponents(const char*) {}
int SeasonCommand::TournamentPrizesPurse() const { return 0; }
void SeasonCommand::TournamentPrizesPurse(int) {}
EVENTTYPE SeasonCommand::TournamentEventType() { return EVENTTYPE(0); }
void SeasonCommand::TournamentEventType(EVENTTYPE) {}
ELIGIBILITY SeasonCommand::TournamentEligibility(const char*, bool) { return ELIGIBILITY(0); }
int SeasonCommand::TournamentAddEligibility(ENROLLTYPE, int, int, EVENTTYPE) { return 0; }
int SeasonCommand::TournamentRemoveEligibility(int) { return 0; }
void SeasonCommand::TournamentRemoveAllEligibilities() {}
int SeasonCommand::TournamentAddRoundReference(int) { return 0; }
int SeasonCommand::TournamentRemoveRoundReference(int) { return 0; }
int SeasonCommand::TournamentRoundReference(int) const { return 0; }

int SeasonCommand::RoundAdd() { return 0; }
int SeasonCommand::RoundRemove() { return 0; }
int SeasonCommand::RoundFinish() { return 0; }
bool SeasonCommand::IsValidRound() const { return false; }
bool SeasonCommand::IsRoundCompleted() const { return false; }
bool SeasonCommand::IsRoundInProgress() const { return false; }
void SeasonCommand::RoundCourseGUID(const GUID*) {}
GUID* SeasonCommand::RoundCourseGUID() const { return nullptr; }
void SeasonCommand::RoundCourseName(const char*) {}
const char* SeasonCommand::RoundCourseName() { return ""; }
void SeasonCommand::RoundCutNumPlayers(int) {}
void SeasonCommand::RoundCutNumStrokes(int) {}
void SeasonCommand::RoundCutPercentage(int) {}
FAIRWAYCOND SeasonCommand::RoundConditionsFairwayCondition() { return FAIRWAYCOND(0); }
void SeasonCommand::RoundConditionsGreenSpeed(GREENCOND) {}
GREENCOND SeasonCommand::RoundConditionsGreenSpeed() { return GREENCOND(0); }
void SeasonCommand::RoundConditionsGreenSpeedFactor(float) {}
float SeasonCommand::RoundConditionsGreenSpeedFactor() const { return 0.0f; }
void SeasonCommand::RoundConditionsPinDifficulty(unsigned char) {}
unsigned char SeasonCommand::RoundConditionsPinDifficulty() const { return 0; }
void SeasonCommand::RoundConditionsRoughLength(ROUGHLENGTH) {}
ROUGHLENGTH SeasonCommand::RoundConditionsRoughLength() { return ROUGHLENGTH(0); }
void SeasonCommand::RoundConditionsSkyType(SKYTYPE) {}
SKYTYPE SeasonCommand::RoundConditionsSkyType() { return SKYTYPE(0); }
void SeasonCommand::RoundConditionsWindFactor(WINDSPEED) {}
WINDSPEED SeasonCommand::RoundConditionsWindFactor() { return WINDSPEED(0); }
void SeasonCommand::RoundRulesGimmieDistance(unsigned char) {}
unsigned char SeasonCommand::RoundRulesGimmieDistance() const { return 0; }
void SeasonCommand::RoundRulesMulligans(unsigned char) {}
unsigned char SeasonCommand::RoundRulesMulligans() const { return 0; }
void SeasonCommand::RoundRulesNumHoles(NUMBEROFHOLES) {}
NUMBEROFHOLES SeasonCommand::RoundRulesNumHoles() { return NUMBEROFHOLES(0); }
void SeasonCommand::RoundRulesOfPlay(unsigned long) {}
unsigned long SeasonCommand::RoundRulesOfPlay() const { return 0; }
void SeasonCommand::RoundRulesTypeOfPlay(TYPEOFPLAY) {}
TYPEOFPLAY SeasonCommand::RoundRulesTypeOfPlay() { return TOP_NONE; }
void SeasonCommand::RoundUIConditionsSelection(EventConditions) {}
EventConditions SeasonCommand::RoundUIConditionsSelection() { return EventConditions(0); }
void SeasonCommand::RoundUICutSelection(EventCut) {}
EventCut SeasonCommand::RoundUICutSelection() { return EventCut(0); }
void SeasonCommand::RoundUIEligibilitySelection(EventEligibility) {}
EventEligibility SeasonCommand::RoundUIEligibilitySelection() { return EventEligibility(0); }
void SeasonCommand::RoundUIPinsSelection(EventPins) {}
EventPins SeasonCommand::RoundUIPinsSelection() { return EventPins(0); }
void SeasonCommand::RoundUIWeatherSelection(EventWeather) {}
EventWeather SeasonCommand::RoundUIWeatherSelection() { return EventWeather(0); }

namespace {
const SeasonRecord::Golfer* GolferOf(const SeasonCommand& c) {
    if (!c.record || c.playerId < 0 || c.playerId >= c.NumPlayers()) return nullptr;
    return &c.record->golfers[static_cast<size_t>(c.playerId)];
}
const SeasonRecord::Result* ResultOf(const SeasonCommand& c) {
    if (!GolferOf(c) || c.tournamentId < 0 || c.tournamentId >= c.NumTournaments()) return nullptr;
    const auto& results = c.record->tournaments[static_cast<size_t>(c.tournamentId)].results;
    return static_cast<size_t>(c.playerId) < results.size() ? &results[static_cast<size_t>(c.playerId)] : nullptr;
}
float StatOf(const SeasonRecord::Golfer& g, int stat) {
    return stat >= 1 && stat < SeasonRecord::kStats ? g.stats[stat] : 0.0f;
}
}  // namespace

const char* SeasonCommand::PlayerName() const {
    const SeasonRecord::Golfer* g = GolferOf(*this);
    return g ? g->name.c_str() : "";
}
int SeasonCommand::PlayerResultsMoney() const { const SeasonRecord::Result* r = ResultOf(*this); return r ? r->money : 0; }
int SeasonCommand::PlayerResultsPosition() const { const SeasonRecord::Result* r = ResultOf(*this); return r ? r->position : 0; }
int SeasonCommand::PlayerResultsScore() const { const SeasonRecord::Result* r = ResultOf(*this); return r ? r->score : 0; }
int SeasonCommand::PlayerResultsStrokes(int round) const {
    const SeasonRecord::Result* r = ResultOf(*this);
    return r && round >= 0 && round < SeasonRecord::kRounds ? r->strokes[round] : 0;
}
int SeasonCommand::PlayerResultsTie() const { const SeasonRecord::Result* r = ResultOf(*this); return r && r->tie ? 1 : 0; }
float SeasonCommand::PlayerStats(STATTYPE stat) const {
    const SeasonRecord::Golfer* g = GolferOf(*this);
    return g ? StatOf(*g, static_cast<int>(stat)) : 0.0f;
}
int SeasonCommand::PlayerStatsEvents() const { const SeasonRecord::Golfer* g = GolferOf(*this); return g ? g->events : 0; }
int SeasonCommand::PlayerStatsMoneyEarnings() const { const SeasonRecord::Golfer* g = GolferOf(*this); return g ? g->money : 0; }
// 1 + the golfers strictly better (equal values share a rank); money ranks by
// earnings.
int SeasonCommand::PlayerStatsRanking(STATTYPE stat) const {
    const SeasonRecord::Golfer* g = GolferOf(*this);
    if (!g) return 0;
    const int s = static_cast<int>(stat);
    auto value = [s](const SeasonRecord::Golfer& o) {
        return s == 7 ? static_cast<double>(o.money) : static_cast<double>(StatOf(o, s));
    };
    const double mine = value(*g);
    int rank = 1;
    for (const SeasonRecord::Golfer& o : record->golfers)
        if (LowerIsBetter(s) ? value(o) < mine : value(o) > mine) ++rank;
    return rank;
}
