// Sound effects and music made from a few synthesized voices, encoded to mp3.
#pragma once

#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

constexpr int kSampleRate = 44100;

// Mono samples in [-1, 1] for a sound or music asset (its shape names the
// recipe). Looping music has a length of whole bars and ends where it began.
std::vector<float> synthesize(const Asset& asset);

// Encodes mono samples as a 44.1 kHz mp3 file.
bool writeMp3(const std::vector<float>& samples, const std::string& path, std::string* error);

bool synthesizeToMp3(const Asset& asset, const std::string& path, std::string* error);

}  // namespace assetgen
