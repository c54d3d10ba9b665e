// Our chip voices against the game-music-emu library's emulators (Debian's
// libgme, linked by this benchmark only), on one core, in turns: the same
// notes played through the library from small NSF, GBS and VGM files written
// here, and through our voices from the C interface. Prints voice-seconds of
// audio per CPU second for both sides and their ratio, and checks that both
// sides play the same notes (their strongest partials agree).
// Run by hand: build/bench/ostracore_peers
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/support/ThreadCpuClock.h"
#include "ostracore.h"
#include "system/Ids.h"

#if OSTRA_HAVE_GME
#include <gme/gme.h>
#endif

namespace {

using namespace oc;

#if OSTRA_HAVE_GME

constexpr int kRate = 48000;
constexpr int kFrame = 32;
constexpr double kNesCpu = 1789773.0;
constexpr int kTurns = 5;           // turns of each side per measurement
constexpr double kTurnSeconds = 2.0; // audio rendered per turn

using ostra::bench::ThreadCpuSeconds;

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// ---- The notes both sides play ------------------------------------------------

// NES: timer periods of the two squares and the triangle, the noise's period.
constexpr int kNesSquare1 = 253, kNesSquare2 = 169, kNesTriangle = 253, kNesNoise = 8;
double NesSquareHz(int period) { return kNesCpu / (16.0 * (period + 1)); }
double NesTriangleHz(int period) { return kNesCpu / (32.0 * (period + 1)); }

// Game Boy: frequency registers of the two squares and the wave channel.
constexpr int kGbSquare1 = 1750, kGbSquare2 = 1850, kGbWave = 1750;
double GbSquareHz(int x) { return 131072.0 / (2048 - x); }
double GbWaveHz(int x) { return 65536.0 / (2048 - x); }
// The wave channel's 32 four-bit samples: one period of a triangle.
const uint8_t kGbWaveRam[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};

// YM2612: six channels, algorithm 4, feedback 5, LFO on; a new chord every
// 0.5 s from these F-numbers (block 4).
constexpr double kOpnRate = 7670453.0 / 144.0;
const int kOpnChords[4][6] = {{644, 811, 964, 1288, 1622, 1928},
                              {722, 910, 1082, 1444, 1820, 2000},
                              {607, 765, 910, 1214, 1530, 1820},
                              {682, 859, 1022, 1364, 1718, 2044}};
double OpnHz(int fnum, int block) { return fnum * kOpnRate * std::ldexp(1.0, block - 1) / 1048576.0; }

// ---- Files for the library -------------------------------------------------------

// An NSF whose init routine sets both squares, the triangle and the noise
// playing, and whose play routine returns.
std::vector<uint8_t> NesFile()
{
    std::vector<uint8_t> f(0x80, 0);
    const char magic[] = {'N', 'E', 'S', 'M', 0x1A};
    std::copy(magic, magic + 5, f.begin());
    f[5] = 1; // version
    f[6] = 1; // songs
    f[7] = 1; // first song
    Put16(f, 0x08, 0x8000); // load
    Put16(f, 0x0A, 0x8000); // init
    Put16(f, 0x0C, 0x8100); // play
    Put16(f, 0x6E, 16639);  // NTSC play period, microseconds
    Put16(f, 0x78, 19997);
    std::vector<uint8_t> code;
    auto store = [&code](uint8_t value, uint16_t address) {
        code.insert(code.end(), {0xA9, value, 0x8D, static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8)});
    };
    store(0x0F, 0x4015); // squares, triangle and noise on
    // Square 1 and 2: duty 50 %, length counter halted, constant volume 15.
    store(0xBF, 0x4000);
    store(0x08, 0x4001);
    store(kNesSquare1 & 0xFF, 0x4002);
    store(static_cast<uint8_t>(0xF8 | (kNesSquare1 >> 8)), 0x4003);
    store(0xBF, 0x4004);
    store(0x08, 0x4005);
    store(kNesSquare2 & 0xFF, 0x4006);
    store(static_cast<uint8_t>(0xF8 | (kNesSquare2 >> 8)), 0x4007);
    // Triangle: linear counter held.
    store(0xFF, 0x4008);
    store(kNesTriangle & 0xFF, 0x400A);
    store(static_cast<uint8_t>(0xF8 | (kNesTriangle >> 8)), 0x400B);
    // Noise: constant volume 15.
    store(0x3F, 0x400C);
    store(kNesNoise, 0x400E);
    store(0xF8, 0x400F);
    code.push_back(0x60); // RTS
    code.resize(0x100, 0xEA);
    code.push_back(0x60); // play: RTS
    f.insert(f.end(), code.begin(), code.end());
    return f;
}

