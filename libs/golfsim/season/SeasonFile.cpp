// Season files: magic and version, the season's name, its golfers with their
// statistics, then each tournament with its settings, eligibility entries,
// rounds and the golfers' results; from version 4 the round saved halfway
// (tournament index and round number, -1 and 0 for none). Little-endian; every count and length is
// checked against its limit and the bytes left before use.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/SeasonCommand.h"
#include "engine/TBFile.h"
#include "platform/atomic_file.h"
#include "platform/files.h"

namespace {

// Wraps an open TBFile and bounds-checks what is read from it. Int, Uint, Byte and Float don't
// check the length themselves, so a caller must first ask Has for the whole block it is about to
// read. The length is taken once, at construction.
class Reader {
public:
    explicit Reader(TBFile& f) : f(f), size(f.Length()) {}
    // Only a shortage of bytes sets endsEarly, and the flag stays set. That lets Damage tell a
    // file cut short from one holding a bad value.
    bool Has(long bytes) {
        if (f.Failed() || bytes < 0 || f.Tell() < 0) return false;
        if (f.Tell() + bytes <= size) return true;
        endsEarly = true;
        return false;
    }
    // A text is a 4-byte length followed by that many bytes, so a five-letter name takes 9 bytes.
    // The length is tested against kMaxName and the bytes left before memory is taken for it. A
    // text with a zero byte inside is refused.
    bool Text(std::string& out) {
        if (!Has(4)) return false;
        const uint32_t n = f.ReadUint32();
        if (n > SeasonRecord::kMaxName || !Has(static_cast<long>(n))) return false;
        out.assign(n, '\0');
        if (n && f.Read(out.data(), n) != static_cast<int>(n)) return false;
        return out.find('\0') == std::string::npos;
    }
    int32_t Int() { return f.ReadInt32(); }
    uint32_t Uint() { return f.ReadUint32(); }
    uint8_t Byte() { return f.ReadUint8(); }
    // The four bytes are read as an integer and copied bit for bit. NaN and the infinities become
    // 0, so they can't spread into later sums.
    float Float() {
        uint32_t bits = f.ReadUint32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return std::isfinite(v) ? v : 0.0f;
    }
    bool Ok() const { return !f.Failed(); }
    bool AtEnd() const { return !f.Failed() && f.Tell() == size; }
    // What is wrong with a file that was refused; empty when it could not be read.
    std::string Damage() const {
        // An empty answer marks a read failure rather than bad content, and callers pass that
        // distinction on.
        if (f.Failed()) return std::string();
        char text[96];
        if (endsEarly) {
            std::snprintf(text, sizeof text, "it ends early, after %ld bytes", size);
        } else if (f.Tell() < size) {
            // Tell gives the place where decoding stopped, so the refused value lies before this
            // offset.
            std::snprintf(text, sizeof text, "a value out of range at byte %ld", f.Tell());
        } else {
            std::snprintf(text, sizeof text, "a value out of range in its last bytes");
        }
        return text;
    }

private:
    TBFile& f;
    long size;
    bool endsEarly = false;
};

// Cuts the text to kMaxName bytes, because Reader::Text refuses a file with a longer one.
void WriteText(TBFile& f, const std::string& s) {
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(s.size(), SeasonRecord::kMaxName));
    f.WriteUint32(n);
    if (n) f.Write(s.data(), n);
}

void WriteFloat(TBFile& f, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    f.WriteUint32(bits);
}

