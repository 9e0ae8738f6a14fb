#pragma once
// Reading the length of a WAV clip from its header, so a source knows when a clip that
// plays once is over even without an audio device.
#include <filesystem>

namespace engine {

/// Duration in seconds of a PCM WAV file; 0 when the file is missing or not a WAV.
float wavDurationSeconds(const std::filesystem::path& file);

}  // namespace engine