// A GBS whose init routine sets both squares, the wave channel and the noise
// playing, and whose play routine returns.
std::vector<uint8_t> GameBoyFile()
{
    constexpr uint16_t kLoad = 0x0400;
    std::vector<uint8_t> f(0x70, 0);
    f[0] = 'G', f[1] = 'B', f[2] = 'S';
    f[3] = 1; // version
    f[4] = 1; // songs
    f[5] = 1; // first song
    Put16(f, 0x06, kLoad);
    Put16(f, 0x08, kLoad);         // init
    Put16(f, 0x0A, kLoad + 0x100); // play
    Put16(f, 0x0C, 0xFFFE);        // stack
    std::vector<uint8_t> code;
    auto store = [&code](uint8_t value, uint8_t port) { code.insert(code.end(), {0x3E, value, 0xE0, port}); };
    store(0x80, 0x26); // sound on
    store(0x77, 0x24); // full volume both sides
    store(0xFF, 0x25); // every channel to both sides
    // Squares: duty 50 %, volume 15, no envelope, triggered.
    store(0x00, 0x10);
    store(0x80, 0x11);
    store(0xF0, 0x12);
    store(kGbSquare1 & 0xFF, 0x13);
    store(static_cast<uint8_t>(0x80 | (kGbSquare1 >> 8)), 0x14);
    store(0x80, 0x16);
    store(0xF0, 0x17);
    store(kGbSquare2 & 0xFF, 0x18);
    store(static_cast<uint8_t>(0x80 | (kGbSquare2 >> 8)), 0x19);
    // Wave: the table first, with the channel off, then on at full volume.
    store(0x00, 0x1A);
    for (int i = 0; i < 16; ++i)
        store(kGbWaveRam[i], static_cast<uint8_t>(0x30 + i));
    store(0x80, 0x1A);
    store(0x20, 0x1C);
    store(kGbWave & 0xFF, 0x1D);
    store(static_cast<uint8_t>(0x80 | (kGbWave >> 8)), 0x1E);
    // Noise: volume 15, a middle rate.
    store(0xF0, 0x21);
    store(0x55, 0x22);
    store(0x80, 0x23);
    code.push_back(0xC9); // RET
    code.resize(0x100, 0x00);
    code.push_back(0xC9); // play: RET
    f.insert(f.end(), code.begin(), code.end());
    return f;
}

