/*
 * Builds every sound of the game by calculation, as samples at platform::kSoundRate. MakeSound
 * picks a builder by name and returns an empty buffer for a name it doesn't know. The builders add
 * decaying sines, filtered noise, voices and notes into one growing buffer, then shape it and
 * scale it with Normalise as the last step, so the amplitudes inside a builder set only the
 * balance between its parts. Looping sounds pass through MakeLoop just before that. Nothing is
 * kept between calls but a read-only sine table and the list of names; each builder that needs
 * chance makes its own seeded Rng.
 */
#include "libs/golfsim/sound/SoundEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace golfsim::sound {

namespace {

using platform::SoundSamples;

constexpr float kRate = static_cast<float>(platform::kSoundRate);
constexpr float kTwoPi = 6.28318530718f;

// Repeatable noise: the same sounds on every start.
struct Rng {
    uint64_t s;
    // The shifts below would turn a state of zero into zero for ever; the added 1 gives seed 0 a
    // working state. The multiplier spreads small neighbouring seeds far apart.
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    float Uniform() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        // Takes 24 bits, as many as a float holds exactly, so the result is at least 0 and stays
        // below 1.
        return static_cast<float>((s >> 40) & 0xFFFFFF) / 16777216.0f;
    }
    float Noise() { return Uniform() * 2.0f - 1.0f; }
    float Between(float a, float b) { return a + (b - a) * Uniform(); }
};

// A table sine of one turn per unit of phase: the voices of a crowd need many.
const std::array<float, 4097> kSineTable = [] {
    std::array<float, 4097> t{};
    // One entry more than a turn needs: the last repeats the start of the turn, so that Sine can
    // read table[i + 1] when i is 4095.
    for (size_t i = 0; i < t.size(); ++i) t[i] = std::sin(kTwoPi * static_cast<float>(i) / 4096.0f);
    return t;
}();

