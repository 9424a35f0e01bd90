// Length in seconds of an Ogg Vorbis or WAV file, read from its headers only.
#pragma once

#include <optional>
#include <string>

// Ogg Vorbis: the sample rate of the identification header and the granule position of the
// last page. WAV: the data chunk size over the byte rate. nullopt when neither can be read.
std::optional<double> readClipLength(const std::string& path);