// These sizes feed the Has checks and must change together with the reads they cover. A golfer has
// kStats - 1 floats, since index 0 isn't stored, then events and money as 8 bytes.
constexpr long kGolferBytes = 4 * (SeasonRecord::kStats - 1) + 8;
// The four integers besides the strokes are position, tie, score and money. The missed-cut flag is
// added in Decode, as it depends on the version.
constexpr long kResultBytes = 4 * (SeasonRecord::kRounds + 4);
constexpr long kTournamentFixed = 4 * 9;  // event type .. eligibility count
constexpr long kEligibilityBytes = 16;
// GUID 16, three integers 12, three single bytes 3 and fourteen 4-byte values 56, which makes 87
// bytes after the course name.
constexpr long kRoundFixed = 16 + 4 * 3 + 3 + 4 * 14;

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Reads in exactly the order WriteRound writes. One Has call covers the whole fixed part, so a
// field added here needs kRoundFixed raised as well.
bool ReadRound(Reader& in, SeasonRecord::Round& r) {
    if (!in.Text(r.course) || !in.Has(kRoundFixed)) return false;
    r.courseGuid.Data1 = in.Uint();
    // Data2 sits in the low half of one word and Data3 in the high half: 0x1234 and 0xABCD are
    // stored as 0xABCD1234.
    const uint32_t w = in.Uint();
    r.courseGuid.Data2 = static_cast<uint16_t>(w & 0xFFFF);
    r.courseGuid.Data3 = static_cast<uint16_t>(w >> 16);
    for (int i = 0; i < 8; ++i) r.courseGuid.Data4[i] = in.Byte();
    r.typeOfPlay = in.Int();
    r.numHoles = in.Int();
    r.rulesOfPlay = in.Uint();
    r.mulligans = in.Byte();
    r.gimme = in.Byte();
    // Odd settings are pulled into range instead of refusing the file: a stored 7 becomes 3 here,
    // and a cut percentage of 130 becomes 100 below.
    r.pinDifficulty = static_cast<uint8_t>(std::min<int>(in.Byte(), 3));
    r.roughLength = in.Int();
    r.greenSpeedFactor = in.Float();
    r.greenSpeed = in.Int();
    r.wind = in.Int();
    r.sky = in.Int();
    r.cutPercentage = Clamp(in.Int(), 0, 100);
    r.cutPlayers = Clamp(in.Int(), 0, 1000);
    r.cutStrokes = Clamp(in.Int(), 0, 1000);
    r.uiConditions = Clamp(in.Int(), 0, 3);
    r.uiWeather = Clamp(in.Int(), 0, 7);
    r.uiCut = Clamp(in.Int(), 0, 2);
    r.uiEligibility = Clamp(in.Int(), 0, 13);
    r.uiPins = Clamp(in.Int(), 0, 9);
    r.state = Clamp(in.Int(), 0, 2);
    return in.Ok();
}

void WriteRound(TBFile& f, const SeasonRecord::Round& r) {
    WriteText(f, r.course);
    f.WriteUint32(r.courseGuid.Data1);
    f.WriteUint32(static_cast<uint32_t>(r.courseGuid.Data2) | (static_cast<uint32_t>(r.courseGuid.Data3) << 16));
    for (int i = 0; i < 8; ++i) f.WriteUint8(r.courseGuid.Data4[i]);
    f.WriteInt32(r.typeOfPlay);
    f.WriteInt32(r.numHoles);
    f.WriteUint32(r.rulesOfPlay);
    f.WriteUint8(r.mulligans);
    f.WriteUint8(r.gimme);
    f.WriteUint8(r.pinDifficulty);
    f.WriteInt32(r.roughLength);
    WriteFloat(f, r.greenSpeedFactor);
    for (int32_t v : {r.greenSpeed, r.wind, r.sky, r.cutPercentage, r.cutPlayers, r.cutStrokes, r.uiConditions,
                      r.uiWeather, r.uiCut, r.uiEligibility, r.uiPins, r.state})
        f.WriteInt32(v);
}

}  // namespace

