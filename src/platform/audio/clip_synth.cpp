// Clip synthesis. Sounds stay soft: sine and triangle voices, gentle low-passed buzz and noise, every
// note with an attack and a release so nothing clicks, and each clip normalised well below full scale.
#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

namespace pv {
namespace {

constexpr double kTau = 6.283185307179586;

double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// One period of a sine, sampled finely enough that linear interpolation stays far below what 16-bit
// output can show (error under 3e-7); a lookup is a fraction of the cost of std::sin per sample.
constexpr int kSineSize = 4096;

const std::array<double, kSineSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<double, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i)
            t[i] = std::sin(kTau * i / kSineSize);
        return t;
    }();
    return table;
}

// Phases are in cycles and kept in [0, 1) by the oscillators that advance them, so wrapping is a compare
// and a subtraction, never a floor (a library call on the baseline x86-64 target).
inline double Wrap(double phase) {
    return phase >= 1.0 ? phase - 1.0 : phase;
}

// sin(2 pi phase) for a phase in [0, 1).
inline double SinCycles(double phase) {
    const auto& table = SineTable();
    double x = phase * kSineSize;
    int i = static_cast<int>(x);
    return table[i] + (table[i + 1] - table[i]) * (x - i);
}

// A triangle wave for a phase in [0, 1).
inline double Tri(double phase) {
    return 4.0 * std::fabs(phase - 0.5) - 1.0;
}

// A sine at a fixed frequency, by phase accumulation: each call returns the value at the next sample.
class Lfo {
public:
    Lfo(double hz, int rate) : step_(hz / rate) {}
    double Next() {
        double v = SinCycles(phase_);
        phase_ = Wrap(phase_ + step_);
        return v;
    }

private:
    double phase_ = 0;
    double step_;
};

// exp(-perSecond * t) sample by sample: one multiply instead of an exp.
class Decay {
public:
    Decay(double perSecond, int rate) : factor_(std::exp(-perSecond / rate)) {}
    double Next() {
        double v = value_;
        value_ *= factor_;
        return v;
    }

private:
    double value_ = 1;
    double factor_;
};

// Deterministic white noise, so every run makes the same clips.
struct Noise {
    uint32_t s = 0x1234567u;
    double Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s / 4294967295.0) * 2.0 - 1.0;
    }
};

class Buffer {
public:
    Buffer(int rate, double seconds, bool wrap = false)
        : rate_(rate), wrap_(wrap), data_(static_cast<size_t>(rate * seconds) + 1, 0.0) {}
    int rate() const { return rate_; }

    // One note: frequency glide from f0 to f1, attack/release envelope, and a voice that turns the
    // oscillator phase (cycles, in [0, 1)) and this sample's phase step into a sample. The voice is called
    // once per sample, in order, so it may keep its own running state (overtones, decays, filters).
    template <class Voice>
    void Note(double start, double length, double f0, double f1, double gain, double attack, double release,
              Voice voice) {
        const long size = static_cast<long>(data_.size());
        // Index by sample: truncating a time per sample would drop and double samples (clicks).
        long i = std::lround(start * rate_);
        if (wrap_) i %= size;
        const long glide = static_cast<long>(length * rate_);
        const int n = static_cast<int>((length + release) * rate_);
        const double inc0 = f0 / rate_, inc1 = f1 / rate_, incStep = (f1 - f0) / (length * rate_) / rate_;
        const double attackStep = attack > 0 ? 1.0 / (attack * rate_) : 1.0;
        const double releaseStep = 1.0 / (release * rate_);
        const double lengthSamples = length * rate_;
        double phase = 0;
        for (int k = 0; k < n && i < size; ++k) {
            const double inc = k < glide ? inc0 + incStep * k : inc1;
            phase = Wrap(phase + inc);
            double env = std::min(1.0, k * attackStep);
            if (k > glide) env *= std::max(0.0, 1.0 - (k - lengthSamples) * releaseStep);
            data_[i] += gain * env * voice(phase, inc);
            if (++i == size && wrap_) i = 0;
        }
    }

    std::vector<float> Finish(double peak) {
        double m = 1e-9;
        for (double v : data_)
            m = std::max(m, std::fabs(v));
        std::vector<float> out(data_.size());
        const size_t fade = std::min<size_t>(data_.size() / 4, static_cast<size_t>(rate_ * 0.003));
        for (size_t i = 0; i < data_.size(); ++i) {
            double v = data_[i] / m * peak;
            if (!wrap_) {
                if (i < fade) v *= static_cast<double>(i) / fade;
                if (data_.size() - i <= fade) v *= static_cast<double>(data_.size() - i - 1) / fade;
            }
            out[i] = static_cast<float>(v);
        }
        return out;
    }

private:
    int rate_;
    bool wrap_;
    std::vector<double> data_;
};