// A VGM of six YM2612 channels: algorithm 4, feedback 5, LFO on, a new chord
// every 0.5 s, for `seconds`.
std::vector<uint8_t> Ym2612File(double seconds)
{
    std::vector<uint8_t> f(0x40, 0);
    f[0] = 'V', f[1] = 'g', f[2] = 'm', f[3] = ' ';
    Put32(f, 0x08, 0x150);
    Put32(f, 0x2C, 7670453);
    Put32(f, 0x34, 0x40 - 0x34);
    auto write = [&f](int port, int reg, int value) {
        f.insert(f.end(), {static_cast<uint8_t>(0x52 + port), static_cast<uint8_t>(reg), static_cast<uint8_t>(value)});
    };
    write(0, 0x22, 0x08 | 3); // LFO on, rate 3
    write(0, 0x27, 0x00);
    write(0, 0x2B, 0x00);
    const int slotOffset[4] = {0, 8, 4, 12}; // operators 1..4
    for (int ch = 0; ch < 6; ++ch) {
        const int port = ch / 3, c = ch % 3;
        for (int op = 0; op < 4; ++op) {
            const int r = slotOffset[op] + c;
            write(port, 0x30 + r, 1 + op);               // multiple
            write(port, 0x40 + r, op % 2 ? 0 : 20);       // total level
            write(port, 0x50 + r, 31);                    // attack
            write(port, 0x60 + r, 0x80 | 5);              // AM on, decay 5
            write(port, 0x70 + r, 1);                     // sustain rate
            write(port, 0x80 + r, (3 << 4) | 15);         // sustain level 3, release 15
            write(port, 0x90 + r, 0);
        }
        write(port, 0xB0 + c, (5 << 3) | 4);          // feedback 5, algorithm 4
        write(port, 0xB4 + c, 0xC0 | (1 << 4) | 1);   // both sides, AMS 1, PMS 1
    }
    const int keyChannel[6] = {0, 1, 2, 4, 5, 6};
    const int chords = static_cast<int>(seconds * 2.0);
    uint32_t samples = 0;
    for (int k = 0; k < chords; ++k) {
        const int* chord = kOpnChords[k % 4];
        for (int ch = 0; ch < 6; ++ch) {
            const int port = ch / 3, c = ch % 3;
            write(0, 0x28, keyChannel[ch]); // key off
            write(port, 0xA4 + c, (4 << 3) | (chord[ch] >> 8));
            write(port, 0xA0 + c, chord[ch] & 0xFF);
            write(0, 0x28, 0xF0 | keyChannel[ch]);
        }
        f.insert(f.end(), {0x61, 0x22, 0x56}); // 22050 samples at 44.1 kHz
        samples += 22050;
    }
    f.push_back(0x66);
    Put32(f, 0x04, static_cast<uint32_t>(f.size() - 4));
    Put32(f, 0x18, samples);
    return f;
}

// ---- Our side ------------------------------------------------------------------------

struct OurVoice {
    uint32_t type;
    double hz;
    std::vector<std::pair<uint32_t, float>> parameters;
};

struct OurSet {
    OcAudioSystem* system = nullptr;
    OcSynth* synth = nullptr;
    std::vector<int32_t> voices;
    std::vector<OcGenerator*> generators;
};

OurSet StartOurs(const std::vector<OurVoice>& voices, const void* waveData = nullptr)
{
    OurSet s;
    s.system = ocCreateAudioSystem(kRate);
    s.synth = ocCreateSynth(s.system, nullptr);
    for (const OurVoice& v : voices) {
        const int32_t index = ocAllocSynthVoice(s.synth);
        OcGenerator* g = ocCreateGenerator(s.synth, index, v.type);
        for (const auto& [pid, value] : v.parameters)
            ocSetGeneratorParameterFloat(g, pid, value);
        if (waveData)
            ocSetGeneratorParameterPointer(g, id::PARAM_GB_WAVE_DATA, waveData);
        ocSetSynthVoiceActive(s.synth, index, 1);
        ocSetSynthVoiceKillVolume(s.synth, index, 1.0f);
        ocSetSynthVoiceParameter(s.synth, index, id::PARAM_VOICE_TRIGGER, 0.0f);
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_FREQUENCY, static_cast<float>(v.hz));
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_GAIN, 1.0f / static_cast<float>(voices.size()));
        s.voices.push_back(index);
        s.generators.push_back(g);
    }
    return s;
}

void RenderOurs(OurSet& s, int frames, std::vector<float>* left)
{
    float block[2 * kFrame];
    for (int done = 0; done < frames; done += kFrame) {
        ocRenderAudioSystem(s.system, block);
        if (left)
            for (int i = 0; i < kFrame; ++i)
                left->push_back(block[2 * i]);
        benchmark::DoNotOptimize(block);
    }
}

// ---- Checking that both play the same notes ------------------------------------