namespace {

// Fills r step by step, so on false it may be half filled and must be thrown away. The reason goes
// into why only for a wrong magic, a wrong version or surplus bytes; otherwise it stays empty and
// the caller asks Reader::Damage.
bool Decode(Reader& in, SeasonRecord& r, std::string& why) {
    using Golfer = SeasonRecord::Golfer;
    using Tournament = SeasonRecord::Tournament;
    using Eligibility = SeasonRecord::Eligibility;
    using Round = SeasonRecord::Round;
    using Result = SeasonRecord::Result;
    constexpr uint32_t kMaxGolfers = SeasonRecord::kMaxGolfers;
    constexpr uint32_t kMaxTournaments = SeasonRecord::kMaxTournaments;
    constexpr uint32_t kMaxEligibilities = SeasonRecord::kMaxEligibilities;
    constexpr uint32_t kMaxTournamentRounds = SeasonRecord::kMaxTournamentRounds;
    constexpr int kStats = SeasonRecord::kStats;
    if (!in.Has(8)) return false;
    if (in.Uint() != SeasonRecord::kMagic) {
        why = "it is not a season file";
        return false;
    }
    const uint32_t version = in.Uint();
    if (version < 2 || version > SeasonRecord::kVersion) {
        why = "its version " + std::to_string(version) + " is not one this program reads";
        return false;
    }
    // From version 3 each result carries one more integer, the missed-cut flag. Both the size
    // check and the read below depend on the version and must agree.
    const long resultBytes = kResultBytes + (version >= 3 ? 4 : 0);
    if (!in.Text(r.name) || !in.Has(4)) return false;
    const uint32_t golfers = in.Uint();
    // The limit is tested before the loop, so a wild count can't make the list grow.
    if (golfers > kMaxGolfers) return false;
    for (uint32_t i = 0; i < golfers; ++i) {
        Golfer g;
        if (!in.Text(g.name) || !in.Has(kGolferBytes)) return false;
        for (int s = 1; s < kStats; ++s) g.stats[s] = in.Float();
        g.events = std::max(0, in.Int());
        g.money = in.Int();
        r.golfers.push_back(std::move(g));
    }
    if (!in.Has(4)) return false;
    const uint32_t tournaments = in.Uint();
    if (tournaments > kMaxTournaments) return false;
    for (uint32_t t = 0; t < tournaments; ++t) {
        Tournament tour;
        if (!in.Text(tour.name) || !in.Has(kTournamentFixed)) return false;
        tour.eventType = Clamp(in.Int(), 0, 3);
        tour.day = in.Int();
        tour.month = in.Int();
        tour.year = in.Int();
        tour.purse = std::max(0, in.Int());
        tour.currentRound = in.Int();
        tour.state = Clamp(in.Int(), 0, 2);
        tour.playoffWinner = in.Int();
        // The winner is an index into the golfers or -1 for none. With 12 golfers, 11 is kept and
        // 12 becomes -1.
        if (tour.playoffWinner < -1 || tour.playoffWinner >= static_cast<int32_t>(golfers)) tour.playoffWinner = -1;
        const uint32_t eligibilities = in.Uint();
        // The opponents text stands between the eligibility count and the entries, so the entries
        // need a size check of their own after it.
        if (eligibilities > kMaxEligibilities || !in.Text(tour.opponents)) return false;
        if (!in.Has(kEligibilityBytes * static_cast<long>(eligibilities))) return false;
        for (uint32_t e = 0; e < eligibilities; ++e) {
            Eligibility el;
            el.enroll = in.Int();
            el.first = in.Int();
            el.second = in.Int();
            el.eventType = Clamp(in.Int(), 0, 3);
            tour.eligibilities.push_back(el);
        }
        if (!in.Has(4)) return false;
        const uint32_t rounds = in.Uint();
        if (rounds > kMaxTournamentRounds) return false;
        for (uint32_t n = 0; n < rounds; ++n) {
            Round round;
            if (!ReadRound(in, round)) return false;
            // Rounds of all tournaments share one list, and a tournament keeps only indices into
            // it. If the first has four rounds it holds 0 to 3, and the second starts at 4.
            tour.rounds.push_back(static_cast<int32_t>(r.rounds.size()));
            r.rounds.push_back(std::move(round));
        }
        // currentRound counts from 1 and can be limited only now that the number of rounds is
        // known. A tournament without rounds gets 1.
        tour.currentRound = Clamp(tour.currentRound, 1, std::max<int32_t>(1, static_cast<int32_t>(rounds)));
        // Results have no count in the file: there is one for each golfer, in golfer order. The
        // size is checked before the list is resized.
        if (!in.Has(resultBytes * static_cast<long>(golfers))) return false;
        tour.results.resize(golfers);
        for (Result& res : tour.results) {
            res.position = std::max(0, in.Int());
            res.tie = in.Int() ? 1 : 0;
            for (int32_t& s : res.strokes) s = std::max(0, in.Int());
            res.score = in.Int();
            res.money = in.Int();
            if (version >= 3) res.missedCut = in.Int() ? 1 : 0;
        }
        r.tournaments.push_back(std::move(tour));
    }
    if (version >= 4) {
        if (!in.Has(8)) return false;
        r.midRoundTournament = in.Int();
        r.midRoundNumber = in.Int();
        // A saved round names a round of one of the tournaments, or none.
        if (r.midRoundTournament == -1) {
            // "None" has a single valid form, -1 with 0. Unlike the clamped settings, a bad pair
            // here refuses the whole file.
            if (r.midRoundNumber != 0) return false;
        } else if (r.midRoundTournament < 0 || r.midRoundTournament >= static_cast<int32_t>(tournaments) ||
                   r.midRoundNumber < 1 ||
                   r.midRoundNumber > static_cast<int32_t>(r.tournaments[static_cast<size_t>(r.midRoundTournament)].rounds.size())) {
            return false;
        }
    }
    if (!in.AtEnd()) {
        // AtEnd is also false after a read failure, and then why must stay empty so the file isn't
        // reported as damaged.
        if (in.Ok()) why = "it has bytes after its end";
        return false;
    }
    return true;
}

}  // namespace