// Voices: small functors over the phase, stepped once per sample.
struct Sine {
    double operator()(double p, double) const { return SinCycles(p); }
};

struct Soft {
    double operator()(double p, double) const { return 0.7 * SinCycles(p) + 0.3 * Tri(p); }
};

// Soft with a slow swell or a vibrato-like wobble of the level.
struct Wobble {
    Lfo lfo;
    double depth;
    Wobble(double hz, double depthIn, int rate) : lfo(hz, rate), depth(depthIn) {}
    double operator()(double p, double inc) { return Soft{}(p, inc) * (1.0 + depth * lfo.Next()); }
};

// A struck tone: the fundamental with two fading overtones (the second slightly inharmonic, so it runs
// on a phase of its own), the whole fading.
struct Bell {
    Decay d6, d9, d5;
    double p3 = 0;
    explicit Bell(int rate) : d6(6, rate), d9(9, rate), d5(5, rate) {}
    double operator()(double p, double inc) {
        p3 = Wrap(p3 + 3.01 * inc);
        return (SinCycles(p) + 0.35 * SinCycles(Wrap(2.0 * p)) * d6.Next() + 0.15 * SinCycles(p3) * d9.Next()) *
               d5.Next();
    }
};

struct Pluck {
    Decay d7;
    explicit Pluck(int rate) : d7(7, rate) {}
    double operator()(double p, double) { return (SinCycles(p) + 0.25 * SinCycles(Wrap(2.0 * p))) * d7.Next(); }
};

std::vector<float> Music(int rate) {
    // Eight bars at 100 beats a minute over I - vi - IV - V in C, twice with a varied melody.
    const double beat = 0.6, bar = beat * 4;
    Buffer b(rate, bar * 8, true);
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int roots[4] = {48, 45, 41, 43};
    const int melody[2][16] = {{76, 79, 81, 79, 76, 72, 74, 76, 72, 69, 72, 74, 79, 76, 74, 71},
                               {72, 76, 79, 81, 84, 81, 79, 76, 77, 76, 72, 69, 74, 76, 79, 74}};
    for (int barI = 0; barI < 8; ++barI) {
        const int c = barI % 4;
        const double t0 = barI * bar;
        for (int v = 0; v < 3; ++v)
            b.Note(t0, bar * 0.92, Midi(chords[c][v]), Midi(chords[c][v]), 0.09, 0.25, 0.35,
                   Wobble(0.5, 0.08, rate));
        for (int k = 0; k < 2; ++k)
            b.Note(t0 + k * 2 * beat, beat * 1.6, Midi(roots[c]), Midi(roots[c]), 0.22, 0.02, 0.2, Sine{});
        const int* mel = melody[barI / 4];
        for (int k = 0; k < 4; ++k) {
            int note = mel[(barI % 4) * 4 + k];
            b.Note(t0 + k * beat, beat * 0.5, Midi(note), Midi(note), 0.16, 0.008, 0.4, Pluck(rate));
        }
        // A soft brush on the off-beats keeps the pulse without drums.
        Noise nz;
        for (int k = 0; k < 4; ++k) {
            double low = 0;
            Decay fade(40, rate);
            b.Note(t0 + k * beat + beat / 2, 0.05, 1, 1, 0.03, 0.004, 0.05, [&](double, double) {
                low += 0.25 * (nz.Next() - low);
                return low * fade.Next();
            });
        }
    }
    return b.Finish(0.5);
}

std::vector<float> Buzz(int rate) {
    Buffer b(rate, 1.4);
    double low = 0, phase = 0;
    Lfo vibrato(5.5, rate), tremolo(23, rate);
    b.Note(0, 1.2, 1, 1, 1.0, 0.15, 0.2, [&](double, double) {
        double f = 190 + 12 * vibrato.Next();
        phase = Wrap(phase + f / rate);
        double saw = 2 * phase - 1;
        low += 0.12 * (saw - low);  // one-pole low-pass takes the edge off the saw
        return low * (0.75 + 0.25 * tremolo.Next());
    });
    return b.Finish(0.45);
}

std::vector<float> Sting(int rate) {
    Buffer b(rate, 0.35);
    b.Note(0, 0.16, 1200, 500, 0.6, 0.005, 0.05, Sine{});
    b.Note(0.12, 0.12, 330, 220, 0.5, 0.004, 0.08, Pluck(rate));
    return b.Finish(0.55);
}

std::vector<float> Oof(int rate) {
    Buffer b(rate, 0.6);
    b.Note(0, 0.42, 520, 210, 1.0, 0.01, 0.12, Wobble(9, 0.15, rate));
    return b.Finish(0.55);
}

std::vector<float> SadTune(int rate) {
    Buffer b(rate, 1.7);
    const int notes[4] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        double len = i == 3 ? 0.7 : 0.24;
        b.Note(i * 0.28, len, Midi(notes[i]), Midi(notes[i]) * (i == 3 ? 0.985 : 1.0), 0.5, 0.02, 0.2,
               Wobble(6, 0.1, rate));
    }
    return b.Finish(0.5);
}