// The phase is in turns, not radians: 0.25 gives 1, and -0.25 is wrapped to 0.75 and gives -1.
// Values between table entries are interpolated.
inline float Sine(float phase) {
    const std::array<float, 4097>& table = kSineTable;
    float p = phase - static_cast<float>(static_cast<int64_t>(phase));
    if (p < 0) p += 1.0f;
    // Adding 1 to a tiny negative phase can round to exactly 1; the limit keeps i at 4095 and the
    // read of i + 1 inside the table.
    const float x = std::min(p * 4096.0f, 4095.999f);
    const size_t i = static_cast<size_t>(x);
    const float f = x - static_cast<float>(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

size_t Samples(float seconds) { return static_cast<size_t>(std::max(0.0f, seconds) * kRate); }

// Second-order filters (the usual cookbook forms).
struct Biquad {
    // These defaults pass the input through unchanged until coefficients are set.
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    // The last two inputs and outputs. The filter therefore has to see the samples in order, and a
    // copy carries its own history.
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    float Run(float x) {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

enum class Pass { Low, High, Band };

// Gives a filter with empty history. A higher q narrows the band form, which passes its centre
// frequency at gain 1.
Biquad Filter(Pass kind, float freq, float q = 0.707f) {
    // The frequency is kept below half the sample rate, above which a digital filter has no
    // meaning.
    const float w = kTwoPi * std::clamp(freq, 20.0f, kRate * 0.45f) / kRate;
    const float alpha = std::sin(w) / (2.0f * q), c = std::cos(w);
    float b0, b1, b2;
    switch (kind) {
        case Pass::Low: b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2; break;
        case Pass::High: b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2; break;
        default: b0 = alpha, b1 = 0, b2 = -alpha; break;
    }
    // Dividing all the coefficients by a0 here spares Run a division for each sample.
    const float a0 = 1 + alpha;
    Biquad f;
    f.b0 = b0 / a0, f.b1 = b1 / a0, f.b2 = b2 / a0, f.a1 = -2 * c / a0, f.a2 = (1 - alpha) / a0;
    return f;
}

// Only ever lengthens, filling with silence, so parts can be added in any order and may overlap
// without cutting one another off.
void Fit(SoundSamples& s, size_t n) {
    if (s.size() < n) s.resize(n, 0.0f);
}

// A decaying sine from start (s): amp * sin * exp(-t / tau).
void Partial(SoundSamples& s, float start, float freq, float amp, float tau) {
    // Seven time constants bring the sine down to about a thousandth of amp, so the cut at the end
    // is not heard: a tau of 0.03 takes 0.21 s.
    const size_t from = Samples(start), n = Samples(tau * 7.0f);
    Fit(s, from + n);
    // The fall for one sample; multiplying by it each time gives the exponential without calling
    // exp in the loop.
    const float fall = std::exp(-1.0f / (tau * kRate));
    float env = amp;
    for (size_t i = 0; i < n; ++i) {
        s[from + i] += env * Sine(freq * static_cast<float>(i) / kRate);
        env *= fall;
    }
}

// Filtered noise: a linear rise over attack, then an exponential fall.
void Burst(SoundSamples& s, Rng& rng, float start, float length, Biquad filter, float amp, float attack, float tau) {
    const size_t from = Samples(start), n = Samples(length);
    Fit(s, from + n);
    // An attack shorter than one sample gives 0 here; the rising branch is then never entered and
    // nothing is divided by zero.
    const size_t rise = Samples(attack);
    const float fall = std::exp(-1.0f / (tau * kRate));
    float env = 1;
    for (size_t i = 0; i < n; ++i) {
        // The fall starts only once the rise is over, so the peak sits at the end of the attack.
        // The filter is a copy, so each burst starts from a quiet one.
        float e = env;
        if (i < rise)
            e = static_cast<float>(i) / static_cast<float>(rise);
        else
            env *= fall;
        s[from + i] += amp * e * filter.Run(rng.Noise());
    }
}

void Normalise(SoundSamples& s, float peak) {
    float most = 0;
    for (float x : s) most = std::max(most, std::fabs(x));
    // A silent or empty buffer is left as it is, since there is no peak to divide by.
    if (most <= 0) return;
    // Scales up as well as down: a peak of 2 brought to 0.5 multiplies everything by 0.25.
    for (float& x : s) x *= peak / most;
}

// Laps the last fade seconds over the start and drops them: the end then
// runs straight into the beginning.
void MakeLoop(SoundSamples& s, float fade) {
    const size_t f = Samples(fade);
    // The lapped start and end must not overlap, so a sound no longer than two fades is left
    // alone.
    if (s.size() <= 2 * f) return;
    const size_t keep = s.size() - f;
    for (size_t i = 0; i < f; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(f);
        // At i = 0 the result is exactly s[keep], the sample that followed the last one kept, so
        // the jump back is as smooth as the sound was there. By the end of the fade the original
        // start has taken over.
        s[i] = s[i] * w + s[keep + i] * (1 - w);
    }
    s.resize(keep);
}

// One voice of a crowd: a few harmonics on a gliding, wavering pitch,
// swelling in and out between start and start + length.
void Voice(SoundSamples& s, Rng& rng, float start, float length, float f0, float glide, float amp) {
    const size_t from = Samples(start), n = Samples(length);
    Fit(s, from + n);
    const float rate = rng.Between(4.0f, 7.0f), depth = rng.Between(0.01f, 0.03f);
    float phase = 0, step = 0, env = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i % 32 == 0) {  // pitch and swell change slowly
            const float u = static_cast<float>(i) / static_cast<float>(n);
            const float t = static_cast<float>(i) / kRate;
            // Turns per sample. A glide of -0.25 takes a 160 Hz voice towards 120 Hz by its end,
            // with a slow waver of 1 to 3 percent on top.
            step = f0 * (1.0f + glide * u) * (1.0f + depth * Sine(rate * t)) / kRate;
            // Half a turn over the whole length, so the voice grows from silence and returns to it
            // without a click.
            env = amp * Sine(0.5f * u);
        }
        // Adding up the phase keeps the wave unbroken as the pitch moves; working it out from time
        // and the current pitch would make it jump.
        phase += step;
        if (phase >= 1.0f) phase -= 1.0f;
        s[from + i] += env * (Sine(phase) + 0.5f * Sine(2 * phase) + 0.25f * Sine(3 * phase));
    }
}

SoundSamples Swing() {
    // A swish: noise through a band that sweeps down as the club passes.
    Rng rng(1);
    SoundSamples s(Samples(0.4f), 0.0f);
    Biquad band;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        if (i % 64 == 0) {
            // The centre slides from 1800 Hz to 500 Hz in 0.3 s and then stays: at 0.15 s it is
            // 1150 Hz.
            const Biquad next = Filter(Pass::Band, 1800.0f - 1300.0f * std::min(1.0f, t / 0.3f), 1.2f);
            // Only the coefficients are replaced. Assigning the whole filter would wipe its
            // history and put a click at every update.
            band.b0 = next.b0, band.b1 = next.b1, band.b2 = next.b2, band.a1 = next.a1, band.a2 = next.a2;
        }
        // Rises for 30 ms, then falls with a time constant of 90 ms.
        const float env = t < 0.03f ? t / 0.03f : std::exp(-(t - 0.03f) / 0.09f);
        s[i] = env * band.Run(rng.Noise());
    }
    Normalise(s, 0.3f);
    return s;
}

// The club meeting the ball: a click, the head's ring, the body's thump
// and the turf. Kinds: 0 wood, 1 iron, 2 wedge, 3 putter; strikes: 0 pure,
// 1 thin, 2 heavy.
SoundSamples Impact(int kind, int strike) {
    // Gives each kind and strike its own noise: a heavy iron has 10 + 3 + 2 = 15.
    Rng rng(static_cast<uint64_t>(10 + kind * 3 + strike));
    struct Ring {
        // Hertz, relative loudness, and decay time in seconds.
        float freq, amp, tau;
    };
    static const Ring rings[4][3] = {
        {{1650, 0.5f, 0.030f}, {2900, 0.35f, 0.022f}, {4100, 0.2f, 0.015f}},
        {{3200, 0.45f, 0.010f}, {4700, 0.3f, 0.007f}, {2100, 0.25f, 0.012f}},
        {{2600, 0.35f, 0.009f}, {3900, 0.2f, 0.006f}, {1800, 0.15f, 0.010f}},
        {{1150, 0.5f, 0.014f}, {2350, 0.2f, 0.008f}, {3400, 0.05f, 0.005f}},
    };
    static const float clicks[4] = {0.6f, 0.7f, 0.5f, 0.2f};
    static const float thumps[4][2] = {{240, 0.3f}, {180, 0.35f}, {160, 0.3f}, {300, 0.15f}};
    static const float turf[4] = {0.0f, 0.15f, 0.3f, 0.0f};
    const bool putter = kind == 3;
    // A putter ignores the strike, so it is handled as pure throughout.
    const bool thin = strike == 1 && !putter, heavy = strike == 2 && !putter;
    SoundSamples s;
    Burst(s, rng, 0, 0.004f, Filter(Pass::High, 3000), clicks[kind] * (heavy ? 0.4f : 1.0f), 0.0005f, 0.001f);
    // A thin strike rings higher and longer: the iron's 3200 Hz for 0.010 s becomes 3680 Hz for
    // 0.025 s. A heavy one keeps the pitch but has about a third of the ring.
    for (const Ring& r : rings[kind]) {
        if (thin)
            Partial(s, 0, r.freq * 1.15f, r.amp, r.tau * 2.5f);
        else
            Partial(s, 0, r.freq, r.amp * (heavy ? 0.35f : 1.0f), r.tau);
    }
    // A heavy strike moves the weight into the body: lower, louder and twice as long. A thin one
    // has hardly any thump.
    Partial(s, 0, thumps[kind][0] * (heavy ? 0.75f : 1.0f), thumps[kind][1] * (thin ? 0.3f : heavy ? 1.6f : 1.0f),
            heavy ? 0.04f : 0.02f);
    if (thin) Partial(s, 0, 95, 0.2f, 0.06f);  // the sting in the hands
    // Heavy contact replaces the light brush of turf by a longer, louder one, for the wood too,
    // whose turf entry is zero.
    if (heavy)
        Burst(s, rng, 0.002f, 0.25f, Filter(Pass::Low, 600), 0.7f, 0.004f, 0.08f);
    else if (turf[kind] > 0)
        Burst(s, rng, 0.004f, 0.12f, Filter(Pass::Low, 900), turf[kind], 0.004f, 0.03f);
    // The parts above decide the character; the peak here decides how loud the strikes are against
    // each other, with the pure one loudest.
    Normalise(s, putter ? 0.55f : thin ? 0.75f : heavy ? 0.8f : 0.9f);
    return s;
}

// Takes the lie's name without its land_ prefix. A name that matches no branch leaves the buffer
// empty.
SoundSamples Landing(const std::string& lie) {
    Rng rng(std::hash<std::string>{}(lie));
    SoundSamples s;
    if (lie == "fairway") {
        Partial(s, 0, 85, 0.6f, 0.035f);
        Burst(s, rng, 0, 0.08f, Filter(Pass::Low, 500), 0.35f, 0.002f, 0.02f);
        Normalise(s, 0.5f);
    } else if (lie == "rough") {
        Burst(s, rng, 0, 0.3f, Filter(Pass::Low, 1200), 0.4f, 0.01f, 0.06f);
        Partial(s, 0, 70, 0.2f, 0.03f);
        Normalise(s, 0.35f);
    } else if (lie == "green") {
        Partial(s, 0, 120, 0.5f, 0.025f);
        Partial(s, 0, 900, 0.1f, 0.01f);
        Normalise(s, 0.45f);
    } else if (lie == "sand") {
        // Grainy: the burst broken into grains.
        SoundSamples grit;
        Burst(grit, rng, 0, 0.35f, Filter(Pass::Band, 2500, 0.7f), 0.5f, 0.005f, 0.08f);
        float g = 1;
        for (size_t i = 0; i < grit.size(); ++i) {
            // A new random level between 0.4 and 1 every 44 samples roughens the smooth noise.
            if (i % 44 == 0) g = 0.4f + 0.6f * rng.Uniform();
            grit[i] *= g;
        }
        s = grit;
        Partial(s, 0, 70, 0.2f, 0.02f);
        Normalise(s, 0.45f);
    } else if (lie == "water") {
        // Two layers: the bright splash, and below it a darker one that dies away sooner.
        Burst(s, rng, 0, 0.6f, Filter(Pass::High, 800), 0.6f, 0.01f, 0.15f);
        Burst(s, rng, 0, 0.5f, Filter(Pass::Low, 400), 0.5f, 0.005f, 0.1f);
        for (int b = 0; b < 12; ++b) {
            // Bubbles: short rising chirps.
            const float at = rng.Between(0.05f, 0.5f), f = rng.Between(500, 900);
            const size_t from = Samples(at), n = Samples(0.03f);
            Fit(s, from + n);
            float phase = 0;
            for (size_t i = 0; i < n; ++i) {
                const float u = static_cast<float>(i) / static_cast<float>(n);
                // The pitch climbs to 2.2 times its start, so a bubble at 500 Hz ends near 1100
                // Hz.
                phase += f * (1 + 1.2f * u) / kRate;
                s[from + i] += 0.15f * Sine(0.5f * u) * Sine(phase);
            }
        }
        Normalise(s, 0.6f);
    } else if (lie == "trees") {
        SoundSamples leaves;
        Burst(leaves, rng, 0, 0.7f, Filter(Pass::Band, 3000, 0.5f), 0.5f, 0.02f, 0.2f);
        // About one sample in fifty is made three times as loud.
        for (size_t i = 0; i < leaves.size(); ++i)
            if (rng.Uniform() < 0.02f) leaves[i] *= 3.0f;  // crackle
        s = leaves;
        Partial(s, 0, 650, 0.4f, 0.012f);  // a branch
        Partial(s, 0.15f, 540, 0.25f, 0.012f);
        Normalise(s, 0.5f);
    }
    return s;
}

SoundSamples Cup() {
    // The ball rattles round the cup and drops.
    SoundSamples s;
    // The knocks come closer together and softer, with gaps of 70, 50 and 30 ms, before the low
    // drop at 0.2 s.
    const float at[] = {0, 0.07f, 0.12f, 0.15f}, amp[] = {0.5f, 0.35f, 0.25f, 0.15f};
    for (int i = 0; i < 4; ++i) {
        Partial(s, at[i], 2100, amp[i], 0.008f);
        Partial(s, at[i], 3500, amp[i] * 0.6f, 0.006f);
    }
    Partial(s, 0.2f, 280, 0.3f, 0.03f);
    Normalise(s, 0.6f);
    return s;
}

// Hands clapping, many at once, swelling and fading.
SoundSamples Applause(uint64_t seed, float length, int claps, float peak) {
    Rng rng(seed);
    SoundSamples s(Samples(length), 0.0f);
    for (int c = 0; c < claps; ++c) {
        // Denser early: the crowd starts together and thins out.
        const float u = rng.Uniform();
        // Squaring u crowds the claps towards the start: the middle value 0.5 counts as 0.25,
        // which puts that clap between 0.19 and 0.28 of the length. The small second random part
        // loosens the pattern.
        const float at = length * 0.85f * (0.1f * rng.Uniform() + 0.9f * u * u);
        Burst(s, rng, at, 0.012f, Filter(Pass::Band, rng.Between(900, 3000), 1.5f), rng.Between(0.3f, 1.0f), 0.0005f,
              0.003f);
    }
    Fit(s, Samples(length));
    s.resize(Samples(length));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Rises over the first 0.15 s and fades in a straight line over the last 40 percent: a 3.2
        // s applause begins to fade at 1.92 s.
        s[i] *= std::min(1.0f, t / 0.15f) * std::min(1.0f, (length - t) / (0.4f * length));
    }
    Normalise(s, peak);
    return s;
}

