// Season operations on the engine's one current season (season index 0):
// files, tournaments, rounds, eligibility, progress and results.
#include "engine/SeasonCommand.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <strings.h>

#include "engine/BaseUtil.h"
#include "engine/CourseManager.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TBFile.h"
#include "libs/golfsim/play/SavedRound.h"
#include "libs/golfsim/season/SeasonStore.h"
#include "platform/files.h"

using Rec = SeasonRecord;

namespace {

// Lower is better for putts and scoring.
bool LowerIsBetter(int stat) { return stat == 3 || stat == 4 || stat == 5; }

// A null pointer becomes empty text, so setters that pass their argument through here accept null.
// The limit counts bytes, and longer text loses its tail.
std::string Cut(const char* text, size_t limit) {
    std::string s = text ? text : "";
    return s.substr(0, limit);
}

// One golfer of the game being played: name, strokes of the round, strokes
// against par, and whether every hole of the round has a score.
struct GameScore {
    std::string name;
    // Sum over the holes of the round, counting those already played even when the round is
    // incomplete.
    int strokes = 0;
    // Taken from the golfer's out and in totals, not from the hole loop that fills strokes.
    int score = 0;
    bool complete = false;
};

// The golfers of a group are its members.
void AddGolfer(std::vector<CPlayer*>& out, CPlayer* p) {
    // Null golfers are dropped here, so neither the recursion nor GameGolfers has to test what
    // GetPlayer returns.
    if (!p) return;
    if (p->IsAIGroup()) {
        // The group itself is not listed. Each member goes through AddGolfer again, so a group
        // inside a group is flattened too.
        AIGroup::Members* members = static_cast<AIGroup*>(p)->GetMembers();
        for (int i = 0; i < members->GetSize(); ++i)
            if (PlayerReference* m = members->GetAt(i)) AddGolfer(out, m->GetPlayer());
        return;
    }
    out.push_back(p);
}

// The golfers of the season game being played; none outside a season game.
std::vector<CPlayer*> GameGolfers() {
    std::vector<CPlayer*> out;
    CGolfKernel* k = CGolfKernel::GetKernel();
    CGameSettings* gs = k ? k->GameSettings() : nullptr;
    // The empty list doubles as the answer "no season game": GameScores then returns nothing,
    // RoundFinish records no strokes and IsRoundCompleted cannot report a finished card.
    if (!gs || !gs->IsSeasonGame()) return out;
    CGameSettings::PlayerArray* selected = gs->GetSelectedPlayers();
    for (int i = 0; i < selected->GetSize(); ++i)
        if (PlayerReference* ref = selected->GetAt(i)) AddGolfer(out, ref->GetPlayer());
    return out;
}

// Adds up the adjusted strokes of holes first to last, both included. A hole with 0 strokes counts
// as not played: with 17 of 18 holes scored, strokes holds the 17-hole sum and complete is false.
GameScore ScoreOf(CPlayer* p, int first, int last) {
    GameScore g;
    g.name = p->GetName();
    // Set before the quitter test on purpose: a quitter returns complete with 0 strokes, so
    // IsRoundCompleted does not wait for them and RoundFinish skips them.
    g.complete = true;
    // A golfer who left the round has played it out, with no score for it.
    if (p->IsQuitter()) return g;
    for (int h = first; h <= last; ++h) {
        const unsigned s = p->GetAdjustedStrokes(h, false);
        if (s == 0) g.complete = false;
        g.strokes += static_cast<int>(s);
    }
    g.score = p->OutScore() + p->InScore();
    return g;
}

std::vector<GameScore> GameScores() {
    std::vector<GameScore> out;
    const std::vector<CPlayer*> golfers = GameGolfers();
    // Golfers in the list prove that the kernel and its settings exist, which is why the next line
    // uses them without a null test.
    if (golfers.empty()) return out;
    CGameSettings* gs = CGolfKernel::GetKernel()->GameSettings();
    const int first = std::max(1, gs->FirstHoleNumber());
    // Keeps the range from running backwards and ends it at hole 72 at the latest. With first 1, a
    // last hole of 0 becomes 1 and one of 90 becomes 72.
    const int last = std::clamp(gs->LastHoleNumber(), first, 72);
    for (CPlayer* p : golfers) out.push_back(ScoreOf(p, first, last));
    return out;
}

}  // namespace

// No record of its own is set here, so the command works on the shared current season and sees
// changes other commands make to it.
SeasonCommand::SeasonCommand() : CGolfCommand(CGolfKernel::GetKernel()) { Select(0); }

// The number is kept in seasonId for later calls of Select; Season() does not look at it when it
// picks the record.
SeasonCommand::SeasonCommand(int season) : CGolfCommand(CGolfKernel::GetKernel()) { Select(season); }

SeasonCommand::~SeasonCommand() = default;

// A record held by this command takes precedence over the shared current season. The pointer is
// borrowed and may be null, and it must not be kept across Create, LoadFromFile or RemoveAll,
// which can replace or release the record.
SeasonRecord* SeasonCommand::Season() const { return record ? record.get() : season::Current().get(); }

// Checks tournamentId on each call, so a stale or negative selection gives null instead of a bad
// index. The pointer leads into the tournaments vector: adding, inserting or erasing a tournament
// can invalidate it.
SeasonRecord::Tournament* SeasonCommand::Tour() const {
    SeasonRecord* r = Season();
    if (!r || tournamentId < 0 || tournamentId >= static_cast<int>(r->tournaments.size())) return nullptr;
    return &r->tournaments[static_cast<size_t>(tournamentId)];
}

// Removed rounds stay in the vector, because tournaments refer to rounds by index, and are hidden
// here instead. A non-null result is thus a round still in use.
SeasonRecord::Round* SeasonCommand::CurrentRound() const {
    SeasonRecord* r = Season();
    if (!r || roundId < 0 || roundId >= static_cast<int>(r->rounds.size())) return nullptr;
    SeasonRecord::Round* round = &r->rounds[static_cast<size_t>(roundId)];
    return round->removed ? nullptr : round;
}

