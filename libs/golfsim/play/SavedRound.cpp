// Saved rounds: the record of a game's round in a settings file, taking it
// from the running games and putting it back into a loaded game.
#include "libs/golfsim/play/SavedRound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "engine/DebugLog.h"
#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/Position.h"
#include "engine/Stats.h"
#include "libs/golfsim/ByteRecord.h"
#include "libs/golfsim/play/EngineGame.h"
#include "platform/platform.h"

namespace golfsim::play {
namespace {

using golfsim::ByteReader;
using golfsim::ByteWriter;

constexpr uint8_t kRecordVersion = 1;
constexpr int kMaxPar = 10;

void F64(ByteWriter& w, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    w.U32(static_cast<uint32_t>(bits));
    w.U32(static_cast<uint32_t>(bits >> 32));
}

double F64(ByteReader& r) {
    uint64_t bits = r.U32();
    bits |= static_cast<uint64_t>(r.U32()) << 32;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v) || std::fabs(v) > kMaxSavedCoordinate) r.Fail();
    return v;
}

void I32(ByteWriter& w, int v) { w.U32(static_cast<uint32_t>(v)); }

// A signed value within [lo, hi]; anything else fails the read.
int I32(ByteReader& r, int lo, int hi) {
    const int v = static_cast<int32_t>(r.U32());
    if (v < lo || v > hi) r.Fail();
    return v;
}

void WriteScore(ByteWriter& w, const HoleScore& h) {
    I32(w, h.hole);
    I32(w, h.par);
    I32(w, h.strokes);
    I32(w, h.putts);
    I32(w, h.penalties);
    w.U8(static_cast<uint8_t>((h.holed ? 1 : 0) | (h.pickedUp ? 2 : 0) | (h.fairwayHit ? 4 : 0) |
                              (h.greenInRegulation ? 8 : 0) | (h.chipIn ? 16 : 0) | (h.fromSand ? 32 : 0)));
    F64(w, h.driveInches);
}

HoleScore ReadScore(ByteReader& r) {
    HoleScore h;
    h.hole = I32(r, 0, kMaxSavedHoleNumber);
    h.par = I32(r, 0, kMaxPar);
    h.strokes = I32(r, 0, kMaxSavedStrokes);
    h.putts = I32(r, 0, kMaxSavedStrokes);
    h.penalties = I32(r, 0, kMaxSavedStrokes);
    const uint8_t bits = r.U8();
    if (bits > 63 || h.putts > h.strokes || h.penalties > h.strokes) r.Fail();
    h.holed = bits & 1;
    h.pickedUp = bits & 2;
    h.fairwayHit = bits & 4;
    h.greenInRegulation = bits & 8;
    h.chipIn = bits & 16;
    h.fromSand = bits & 32;
    h.driveInches = F64(r);
    if (h.driveInches < 0) r.Fail();
    return h;
}

void WriteInts(ByteWriter& w, const std::vector<int>& v) {
    w.U8(static_cast<uint8_t>(v.size()));
    for (int x : v) I32(w, x);
}

bool ReadInts(ByteReader& r, size_t limit, int lo, int hi, std::vector<int>* out) {
    const size_t n = r.U8();
    if (n > limit || !r.Has(4 * n)) return false;
    out->clear();
    for (size_t i = 0; i < n; ++i) out->push_back(I32(r, lo, hi));
    return r.Good();
}

bool SameName(const std::string& a, const std::string& b) { return a.substr(0, kMaxSavedName) == b.substr(0, kMaxSavedName); }

}  // namespace

// ---- the record ----