SoundSamples Voices(uint64_t seed, float length, int count, float lo, float hi, float glide, float lowPass,
                    float peak) {
    Rng rng(seed);
    SoundSamples s(Samples(length), 0.0f);
    for (int v = 0; v < count; ++v) {
        // Voices enter at random within the first quarter, and each lasts to the common end, so
        // the crowd gathers raggedly but stops together.
        const float start = rng.Between(0, 0.25f * length);
        Voice(s, rng, start, length - start, rng.Between(lo, hi), glide, rng.Between(0.5f, 1.0f));
    }
    // One filter runs over the finished sum, which dulls the whole crowd alike and costs far less
    // than one filter for each voice.
    Biquad f = Filter(Pass::Low, lowPass);
    for (float& x : s) x = f.Run(x);
    Normalise(s, peak);
    return s;
}

// The first sound is taken by value and grown when the second is longer. The peaks the two were
// given beforehand set their balance, and the sum is then scaled to its own.
SoundSamples Mix(SoundSamples a, const SoundSamples& b, float peak) {
    Fit(a, b.size());
    for (size_t i = 0; i < b.size(); ++i) a[i] += b[i];
    Normalise(a, peak);
    return a;
}

SoundSamples Murmur() {
    // A gallery talking quietly: a bed of low noise and odd syllables.
    Rng rng(40);
    SoundSamples s;
    // A time constant of 1000 s makes the bed practically level, so the lapped end matches the
    // start in loudness.
    Burst(s, rng, 0, 4.5f, Filter(Pass::Band, 500, 0.5f), 0.3f, 0.001f, 1000.0f);
    for (int v = 0; v < 18; ++v)
        Voice(s, rng, rng.Between(0, 4.2f), rng.Between(0.1f, 0.3f), rng.Between(100, 250), rng.Between(-0.2f, 0.2f),
              0.3f);
    Biquad f = Filter(Pass::Low, 900);
    for (float& x : s) x = f.Run(x);
    // Looping comes after the filter, which starts with empty history and would otherwise disturb
    // the seam, and before the scaling, because the lap changes the levels.
    MakeLoop(s, 0.5f);
    Normalise(s, 0.25f);
    return s;
}