// Frequencies of the `count` strongest spectral peaks of x (Hann window,
// 16,384 points: inside the YM2612's first chord), at least 20 Hz apart,
// strongest first.
constexpr int kPartialWindow = 16384;

std::vector<double> StrongestPartials(const std::vector<float>& x, int count)
{
    constexpr size_t kSize = kPartialWindow;
    std::vector<std::complex<double>> a(kSize);
    for (size_t i = 0; i < kSize && i < x.size(); ++i)
        a[i] = x[i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / kSize));
    for (size_t i = 1, j = 0; i < kSize; ++i) {
        size_t bit = kSize >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= kSize; len <<= 1) {
        const std::complex<double> unit = std::polar(1.0, -2.0 * M_PI / static_cast<double>(len));
        for (size_t start = 0; start < kSize; start += len) {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[start + k], v = a[start + k + len / 2] * w;
                a[start + k] = u + v;
                a[start + k + len / 2] = u - v;
                w *= unit;
            }
        }
    }
    const double binHz = static_cast<double>(kRate) / kSize;
    std::vector<std::pair<double, double>> peaks; // magnitude, Hz
    for (size_t k = 2; k + 1 < kSize / 2 && k * binHz < 8000.0; ++k) {
        const double m = std::abs(a[k]);
        if (k * binHz > 50.0 && m > std::abs(a[k - 1]) && m >= std::abs(a[k + 1]))
            peaks.push_back({m, static_cast<double>(k) * binHz});
    }
    std::sort(peaks.rbegin(), peaks.rend());
    std::vector<double> chosen;
    for (const auto& [m, hz] : peaks) {
        if (static_cast<int>(chosen.size()) == count)
            break;
        if (std::none_of(chosen.begin(), chosen.end(), [&](double c) { return std::fabs(c - hz) < 20.0; }))
            chosen.push_back(hz);
    }
    return chosen;
}

std::string Describe(const std::vector<double>& hz)
{
    std::string s;
    for (double f : hz) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%.1f", s.empty() ? "" : " ", f);
        s += text;
    }
    return s;
}

// True when every partial of `a` has one of `b` within 1 % (0.5 % + 2 Hz).
bool SamePartials(const std::vector<double>& a, const std::vector<double>& b)
{
    return std::all_of(a.begin(), a.end(), [&](double f) {
        return std::any_of(b.begin(), b.end(), [&](double g) { return std::fabs(f - g) <= 0.005 * f + 2.0; });
    });
}

// True when every partial is a harmonic (up to the 8th) of one of `notes`,
// within 0.5 %: the two sides may give a note other timbres (FM operator
// levels differ between implementations), not other pitches.
bool HarmonicsOf(const std::vector<double>& partials, const std::vector<double>& notes)
{
    return std::all_of(partials.begin(), partials.end(), [&](double f) {
        return std::any_of(notes.begin(), notes.end(), [&](double n) {
            const double k = std::round(f / n);
            return k >= 1.0 && k <= 8.0 && std::fabs(f - k * n) <= 0.005 * f;
        });
    });
}

struct Result {
    double ours = 0.0, peer = 0.0; // voice-seconds per CPU second
    bool sameNotes = false;
    std::string oursPartials, peerPartials;
};

std::map<std::string, Result> results;

Music_Emu* OpenPeer(const std::vector<uint8_t>& file)
{
    Music_Emu* emu = nullptr;
    if (const char* error = gme_open_data(file.data(), static_cast<long>(file.size()), &emu, kRate)) {
        std::fprintf(stderr, "the library refused the file: %s\n", error);
        return nullptr;
    }
    gme_ignore_silence(emu, 1);
    gme_start_track(emu, 0);
    return emu;
}

void RenderPeer(Music_Emu* emu, int frames, std::vector<float>* left)
{
    short buffer[2 * 1024];
    for (int done = 0; done < frames;) {
        const int n = std::min(1024, frames - done);
        gme_play(emu, 2 * n, buffer);
        if (left)
            for (int i = 0; i < n; ++i)
                left->push_back(buffer[2 * i] / 32768.0f);
        benchmark::DoNotOptimize(buffer);
        done += n;
    }
}