std::vector<float> Chime(int rate) {
    Buffer b(rate, 0.9);
    b.Note(0, 0.2, Midi(84), Midi(84), 0.5, 0.004, 0.4, Bell(rate));
    b.Note(0.13, 0.3, Midi(91), Midi(91), 0.5, 0.004, 0.4, Bell(rate));
    return b.Finish(0.55);
}

std::vector<float> Fanfare(int rate) {
    Buffer b(rate, 1.6);
    const int notes[5] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i)
        b.Note(i * 0.11, i == 4 ? 0.6 : 0.16, Midi(notes[i]), Midi(notes[i]), 0.45, 0.004, 0.35, Bell(rate));
    for (int v : {60, 64, 67})
        b.Note(0.44, 0.7, Midi(v), Midi(v), 0.12, 0.05, 0.3, Soft{});
    return b.Finish(0.55);
}

std::vector<float> Coin(int rate, bool small) {
    Buffer b(rate, small ? 0.3 : 0.55);
    if (small) {
        b.Note(0, 0.08, Midi(100), Midi(100), 0.5, 0.002, 0.15, Bell(rate));
    } else {
        b.Note(0, 0.07, Midi(95), Midi(95), 0.5, 0.002, 0.06, Bell(rate));
        b.Note(0.07, 0.2, Midi(100), Midi(100), 0.5, 0.002, 0.25, Bell(rate));
    }
    return b.Finish(small ? 0.4 : 0.5);
}

std::vector<float> Buy(int rate) {
    Buffer b(rate, 0.8);
    b.Note(0, 0.08, Midi(79), Midi(79), 0.5, 0.003, 0.1, Pluck(rate));
    b.Note(0.09, 0.08, Midi(84), Midi(84), 0.5, 0.003, 0.1, Pluck(rate));
    b.Note(0.18, 0.3, Midi(91), Midi(91), 0.4, 0.003, 0.3, Bell(rate));
    return b.Finish(0.5);
}

std::vector<float> Scribble(int rate) {
    Buffer b(rate, 0.07);
    Noise nz;
    double low = 0, band = 0;
    b.Note(0, 0.05, 1, 1, 1.0, 0.01, 0.015, [&](double, double) {
        low += 0.3 * (nz.Next() - low);
        band += 0.5 * (low - band);
        return low - band;
    });
    return b.Finish(0.18);
}

std::vector<float> Bloop(int rate) {
    Buffer b(rate, 0.3);
    b.Note(0, 0.14, 300, 720, 0.7, 0.006, 0.1, Sine{});
    return b.Finish(0.45);
}

std::vector<float> Star(int rate) {
    Buffer b(rate, 1.0);
    b.Note(0, 0.15, Midi(96), Midi(96), 0.5, 0.003, 0.6, Bell(rate));
    b.Note(0.06, 0.15, Midi(103), Midi(103), 0.3, 0.003, 0.5, Bell(rate));
    return b.Finish(0.5);
}

std::vector<float> Click(int rate) {
    Buffer b(rate, 0.12);
    b.Note(0, 0.03, 900, 600, 0.8, 0.002, 0.05, Sine{});
    return b.Finish(0.4);
}

using Maker = std::vector<float> (*)(int);

const std::map<std::string, Maker>& Makers() {
    static const std::map<std::string, Maker> m = {
        {"Music", Music},
        {"Sound_Bee", Buzz},
        {"Bee_Attack", Sting},
        {"Lose_Kimu", Oof},
        {"Lose_1", SadTune},
        {"Done", Chime},
        {"well-done_by_", Fanfare},
        {"Coin_1", [](int r) { return Coin(r, false); }},
        {"Coin_2", [](int r) { return Coin(r, true); }},
        {"Buy", Buy},
        {"Draw", Scribble},
        {"Draw_Done", Bloop},
        {"Star", Star},
        {"Button_Click_Kimu", Click},
    };
    return m;
}

}  // namespace

const std::vector<std::string>& SynthClipNames() {
    static const std::vector<std::string> names = {
        "Music",  "Sound_Bee", "Bee_Attack", "Lose_Kimu", "Lose_1",    "Done", "well-done_by_",
        "Coin_1", "Coin_2",    "Buy",        "Draw",      "Draw_Done", "Star", "Button_Click_Kimu"};
    return names;
}

bool SynthClipIsLong(const std::string& name) {
    return name == "Music";
}

bool SynthesizeClip(const std::string& name, int sampleRate, std::vector<float>& out) {
    auto it = Makers().find(name);
    if (it == Makers().end() || sampleRate <= 0) return false;
    out = it->second(sampleRate);
    return true;
}

}  // namespace pv
