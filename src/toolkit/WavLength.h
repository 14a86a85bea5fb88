#pragma once
// The playing time of a WAV file, read from its header. Internal to the toolkit.

#include <chrono>
#include <cstddef>
#include <optional>

namespace toolkit {

using Seconds = std::chrono::duration<double>;

/// The largest sound file played (over six minutes of CD-quality sound):
/// anything larger, or no regular file, is never handed to the sound library.
constexpr std::size_t kMaxSoundFileBytes = std::size_t(64) << 20;

/// Playing time of a RIFF/WAV file: the data chunk (as far as the file really
/// holds it) divided by the rate of PCM frames. Empty when the file cannot be
/// read (also when it is no regular file or larger than kMaxSoundFileBytes)
/// or is no WAV this can measure. The path is taken byte for byte.
std::optional<Seconds> WavLength(const char* path);

} // namespace toolkit
