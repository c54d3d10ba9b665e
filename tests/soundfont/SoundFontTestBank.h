/*
 * Turns a plain description of a bank into RIFF bytes in memory, so that a test can change one
 * zone or field and parse the result. Build() writes the samples first, then the presets and
 * instruments, whose zones go into shared bag, modulator and generator writers; the length of a
 * writer at that moment gives the index of the next record. Chunks are built from the inside out,
 * because a size is known only when its content is complete. Nothing is validated: a generator may
 * name a record that does not exist, which the tests of faulty banks rely on.
 */
#pragma once
// Writes tiny SoundFont 2 and SF3 banks for tests: a few samples, presets
// and instruments with their zones, terminal records included, in either
// layout of an odd-sized chunk (with or without its pad byte).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostra::test {

// The amount is the raw 16-bit field: a signed value, an index, or a low and high pair packed by
// Range().
struct TestGenerator {
    uint16_t op = 0;
    int16_t amount = 0;
};

// Written as five 16-bit fields in this order, 10 bytes in all. A destination with the top bit set
// links to another modulator of the list and appears here as a negative number.
struct TestModulator {
    uint16_t source = 0;
    int16_t dest = 0;
    int16_t amount = 0;
    uint16_t amountSource = 0;
    int16_t transform = 0;
};

// Both lists are written in the order given, so a sample (53) or instrument (41) generator belongs
// at the end of its list.
struct TestZone {
    std::vector<TestGenerator> generators;
    std::vector<TestModulator> modulators;
};

struct TestSample {
    std::string name = "sample";
    std::vector<int16_t> values;
    // With the 24-bit chunk, the low byte of each value.
    std::vector<uint8_t> low;
    // Loop points relative to the sample's start.
    int32_t loopStart = 0;
    int32_t loopEnd = 0;
    int32_t sampleRate = 44100;
    uint8_t rootKey = 60;
    int8_t pitchCorrection = 0;
    // SF3: these bytes are stored instead of the values.
    std::optional<std::vector<uint8_t>> compressed;
};

struct TestInstrument {
    std::string name = "instrument";
    std::vector<TestZone> zones;
};

struct TestPreset {
    std::string name = "preset";
    uint16_t bank = 0;
    uint16_t program = 0;
    std::vector<TestZone> zones;
};

struct TestBank {
    uint16_t versionMajor = 2;
    uint16_t versionMinor = 1;
    // An odd length makes the INFO list odd-sized.
    std::string bankName = "Tiny";
    bool padOddChunks = true;
    bool with24Bit = false;
    std::vector<TestSample> samples;
    std::vector<TestInstrument> instruments;
    std::vector<TestPreset> presets;
    // The terminal preset header's bank number.
    uint16_t terminalBank = 0;

    std::vector<uint8_t> Build() const;

    // A preset over one instrument over one looping sample of `length`
    // values at `rate`, playing key `rootKey` at its own pitch.
    static TestBank OneNote(int32_t length = 1000, int32_t rate = 44100);
};

// Zone helpers.
inline TestGenerator Gen(uint16_t op, int16_t amount) { return {op, amount}; }
// The low key takes the low byte: Range(43, 36, 48) stores 36 + 48 · 256 = 12324, or 0x3024.
inline TestGenerator Range(uint16_t op, uint8_t lo, uint8_t hi) { return {op, int16_t(lo | (hi << 8))}; }