// A new selection starts on the season's current tournament and its round.
void SeasonCommand::Select(int season) {
    seasonId = season;
    SeasonRecord* r = Season();
    // The tournament has to be found first, since the round index is looked up from it. Both are
    // -1 without a season, which makes Tour() and CurrentRound() return null.
    tournamentId = r ? season::CurrentTournament(*r) : -1;
    roundId = r ? season::CurrentRoundIndex(*r, tournamentId) : -1;
    playerId = 0;
}
// Takes the index unchecked, since Tour() tests it at each use. The selected round does not
// follow: roundId keeps its value until SelectRound or Select changes it.
void SeasonCommand::SelectTournament(int tournament) { tournamentId = tournament; }
void SeasonCommand::SelectRound(int round) { roundId = round; }
void SeasonCommand::SelectPlayer(int player) { playerId = player; }
// Matches without regard to case. The loop runs to the end, so of two golfers with the same name
// the later one is selected; with no match playerId stays -1 and the player getters return empty
// or zero values.
void SeasonCommand::SelectPlayer(const char* name) {
    playerId = -1;
    SeasonRecord* r = Season();
    for (size_t i = 0; r && name && i < r->golfers.size(); ++i)
        if (strcasecmp(r->golfers[i].name.c_str(), name) == 0) playerId = static_cast<int>(i);
}

// ---- the season and its file ----

int SeasonCommand::Create() {
    // A record of its own would hide the new shared season from Season(), so it is released first.
    record.reset();
    season::Current() = std::make_shared<SeasonRecord>();
    Select(0);
    // There is no failing path here, so this 0 does not mean failure as it does in LoadFromFile
    // and SaveToFile.
    return 0;
}

int SeasonCommand::LoadFromFile(const char* name) {
    if (!season::IsFileName(name)) return 0;
    CString folder;
    InstallDir(folder);
    // Reads into a fresh record, so a file that cannot be read leaves the current season and the
    // selection untouched.
    auto loaded = std::make_shared<SeasonRecord>();
    const std::string path = season::FilePath(folder, name);
    std::string damage;
    if (!loaded->Read(path.c_str(), &damage)) {
        // Damage text is reported to the user; a failed read without such text just returns 0.
        if (!damage.empty()) CErrorCommand().DamagedFile(path.c_str(), damage.c_str());
        return 0;
    }
    // The file's name is the season's name.
    loaded->name = name;
    // From here on Season() must find the loaded record, so the command's own one is released
    // before Select works out the new indexes.
    record.reset();
    season::Current() = std::move(loaded);
    Select(0);
    return 1;
}

// Adds the tournaments of another season file after the current ones.
int SeasonCommand::MergeFromFile(const char* name) {
    // The merge happens in memory alone; SaveToFile has to follow if it is to last.
    SeasonRecord* r = Season();
    if (!r || !season::IsFileName(name)) return 0;
    CString folder;
    InstallDir(folder);
    SeasonRecord other;
    const std::string path = season::FilePath(folder, name);
    std::string damage;
    if (!other.Read(path.c_str(), &damage)) {
        if (!damage.empty()) CErrorCommand().DamagedFile(path.c_str(), damage.c_str());
        return 0;
    }
    // Tested on the combined count before anything is added, so the merge takes the whole file or
    // none of it.
    if (r->tournaments.size() + other.tournaments.size() > Rec::kMaxTournaments) return 0;
    // Works on a copy of each tournament, because its round numbers, results and progress are
    // rewritten before it joins this season.
    for (Rec::Tournament t : other.tournaments) {
        // Round numbers are indexes into the other season's list and must be renumbered. If this
        // season holds 10 rounds, a tournament listing rounds 0 and 1 gets copies at 10 and 11 and
        // lists those.
        for (int32_t& id : t.rounds) {
            r->rounds.push_back(other.rounds[static_cast<size_t>(id)]);
            id = static_cast<int32_t>(r->rounds.size() - 1);
        }
        // Results are matched to golfers by index, and the other file's golfers are not taken
        // over, so its results would fall to the wrong people. Blank ones are made, one for each
        // golfer of this season.
        t.results.assign(r->golfers.size(), Rec::Result{});
        t.state = Rec::kNotStarted;
        t.currentRound = 1;
        r->tournaments.push_back(std::move(t));
    }
    return 1;
}

int SeasonCommand::SaveToFile() {
    SeasonRecord* r = Season();
    if (!r || !season::IsFileName(r->name.c_str())) return 0;
    CString folder;
    InstallDir(folder);
    // The return value is ignored because the folder may already exist; whether the save worked is
    // decided by the write that follows.
    CreateDirectoryA(folder, nullptr);
    if (!r->Write(season::FilePath(folder, r->name.c_str()).c_str())) return 0;
    // The halfway save is deleted after the season file that no longer refers to it has been
    // written. If that write fails, the function has already returned with midRoundDropped still
    // set, so a later save tries again. The index test spares a file that is in use.
    if (r->midRoundDropped && r->midRoundTournament < 0) DeleteFileA(season::MidRoundPath(folder, r->name.c_str()).c_str());
    r->midRoundDropped = false;
    return 1;
}

int SeasonCommand::Remove(bool files) {
    SeasonRecord* r = Season();
    if (!r) return 0;
    // The files go first, because their paths are built from the name in the record that RemoveAll
    // releases. Failing to delete them does not stop the removal from memory.
    if (files) RemoveFileOnly();
    return RemoveAll();
}

int SeasonCommand::RemoveAll() {
    // The shared season is released when this command was working on it. If the command holds a
    // different record, that one alone is dropped and the current season stays.
    if (!record || record == season::Current()) season::Current().reset();
    record.reset();
    tournamentId = -1;
    roundId = -1;
    return 1;
}

int SeasonCommand::RemoveFileOnly() {
    SeasonRecord* r = Season();
    if (!r || !season::IsFileName(r->name.c_str())) return 0;
    CString folder;
    InstallDir(folder);
    // The halfway save may not exist, so its result is ignored; the return value speaks for the
    // season file alone. The season in memory is left as it is.
    DeleteFileA(season::MidRoundPath(folder, r->name.c_str()).c_str());
    return DeleteFileA(season::FilePath(folder, r->name.c_str()).c_str()) ? 1 : 0;
}

// Back to the start: no results, statistics or progress; the schedule stays.
int SeasonCommand::Reset() {
    SeasonRecord* r = Season();
    if (!r) return 0;
    // Each golfer is rebuilt from the name, with the other fields at their defaults. List order
    // and length do not change, so indexes to golfers remain valid.
    for (Rec::Golfer& g : r->golfers) g = Rec::Golfer{g.name};
    for (Rec::Tournament& t : r->tournaments) {
        t.state = Rec::kNotStarted;
        t.currentRound = 1;
        // One blank result for each golfer, at the golfer's own index; code such as ResultOf
        // relies on that pairing.
        t.results.assign(r->golfers.size(), Rec::Result{});
        for (int32_t id : t.rounds) r->rounds[static_cast<size_t>(id)].state = Rec::kNotStarted;
    }
    r->playing = false;
    // Marks the halfway save for deletion, which waits for the next SaveToFile; Reset itself
    // writes no file.
    DropMidRound();
    Select(seasonId);
    return 1;
}