std::vector<uint8_t> EncodeRounds(const std::vector<SavedRound>& rounds) {
    ByteWriter w;
    w.U8(kRecordVersion);
    w.U8(static_cast<uint8_t>(std::min(rounds.size(), kMaxSavedRounds)));
    for (size_t k = 0; k < rounds.size() && k < kMaxSavedRounds; ++k) {
        const SavedRound& s = rounds[k];
        I32(w, s.pairing);
        I32(w, s.hole);
        w.U8(static_cast<uint8_t>((s.holePlaying ? 1 : 0) | (s.endOfRound ? 2 : 0) | (s.lastCarry ? 4 : 0) |
                                  (s.extended ? 8 : 0)));
        I32(w, s.extraHoles);
        I32(w, s.playsAgain);
        I32(w, s.carried);
        WriteInts(w, s.order);
        WriteInts(w, s.choiceOpen);
        WriteInts(w, s.designated);
        WriteInts(w, s.skins);
        w.U8(static_cast<uint8_t>(s.golfers.size()));
        for (const SavedGolfer& g : s.golfers) {
            const std::string name = g.name.substr(0, kMaxSavedName);
            w.U8(static_cast<uint8_t>(name.size()));
            w.Bytes(name.data(), name.size());
            F64(w, g.ball.x);
            F64(w, g.ball.y);
            F64(w, g.ball.z);
            w.U32(g.lie);
            WriteScore(w, g.current);
            w.U8(static_cast<uint8_t>(g.holes.size()));
            for (const HoleScore& h : g.holes) WriteScore(w, h);
            I32(w, g.shots);
            w.U8(static_cast<uint8_t>((g.suspended ? 1 : 0) | (g.eliminated ? 2 : 0) | (g.holeDone ? 4 : 0) |
                                      (g.playedStroke ? 8 : 0) | (g.mulligansLeft >= 0 ? 16 : 0)));
            // The mulligans left follow when they were kept.
            if (g.mulligansLeft >= 0) w.U8(static_cast<uint8_t>(std::min(g.mulligansLeft, 255)));
        }
    }
    return w.bytes;
}

bool DecodeRounds(const uint8_t* data, size_t size, std::vector<SavedRound>* out) {
    if (!out || (!data && size)) return false;
    ByteReader r(data, size);
    if (r.U8() != kRecordVersion) return false;
    const size_t count = r.U8();
    if (!r.Good() || count > kMaxSavedRounds) return false;
    std::vector<SavedRound> rounds;
    for (size_t k = 0; k < count && r.Good(); ++k) {
        SavedRound s;
        s.pairing = I32(r, 0, static_cast<int>(kMaxSavedRounds) - 1);
        s.hole = I32(r, 1, kMaxSavedHoleNumber);
        const uint8_t bits = r.U8();
        if (bits > 15) return false;
        s.holePlaying = bits & 1;
        s.endOfRound = bits & 2;
        s.lastCarry = bits & 4;
        s.extended = bits & 8;
        if (s.holePlaying && s.endOfRound) return false;
        s.extraHoles = I32(r, 0, kMaxSavedHoleNumber);
        s.playsAgain = I32(r, -1, static_cast<int>(kMaxSavedGolfers) - 1);
        s.carried = I32(r, 0, 100000);
        const int golfers = static_cast<int>(kMaxSavedGolfers);
        const int teams = static_cast<int>(kMaxSavedTeams);
        if (!ReadInts(r, kMaxSavedGolfers, 0, golfers - 1, &s.order) ||
            !ReadInts(r, kMaxSavedTeams, 0, teams - 1, &s.choiceOpen) ||
            !ReadInts(r, kMaxSavedTeams, -1, golfers - 1, &s.designated) ||
            !ReadInts(r, kMaxSavedGolfers, -100000, 100000, &s.skins))
            return false;
        const size_t n = r.U8();
        if (!r.Good() || n == 0 || n > kMaxSavedGolfers) return false;
        for (size_t i = 0; i < n && r.Good(); ++i) {
            SavedGolfer g;
            const size_t len = r.U8();
            if (len == 0 || len > kMaxSavedName || !r.Has(len)) return false;
            g.name.assign(len, '\0');
            r.Bytes(g.name.data(), len);
            if (g.name.find('\0') != std::string::npos) return false;
            g.ball.x = F64(r);
            g.ball.y = F64(r);
            g.ball.z = F64(r);
            g.lie = r.U32();
            g.current = ReadScore(r);
            const size_t holes = r.U8();
            if (holes > kMaxSavedHoles) return false;
            for (size_t h = 0; h < holes && r.Good(); ++h) g.holes.push_back(ReadScore(r));
            g.shots = I32(r, 0, 100000);
            const uint8_t flags = r.U8();
            if (flags > 31) return false;
            g.suspended = flags & 1;
            g.eliminated = flags & 2;
            g.holeDone = flags & 4;
            g.playedStroke = flags & 8;
            if (flags & 16) g.mulligansLeft = r.U8();
            s.golfers.push_back(std::move(g));
        }
        if (!r.Good()) return false;
        // The honours are the golfers, each once.
        if (s.order.size() != n) return false;
        std::vector<int> sorted = s.order;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < n; ++i)
            if (sorted[i] != static_cast<int>(i)) return false;
        if (s.playsAgain >= static_cast<int>(n) || (!s.skins.empty() && s.skins.size() != n)) return false;
        for (const SavedRound& other : rounds)
            if (other.pairing == s.pairing) return false;
        rounds.push_back(std::move(s));
    }
    if (!r.Ok()) return false;
    *out = std::move(rounds);
    return true;
}

