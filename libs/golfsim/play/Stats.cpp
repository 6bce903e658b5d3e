#include "engine/Stats.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/BaseUtil.h"
#include "engine/GolfCommand.h"
#include "engine/TBFile.h"
#include "platform/atomic_file.h"
#include "platform/files.h"

namespace {

// Parts that add several counts are summed in 64 bits: loaded counts may be anything.
float Ratio(int64_t part, int64_t whole) {
    return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0.0f;
}

constexpr size_t kCourseFields = sizeof(CourseStatsData) / sizeof(int32_t);
static_assert(sizeof(CourseStatsData) == kCourseFields * sizeof(int32_t), "course statistics are int32 fields only");
static_assert(sizeof(StatsCounts) % sizeof(int32_t) == 0, "statistics counts are int32 fields only");

// A course statistics file: a program path as it stands, or a bare file
// name in the install folder. A relative name that leaves that folder or
// names a subfolder is refused (empty).
std::string CourseStatsPath(const char* file) {
    if (!file || !*file) return {};
    if (file[0] == '/' || file[0] == '\\') return file;
    const std::string name = file;
    if (name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..") return {};
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return {};
    return std::string(GetInstallDir()) + name;
}

}  // namespace

// ---- CommonStats

CommonStats::CommonStats() { std::memset(&counts, 0, sizeof(counts)); }

int CommonStats::NumHoles() const { return counts.holes; }
int CommonStats::NumStrokes() const { return counts.strokes; }
int CommonStats::NumDrives() const { return counts.drives; }
int CommonStats::NumFairwayDrives() const { return counts.fairwayDrives; }
int CommonStats::NumPutts() const { return counts.putts; }
int CommonStats::NumRegulationGreens() const { return counts.regulationGreens; }
int CommonStats::NumRounds() const { return counts.rounds; }
int CommonStats::NumHolesInOne() const { return counts.holesInOne; }
int CommonStats::NumBirdies() const { return counts.birdies; }
int CommonStats::NumPars() const { return counts.pars; }
int CommonStats::NumEagles() const { return counts.eagles; }
int CommonStats::NumDoubleEagles() const { return counts.doubleEagles; }
int CommonStats::NumberBogeys() const { return counts.bogeys; }
int CommonStats::NumberDoubleBogeys() const { return counts.doubleBogeys; }
int CommonStats::NumberOther() const { return counts.other; }

float CommonStats::ParBreakers() const {
    return Ratio(int64_t{counts.doubleEagles} + counts.eagles + counts.birdies, counts.holes);
}
float CommonStats::Eagles() const { return Ratio(int64_t{counts.doubleEagles} + counts.eagles, counts.holes); }
float CommonStats::Birdies() const { return Ratio(counts.birdies, counts.holes); }
float CommonStats::Pars() const { return Ratio(counts.pars, counts.holes); }
float CommonStats::Bogeys() const { return Ratio(counts.bogeys, counts.holes); }
float CommonStats::Other() const { return Ratio(int64_t{counts.doubleBogeys} + counts.other, counts.holes); }
float CommonStats::DriveAccuracy() const { return Ratio(counts.fairwayDrives, counts.drives); }
float CommonStats::GreensInReg() const { return Ratio(counts.regulationGreens, counts.holes); }
float CommonStats::PuttsPerHole() const { return Ratio(counts.putts, counts.holes); }
float CommonStats::AverageScore() const { return Ratio(counts.strokes, counts.holes); }

void CommonStats::AddHole(const HoleResult& hole) {
    ++counts.holes;
    counts.strokes += hole.strokes;
    counts.par += hole.par;
    counts.putts += hole.putts;
    if (hole.drive) {
        ++counts.drives;
        if (hole.fairwayHit) ++counts.fairwayDrives;
        counts.driveDistance += hole.driveDistance;
        if (hole.driveYards > counts.longestDriveYards) counts.longestDriveYards = hole.driveYards;
    }
    if (hole.greenInRegulation)
        ++counts.regulationGreens;
    else {
        ++counts.scrambleChances;
        if (hole.strokes <= hole.par) ++counts.scrambles;
    }
    if (hole.strokes == 1) ++counts.holesInOne;
    if (hole.chipIn) ++counts.chipIns;
    if (hole.fromSand) {
        ++counts.sandChances;
        if (hole.strokes <= hole.par) ++counts.sandSaves;
    }
    int diff = hole.strokes - hole.par;
    if (diff <= -3)
        ++counts.doubleEagles;
    else if (diff == -2)
        ++counts.eagles;
    else if (diff == -1)
        ++counts.birdies;
    else if (diff == 0)
        ++counts.pars;
    else if (diff == 1)
        ++counts.bogeys;
    else if (diff == 2)
        ++counts.doubleBogeys;
    else
        ++counts.other;
    switch (hole.par) {
    case 3: ++counts.par3Holes, counts.par3Strokes += hole.strokes; break;
    case 4: ++counts.par4Holes, counts.par4Strokes += hole.strokes; break;
    case 5: ++counts.par5Holes, counts.par5Strokes += hole.strokes; break;
    default: break;
    }
}

void CommonStats::AddRound(int strokes) {
    ++counts.rounds;
    if (strokes > 0 && (counts.bestRound == 0 || strokes < counts.bestRound)) counts.bestRound = strokes;
}

// ---- PlayerStats

PlayerStats::PlayerStats(CPlayer* p) : player(p) { std::memset(&games, 0, sizeof(games)); }

// Strokes per 18 holes, from every hole played: rounds shorter than 18 holes
// count too (a golfer who played only short rounds still has an average).
float PlayerStats::AverageScore() const { return Ratio(counts.strokes, counts.holes) * 18.0f; }

// The round's counts come from AddHole when a hole is finished, so a stroke
// alone records nothing here.
bool PlayerStats::AfterStrokeStats(bool putt) { return false; }

// The hole's result is recorded by AddHole (see AfterStrokeStats).
bool PlayerStats::InHoleStats(bool holed) { return false; }

void PlayerStats::SaveWinnings(int amount) { games.winnings += amount; }
void PlayerStats::SaveSkinsWinnings(int amount) { games.skinsWinnings += amount; }
void PlayerStats::SaveSkillsWinnings(int amount) { games.skillsWinnings += amount; }
void PlayerStats::SaveNumSkinsGamesPlayed(int n) { games.skinsGamesPlayed += n; }
void PlayerStats::SaveNumSkinsEventsWon(int n) { games.skinsEventsWon += n; }
void PlayerStats::SaveNumTotalSkinsWon(int n) { games.totalSkinsWon += n; }
void PlayerStats::SaveMatchWins(int n) { games.matchWins += n; }
void PlayerStats::SaveMatchLosses(int n) { games.matchLosses += n; }
void PlayerStats::SaveMatchHalves(int n) { games.matchHalves += n; }
void PlayerStats::SaveSkillsGamesPlayed(int n) { games.skillsGamesPlayed += n; }
void PlayerStats::SaveSkillsEventsWon(int n) { games.skillsEventsWon += n; }
void PlayerStats::SaveBraskWins(int n) { games.braskWins += n; }
void PlayerStats::SaveBraskLosses(int n) { games.braskLosses += n; }
void PlayerStats::SetTotalSidePoints(int n) { games.sidePoints = n; }
void PlayerStats::SetCurrentPlayNowLevel(int level) { games.playNowLevel = level; }

int PlayerStats::CurrentPlayNowLevel() const { return games.playNowLevel; }
bool PlayerStats::IsMasterPlayer() const { return games.playNowLevel > kPlayNowScenarios; }
int PlayerStats::NumYards() const { return counts.longestDriveYards; }
int PlayerStats::SkillsWinnings() const { return games.skillsWinnings; }
int PlayerStats::SkinsWinnings() const { return games.skinsWinnings; }
int PlayerStats::Winnings() const { return games.winnings; }
float PlayerStats::Par3() const { return Ratio(counts.par3Strokes, counts.par3Holes); }
float PlayerStats::Par4() const { return Ratio(counts.par4Strokes, counts.par4Holes); }
float PlayerStats::Par5() const { return Ratio(counts.par5Strokes, counts.par5Holes); }
int PlayerStats::NumSidePoints() const { return games.sidePoints; }
float PlayerStats::Scramble() const { return Ratio(counts.scrambles, counts.scrambleChances); }
int PlayerStats::NumChipIns() const { return counts.chipIns; }
float PlayerStats::SandSaves() const { return Ratio(counts.sandSaves, counts.sandChances); }
float PlayerStats::AverageDistance() const { return Ratio(counts.driveDistance, counts.drives); }

int PlayerStats::CalHandicap() const {
    if (counts.holes <= 0) return 0;
    double over18 = static_cast<double>(counts.strokes - counts.par) * 18.0 / counts.holes;
    long h = std::lround(over18 * 0.96);
    return h < 0 ? 0 : static_cast<int>(h);
}

int PlayerStats::GetHandicap() const { return counts.holes >= 18 ? CalHandicap() : -1; }

// ---- HoleStats

HoleStats::HoleStats(CPlayer* p) : PlayerStats(p) {}

bool HoleStats::AfterStrokeStats(bool putt) {
    HoleStroke s{};
    s.number = strokes + 1;
    s.putt = putt ? 1 : 0;
    strokeList.push_back(s);
    ++strokes;
    if (putt) ++putts;
    return true;
}

// The hole's result is recorded with AddHole.
bool HoleStats::InHoleStats(bool holed) { return false; }

// ---- CourseStats

CourseStats::CourseStats(CourseStatsData* d) : data(d) {
    if (data) counts = data->counts;
}

float CourseStats::AverageScore() const { return Ratio(counts.strokes, counts.rounds); }

bool CourseStats::Load(const char* file, std::string* damage) {
    if (damage) damage->clear();
    const std::string path = CourseStatsPath(file);
    if (!data || path.empty()) return false;
    TBFile f;
    if (!f.Open(path.c_str(), "rb")) return false;
    const long size = static_cast<long>((3 + kCourseFields) * sizeof(int32_t));
    auto refuse = [&](const char* why) {
        if (damage) *damage = why;
        return false;
    };
    if (f.Length() < 12) return refuse(f.Length() == 0 ? "it is empty" : "it ends early");
    uint32_t magic = f.ReadUint32();
    uint32_t version = f.ReadUint32();
    uint32_t fields = f.ReadUint32();
    if (f.Failed()) return false;
    if (magic != kFileMagic) return refuse("it is not a course statistics file");
    if (version != kFileVersion || fields != kCourseFields) return refuse("its version is not one this program reads");
    if (f.Length() != size) return refuse(f.Length() < size ? "it ends early" : "it has bytes after its end");
    int32_t values[kCourseFields];
    for (size_t i = 0; i < kCourseFields; ++i) values[i] = f.ReadInt32();
    if (f.Failed()) return false;
    CourseStatsData loaded;
    std::memcpy(&loaded, values, sizeof(loaded));
    *data = loaded;
    counts = data->counts;
    return true;
}

void CourseStats::Clear() {
    std::memset(&counts, 0, sizeof(counts));
    if (data) std::memset(data, 0, sizeof(*data));
}

bool CourseStats::Save(const char* file) const {
    const std::string path = CourseStatsPath(file);
    if (!data || path.empty()) return false;
    int32_t values[kCourseFields];
    std::memcpy(values, data, sizeof(values));
    // Through a scratch file: a save cut short keeps the course's old figures.
    return platform::ReplaceFile(platform::ToPosixPath(path), [&](const std::string& scratch) {
        TBFile f;
        if (!f.Open(scratch.c_str(), "wb")) return false;
        f.WriteUint32(kFileMagic);
        f.WriteUint32(kFileVersion);
        f.WriteUint32(static_cast<uint32_t>(kCourseFields));
        for (int32_t v : values) f.WriteInt32(v);
        const bool ok = !f.Failed();
        return f.Close() == 1 && ok;
    });
}

namespace {

constexpr unsigned long kTextRestart = 32193;  // "The course's statistics start again from nothing."

struct PendingRound {
    std::string file;
    std::vector<HoleResult> holes;
    std::vector<int> rounds;
    int par = 0;
    int yards = 0;
};

std::vector<PendingRound>& Pending() {
    static std::vector<PendingRound> pending;
    return pending;
}

}  // namespace

void CourseStats::AddPendingRound(const char* file, const std::vector<HoleResult>& holes,
                                  const std::vector<int>& rounds, int par, int yards) {
    if (!file || !*file || (holes.empty() && rounds.empty())) return;
    for (PendingRound& p : Pending()) {
        if (p.file != file) continue;
        p.holes.insert(p.holes.end(), holes.begin(), holes.end());
        p.rounds.insert(p.rounds.end(), rounds.begin(), rounds.end());
        p.par = par;
        p.yards = yards;
        return;
    }
    Pending().push_back({file, holes, rounds, par, yards});
}

bool CourseStats::KeepPendingRounds(std::string* failedFile) {
    std::vector<PendingRound> pending = std::move(Pending());
    Pending().clear();
    bool ok = true;
    for (const PendingRound& p : pending) {
        CourseStatsData data{};
        CourseStats stats(&data);
        std::string damage;
        if (!stats.Load(p.file.c_str(), &damage)) {
            // A damaged file is kept aside, not written over unseen.
            if (!damage.empty()) CErrorCommand().DamagedFile(CourseStatsPath(p.file.c_str()).c_str(), damage.c_str(), kTextRestart);
            stats.Clear();
        }
        for (const HoleResult& h : p.holes) stats.RecordHole(h);
        for (int strokes : p.rounds) stats.RecordRound(strokes);
        data.par = p.par;
        data.yards = p.yards;
        if (!stats.Save(p.file.c_str()) && ok) {
            ok = false;
            if (failedFile) *failedFile = CourseStatsPath(p.file.c_str());
        }
    }
    return ok;
}

std::string CourseStats::FilePath(const char* file) { return CourseStatsPath(file); }

void CourseStats::DropPendingRounds() { Pending().clear(); }

std::string CourseStats::RoundJournal() { return platform::ToPosixPath(std::string(GetInstallDir()) + "RoundStats.jnl"); }

void CourseStats::RecordHole(const HoleResult& hole) {
    AddHole(hole);
    if (data) data->counts = counts;
}

void CourseStats::RecordRound(int strokes) {
    AddRound(strokes);
    if (data) data->counts = counts;
}

int CourseStats::BestRound() const { return counts.bestRound; }
int CourseStats::TotalNumRounds() const { return counts.rounds; }
int CourseStats::TotalPar() const { return data ? data->par : 0; }
int CourseStats::TotalYards() const { return data ? data->yards : 0; }
int CourseStats::TotalNumHolesInOne() const { return counts.holesInOne; }
// The course's figures are per finished round: a course without a round shows
// none. Rates per round come in eighteenths, so the page's x 18 prints them per
// round also for rounds shorter than 18 holes.
float CourseStats::TotalAverageScore() const { return AverageScore(); }
float CourseStats::TotalGreensInReg() const { return counts.rounds > 0 ? GreensInReg() : 0.0f; }
float CourseStats::TotalPuttsPerHole() const { return counts.rounds > 0 ? PuttsPerHole() : 0.0f; }
float CourseStats::TotalDriveAccuracy() const { return counts.rounds > 0 ? DriveAccuracy() : 0.0f; }
float CourseStats::TotalBirdies() const {
    return Ratio(int64_t{counts.doubleEagles} + counts.eagles + counts.birdies, int64_t{counts.rounds} * 18);
}
float CourseStats::TotalPars() const { return Ratio(counts.pars, int64_t{counts.rounds} * 18); }
float CourseStats::TotalBogeys() const { return Ratio(counts.bogeys, int64_t{counts.rounds} * 18); }
float CourseStats::TotalOther() const {
    return Ratio(int64_t{counts.doubleBogeys} + counts.other, int64_t{counts.rounds} * 18);
}
