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

/// The longest a sound is still heard after the sound server has reported
/// its end: the output's latency, which is well below this on any desktop.
constexpr Seconds kMaxOutputLatency{0.5};

/// How much longer a sound holds the caller once the server has reported its
/// end, `played` after it started: on to the sound's `length`, but never more
/// than the output's latency, so a length the header merely claims (or reads
/// otherwise than the server) never holds the window. A sound of unknown
/// length is not waited for.
Seconds WaitAfterEnd(std::optional<Seconds> length, Seconds played);

} // namespace toolkit