SoundSamples Birdsong() {
    Rng rng(41);
    const float length = 6.5f;
    SoundSamples s(Samples(length), 0.0f);
    for (float t = 0.3f; t < length - 0.6f;) {
        // Two to five chirps, since Uniform stays below 1. The chirps of one phrase share a base
        // pitch and a sweep.
        const int chirps = 2 + static_cast<int>(rng.Uniform() * 4);
        const float base = rng.Between(2800, 4500), sweep = rng.Between(-1000, 1000);
        for (int c = 0; c < chirps && t < length - 0.2f; ++c) {
            const size_t from = Samples(t), n = Samples(rng.Between(0.05f, 0.12f));
            Fit(s, from + n);
            float phase = 0;
            for (size_t i = 0; i < n; ++i) {
                const float u = static_cast<float>(i) / static_cast<float>(n);
                // Slides from base by sweep over the chirp, with a warble of up to 300 Hz either
                // way that turns three times.
                phase += (base + sweep * u + 300 * Sine(u * 3)) / kRate;
                s[from + i] += Sine(0.5f * u) * Sine(phase);
            }
            // The chirp's own length is added to the gap, so the chirps of a phrase do not
            // overlap.
            t += rng.Between(0.08f, 0.15f) + static_cast<float>(n) / kRate;
        }
        t += rng.Between(0.6f, 1.5f);
    }
    MakeLoop(s, 0.5f);
    Normalise(s, 0.3f);
    return s;
}