namespace {

// Appends little-endian fields to `bytes`. Its length doubles as the current offset, from which
// Build() works out its indices.
class Writer {
public:
    std::vector<uint8_t> bytes;

    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    // Copies exactly four characters, so the string must have at least that many.
    void Code(const char* code) { bytes.insert(bytes.end(), code, code + 4); }
    // Fills up with zeros to `size` and cuts longer names. A name that takes the whole field has
    // no terminating zero.
    void Name(const std::string& name, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            U8(i < name.size() ? uint8_t(name[i]) : 0);
    }
    void Append(const std::vector<uint8_t>& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
};

// The size field leaves out the pad byte: 5 bytes of data are stored with size 5 but take up 14
// bytes when padded.
std::vector<uint8_t> Chunk(const char* code, const std::vector<uint8_t>& data, bool pad)
{
    Writer w;
    w.Code(code);
    w.U32(uint32_t(data.size()));
    w.Append(data);
    if (pad && data.size() % 2 == 1)
        w.U8(0);
    return w.bytes;
}

// The type code counts towards the list's size, as do the headers and pad bytes of the chunks
// inside it.
std::vector<uint8_t> List(const char* type, const std::vector<std::vector<uint8_t>>& chunks, bool pad)
{
    Writer body;
    body.Code(type);
    for (const auto& c : chunks)
        body.Append(c);
    return Chunk("LIST", body.bytes, pad);
}

} // namespace

inline std::vector<uint8_t> TestBank::Build() const
{
    const bool pad = padOddChunks;
    // INFO
    Writer ifil;
    ifil.U16(versionMajor);
    ifil.U16(versionMinor);
    Writer inam;
    // One more than the length, for the terminating zero.
    inam.Name(bankName, bankName.size() + 1);
    const auto info = List("INFO", {Chunk("ifil", ifil.bytes, pad), Chunk("INAM", inam.bytes, pad)}, pad);

    // sdta: PCM values with 46 zero values after each, or the compressed bytes.
    Writer smpl, sm24, shdr;
    for (const TestSample& s : samples) {
        uint32_t start, end;
        // Compressed samples are located by byte offsets into the chunk, the others by value
        // index, which is half the byte offset. After a first sample of 300 values and its 46
        // zeros the next one starts at 346.
        if (s.compressed) {
            start = uint32_t(smpl.bytes.size());
            smpl.Append(*s.compressed);
            end = uint32_t(smpl.bytes.size());
        } else {
            start = uint32_t(smpl.bytes.size() / 2);
            for (size_t i = 0; i < s.values.size(); ++i) {
                smpl.U16(uint16_t(s.values[i]));
                // Written for every value, even when the chunk is left out later, so that the low
                // bytes stay in step with the 16-bit values.
                sm24.U8(i < s.low.size() ? s.low[i] : 0);
            }
            end = start + uint32_t(s.values.size());
            for (int i = 0; i < 46; ++i) {
                smpl.U16(0);
                sm24.U8(0);
            }
        }
        // Loop points of stored values are absolute in the chunk; those of a compressed sample
        // stay relative to its decoded start.
        const uint32_t loopBase = s.compressed ? 0 : start;
        shdr.Name(s.name, 20);
        shdr.U32(start);
        shdr.U32(end);
        shdr.U32(loopBase + uint32_t(s.loopStart));
        shdr.U32(loopBase + uint32_t(s.loopEnd));
        shdr.U32(uint32_t(s.sampleRate));
        shdr.U8(s.rootKey);
        shdr.U8(uint8_t(s.pitchCorrection));
        shdr.U16(0);
        // 1 is a mono sample; 16 is added for compressed data.
        shdr.U16(s.compressed ? 1 | 16 : 1);
    }
    // The terminal record is a full header of 46 bytes: 20 of name and 26 zeros.
    shdr.Name("EOS", 20);
    for (int i = 0; i < 26; ++i)
        shdr.U8(0);
    std::vector<std::vector<uint8_t>> sampleChunks{Chunk("smpl", smpl.bytes, pad)};
    if (with24Bit)
        sampleChunks.push_back(Chunk("sm24", sm24.bytes, pad));
    const auto sdta = List("sdta", sampleChunks, pad);

    // pdta
    Writer phdr, pbag, pmod, pgen, inst, ibag, imod, igen;
    // Each bag holds the indices of its zone's first generator (4 bytes each) and first modulator
    // (10 bytes each), so it has to be written before they are appended. A zone ends where the
    // next bag begins: after a zone with one generator and two modulators, the next bag holds 1
    // and 2.
    const auto writeZones = [](const std::vector<TestZone>& zones, Writer& bag, Writer& mod, Writer& gen) {
        for (const TestZone& z : zones) {
            bag.U16(uint16_t(gen.bytes.size() / 4));
            bag.U16(uint16_t(mod.bytes.size() / 10));
            for (const TestGenerator& g : z.generators) {
                gen.U16(g.op);
                gen.U16(uint16_t(g.amount));
            }
            for (const TestModulator& m : z.modulators) {
                mod.U16(m.source);
                mod.U16(uint16_t(m.dest));
                mod.U16(uint16_t(m.amount));
                mod.U16(m.amountSource);
                mod.U16(uint16_t(m.transform));
            }
        }
    };
    for (const TestPreset& p : presets) {
        phdr.Name(p.name, 20);
        phdr.U16(p.program);
        phdr.U16(p.bank);
        // Taken before writeZones() adds this preset's bags, so it is the index of the first of
        // them.
        phdr.U16(uint16_t(pbag.bytes.size() / 4));
        phdr.U32(0), phdr.U32(0), phdr.U32(0);
        writeZones(p.zones, pbag, pmod, pgen);
    }
    phdr.Name("EOP", 20);
    phdr.U16(0);
    phdr.U16(terminalBank);
    // Index of the terminal bag, which is appended only further down; it marks the end of the last
    // preset's zones.
    phdr.U16(uint16_t(pbag.bytes.size() / 4));
    phdr.U32(0), phdr.U32(0), phdr.U32(0);
    for (const TestInstrument& i : instruments) {
        inst.Name(i.name, 20);
        inst.U16(uint16_t(ibag.bytes.size() / 4));
        writeZones(i.zones, ibag, imod, igen);
    }
    inst.Name("EOI", 20);
    inst.U16(uint16_t(ibag.bytes.size() / 4));
    // Terminal bag, modulator and generator records.
    for (Writer* bag : {&pbag, &ibag}) {
        Writer& gen = bag == &pbag ? pgen : igen;
        Writer& mod = bag == &pbag ? pmod : imod;
        bag->U16(uint16_t(gen.bytes.size() / 4));
        bag->U16(uint16_t(mod.bytes.size() / 10));
        for (int i = 0; i < 10; ++i)
            mod.U8(0);
        gen.U32(0);
    }
    const auto pdta = List("pdta",
                           {Chunk("phdr", phdr.bytes, pad), Chunk("pbag", pbag.bytes, pad),
                            Chunk("pmod", pmod.bytes, pad), Chunk("pgen", pgen.bytes, pad),
                            Chunk("inst", inst.bytes, pad), Chunk("ibag", ibag.bytes, pad),
                            Chunk("imod", imod.bytes, pad), Chunk("igen", igen.bytes, pad),
                            Chunk("shdr", shdr.bytes, pad)},
                           pad);

    Writer riff;
    riff.Code("RIFF");
    // Counts the "sfbk" code and the three lists, but not the 8 bytes of "RIFF" and this size.
    riff.U32(uint32_t(4 + info.size() + sdta.size() + pdta.size()));
    riff.Code("sfbk");
    riff.Append(info);
    riff.Append(sdta);
    riff.Append(pdta);
    return riff.bytes;
}

inline TestBank TestBank::OneNote(int32_t length, int32_t rate)
{
    TestBank bank;
    TestSample sample;
    sample.name = "tone";
    sample.sampleRate = rate;
    sample.values.resize(size_t(length));
    // A square wave with a period of 100 values, which is 441 Hz at the default rate.
    for (int32_t i = 0; i < length; ++i)
        sample.values[size_t(i)] = int16_t(i % 100 < 50 ? 8000 : -8000);
    // The loop spans the whole sample, and Gen(54, 1) below turns looping on.
    sample.loopStart = 0;
    sample.loopEnd = length;
    bank.samples.push_back(sample);
    bank.instruments.push_back({"instrument", {{{Gen(54, 1), Gen(53, 0)}, {}}}});
    bank.presets.push_back({"Tone", 0, 0, {{{Gen(41, 0)}, {}}}});
    return bank;
}

} // namespace ostra::test
