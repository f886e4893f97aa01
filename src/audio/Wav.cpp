/*
 * Works out a WAV file's playing time from its chunk headers, without decoding a sample, and
 * writes a short sine tone as a WAV file. The reader walks the chunks up to the sample data and
 * needs the format chunk to come first. The writer builds the whole file in memory before it opens
 * the target. Numbers are put together and taken apart byte by byte, lowest first, so the
 * machine's own byte order does not matter.
 */
#include "audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>
#include <vector>

namespace pekorina {

namespace {
std::uint32_t le32(const unsigned char* p) {
    // The top byte is widened to unsigned first: as an int, a value of 128 or more shifted by 24
    // would not fit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;
}  // namespace

std::optional<int> wavDurationMs(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    in.seekg(0);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12)) return std::nullopt;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;

    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        const std::uint32_t size = le32(chunk + 4);
        const std::streamoff body = in.tellg();
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[40] = {};
            // At most 40 bytes are read, while the seek at the loop's end goes by the full size,
            // so a longer format chunk is still skipped whole. Under 16 bytes the bit depth at
            // offset 14 would be missing.
            const std::uint32_t n = size < sizeof fmt ? size : sizeof fmt;
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), n)) return std::nullopt;
            format = le16(fmt);
            channels = le16(fmt + 2);
            rate = le32(fmt + 4);
            bits = le16(fmt + 14);
            // The extensible header names the real format in its sub-format GUID.
            if (format == kExtensible && n >= 26) format = le16(fmt + 24);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat || channels == 0 || rate == 0) return std::nullopt;
            // Every accepted format has at least 8 bits, and channels and rate are not zero here,
            // so the division below never has a zero divisor.
            const bool pcm =
                format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool flt = format == kFloat && bits == 32;
            if (!pcm && !flt) return std::nullopt;
            // A header may promise more data than a cut-off file holds.
            const std::streamoff present = fileSize - body;
            const std::int64_t bytes = std::min<std::int64_t>(size, present > 0 ? present : 0);
            const std::int64_t bytesPerSecond =
                static_cast<std::int64_t>(rate) * channels * (bits / 8);
            // Half the divisor is added to round to the nearest millisecond: 6614 bytes at 44100 a
            // second give 6636050 / 44100, which is 150.
            return static_cast<int>((bytes * 1000 + bytesPerSecond / 2) / bytesPerSecond);
        }
        // Chunks are padded to an even length.
        in.seekg(body + size + (size & 1));
    }
    return std::nullopt;
}

bool writeToneWav(const std::string& path, int hz, int ms, int sampleRate) {
    // The division rounds down: 150 ms at 22050 Hz is 3307 frames.
    const int frames = sampleRate * ms / 1000;
    std::vector<unsigned char> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 36 of headers and 2 per frame, 6650 for 3307
    // frames.
    put32(out, 36 + 2 * frames);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, kPcm);
    put16(out, 1);
    put32(out, sampleRate);
    // One channel of 16 bits takes 2 bytes a frame, hence this byte rate and the block size after
    // it.
    put32(out, sampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, 2 * frames);
    const int fade = sampleRate / 200;  // 5 ms in and out, so the tone does not click
    for (int i = 0; i < frames; ++i) {
        // At 22050 Hz fade is 110 frames: the level is 0 at the first and last frame, 0.5 at frame
        // 55, and 1 from frame 110 until the fade-out.
        const double edge = std::min({1.0, double(i) / fade, double(frames - 1 - i) / fade});
        const double v = 0.4 * edge * std::sin(2 * std::numbers::pi * hz * i / sampleRate);
        // The value goes through the signed type first, because converting a negative double
        // straight to an unsigned one is undefined.
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 32767)));
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // If the file could not be opened, the stream is already in its failed state and this gives
    // false.
    return static_cast<bool>(f);
}

}  // namespace pekorina
