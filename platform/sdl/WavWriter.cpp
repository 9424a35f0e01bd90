/*
 * Writes 16-bit samples to a WAV file whose length is unknown until the end. The constructor puts
 * down a header with zero sizes, write() appends samples and counts their bytes, and close() goes
 * back to write the header again with the real count. A null file_ marks a writer that failed or
 * is closed, and write() and close() then do nothing.
 */
#include "platform/sdl/WavWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

std::array<std::uint8_t, 44> wavHeader(int sampleRate, int channels, std::uint32_t dataBytes) {
    std::array<std::uint8_t, 44> h{};
    std::memcpy(&h[0], "RIFF", 4);
    // Counts all that follows this field: 1000 data bytes give 1036. dataBytes must leave room for
    // the 36, or the sum wraps.
    put32(&h[4], 36 + dataBytes);
    std::memcpy(&h[8], "WAVE", 4);
    std::memcpy(&h[12], "fmt ", 4);
    put32(&h[16], 16);  // PCM format chunk size
    put16(&h[20], 1);   // PCM
    put16(&h[22], static_cast<std::uint16_t>(channels));
    put32(&h[24], static_cast<std::uint32_t>(sampleRate));
    put32(&h[28], static_cast<std::uint32_t>(sampleRate * channels * 2));  // bytes per second
    put16(&h[32], static_cast<std::uint16_t>(channels * 2));               // bytes per frame
    put16(&h[34], 16);                                                     // bits per sample
    std::memcpy(&h[36], "data", 4);
    put32(&h[40], dataBytes);
    return h;
}

WavWriter::WavWriter(const std::string& path, int sampleRate, int channels)
    : file_(std::fopen(path.c_str(), "wb")), sampleRate_(sampleRate), channels_(channels) {
    if (!file_) return;
    auto h = wavHeader(sampleRate_, channels_, 0);
    if (std::fwrite(h.data(), 1, h.size(), file_.get()) != h.size()) file_.reset();
}

WavWriter::~WavWriter() { close(); }

void WavWriter::write(const std::int16_t* samples, std::size_t count) {
    if (!file_ || count == 0) return;
    // Little-endian on disk whatever the host order.
    std::uint8_t buf[4096];
    std::size_t done = 0;
    while (done < count) {
        // At most 2048 samples a pass: 5000 go out as 2048, 2048 and 904.
        std::size_t n = std::min<std::size_t>(count - done, sizeof buf / 2);
        for (std::size_t i = 0; i < n; ++i)
            put16(&buf[2 * i], static_cast<std::uint16_t>(samples[done + i]));
        if (std::fwrite(buf, 2, n, file_.get()) != n) {
            // bytes_ stays without this call's samples, and the header on disk keeps its zero
            // sizes.
            file_.reset();
            return;
        }
        done += n;
    }
    bytes_ += 2 * count;
}

void WavWriter::close() {
    if (!file_) return;
    // A WAV file cannot describe more than 4 GiB of data; longer dumps keep the maximum.
    std::uint64_t maxData = std::numeric_limits<std::uint32_t>::max() - 36;
    auto h =
        wavHeader(sampleRate_, channels_, static_cast<std::uint32_t>(std::min(bytes_, maxData)));
    // The new header is also 44 bytes, so the samples after it stay untouched.
    std::fseek(file_.get(), 0, SEEK_SET);
    std::fwrite(h.data(), 1, h.size(), file_.get());
    file_.reset();
}