// ---- the round ----

void Round::SaveState(SavedRound* out) const {
    if (!out) return;
    SavedRound s;
    s.hole = holeNumber_;
    s.holePlaying = holePlaying_;
    s.endOfRound = endOfRound_ && !holePlaying_;
    s.extraHoles = extraHoles_;
    s.playsAgain = playsAgain_;
    s.order = order_;
    s.choiceOpen = choiceOpen_;
    s.designated = designated_;
    for (const Golfer& g : golfers_) {
        SavedGolfer sg;
        sg.name = g.name;
        sg.ball = g.ball;
        sg.lie = g.lie;
        sg.current = g.current;
        sg.holes = g.holes;
        sg.shots = g.shots;
        sg.suspended = g.suspended;
        sg.eliminated = g.eliminated;
        sg.holeDone = g.holeDone;
        sg.playedStroke = g.playedStroke;
        s.golfers.push_back(std::move(sg));
    }
    *out = std::move(s);
}

bool Round::RestoreHistory(const SavedRound& s) {
    if (!started_ || holePlaying_ || ended_ || endOfRound_ || extraHoles_ != 0) return false;
    if (s.golfers.size() != golfers_.size() || s.order.size() != golfers_.size()) return false;
    for (const Golfer& g : golfers_)
        if (!g.holes.empty()) return false;  // only a round not yet played
    const int courseHoles = static_cast<int>(course_->holes.size());
    if (s.extraHoles < 0 || settings_.lastHole + s.extraHoles > courseHoles) return false;
    const int last = settings_.lastHole + s.extraHoles;
    if (s.hole < settings_.firstHole || s.hole > last) return false;
    if (s.playsAgain >= static_cast<int>(golfers_.size())) return false;
    for (size_t i = 0; i < golfers_.size(); ++i) {
        const SavedGolfer& g = s.golfers[i];
        if (!SameName(g.name, golfers_[i].name)) return false;
        if (g.holes.size() > static_cast<size_t>(last - settings_.firstHole + 1)) return false;
        for (const HoleScore& h : g.holes)
            if (h.hole < settings_.firstHole || h.hole > last) return false;
        if (s.holePlaying && g.current.hole != s.hole) return false;
    }
    for (size_t i = 0; i < golfers_.size(); ++i) {
        Golfer& g = golfers_[i];
        const SavedGolfer& from = s.golfers[i];
        g.holes.clear();
        for (HoleScore h : from.holes) {
            h.par = course_->holes[static_cast<size_t>(h.hole - 1)].par;
            g.stats.AddHole(h.Result(settings_.maxStrokes));
            g.holes.push_back(h);
        }
        g.shots = from.shots;
        g.suspended = from.suspended;
        g.eliminated = from.eliminated;
    }
    order_ = s.order;
    extraHoles_ = s.extraHoles;
    settings_.lastHole = last;
    holeNumber_ = s.hole;
    endOfRound_ = s.endOfRound;
    return true;
}

bool Round::RestoreBalls(const SavedRound& s) {
    if (!holePlaying_ || s.hole != holeNumber_ || s.golfers.size() != golfers_.size()) return false;
    int teams = 0;
    for (const Golfer& g : golfers_) teams = std::max(teams, g.team + 1);
    for (size_t i = 0; i < golfers_.size(); ++i) {
        Golfer& g = golfers_[i];
        const SavedGolfer& from = s.golfers[i];
        // The ball lies on the ground where it came to rest; its lie is the
        // ground's (a ball still on its tee after a stroke, missed or played
        // again from the tee, keeps the tee).
        // A ball not yet played stays on the tee where StartHole put it.
        if (from.current.strokes != 0) {
            Vec3 ball{from.ball.x, 0, from.ball.z};
            uint32_t lie = 0;
            PlaceOnGround(&ball, &lie);
            g.ball = ball;
            g.lie = lie | (from.lie & LIE_ON_TEE);
        }
        g.current = from.current;
        g.current.hole = holeNumber_;
        g.current.par = Hole().par;
        g.holeDone = from.holeDone;
        g.playedStroke = from.playedStroke;
        g.eliminated = from.eliminated;
        g.suspended = from.suspended;
        g.lastShot = ShotRecord{};
        g.mayRetake = false;
    }
    playsAgain_ = s.playsAgain;
    choiceOpen_.clear();
    for (int t : s.choiceOpen)
        if (t < teams) choiceOpen_.push_back(t);
    if (s.designated.size() == designated_.size())
        for (size_t t = 0; t < designated_.size(); ++t)
            designated_[t] = s.designated[t] < static_cast<int>(golfers_.size()) ? s.designated[t] : -1;
    return true;
}

