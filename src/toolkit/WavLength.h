#pragma once
// The playing time of a WAV file, read from its header. Internal to the toolkit.

#include <chrono>
#include <optional>

namespace toolkit {

using Seconds = std::chrono::duration<double>;

/// Playing time of a RIFF/WAV file: the data chunk (as far as the file really
/// holds it) divided by the rate of PCM frames. Empty when the file cannot be
/// read or is no WAV this can measure. The path is taken byte for byte.
std::optional<Seconds> WavLength(const char* path);

} // namespace toolkit