// Replaces this record only once the whole file has been decoded, so a failure leaves it as it
// was. False with an empty damage text means the file couldn't be opened or read.
bool SeasonRecord::Read(const char* file, std::string* damage) {
    if (damage) damage->clear();
    TBFile f;
    if (!file || !f.Open(file, "rb")) return false;
    // Its counts are bounded (golfers, tournaments, rounds); a file beyond
    // this is not a season and is refused unread.
    constexpr size_t kMaxSeasonFileBytes = 64u << 20;
    if (f.Length() > static_cast<long>(kMaxSeasonFileBytes)) {
        if (damage) *damage = platform::TooLargeReason(static_cast<uint64_t>(f.Length()), kMaxSeasonFileBytes);
        return false;
    }
    Reader in(f);
    SeasonRecord r;
    std::string why;
    if (!Decode(in, r, why)) {
        if (damage) *damage = why.empty() ? in.Damage() : why;
        return false;
    }
    *this = std::move(r);
    return true;
}

// Checks the same limits as Decode before writing, so that the counts it stores are accepted when
// read back.
bool SeasonRecord::Write(const char* file) const {
    if (!file || !*file || golfers.size() > kMaxGolfers || tournaments.size() > kMaxTournaments) return false;
    for (const Tournament& t : tournaments) {
        if (t.eligibilities.size() > kMaxEligibilities || t.rounds.size() > kMaxTournamentRounds) return false;
        // Each id is used as an index into rounds further down, so a stray one must stop the write
        // here.
        for (int32_t id : t.rounds)
            if (id < 0 || static_cast<size_t>(id) >= rounds.size()) return false;
    }
    // The content goes to the scratch path that ReplaceFile hands in, and the lambda's result
    // reports whether writing it succeeded.
    return platform::ReplaceFile(platform::ToPosixPath(file), [&](const std::string& scratch) {
        TBFile f;
        if (!f.Open(scratch.c_str(), "wb")) return false;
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
            for (int32_t v : {t.eventType, t.day, t.month, t.year, t.purse, t.currentRound, t.state, t.playoffWinner})
                f.WriteInt32(v);
            f.WriteUint32(static_cast<uint32_t>(t.eligibilities.size()));
            WriteText(f, t.opponents);
            for (const Eligibility& e : t.eligibilities) {
                f.WriteInt32(e.enroll);
                f.WriteInt32(e.first);
                f.WriteInt32(e.second);
                f.WriteInt32(e.eventType);
            }
            f.WriteUint32(static_cast<uint32_t>(t.rounds.size()));
            // Rounds are written in full under their tournament and the indices are not stored.
            // Reading numbers them afresh in tournament order, and a round no tournament refers to
            // is dropped.
            for (int32_t id : t.rounds) WriteRound(f, rounds[static_cast<size_t>(id)]);
            for (size_t i = 0; i < golfers.size(); ++i) {
                // Decode expects exactly one result per golfer, so missing ones are filled with
                // defaults and surplus ones are left out.
                Result res = i < t.results.size() ? t.results[i] : Result{};
                f.WriteInt32(res.position);
                f.WriteInt32(res.tie);
                for (int32_t s : res.strokes) f.WriteInt32(s);
                f.WriteInt32(res.score);
                f.WriteInt32(res.money);
                f.WriteInt32(res.missedCut);
            }
        }
        // A pair that names no existing round is written as none, because Decode would refuse the
        // entire file over it.
        const bool saved =
            midRoundTournament >= 0 && static_cast<size_t>(midRoundTournament) < tournaments.size() &&
            midRoundNumber >= 1 &&
            static_cast<size_t>(midRoundNumber) <= tournaments[static_cast<size_t>(midRoundTournament)].rounds.size();
        f.WriteInt32(saved ? midRoundTournament : -1);
        f.WriteInt32(saved ? midRoundNumber : 0);
        bool ok = !f.Failed();
        // Close comes first in the condition so that the file is closed even after a failed write.
        // Both results must be good.
        return f.Close() == 1 && ok;
    });
}