SoundSamples Wind() {
    // Low rushing noise in gusts that repeat with the loop.
    Rng rng(42);
    // The extra half second is what MakeLoop laps over the start, leaving exactly the 5 s that the
    // gusts are timed to.
    const float length = 5.5f, loop = 5.0f;
    SoundSamples s;
    Burst(s, rng, 0, length, Filter(Pass::Low, 350), 1.0f, 0.001f, 1000.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The gusts make one and three whole turns in each loop, so the gain at 5 s equals the
        // gain at 0 and the swell carries on across the seam.
        s[i] *= 0.6f + 0.25f * Sine(t / loop) + 0.15f * Sine(3 * t / loop + 0.2f);
    }
    MakeLoop(s, length - loop);
    Normalise(s, 0.4f);
    return s;
}

// amp is the final peak. The 0.5 and 0.4 inside only balance the tone against the click of noise.
SoundSamples Tick(float freq, float amp, float tau, bool noise) {
    Rng rng(static_cast<uint64_t>(freq));
    SoundSamples s;
    Partial(s, 0, freq, 0.5f, tau);
    if (noise) Burst(s, rng, 0, 0.003f, Filter(Pass::High, 4000), 0.4f, 0.0005f, 0.001f);
    Normalise(s, amp);
    return s;
}

