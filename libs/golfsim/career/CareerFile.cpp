#include "libs/golfsim/career/CareerFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "libs/golfsim/play/PlayerFiles.h"
#include "platform/atomic_file.h"
#include "platform/files.h"

namespace golfsim::career {

namespace {

class Writer {
public:
    void U8(uint8_t v) { out.push_back(v); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Text(const std::string& s) {
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(s.size(), Career::kMaxText));
        U32(n);
        out.insert(out.end(), s.begin(), s.begin() + n);
    }
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    std::vector<uint8_t> out;
};

// Reads from a byte range; any read past the end sets the failure and yields 0.
class Reader {
public:
    Reader(const uint8_t* d, size_t n) : data(d), size(n) {}
    bool Need(size_t n) {
        if (failed || size - pos < n) {
            failed = true;
            return false;
        }
        return true;
    }
    uint8_t U8() { return Need(1) ? data[pos++] : 0; }
    uint32_t U32() {
        if (!Need(4)) return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data[pos + i]) << (8 * i);
        pos += 4;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() {
        uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    bool Bool() {
        uint8_t b = U8();
        if (b > 1) failed = true;
        return b == 1;
    }
    std::string Text() {
        const uint32_t n = U32();
        if (n > Career::kMaxText || !Need(n)) {
            failed = true;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(data + pos), n);
        pos += n;
        if (s.find('\0') != std::string::npos) failed = true;
        return s;
    }
    void Bytes(void* p, size_t n) {
        if (!Need(n)) return;
        std::memcpy(p, data + pos, n);
        pos += n;
    }
    // Each element of a count takes at least min bytes: a count the file
    // cannot hold is refused before anything is reserved.
    bool CountFits(uint32_t count, uint32_t max, size_t min) {
        if (failed || count > max || count * min > size - pos) failed = true;
        return !failed;
    }
    bool failed = false;
    size_t pos = 0;
    const uint8_t* data;
    size_t size;
};

constexpr size_t kMinRound = 16 + 4 + 16 + 1 + 5 + 4 + 1 + 1;
constexpr size_t kMinResult = 4 + 12;
constexpr size_t kMinEvent = 4 * 3 + 4 * 9 + 2 + 8;

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

void WriteRound(Writer& w, const Round& r) {
    w.Bytes(&r.course, sizeof r.course);
    w.Text(r.courseName);
    w.I32(r.playType);
    w.I32(r.numHoles);
    w.U32(r.rules);
    w.U8(r.gimmie);
    w.U8(r.green);
    w.U8(r.rough);
    w.U8(r.wind);
    w.U8(r.sky);
    w.U8(r.fairway);
    w.F32(r.greenSpeedFactor);
    w.U8(r.pinDifficulty);
    w.U8(r.completed ? 1 : 0);
}

bool ReadRound(Reader& rd, Round& r) {
    rd.Bytes(&r.course, sizeof r.course);
    r.courseName = rd.Text();
    r.playType = rd.I32();
    r.numHoles = rd.I32();
    r.rules = rd.U32();
    r.gimmie = rd.U8();
    r.green = rd.U8();
    r.rough = rd.U8();
    r.wind = rd.U8();
    r.sky = rd.U8();
    r.fairway = rd.U8();
    r.greenSpeedFactor = rd.F32();
    r.pinDifficulty = rd.U8();
    r.completed = rd.Bool();
    return !rd.failed && std::isfinite(r.greenSpeedFactor) && InRange(r.numHoles, 0, 7);
}

}  // namespace

std::vector<uint8_t> Career::Serialise() const {
    Writer w;
    w.U32(kMagic);
    w.U32(kVersion);
    w.I32(level);
    w.I32(currentEvent);
    w.I32(nextId);
    w.U8(midRound ? 1 : 0);
    w.U32(static_cast<uint32_t>(events.size()));
    for (const Event& e : events) {
        w.I32(e.id);
        w.Text(e.name);
        w.Text(e.description);
        w.Text(e.opponents);
        w.I32(e.format);
        w.I32(e.year);
        w.I32(e.month);
        w.I32(e.day);
        w.I32(e.fee);
        w.I32(e.purse);
        w.I32(e.minLevel);
        w.I32(e.currentRound);
        w.U8(e.inProgress ? 1 : 0);
        w.U8(e.completed ? 1 : 0);
        w.U32(static_cast<uint32_t>(e.rounds.size()));
        for (const Round& r : e.rounds) WriteRound(w, r);
        w.U32(static_cast<uint32_t>(e.results.size()));
        for (const Result& r : e.results) {
            w.Text(r.name);
            w.I32(r.score);
            w.I32(r.position);
            w.I32(r.money);
        }
    }
    return std::move(w.out);
}

bool Career::Parse(const uint8_t* data, size_t size) {
    if (!data) return false;
    Reader rd(data, size);
    if (rd.U32() != kMagic || rd.U32() != kVersion || rd.failed) return false;
    Career c;
    c.level = rd.I32();
    c.currentEvent = rd.I32();
    c.nextId = rd.I32();
    c.midRound = rd.Bool();
    const uint32_t count = rd.U32();
    if (!rd.CountFits(count, kMaxEvents, kMinEvent)) return false;
    c.events.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        Event e;
        e.id = rd.I32();
        e.name = rd.Text();
        e.description = rd.Text();
        e.opponents = rd.Text();
        e.format = rd.I32();
        e.year = rd.I32();
        e.month = rd.I32();
        e.day = rd.I32();
        e.fee = rd.I32();
        e.purse = rd.I32();
        e.minLevel = rd.I32();
        e.currentRound = rd.I32();
        e.inProgress = rd.Bool();
        e.completed = rd.Bool();
        const uint32_t rounds = rd.U32();
        if (!rd.CountFits(rounds, kMaxRounds, kMinRound) || rounds == 0) return false;
        e.rounds.resize(rounds);
        for (Round& r : e.rounds)
            if (!ReadRound(rd, r)) return false;
        const uint32_t results = rd.U32();
        if (!rd.CountFits(results, kMaxResults, kMinResult)) return false;
        e.results.resize(results);
        for (Result& r : e.results) {
            r.name = rd.Text();
            r.score = rd.I32();
            r.position = rd.I32();
            r.money = rd.I32();
        }
        if (rd.failed) return false;
        // Dates, money and the round counter must make sense to every screen.
        if (e.id <= 0 || !InRange(e.format, 1, 3) || !InRange(e.year, 1900, 9999) || !InRange(e.month, 1, 12) ||
            !InRange(e.day, 1, 31) || e.fee < 0 || e.purse < 0 || !InRange(e.minLevel, 0, 4) ||
            !InRange(e.currentRound, 1, static_cast<int32_t>(rounds)))
            return false;
        for (const Event& other : c.events)
            if (other.id == e.id) return false;
        if (e.id >= c.nextId) c.nextId = e.id + 1;
        c.events.push_back(std::move(e));
    }
    if (rd.failed || rd.pos != size || !InRange(c.level, 0, 4) || c.nextId <= 0) return false;
    *this = std::move(c);
    return true;
}

bool Career::Read(const char* path) {
    if (!path || !*path) return false;
    // A career file is small; anything larger than this is not one.
    constexpr size_t kMaxFile = 8u << 20;
    std::vector<uint8_t> bytes;
    if (platform::ReadWholeFile(InstallPath(path).c_str(), kMaxFile, bytes) != platform::WholeFile::Read) return false;
    return Parse(bytes.data(), bytes.size());
}

bool Career::Write(const char* path) const {
    if (!path || !*path) return false;
    const std::vector<uint8_t> bytes = Serialise();
    return platform::ReplaceFile(platform::ToPosixPath(InstallPath(path)), bytes.data(), bytes.size());
}

Event* Career::FindEvent(int32_t id) {
    for (Event& e : events)
        if (e.id == id) return &e;
    return nullptr;
}

int32_t Career::LastYear() const {
    int32_t year = 0;
    for (const Event& e : events) year = std::max(year, e.year);
    return year;
}

const char* LevelEventsName(int level) {
    static const char* const kNames[] = {"Amateur", "Professional", "Tour", "Champion", "Master"};
    return level >= 0 && level <= 4 ? kNames[level] : kNames[0];
}

const char* LevelGroupShortForm(int level) {
    static const char* const kForms[] = {"Amateur ", "Pro ", "Tour ", "Champ ", "Master "};
    return level >= 0 && level <= 4 ? kForms[level] : kForms[0];
}

namespace {
Career loaded;
bool isLoaded = false;
std::string loadedPath;
}  // namespace

Career& Loaded() { return loaded; }
bool IsLoaded() { return isLoaded; }
void SetLoaded(bool on, const std::string& path) {
    isLoaded = on;
    loadedPath = on ? path : std::string();
    if (!on) loaded = Career();
}
const std::string& LoadedPath() { return loadedPath; }

std::string MidRoundPath(const std::string& careerPath) { return careerPath + ".sav"; }

}  // namespace golfsim::career