// ---- the game ----

namespace {

// The round the settings hold for a pairing.
bool HeldRound(const CGameSettings* settings, int pairing, SavedRound* out) {
    if (!settings || settings->HeldRound().empty()) return false;
    std::vector<SavedRound> rounds;
    const std::vector<uint8_t>& bytes = settings->HeldRound();
    if (!DecodeRounds(bytes.data(), bytes.size(), &rounds)) return false;
    for (SavedRound& s : rounds)
        if (s.pairing == pairing) {
            *out = std::move(s);
            return true;
        }
    return false;
}

}  // namespace

bool EngineGame::SaveState(SavedRound* out) const {
    if (!out || !round_ || !started_ || ended_) return false;
    round_->SaveState(out);
    out->pairing = pairing_;
    out->carried = carried_;
    out->lastCarry = lastCarry_;
    out->extended = extended_;
    out->skins = skins_;
    if (out->skins.size() != golfers_.size()) out->skins.clear();
    for (size_t i = 0; i < out->golfers.size() && i < golfers_.size(); ++i)
        out->golfers[i].mulligansLeft = golfers_[i].player->GetMulligansLeft();
    return true;
}

bool EngineGame::ResumeHole() {
    if (!round_ || !started_ || ended_) return false;
    if (round_->IsHolePlaying()) return true;
    SavedRound saved;
    // Without a round of this pairing (a file of an older version) the hole
    // starts from the tee.
    if (!HeldRound(settings_, pairing_, &saved) || !round_->RestoreHistory(saved)) return StartHole();
    if (saved.skins.size() == golfers_.size()) skins_ = saved.skins;
    carried_ = saved.carried;
    lastCarry_ = saved.lastCarry;
    extended_ = saved.extended;
    // The mulligans already taken stay taken.
    for (size_t i = 0; i < saved.golfers.size() && i < golfers_.size(); ++i)
        if (saved.golfers[i].mulligansLeft >= 0) golfers_[i].player->SetMulligansLeft(saved.golfers[i].mulligansLeft);
    // The finished holes go back on each golfer's card and into its
    // statistics (a round left halfway kept none of them).
    const int max = round_->Settings().maxStrokes;
    for (int i = 0; i < NumGolfers(); ++i) {
        CPlayer* p = golfers_[static_cast<size_t>(i)].player;
        const play::Golfer* rg = round_->GetGolfer(i);
        for (const HoleScore& h : rg->holes) {
            const int score = h.Score(max);
            p->SetStrokesEntry(h.hole - 1, static_cast<unsigned>(score));
            p->AddToTotalScore(HoleScoreValue(typeOfPlay_, score, h.par));
            const HoleResult r = h.Result(max);
            if (HoleStats* hs = p->GetHoleStats(h.hole)) hs->AddHole(r);
            if (HoleStats* rs = p->GetHoleStats(0)) rs->AddHole(r);
            if (PlayerStats* life = p->GetStats()) life->AddHole(r);
            if (!round_->IsEndOfRound()) roundHoles_.push_back(r);
        }
    }
    if (round_->IsEndOfRound()) {
        holeNumber_ = round_->HoleNumber();
        for (GameGolfer& g : golfers_) g.player->SetEndOfRound(true);
        return true;
    }
    if (!StartHole()) return false;
    if (saved.holePlaying && round_->RestoreBalls(saved)) {
        for (int i = 0; i < NumGolfers(); ++i) SyncPlayer(i);
        UpdateScene();
    }
    TypedDebugStrings::GetInstance()->Log(DEBUG_GAME, "Game %d resumed on hole %d\n", pairing_, holeNumber_);
    if (IsViewed()) platform::ReportScriptMark("resumed hole " + std::to_string(holeNumber_));
    return true;
}