SoundSamples Chime() {
    SoundSamples s;
    Partial(s, 0, 880, 0.5f, 0.25f);
    Partial(s, 0.1f, 1320, 0.5f, 0.3f);
    Normalise(s, 0.35f);
    return s;
}

SoundSamples BagRattle() {
    Rng rng(43);
    SoundSamples s;
    for (int i = 0; i < 8; ++i) Partial(s, rng.Between(0, 0.4f), rng.Between(2500, 4500), rng.Between(0.2f, 0.5f), 0.02f);
    Normalise(s, 0.4f);
    return s;
}

SoundSamples ClubPull() {
    Rng rng(44);
    SoundSamples s;
    Burst(s, rng, 0, 0.35f, Filter(Pass::Band, 4000, 2.0f), 0.5f, 0.05f, 0.08f);
    Partial(s, 0, 3100, 0.1f, 0.2f);
    Normalise(s, 0.3f);
    return s;
}

// A bright note: harmonics falling away, a quick attack, a gentle end.
void Note(SoundSamples& s, float start, float length, float freq, float amp, int harmonics, float attack) {
    const size_t from = Samples(start), n = Samples(length);
    Fit(s, from + n);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Rises over the attack and falls to zero over the last 80 ms, so notes placed end to end
        // join without a click. The attack must be above zero.
        const float env = std::min(1.0f, t / attack) * std::min(1.0f, (length - t) / 0.08f);
        float v = 0;
        // Each harmonic is as loud as one over its number, so more harmonics make a brighter note.
        for (int h = 1; h <= harmonics; ++h) v += Sine(freq * static_cast<float>(h) * t) / static_cast<float>(h);
        s[from + i] += amp * env * v;
    }
}