// Plays both sides in turns and records speed and partials under `name`.
void Compare(benchmark::State& state, const std::string& name, int voices, const std::vector<uint8_t>& file,
             const std::vector<OurVoice>& ours, const void* waveData = nullptr)
{
    std::vector<double> notes;
    for (const OurVoice& v : ours)
        notes.push_back(v.hz);
    const int turnFrames = static_cast<int>(kTurnSeconds * kRate);
    Result r;
    for (auto _ : state) {
        Music_Emu* peer = OpenPeer(file);
        if (!peer) {
            state.SkipWithError("the library could not open the file");
            return;
        }
        OurSet set = StartOurs(ours, waveData);
        // A tenth of a second in, both sides have started; the stretch from
        // there (inside the first chord) is compared.
        std::vector<float> peerOut, oursOut;
        RenderPeer(peer, kRate / 10, nullptr);
        RenderPeer(peer, kPartialWindow, &peerOut);
        RenderOurs(set, kRate / 10, nullptr);
        RenderOurs(set, kPartialWindow, &oursOut);
        const auto peerPartials = StrongestPartials(peerOut, 3), ourPartials = StrongestPartials(oursOut, 3);
        r.sameNotes = (SamePartials(peerPartials, ourPartials) && SamePartials(ourPartials, peerPartials))
                      || (HarmonicsOf(peerPartials, notes) && HarmonicsOf(ourPartials, notes));
        r.peerPartials = Describe(peerPartials);
        r.oursPartials = Describe(ourPartials);
        double peerCpu = 0.0, oursCpu = 0.0;
        for (int turn = 0; turn < kTurns; ++turn) {
            double t = ThreadCpuSeconds();
            RenderPeer(peer, turnFrames, nullptr);
            peerCpu += ThreadCpuSeconds() - t;
            t = ThreadCpuSeconds();
            RenderOurs(set, turnFrames, nullptr);
            oursCpu += ThreadCpuSeconds() - t;
        }
        const double voiceSeconds = voices * kTurns * kTurnSeconds;
        r.peer = voiceSeconds / peerCpu;
        r.ours = voiceSeconds / oursCpu;
        gme_delete(peer);
        ocDeleteAudioSystem(set.system);
    }
    state.counters["ours_voice_s_per_cpu_s"] = r.ours;
    state.counters["peer_voice_s_per_cpu_s"] = r.peer;
    state.counters["ratio"] = r.ours / r.peer;
    results[name] = r;
}

void BM_NesSet(benchmark::State& state)
{
    const std::vector<OurVoice> ours = {
        {id::TYPE_NES_SQUARE, NesSquareHz(kNesSquare1), {{id::PARAM_NES_SQUARE_DUTY, 2.0f}}},
        {id::TYPE_NES_SQUARE, NesSquareHz(kNesSquare2), {{id::PARAM_NES_SQUARE_DUTY, 2.0f}}},
        {id::TYPE_NES_TRIANGLE, NesTriangleHz(kNesTriangle), {}},
        // Our noise takes its period from the note: note 71 (wrapping every
        // 16 notes) is period index 8, as in the file.
        {id::TYPE_NES_NOISE, 440.0 * std::exp2(2.0 / 12.0), {}},
    };
    Compare(state, "NES 2A03 (two squares, triangle, noise)", 4, NesFile(), ours);
}