// ---- a round left halfway ----

namespace {

CGameSettings* EngineSettings() {
    CGolfKernel* k = CGolfKernel::GetKernel();
    return k ? k->GameSettings() : nullptr;
}

// A folder with the same name does not count as a file.
bool FileExists(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// A person of this machine plays in the game about to be played.
bool PersonPlays(CGameSettings* gs) {
    // A remote game is ruled out as a whole, before any golfer is looked at.
    if (!gs || gs->IsRemoteGame()) return false;
    CGameSettings::PlayerArray* selected = gs->GetSelectedPlayers();
    for (int i = 0; i < selected->GetSize(); ++i) {
        PlayerReference* ref = selected->GetAt(i);
        CPlayer* p = ref ? ref->GetPlayer() : nullptr;
        if (p && p->IsLocalHuman() && !p->IsRemote() && !p->IsAIGolfer()) return true;
    }
    return false;
}

// The golfers of a loaded game join it as they were saved: each game's
// golfers in order, in their pairing (the stored names when the file keeps
// no round).
void SelectSavedGolfers(CGameSettings& gs) {
    std::vector<golfsim::play::SavedRound> rounds;
    const std::vector<uint8_t>& held = gs.HeldRound();
    // Without a decodable round the stored names are selected in their order, and no pairing is
    // set.
    if (held.empty() || !golfsim::play::DecodeRounds(held.data(), held.size(), &rounds)) {
        for (const std::string& name : gs.StoredSelection()) gs.SetSelectedPlayer(name.c_str());
        return;
    }
    // Games are put in order of pairing before golfers are selected: rounds saved with pairings 2,
    // 0, 1 are joined as 0, 1, 2. Within one game the saved order of golfers is kept.
    std::sort(rounds.begin(), rounds.end(), [](const auto& a, const auto& b) { return a.pairing < b.pairing; });
    CGameSettings::PlayerArray* selected = gs.GetSelectedPlayers();
    for (const golfsim::play::SavedRound& round : rounds)
        for (const golfsim::play::SavedGolfer& g : round.golfers) {
            // A golfer who cannot be selected is passed over, and the others still join.
            if (!gs.SetSelectedPlayer(g.name.c_str())) continue;
            // The result of SetSelectedPlayer is used just as success or failure, so the golfer is
            // found again by name, ignoring case, to receive the pairing.
            for (int i = 0; i < selected->GetSize(); ++i) {
                CPlayer* p = selected->GetAt(i) ? selected->GetAt(i)->GetPlayer() : nullptr;
                if (p && strcasecmp(p->GetName(), g.name.c_str()) == 0) p->Pairing(round.pairing);
            }
        }
}

}  // namespace

// The round has a mid-round file to go on from; while a person plays it here,
// leaving it halfway keeps it (SaveMidRound).
bool SeasonCommand::IsSavedMidRound() const {
    SeasonRecord* r = Season();
    const Rec::Tournament* t = Tour();
    const Rec::Round* round = CurrentRound();
    // A halfway save matters just while the round is in progress; a finished or unstarted round
    // has nothing to go on from.
    if (!r || !t || !round || round->state != Rec::kInProgress) return false;
    if (r->playing) return true;
    // The season remembers one halfway save, by tournament index and round number. If it was made
    // in round 2 of tournament 3, selecting tournament 4 or moving on to round 3 gives false here.
    if (r->midRoundTournament != tournamentId || r->midRoundNumber != t->currentRound) return false;
    CString folder;
    // InstallDir is not a const method, hence the cast; it just fills the folder text and leaves
    // the command unchanged.
    const_cast<SeasonCommand*>(this)->InstallDir(folder);
    return season::IsFileName(r->name.c_str()) && FileExists(season::MidRoundPath(folder, r->name.c_str()));
}

// The game as it stands goes to the mid-round file and the season file
// records it.
int SeasonCommand::SaveMidRound() {
    SeasonRecord* r = Season();
    Rec::Tournament* t = Tour();
    const Rec::Round* round = CurrentRound();
    CGameSettings* gs = EngineSettings();
    if (!r || !t || !round || round->state != Rec::kInProgress || !gs || !gs->IsSeasonGame() ||
        !season::IsFileName(r->name.c_str()))
        return 0;
    CString folder;
    InstallDir(folder);
    CreateDirectoryA(folder, nullptr);
    // The game is written before the season record mentions it. If this fails, the record keeps
    // its earlier state and does not point to a save that was not made.
    if (!gs->SaveToFile(season::MidRoundPath(folder, r->name.c_str()).c_str(), true)) return 0;
    r->midRoundTournament = tournamentId;
    r->midRoundNumber = t->currentRound;
    // The path is the same for each halfway save of this season, so a deletion still pending from
    // an earlier one must not hit the file just written.
    r->midRoundDropped = false;
    // Play has stopped, so from now on IsSavedMidRound has to find the file instead of answering
    // from this flag.
    r->playing = false;
    return SaveToFile();
}

// The saved game becomes the engine's game, its golfers chosen as they
// played; the season keeps the save until the round is finished.
int SeasonCommand::LoadMidRound() {
    SeasonRecord* r = Season();
    CGameSettings* gs = EngineSettings();
    // The playing test is needed besides IsSavedMidRound, which answers true during play without
    // looking for a file.
    if (!r || r->playing || !gs || !IsSavedMidRound()) return 0;
    CString folder;
    InstallDir(folder);
    const std::string path = season::MidRoundPath(folder, r->name.c_str());
    // Only a game of this season is taken.
    CGameSettings check;
    // The file is first read into separate settings, so a game of another kind or another season
    // is refused before the engine's own game is touched. Season names are compared without regard
    // to case.
    if (!golfsim::play::LoadKeptGame(check, path.c_str()) || !check.IsSeasonGame() ||
        strcasecmp(check.TourName(), r->name.c_str()) != 0)
        return 0;
    if (!gs->LoadFromFile(path.c_str(), true)) return 0;
    // Must come after the load, because the golfers are taken from the round data and stored names
    // that the loaded settings hold.
    SelectSavedGolfers(*gs);
    return gs->GetSelectedPlayers()->GetSize() > 0 ? 1 : 0;
}

// The save of a round left halfway is no longer needed: the season forgets
// it now, and its file goes with the next write of the season file.
void SeasonCommand::DropMidRound() {
    SeasonRecord* r = Season();
    if (!r) return;
    // Set when there was a save to forget, and not cleared otherwise, so a second call before the
    // season file is written does not lose the pending deletion.
    if (r->midRoundTournament >= 0) r->midRoundDropped = true;
    // A negative tournament index means no halfway save; other methods test for exactly that.
    r->midRoundTournament = -1;
    r->midRoundNumber = 0;
}

// Statistics are kept up to date as tournaments finish.
int SeasonCommand::ViewAsStats() {
    SeasonRecord* r = Season();
    if (!r) return 0;
    // Goes through the completed tournaments in list order and works out the standings of each
    // again; others are left out.
    for (size_t t = 0; t < r->tournaments.size(); ++t)
        if (r->tournaments[t].state == Rec::kCompleted) season::UpdateStandings(*r, static_cast<int>(t), true);
    return 1;
}

// The season folder: "Data\Seasons" under the install folder, with its separator.
void SeasonCommand::InstallDir(CString& folder) { folder.Format("%sData\\Seasons\\", GetInstallDir()); }

// The text belongs to the record, so a caller must copy it if it is to outlive a rename or a
// change of season.
const char* SeasonCommand::Name() const {
    SeasonRecord* r = Season();
    return r ? r->name.c_str() : "";
}
// The name also forms the file paths, so after a rename SaveToFile writes under the new name. No
// file is renamed or deleted here.
void SeasonCommand::Name(const char* name) {
    if (SeasonRecord* r = Season()) r->name = Cut(name, season::kMaxSeasonName);
}
bool SeasonCommand::IsValidSeason() const { return Season() != nullptr; }
bool SeasonCommand::IsCompleted() const {
    SeasonRecord* r = Season();
    // A season without tournaments does not count as completed, although it has no current
    // tournament either.
    return r && !r->tournaments.empty() && season::CurrentTournament(*r) < 0;
}
int SeasonCommand::NumPlayers() const { return Season() ? static_cast<int>(Season()->golfers.size()) : 0; }
int SeasonCommand::NumTournaments() const { return Season() ? static_cast<int>(Season()->tournaments.size()) : 0; }

// ---- tournaments ----

int SeasonCommand::TournamentAdd() {
    SeasonRecord* r = Season();
    if (!r || r->tournaments.size() >= Rec::kMaxTournaments) return -1;
    Rec::Tournament t;
    // Gives each known golfer a blank result, so golfer indexes can be used on the results from
    // the start.
    t.results.resize(r->golfers.size());
    r->tournaments.push_back(t);
    tournamentId = static_cast<int>(r->tournaments.size() - 1);
    // The new tournament has no rounds yet, so the round selection is cleared rather than left on
    // a round of another tournament.
    roundId = -1;
    return tournamentId;
}

// A working copy (with copies of its rounds) at the end of the list.
int SeasonCommand::TournamentCopy() {
    SeasonRecord* r = Season();
    Rec::Tournament* t = Tour();
    if (!r || !t || r->tournaments.size() >= Rec::kMaxTournaments) return -1;
    // Taken by value, because adding to the list below may move its elements. Results and state
    // are copied along with the schedule.
    Rec::Tournament copy = *t;
    // Each round is duplicated so that editing the copy leaves the original's rounds alone. With
    // 12 rounds in the season, a tournament listing 3 and 4 is copied as one listing 12 and 13.
    for (int32_t& id : copy.rounds) {
        r->rounds.push_back(r->rounds[static_cast<size_t>(id)]);
        id = static_cast<int32_t>(r->rounds.size() - 1);
    }
    r->tournaments.push_back(std::move(copy));
    tournamentId = static_cast<int>(r->tournaments.size() - 1);
    return tournamentId;
}

// Moves the current tournament to its place by date (after those of the
// same or an earlier date) and returns its new index.
int SeasonCommand::TournamentReplace() {
    SeasonRecord* r = Season();
    if (!r || !Tour()) return -1;
    // The old index is kept because a halfway save refers to tournaments by index and has to be
    // corrected after the move.
    const int from = tournamentId;
    Rec::Tournament t = std::move(r->tournaments[static_cast<size_t>(tournamentId)]);
    r->tournaments.erase(r->tournaments.begin() + tournamentId);
    // Builds one number that sorts by date: 12 April 2003 gives 2003 * 10000 + 4 * 100 + 12 =
    // 20030412.
    auto when = [](const Rec::Tournament& x) { return x.year * 10000 + x.month * 100 + x.day; };
    // The scan stops at the first later date, so it expects the other tournaments to be in date
    // order. Among dates 1, 12 and 20 April, one moved to 12 April gets index 2, behind its equal.
    size_t at = 0;
    while (at < r->tournaments.size() && when(r->tournaments[at]) <= when(t)) ++at;
    r->tournaments.insert(r->tournaments.begin() + static_cast<long>(at), std::move(t));
    tournamentId = static_cast<int>(at);
    // A round saved halfway follows its tournament to its new place.
    int32_t& saved = r->midRoundTournament;
    if (saved == from) {
        saved = tournamentId;
    } else if (saved >= 0) {
        // First undo the gap left by the erase, then make room for the insert. Moving index 1 to 3
        // takes a save on 3 to 2, where the second test leaves it. Moving 3 to 0 leaves a save on
        // 1 alone at first, then makes it 2.
        if (saved > from) --saved;
        if (saved >= tournamentId) ++saved;
    }
    return tournamentId;
}

int SeasonCommand::TournamentRemove() {
    SeasonRecord* r = Season();
    Rec::Tournament* t = Tour();
    if (!r || !t) return 0;
    // Rounds are flagged instead of erased, since erasing would shift the indexes held by other
    // tournaments.
    for (int32_t id : t->rounds) r->rounds[static_cast<size_t>(id)].removed = true;
    // A round saved halfway goes with its tournament, or moves up with it.
    if (r->midRoundTournament == tournamentId) DropMidRound();
    else if (r->midRoundTournament > tournamentId) --r->midRoundTournament;
    r->tournaments.erase(r->tournaments.begin() + tournamentId);
    // After the erase, tournamentId would name the tournament that followed, or nothing at all, so
    // the selection is worked out afresh.
    Select(seasonId);
    return 1;
}

int SeasonCommand::TournamentBegin() {
    Rec::Tournament* t = Tour();
    SeasonRecord* r = Season();
    // A completed tournament cannot be started again, and one without rounds has nothing to play.
    // A tournament found by Tour() also proves that the season pointer is not null.
    if (!t || t->state == Rec::kCompleted || t->rounds.empty()) return 0;
    t->state = Rec::kInProgress;
    // The selection is moved to the tournament's current round, so CurrentRound() and the round
    // getters refer to the round about to be played.
    roundId = season::CurrentRoundIndex(*r, tournamentId);
    if (roundId >= 0) r->rounds[static_cast<size_t>(roundId)].state = Rec::kInProgress;
    // A round a person plays here is kept when left halfway.
    r->playing = PersonPlays(EngineSettings());
    return SaveToFile();
}

// Every golfer of the game is entered in the tournament's results, and its
// running total becomes its score in the tournament's finished rounds plus
// the holes of this round it has on its card (a resumed round's): the
// leaderboard's total is the event's, not the round's.
int SeasonCommand::TournamentSetPlayerScores() {
    SeasonRecord* r = Season();
    if (!r || !Tour()) return 0;
    for (CPlayer* p : GameGolfers()) {
        const int who = season::EnsureGolfer(*r, p->GetName());
        // Stops at the first golfer who cannot be entered; those before them already have their
        // new totals.
        if (who < 0) return 0;
        const Rec::Tournament* t = Tour();
        // A golfer without a result yet brings nothing over from earlier rounds.
        const int carried = static_cast<size_t>(who) < t->results.size() ? t->results[static_cast<size_t>(who)].score : 0;
        // AddToTotalScore takes a difference, so the present total is subtracted. With -3 carried
        // over, +1 on the card and a total of +1, it adds -3 + 1 - 1 = -3, which makes -2. A
        // second call then adds 0.
        p->AddToTotalScore(carried + p->OutScore() + p->InScore() - p->TotalScore());
    }
    return 1;
}

int SeasonCommand::TournamentFinish() {
    SeasonRecord* r = Season();
    Rec::Tournament* t = Tour();
    if (!r || !t) return 0;
    // Closes the rounds whatever their state, so a tournament can be finished without each round
    // having gone through RoundFinish.
    for (int32_t id : t->rounds) r->rounds[static_cast<size_t>(id)].state = Rec::kCompleted;
    t->currentRound = std::max<int32_t>(1, static_cast<int32_t>(t->rounds.size()));
    t->state = Rec::kCompleted;
    // The last argument is true for completed tournaments, as in ViewAsStats, and false while one
    // is still running, as in RoundFinish.
    season::UpdateStandings(*r, tournamentId, true);
    r->playing = false;
    // Has to precede SaveToFile, so that the same save also deletes the halfway file.
    if (r->midRoundTournament == tournamentId) DropMidRound();
    // The outcome is kept in a variable because Select must come afterwards: it moves the
    // selection away from the tournament just finished.
    const int saved = SaveToFile();
    Select(seasonId);
    return saved;
}

// Sudden death is settled at once: the named golfer wins the tie for first.
void SeasonCommand::TournamentSimulateSuddenDeath(const char* player) {
    SeasonRecord* r = Season();
    Rec::Tournament* t = Tour();
    if (!r || !t || !player) return;
    const int winner = season::EnsureGolfer(*r, player);
    if (winner < 0) return;
    // A winner index of 0 or more also ends the sudden death as far as IsTournamentInSuddenDeath
    // is concerned. The change is in memory until the season file is next written.
    t->playoffWinner = winner;
    season::UpdateStandings(*r, tournamentId, t->state == Rec::kCompleted);
}

bool SeasonCommand::IsTournamentCompleted() const { return Tour() && Tour()->state == Rec::kCompleted; }
bool SeasonCommand::IsTournamentInProgress() const { return Tour() && Tour()->state == Rec::kInProgress; }
// A tie for first is settled by TournamentSimulateSuddenDeath when asked.
bool SeasonCommand::IsTournamentInSuddenDeath() const {
    const Rec::Tournament* t = Tour();
    // A tie matters from the last round on. In a tournament of 4 rounds, currentRound 3 returns
    // false here, however many golfers share first place.
    if (!t || t->currentRound < static_cast<int>(t->rounds.size())) return false;
    int leaders = 0;
    for (const Rec::Result& res : t->results) leaders += res.position == 1 ? 1 : 0;
    // Two or more golfers at position 1 make a tie, until a playoff winner has been named.
    return leaders > 1 && t->playoffWinner < 0;
}

// Every round is on an installed course.
bool SeasonCommand::IsTournamentCourseValid() const {
    const Rec::Tournament* t = Tour();
    CGolfKernel* k = CGolfKernel::GetKernel();
    // A tournament without rounds is not valid, since the loop below would otherwise find nothing
    // wrong with it.
    if (!t || t->rounds.empty() || !k || !k->CourseManager()) return false;
    for (int32_t id : t->rounds)
        if (!k->CourseManager()->FindCourse(Season()->rounds[static_cast<size_t>(id)].courseGuid)) return false;
    return true;
}

bool SeasonCommand::IsTournamentDateValid(int day, int month, int year) const {
    return season::IsValidDate(day, month, year);
}

// Rounds count from 1, so 0 can only mean that no tournament is selected.
int SeasonCommand::TournamentCurrentRound() const { return Tour() ? Tour()->currentRound : 0; }
int SeasonCommand::TournamentNumRounds() const { return Tour() ? static_cast<int>(Tour()->rounds.size()) : 0; }
int SeasonCommand::TournamentDateDay() const { return Tour() ? Tour()->day : 0; }
// Changing the day, month or year does not move the tournament in the list; TournamentReplace does
// that once the date is complete.
void SeasonCommand::TournamentDateDay(int day) {
    if (Tour()) Tour()->day = day;
}
int SeasonCommand::TournamentDateMonth() const { return Tour() ? Tour()->month : 0; }
void SeasonCommand::TournamentDateMonth(int month) {
    if (Tour()) Tour()->month = month;
}
int SeasonCommand::TournamentDateYear() const { return Tour() ? Tour()->year : 0; }
void SeasonCommand::TournamentDateYear(int year) {
    if (Tour()) Tour()->year = year;
}

// Date, name and course, tab separated.
int SeasonCommand::TournamentDescription(CString& text) {
    const Rec::Tournament* t = Tour();
    if (!t) {
        text = "";
        return 0;
    }
    const char* course = "";
    // The first round's course stands for the whole tournament; the column is empty when there are
    // no rounds.
    if (!t->rounds.empty()) course = Season()->rounds[static_cast<size_t>(t->rounds[0])].course.c_str();
    // The month comes first, and the year is padded to at least two digits but not shortened: 12
    // April 2003 shows as 4/12/2003.
    text.Format("%d/%d/%02d\t%s\t%s", t->month, t->day, t->year, t->name.c_str(), course);
    return 1;
}

const char* SeasonCommand::TournamentName() const { return Tour() ? Tour()->name.c_str() : ""; }
void SeasonCommand::TournamentName(const char* name) {
    if (Tour()) Tour()->name = Cut(name, 32);
}
const char* SeasonCommand::TournamentOpponents() const { return Tour() ? Tour()->opponents.c_str() : ""; }
void SeasonCommand::TournamentOpponents(const char* opponents) {
    if (Tour()) Tour()->opponents = Cut(opponents, Rec::kMaxName);
}
int SeasonCommand::TournamentPrizesPurse() const { return Tour() ? Tour()->purse : 0; }
void SeasonCommand::TournamentPrizesPurse(int purse) {
    if (Tour()) Tour()->purse = std::max(0, purse);
}
EVENTTYPE SeasonCommand::TournamentEventType() { return EVENTTYPE(Tour() ? Tour()->eventType : 0); }
void SeasonCommand::TournamentEventType(EVENTTYPE type) {
    if (Tour()) Tour()->eventType = std::clamp(static_cast<int>(type), 0, 3);
}

// 4 eligible; 2 missed this tournament's cut; 3 not among the leaders an
// entry asks for; 0 no season record of that golfer while entries ask for
// one. Entries of kind 6 take the first N of the money list; before any
// tournament is completed there is no list and everyone plays.
ELIGIBILITY SeasonCommand::TournamentEligibility(const char* player, bool) {
    SeasonRecord* r = Season();
    const Rec::Tournament* t = Tour();
    if (!r || !t || !player) return ELIGIBILITY(0);
    // The cut is tested before the entries, so a golfer who missed it is refused even where the
    // tournament is open. Golfers and results share their index, and the loop stops at the shorter
    // of the two lists.
    for (size_t i = 0; i < r->golfers.size() && i < t->results.size(); ++i)
        if (strcasecmp(r->golfers[i].name.c_str(), player) == 0 && t->results[i].missedCut) return ELIGIBILITY(2);
    // No entries means the tournament is open to everyone left after the cut.
    if (t->eligibilities.empty()) return ELIGIBILITY(4);
    bool anyDone = false;
    for (const Rec::Tournament& o : r->tournaments) anyDone = anyDone || o.state == Rec::kCompleted;
    if (!anyDone) return ELIGIBILITY(4);
    int me = -1;
    for (size_t i = 0; i < r->golfers.size(); ++i)
        if (strcasecmp(r->golfers[i].name.c_str(), player) == 0) me = static_cast<int>(i);
    if (me < 0) return ELIGIBILITY(0);
    int rank = 1;
    // Counts the golfers with strictly more money, so equal earnings share a rank. Earnings of
    // 500, 300, 300 and 100 rank 1, 2, 2 and 4.
    for (const Rec::Golfer& g : r->golfers) rank += g.money > r->golfers[static_cast<size_t>(me)].money ? 1 : 0;
    // One matching entry is enough. With first at 3, ranks 1 to 3 get in and rank 4 falls through
    // to the answer 3. Entries of other kinds admit nobody here.
    for (const Rec::Eligibility& e : t->eligibilities)
        if (e.enroll == 6 && rank <= e.first) return ELIGIBILITY(4);
    return ELIGIBILITY(3);
}

// Returns the index of the new entry, which TournamentRemoveEligibility takes, or -1 when the list
// is full or a value is out of range.
int SeasonCommand::TournamentAddEligibility(ENROLLTYPE enroll, int from, int to, EVENTTYPE type) {
    Rec::Tournament* t = Tour();
    if (!t || t->eligibilities.size() >= Rec::kMaxEligibilities) return -1;
    if (static_cast<int>(enroll) < 0 || from < 0 || static_cast<int>(type) < 0 || static_cast<int>(type) > 3)
        return -1;
    t->eligibilities.push_back({static_cast<int32_t>(enroll), from, to, static_cast<int32_t>(type)});
    return static_cast<int>(t->eligibilities.size() - 1);
}

int SeasonCommand::TournamentRemoveEligibility(int index) {
    Rec::Tournament* t = Tour();
    if (!t || index < 0 || index >= static_cast<int>(t->eligibilities.size())) return 0;
    // Later entries move down by one, so indexes a caller kept for them must be adjusted.
    t->eligibilities.erase(t->eligibilities.begin() + index);
    return 1;
}

void SeasonCommand::TournamentRemoveAllEligibilities() {
    if (Tour()) Tour()->eligibilities.clear();
}

// Takes the season-wide index that RoundAdd returns. A removed round is refused, because
// CurrentRound() would not show it.
int SeasonCommand::TournamentAddRoundReference(int round) {
    SeasonRecord* r = Season();
    Rec::Tournament* t = Tour();
    if (!r || !t || round < 0 || round >= static_cast<int>(r->rounds.size()) ||
        r->rounds[static_cast<size_t>(round)].removed || t->rounds.size() >= Rec::kMaxTournamentRounds)
        return -1;
    t->rounds.push_back(round);
    // The new count is also the round's 1-based place, the number TournamentRoundReference
    // expects; failure is -1, not 0.
    return static_cast<int>(t->rounds.size());
}

// The argument is the season-wide round index, not the place within the tournament. The round
// itself stays in the season.
int SeasonCommand::TournamentRemoveRoundReference(int round) {
    Rec::Tournament* t = Tour();
    if (!t) return 0;
    auto at = std::find(t->rounds.begin(), t->rounds.end(), round);
    if (at == t->rounds.end()) return 0;
    t->rounds.erase(at);
    return 1;
}

// Round i (1-based) of the tournament; -1 when none.
int SeasonCommand::TournamentRoundReference(int index) const {
    const Rec::Tournament* t = Tour();
    if (!t || index < 1 || index > static_cast<int>(t->rounds.size())) return -1;
    return t->rounds[static_cast<size_t>(index - 1)];
}

// ---- rounds ----

int SeasonCommand::RoundAdd() {
    SeasonRecord* r = Season();
    if (!r) return -1;
    // The round belongs to no tournament yet; its index has to be passed to
    // TournamentAddRoundReference for that.
    r->rounds.push_back(Rec::Round{});
    roundId = static_cast<int>(r->rounds.size() - 1);
    return roundId;
}

int SeasonCommand::RoundRemove() {
    SeasonRecord::Round* round = CurrentRound();
    if (!round) return 0;
    // After this CurrentRound() returns null, so the round setters do nothing until another round
    // is selected. The index is still needed on the next line to take the round out of the
    // selected tournament.
    round->removed = true;
    TournamentRemoveRoundReference(roundId);
    return 1;
}

// Records the game's strokes for the current round, then moves on to the next
// round; the season file is written.
int SeasonCommand::RoundFinish() {
    SeasonRecord* r = Season();
    Rec::Tournament* t = Tour();
    if (!r || !t || t->state == Rec::kCompleted || t->rounds.empty()) return 0;
    // Keeps the stored number inside the list, so the lookup on the next line has a valid index.
    const int n = std::clamp<int32_t>(t->currentRound, 1, static_cast<int32_t>(t->rounds.size()));
    // The round is found through the tournament's own progress, not through roundId, so a caller's
    // SelectRound does not change which round is finished.
    Rec::Round& round = r->rounds[static_cast<size_t>(t->rounds[static_cast<size_t>(n - 1)])];
    // Scores are added just for a round in progress. Finishing the last round twice therefore does
    // not count its score twice, since it is completed by then. The limit on n protects the
    // strokes array.
    if (round.state == Rec::kInProgress && n <= Rec::kRounds) {
        for (const GameScore& g : GameScores()) {
            const int who = season::EnsureGolfer(*r, g.name);
            // Zero strokes come from a quitter or a golfer with no hole played; their result for
            // the round is left as it was.
            if (who < 0 || g.strokes <= 0) continue;
            // Must come before the reference below is taken: it ensures an element at index who,
            // and resizing later could leave the reference dangling.
            t->results.resize(r->golfers.size());
            Rec::Result& res = t->results[static_cast<size_t>(who)];
            // Strokes are stored for each round by 0-based index, while the score adds up over the
            // tournament: -2 after round 1 and +1 in round 2 leave -1.
            res.strokes[n - 1] = g.strokes;
            res.score += g.score;
        }
    }
    // Comes after the scores are recorded and before the state changes, because the test still
    // needs to see the round in progress.
    if (round.state == Rec::kInProgress) season::ApplyCut(*r, tournamentId, n);
    round.state = Rec::kCompleted;
    r->playing = false;
    if (r->midRoundTournament == tournamentId) DropMidRound();
    // After the last round the number stays where it is. The tournament also stays in progress,
    // since TournamentFinish is what completes it.
    if (n < static_cast<int>(t->rounds.size())) t->currentRound = n + 1;
    t->state = Rec::kInProgress;
    season::UpdateStandings(*r, tournamentId, false);
    // The tournament may have moved on to its next round, so the round selection is brought along.
    roundId = season::CurrentRoundIndex(*r, tournamentId);
    return SaveToFile();
}

bool SeasonCommand::IsValidRound() const { return CurrentRound() != nullptr; }

// The current round is complete once every golfer of the game has a score
// on every hole of it.
bool SeasonCommand::IsRoundCompleted() const {
    const Rec::Round* round = CurrentRound();
    if (!round) return false;
    // A stored completion is enough; the game being played is consulted just for a round in
    // progress.
    if (round->state == Rec::kCompleted) return true;
    if (round->state != Rec::kInProgress) return false;
    const std::vector<GameScore> scores = GameScores();
    // With no golfers the loop below would find nobody incomplete and report a finished round, so
    // an empty game has to be answered here.
    if (scores.empty()) return false;
    for (const GameScore& g : scores)
        if (!g.complete) return false;
    return true;
}

bool SeasonCommand::IsRoundInProgress() const { return CurrentRound() && CurrentRound()->state == Rec::kInProgress; }

void SeasonCommand::RoundCourseGUID(const GUID* course) {
    if (CurrentRound() && course) CurrentRound()->courseGuid = *course;
}
// Points into the season's own round, so writing through it changes the season. Adding a round may
// move the list and leave the pointer dangling.
GUID* SeasonCommand::RoundCourseGUID() const { return CurrentRound() ? &CurrentRound()->courseGuid : nullptr; }
void SeasonCommand::RoundCourseName(const char* name) {
    if (CurrentRound()) CurrentRound()->course = Cut(name, Rec::kMaxName);
}
const char* SeasonCommand::RoundCourseName() { return CurrentRound() ? CurrentRound()->course.c_str() : ""; }
void SeasonCommand::RoundCutNumPlayers(int players) {
    if (CurrentRound()) CurrentRound()->cutPlayers = std::max(0, players);
}
void SeasonCommand::RoundCutNumStrokes(int strokes) {
    if (CurrentRound()) CurrentRound()->cutStrokes = std::max(0, strokes);
}
// Stored within 0 to 100; -5 becomes 0 and 120 becomes 100.
void SeasonCommand::RoundCutPercentage(int percentage) {
    if (CurrentRound()) CurrentRound()->cutPercentage = std::clamp(percentage, 0, 100);
}

// Defines a getter and a setter of the same name for one field. Without a current round the getter
// returns the type's value for 0 and the setter does nothing; the setter does no range check.
#define ROUND_FIELD(Getter, Type, field)                                                    \
    Type SeasonCommand::Getter() { return Type(CurrentRound() ? CurrentRound()->field : 0); } \
    void SeasonCommand::Getter(Type v) {                                                    \
        if (CurrentRound()) CurrentRound()->field = static_cast<int32_t>(v);                \
    }
ROUND_FIELD(RoundConditionsGreenSpeed, GREENCOND, greenSpeed)
ROUND_FIELD(RoundConditionsRoughLength, ROUGHLENGTH, roughLength)
ROUND_FIELD(RoundConditionsSkyType, SKYTYPE, sky)
ROUND_FIELD(RoundConditionsWindFactor, WINDSPEED, wind)
ROUND_FIELD(RoundRulesNumHoles, NUMBEROFHOLES, numHoles)
ROUND_FIELD(RoundUIConditionsSelection, EventConditions, uiConditions)
ROUND_FIELD(RoundUICutSelection, EventCut, uiCut)
ROUND_FIELD(RoundUIEligibilitySelection, EventEligibility, uiEligibility)
ROUND_FIELD(RoundUIPinsSelection, EventPins, uiPins)
ROUND_FIELD(RoundUIWeatherSelection, EventWeather, uiWeather)
#undef ROUND_FIELD

// The fairway follows the green: fast greens, firm fairways.
FAIRWAYCOND SeasonCommand::RoundConditionsFairwayCondition() {
    // With a round the result is 1 to 5, even if the stored speed lies outside: 0 gives 1 and 7
    // gives 5. The value 0 is returned when there is no round.
    return FAIRWAYCOND(CurrentRound() ? std::clamp(CurrentRound()->greenSpeed, 1, 5) : 0);
}
void SeasonCommand::RoundConditionsGreenSpeedFactor(float factor) {
    // A NaN is not equal to itself, so this comparison catches it and stores 0 instead.
    if (CurrentRound()) CurrentRound()->greenSpeedFactor = factor == factor ? factor : 0.0f;
}
float SeasonCommand::RoundConditionsGreenSpeedFactor() const { return CurrentRound() ? CurrentRound()->greenSpeedFactor : 0.0f; }
void SeasonCommand::RoundConditionsPinDifficulty(unsigned char difficulty) {
    // Values above 3 are stored as 3; the type already rules out negative ones.
    if (CurrentRound()) CurrentRound()->pinDifficulty = std::min<unsigned char>(difficulty, 3);
}
unsigned char SeasonCommand::RoundConditionsPinDifficulty() const { return CurrentRound() ? CurrentRound()->pinDifficulty : 0; }
void SeasonCommand::RoundRulesGimmieDistance(unsigned char distance) {
    if (CurrentRound()) CurrentRound()->gimme = distance;
}
unsigned char SeasonCommand::RoundRulesGimmieDistance() const { return CurrentRound() ? CurrentRound()->gimme : 0; }
void SeasonCommand::RoundRulesMulligans(unsigned char mulligans) {
    if (CurrentRound()) CurrentRound()->mulligans = mulligans;
}
unsigned char SeasonCommand::RoundRulesMulligans() const { return CurrentRound() ? CurrentRound()->mulligans : 0; }
void SeasonCommand::RoundRulesOfPlay(unsigned long rules) {
    // The record keeps 32 bits; where unsigned long is wider, higher bits are dropped.
    if (CurrentRound()) CurrentRound()->rulesOfPlay = static_cast<uint32_t>(rules);
}
unsigned long SeasonCommand::RoundRulesOfPlay() const { return CurrentRound() ? CurrentRound()->rulesOfPlay : 0; }
void SeasonCommand::RoundRulesTypeOfPlay(TYPEOFPLAY type) {
    if (CurrentRound()) CurrentRound()->typeOfPlay = static_cast<int32_t>(type);
}
TYPEOFPLAY SeasonCommand::RoundRulesTypeOfPlay() {
    return CurrentRound() ? static_cast<TYPEOFPLAY>(CurrentRound()->typeOfPlay) : TOP_NONE;
}

// ---- the selected golfer ----

namespace {
// An index out of range gives null, which includes the -1 that SelectPlayer leaves when a name is
// not found.
const Rec::Golfer* GolferOf(const SeasonCommand& c, const SeasonRecord* r) {
    if (!r || c.playerId < 0 || c.playerId >= static_cast<int>(r->golfers.size())) return nullptr;
    return &r->golfers[static_cast<size_t>(c.playerId)];
}
const Rec::Result* ResultOf(const SeasonCommand& c, const SeasonRecord* r) {
    // GolferOf also covers a null season, so the season can be used from here on.
    if (!GolferOf(c, r) || c.tournamentId < 0 || c.tournamentId >= static_cast<int>(r->tournaments.size()))
        return nullptr;
    const auto& results = r->tournaments[static_cast<size_t>(c.tournamentId)].results;
    // The results can be shorter than the golfer list, for instance when a golfer joined the
    // season later, so the index is tested against them as well.
    return static_cast<size_t>(c.playerId) < results.size() ? &results[static_cast<size_t>(c.playerId)] : nullptr;
}
// Index 0 and anything from kStats upward read as 0 instead of reaching outside the usable
// entries.
float StatOf(const Rec::Golfer& g, int stat) { return stat >= 1 && stat < Rec::kStats ? g.stats[stat] : 0.0f; }
}  // namespace

const char* SeasonCommand::PlayerName() const {
    const Rec::Golfer* g = GolferOf(*this, Season());
    return g ? g->name.c_str() : "";
}
int SeasonCommand::PlayerResultsMoney() const { const Rec::Result* r = ResultOf(*this, Season()); return r ? r->money : 0; }
int SeasonCommand::PlayerResultsPosition() const { const Rec::Result* r = ResultOf(*this, Season()); return r ? r->position : 0; }
int SeasonCommand::PlayerResultsScore() const { const Rec::Result* r = ResultOf(*this, Season()); return r ? r->score : 0; }
// The round counts from 0 here, unlike in TournamentRoundReference: the strokes RoundFinish stores
// for round 1 are read with 0.
int SeasonCommand::PlayerResultsStrokes(int round) const {
    const Rec::Result* r = ResultOf(*this, Season());
    return r && round >= 0 && round < Rec::kRounds ? r->strokes[round] : 0;
}
int SeasonCommand::PlayerResultsTie() const { const Rec::Result* r = ResultOf(*this, Season()); return r && r->tie ? 1 : 0; }
float SeasonCommand::PlayerStats(STATTYPE stat) const {
    const Rec::Golfer* g = GolferOf(*this, Season());
    return g ? StatOf(*g, static_cast<int>(stat)) : 0.0f;
}
int SeasonCommand::PlayerStatsEvents() const { const Rec::Golfer* g = GolferOf(*this, Season()); return g ? g->events : 0; }
int SeasonCommand::PlayerStatsMoneyEarnings() const { const Rec::Golfer* g = GolferOf(*this, Season()); return g ? g->money : 0; }
// 1 + the golfers strictly better (equal values share a rank); money ranks by
// earnings. Where lower is better, 0 is no value (no round played): it ranks
// below every value.
int SeasonCommand::PlayerStatsRanking(STATTYPE stat) const {
    const SeasonRecord* r = Season();
    const Rec::Golfer* g = GolferOf(*this, r);
    if (!g) return 0;
    const int s = static_cast<int>(stat);
    auto value = [s](const Rec::Golfer& o) {
        const double v = s == 7 ? static_cast<double>(o.money) : static_cast<double>(StatOf(o, s));
        // Turning 0 into infinity puts golfers without a value last. For stat 3, the values 28.5,
        // 0 and 27.9 rank 2, 3 and 1.
        return LowerIsBetter(s) && v == 0.0 ? std::numeric_limits<double>::infinity() : v;
    };
    const double mine = value(*g);
    // The comparison below is strict, so the golfer does not count against themselves, and two
    // golfers without a value share one rank.
    int rank = 1;
    for (const Rec::Golfer& o : r->golfers)
        if (LowerIsBetter(s) ? value(o) < mine : value(o) > mine) ++rank;
    return rank;
}