SoundSamples Fanfare() {
    SoundSamples s;
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f}, lengths[] = {0.18f, 0.18f, 0.18f, 0.6f};
    float t = 0;
    for (int i = 0; i < 4; ++i) {
        Note(s, t, lengths[i], notes[i], 0.3f, 6, 0.02f);
        // Each note begins where the last one ended: at 0, 0.18, 0.36 and 0.54 s, for 1.14 s in
        // all.
        t += lengths[i];
    }
    Normalise(s, 0.4f);
    return s;
}

// The menus' theme: four chords of two seconds, a soft pad under a
// plucked arpeggio, looping.
SoundSamples Music() {
    const float chords[4][3] = {
        {130.81f, 164.81f, 196.00f},  // C
        {110.00f, 130.81f, 164.81f},  // A minor
        {87.31f, 110.00f, 130.81f},   // F
        {98.00f, 123.47f, 146.83f},   // G
    };
    // Four bars make the 8 s loop, and the extra 0.6 s is the tail that gets lapped over its
    // start.
    const float bar = 2.0f, fade = 0.6f, length = 4 * bar + fade;
    SoundSamples s(Samples(length), 0.0f);
    // Runs a fifth time, from 8.0 s, with the first chord again. The tail thus holds the same
    // harmony as the opening it is blended into.
    for (int b = 0; b * bar < length; ++b) {
        const float* chord = chords[b % 4];
        const float start = static_cast<float>(b) * bar;
        // A pad runs 0.3 s into the next bar, while the next chord is still rising, so the harmony
        // does not dip. The last one is cut to the 0.6 s that remain.
        const float pad = std::min(bar + 0.3f, length - start);
        for (int k = 0; k < 3; ++k) Note(s, start, pad, chord[k], 0.12f, 2, 0.3f);
        for (int step = 0; step < 8; ++step) {
            const float at = start + 0.25f * static_cast<float>(step);
            if (at >= length) break;
            // Steps 0 to 2 play the chord an octave up, 3 to 5 two octaves up, and 6 and 7 drop
            // back: over C the first note is about 262 Hz and the fourth about 523 Hz.
            const float f = chord[step % 3] * (step % 6 < 3 ? 2.0f : 4.0f);
            // A pluck that would pass the end of the buffer is shortened, since this loop writes
            // without calling Fit.
            const size_t from = Samples(at), n = std::min(Samples(0.9f), s.size() - std::min(s.size(), from));
            const float fall = std::exp(-1.0f / (0.22f * kRate));
            float env = 0.1f;
            for (size_t i = 0; i < n; ++i) {
                const float t = static_cast<float>(i) / kRate;
                s[from + i] += env * (Sine(f * t) + 0.3f * Sine(2 * f * t));
                env *= fall;
            }
        }
    }
    s.resize(Samples(length));
    MakeLoop(s, fade);
    Normalise(s, 0.35f);
    return s;
}

}  // namespace

