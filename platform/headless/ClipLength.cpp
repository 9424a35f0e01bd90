#include "platform/headless/ClipLength.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace {
std::uint64_t le(const unsigned char* p, int n) {
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

std::optional<double> oggLength(const std::vector<unsigned char>& d) {
    // First page: header of 27 bytes + segment table, then the identification packet
    // "\x01vorbis", version (4), channels (1), sample rate (4).
    if (d.size() < 28) return std::nullopt;
    const std::size_t segs = d[26];
    const std::size_t body = 27 + segs;
    if (d.size() < body + 16 || d[body] != 1 || std::memcmp(&d[body + 1], "vorbis", 6) != 0)
        return std::nullopt;
    const std::uint64_t serial = le(&d[14], 4);
    const std::uint64_t rate = le(&d[body + 12], 4);
    if (rate == 0) return std::nullopt;
    // The last page of this stream carries the total sample count.
    for (std::size_t i = d.size() - 27; i > 0; --i) {
        if (std::memcmp(&d[i], "OggS", 4) != 0 || le(&d[i + 14], 4) != serial) continue;
        const std::uint64_t granule = le(&d[i + 6], 8);
        if (granule == ~std::uint64_t{0}) continue;  // page with no finished packet
        return static_cast<double>(granule) / static_cast<double>(rate);
    }
    return std::nullopt;
}

std::optional<double> wavLength(const std::vector<unsigned char>& d) {
    if (d.size() < 12 || std::memcmp(&d[0], "RIFF", 4) != 0 || std::memcmp(&d[8], "WAVE", 4) != 0)
        return std::nullopt;
    std::uint64_t byteRate = 0;
    for (std::size_t i = 12; i + 8 <= d.size();) {
        const std::uint64_t size = le(&d[i + 4], 4);
        if (std::memcmp(&d[i], "fmt ", 4) == 0 && i + 20 <= d.size()) byteRate = le(&d[i + 16], 4);
        if (std::memcmp(&d[i], "data", 4) == 0) {
            if (byteRate == 0) return std::nullopt;
            // A streamed file may leave the size open; then the rest of the file is data.
            std::uint64_t bytes = size;
            if (bytes == 0xFFFFFFFFu || i + 8 + bytes > d.size()) bytes = d.size() - (i + 8);
            return static_cast<double>(bytes) / static_cast<double>(byteRate);
        }
        i += 8 + size + (size & 1);
    }
    return std::nullopt;
}
}  // namespace

std::optional<double> readClipLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // One read of the whole file: a byte-by-byte copy costs seconds at start-up in a
    // sanitizer build with a dozen minute-long tracks.
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::vector<unsigned char> d(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(d.data()), size)) return std::nullopt;
    if (d.size() >= 4 && std::memcmp(d.data(), "OggS", 4) == 0) return oggLength(d);
    return wavLength(d);
}