bool SelectRoundGolfers(CGameSettings& settings) {
    std::vector<SavedRound> rounds;
    const std::vector<uint8_t>& held = settings.HeldRound();
    if (held.empty() || !DecodeRounds(held.data(), held.size(), &rounds)) return false;
    std::sort(rounds.begin(), rounds.end(), [](const SavedRound& a, const SavedRound& b) { return a.pairing < b.pairing; });
    CGameSettings::PlayerArray* selected = settings.GetSelectedPlayers();
    CGameSettings::PlayerArray* offered = settings.GetAvailablePlayers();
    auto nameOf = [](PlayerReference* ref) {
        const CPlayer* p = ref ? ref->GetPlayer() : nullptr;
        return p ? std::string(p->GetName()) : std::string();
    };
    auto same = [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; };
    // Each golfer of the round, where it is now.
    struct Wanted {
        std::string name;
        int pairing;
    };
    std::vector<Wanted> wanted;
    for (const SavedRound& r : rounds)
        for (const SavedGolfer& g : r.golfers) {
            for (const Wanted& w : wanted)
                if (same(w.name, g.name)) return false;  // the same golfer twice
            bool found = false;
            for (CGameSettings::PlayerArray* list : {selected, offered})
                for (int i = 0; i < list->GetSize() && !found; ++i) found = same(nameOf(list->GetAt(i)), g.name);
            if (!found) return false;
            wanted.push_back({g.name, r.pairing});
        }
    // The golfers of the game not in the round are offered again.
    for (int i = selected->GetSize() - 1; i >= 0; --i) {
        PlayerReference* ref = selected->GetAt(i);
        bool kept = false;
        for (const Wanted& w : wanted) kept = kept || same(nameOf(ref), w.name);
        if (kept) continue;
        selected->RemoveAt(i);
        offered->Add(ref);
    }
    // Then the round's golfers, in its order.
    std::vector<PlayerReference*> order;
    for (const Wanted& w : wanted) {
        PlayerReference* ref = nullptr;
        for (int i = 0; i < selected->GetSize() && !ref; ++i)
            if (same(nameOf(selected->GetAt(i)), w.name)) ref = selected->GetAt(i);
        for (int i = 0; i < offered->GetSize() && !ref; ++i)
            if (same(nameOf(offered->GetAt(i)), w.name)) {
                ref = offered->GetAt(i);
                offered->RemoveAt(i);
            }
        if (!ref) continue;
        ref->GetPlayer()->Pairing(w.pairing);
        order.push_back(ref);
    }
    selected->RemoveAll();
    for (PlayerReference* ref : order) selected->Add(ref);
    return true;
}

std::string MissingRoundGolfer(CGameSettings& settings) {
    std::vector<SavedRound> rounds;
    const std::vector<uint8_t>& held = settings.HeldRound();
    if (held.empty() || !DecodeRounds(held.data(), held.size(), &rounds)) return std::string();
    for (const SavedRound& r : rounds)
        for (const SavedGolfer& g : r.golfers) {
            bool found = false;
            for (CGameSettings::PlayerArray* list : {settings.GetSelectedPlayers(), settings.GetAvailablePlayers()})
                for (int i = 0; i < list->GetSize() && !found; ++i) {
                    const PlayerReference* ref = list->GetAt(i);
                    const CPlayer* p = ref ? ref->GetPlayer() : nullptr;
                    found = p && strcasecmp(p->GetName(), g.name.c_str()) == 0;
                }
            if (!found) return g.name;
        }
    return std::string();
}

std::vector<uint8_t> CaptureRunningRounds(bool* games) {
    CGameManager* manager = CGameManager::OfKernel();
    if (games) *games = manager && manager->NumGames() > 0;
    if (!manager) return {};
    std::vector<SavedRound> rounds;
    bool underWay = false;
    for (int id = 0; id < manager->NumGames(); ++id) {
        const EngineGame* g = manager->Get(id);
        SavedRound s;
        if (!g || !g->SaveState(&s) || s.pairing < 0 || s.pairing >= static_cast<int>(kMaxSavedRounds)) continue;
        if (s.golfers.empty() || s.golfers.size() > kMaxSavedGolfers) continue;
        underWay = underWay || !s.endOfRound;
        rounds.push_back(std::move(s));
    }
    // Games that are all over are the last round's, not one to go on with.
    if (!underWay) return {};
    return EncodeRounds(rounds);
}

}  // namespace golfsim::play