// These are the sounds whose builders end with MakeLoop; a new looping sound has to be added here
// as well.
bool IsLoopSound(const std::string& name) {
    return name == "murmur" || name == "birdsong" || name == "wind" || name == "music_theme";
}

// Built on the first call and kept. Each name listed has a builder in MakeSound, so the two must
// be changed together; the putter is listed with its pure strike only.
const std::vector<std::string>& SoundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"swing", "ball_whoosh"};
        for (const char* kind : {"wood", "iron", "wedge"})
            for (const char* strike : {"pure", "thin", "heavy"}) n.push_back(std::string("impact_") + kind + "_" + strike);
        n.push_back("impact_putter_pure");
        for (const char* lie : {"fairway", "rough", "green", "sand", "water", "trees"}) n.push_back(std::string("land_") + lie);
        for (const char* other : {"cup", "ball_in_cup", "applause_light", "applause", "cheer", "groan", "sigh", "murmur",
                                  "birdsong", "wind", "click", "list_click", "highlight", "chime", "bag_rattle",
                                  "club_pull", "fanfare", "music_theme"})
            n.push_back(other);
        return n;
    }();
    return names;
}

SoundSamples MakeSound(const std::string& name) {
    if (name == "swing" || name == "ball_whoosh") return Swing();
    // Tries the same name pattern that ImpactSound writes, and the matching positions become the
    // table indices used by Impact. The putter is tried with pure alone.
    if (name.rfind("impact_", 0) == 0) {
        const char* kinds[] = {"wood", "iron", "wedge", "putter"};
        const char* strikes[] = {"pure", "thin", "heavy"};
        for (int k = 0; k < 4; ++k)
            for (int q = 0; q < (k == 3 ? 1 : 3); ++q)
                if (name == std::string("impact_") + kinds[k] + "_" + strikes[q]) return Impact(k, q);
        // An impact name with an unknown kind or strike ends here, with no samples.
        return {};
    }
    // Cuts off the five characters of the prefix, leaving the lie that Landing compares.
    if (name.rfind("land_", 0) == 0) return Landing(name.substr(5));
    if (name == "cup" || name == "ball_in_cup") return Cup();
    if (name == "applause_light") return Applause(30, 1.6f, 150, 0.35f);
    if (name == "applause") return Applause(31, 3.2f, 900, 0.45f);
    if (name == "cheer")
        return Mix(Applause(32, 3.5f, 1200, 0.45f), Voices(33, 3.0f, 16, 160, 320, 0.1f, 1500, 0.4f), 0.6f);
    if (name == "groan") return Voices(34, 1.6f, 20, 100, 180, -0.25f, 700, 0.4f);
    if (name == "sigh") return Voices(35, 1.0f, 14, 110, 200, -0.3f, 600, 0.3f);
    if (name == "murmur") return Murmur();
    if (name == "birdsong") return Birdsong();
    if (name == "wind") return Wind();
    if (name == "click") return Tick(2200, 0.4f, 0.004f, true);
    if (name == "list_click") return Tick(1500, 0.35f, 0.005f, false);
    if (name == "highlight") return Tick(3000, 0.2f, 0.006f, false);
    if (name == "chime") return Chime();
    if (name == "bag_rattle") return BagRattle();
    if (name == "club_pull") return ClubPull();
    if (name == "fanfare") return Fanfare();
    if (name == "music_theme") return Music();
    return {};
}

}  // namespace golfsim::sound