void BM_GameBoySet(benchmark::State& state)
{
    // The wave channel's table as our voice takes it: 32 values of 0..15.
    static int16_t wave[32];
    for (int i = 0; i < 16; ++i) {
        wave[2 * i] = static_cast<int16_t>(kGbWaveRam[i] >> 4);
        wave[2 * i + 1] = static_cast<int16_t>(kGbWaveRam[i] & 15);
    }
    const std::vector<OurVoice> ours = {
        {id::TYPE_GB_SQUARE, GbSquareHz(kGbSquare1), {{id::PARAM_GB_SQUARE_DUTY, 2.0f}}},
        {id::TYPE_GB_SQUARE, GbSquareHz(kGbSquare2), {{id::PARAM_GB_SQUARE_DUTY, 2.0f}}},
        {id::TYPE_GB_WAVE, GbWaveHz(kGbWave), {}},
        // The file's noise shifts at 524288 / 5 / 2^6 = 1638.4 Hz; our voice
        // shifts at 64 times its frequency (octave 0).
        {id::TYPE_GB_NOISE, 1638.4 / 64.0, {}},
    };
    Compare(state, "Game Boy (two squares, wave, noise)", 4, GameBoyFile(), ours, wave);
}

void BM_Ym2612SixChannels(benchmark::State& state)
{
    std::vector<OurVoice> ours;
    for (int ch = 0; ch < 6; ++ch) {
        OurVoice v{id::TYPE_YMFM_YM2612, OpnHz(kOpnChords[0][ch], 4), {}};
        v.parameters = {{id::PARAM_YMFM_ALGORITHM, 4.0f}, {id::PARAM_YMFM_FEEDBACK, 5.0f}, {id::PARAM_YMFM_LFO, 3.0f},
                        {id::PARAM_YMFM_AMS, 1.0f},       {id::PARAM_YMFM_PMS, 1.0f}};
        for (int op = 0; op < 4; ++op) {
            v.parameters.insert(v.parameters.end(), {{id::PARAM_YMFM_OP_INDEX, static_cast<float>(op)},
                                                     {id::PARAM_YMFM_OP_ATTACK_RATE, 31.0f},
                                                     {id::PARAM_YMFM_OP_DECAY_RATE, 5.0f},
                                                     {id::PARAM_YMFM_OP_SUSTAIN_LEVEL, 3.0f},
                                                     {id::PARAM_YMFM_OP_SUSTAIN_RATE, 1.0f},
                                                     {id::PARAM_YMFM_OP_RELEASE_RATE, 15.0f},
                                                     {id::PARAM_YMFM_OP_LEVEL, op % 2 ? 0.0f : 20.0f},
                                                     {id::PARAM_YMFM_OP_FREQ_RATIO, static_cast<float>(1 + op)},
                                                     {id::PARAM_YMFM_OP_AM, 1.0f}});
        }
        ours.push_back(v);
    }
    // Long enough for the whole measurement; our voices hold the first chord
    // (the cost of a note change is a register write on both sides).
    Compare(state, "YM2612 (six channels)", 6, Ym2612File(2.0 + kTurns * kTurnSeconds + 2.0), ours);
}

BENCHMARK(BM_NesSet)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GameBoySet)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Ym2612SixChannels)->Unit(benchmark::kMillisecond)->Iterations(1);

#endif

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
#if !OSTRA_HAVE_GME
    std::printf("libgme-dev is not installed: nothing to compare against\n");
    return 0;
#else
    ocDisableDenormalsForThread();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    struct Target {
        const char* name;
        double ratio;
    };
    const Target targets[] = {{"NES 2A03 (two squares, triangle, noise)", 1.0},
                              {"Game Boy (two squares, wave, noise)", 1.0},
                              {"YM2612 (six channels)", 20.0}};
    std::printf("\nVoice-seconds per CPU second, ours against the library's (target ratio in brackets):\n");
    for (const Target& t : targets) {
        const auto it = results.find(t.name);
        if (it == results.end())
            continue;
        const Result& r = it->second;
        std::printf("  %-42s ours %9.0f  peer %9.0f  ratio %6.2f (>= %.0f) %s\n", t.name, r.ours, r.peer,
                    r.ours / r.peer, t.ratio, r.ours / r.peer >= t.ratio ? "ok" : "BELOW");
        std::printf("    strongest partials: ours %s Hz, peer %s Hz: %s\n", r.oursPartials.c_str(),
                    r.peerPartials.c_str(), r.sameNotes ? "harmonics of the same notes" : "NOT THE SAME NOTES");
    }
    return 0;
#endif
}
