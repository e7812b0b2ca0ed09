/*
 * Synthesises every sound of a recipe as a mono wave file in a bundle of its own. Compose walks
 * through the notes of each voice and AddNote mixes them into one shared buffer. The wave
 * functions take a phase counted in whole turns, not radians, and return values from -1 to 1.
 */
#include <fmt/format.h>

#include <numbers>

#include "art/Recipe.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/base/Text.h"
#include "writers/WaveWriter.h"

namespace ferro {
namespace {

constexpr int kRate = 16000;
constexpr double kTurn = 2 * std::numbers::pi;
/// After this many times its decay a note cannot be heard any more.
constexpr double kDecaysHeard = 5;

double Bell(double phase) {
    return 0.75 * std::sin(kTurn * phase) + 0.25 * std::sin(kTurn * phase * 4);
}

double Flute(double phase) {
    return 0.85 * std::sin(kTurn * phase) + 0.15 * std::sin(kTurn * phase * 2);
}

double Triangle(double phase) {
    // Falls from 1 at phase 0 over 0 at 0.25 to -1 at 0.5, then rises again.
    return 4 * std::abs(phase - std::floor(phase) - 0.5) - 1;
}

double Noise(double phase) {
    const int step = FloorToInt(phase);
    // Blends from one random value to the next: phase 2.25 lies a quarter of the way from value 2
    // to value 3. The frequency sets how many values pass in a second, and each run gives the same
    // noise.
    return std::lerp(Chance(step, 0, 0), Chance(step + 1, 0, 0), phase - step) * 2 - 1;
}

const std::map<std::string, double (*)(double)> kWaves = {
    {"bell", Bell}, {"flute", Flute}, {"triangle", Triangle}, {"noise", Noise}};

/// Of a note such as "F#4".
double FrequencyOf(std::string_view note) {
    // The position of a letter is its semitone above C, with blanks for the sharps. A4 is 12 * 4 +
    // 9 = 57, and F#4 is 54, three semitones lower, or about 370 Hz.
    constexpr std::string_view kScale = "C D EF G A B";
    constexpr int kPitchOfA4 = 57;
    constexpr double kFrequencyOfA4 = 440;
    const size_t letter = kScale.find(note.front());
    const bool isSharp = note.size() > 1 && note[1] == '#';
    const std::optional<int32_t> octave = ParseInt(note.substr(isSharp ? 2 : 1));
    if (letter == std::string_view::npos || !octave) throw DataError(fmt::format("{} is no note", note));
    return kFrequencyOfA4 * std::exp2((12 * *octave + static_cast<int>(letter) + isSharp - kPitchOfA4) / 12.0);
}

/// What rings on past the end sounds at the start, so that music loops without a gap.
void AddNote(std::vector<float>& samples, const Json& voice, double start, double frequency) {
    const auto wave = kWaves.find(voice["wave"].AsString());
    if (wave == kWaves.end()) throw DataError("there is no wave " + voice["wave"].AsString());
    const double attack = voice["attack"].AsDouble(0.004) * kRate, decay = voice["decay"].AsDouble() * kRate;
    // Factors for one sample: the level falls to 1/e over each decay, and a slide of 1 doubles the
    // frequency in a second.
    const double fading = std::exp(-1 / decay), sliding = std::exp2(voice["slide"].AsDouble(0) / kRate);
    const auto first = ToInteger<size_t>(start * kRate);
    double level = voice["volume"].AsDouble(), phase = 0;
    // Five decays leave e^-5 of the level, about 0.7 %.
    for (int i = 0; i < decay * kDecaysHeard; ++i) {
        samples[(first + i) % samples.size()] +=
            static_cast<float>(wave->second(phase) * level * (i < attack ? i / attack : 1));
        // Adding up the phase keeps the wave continuous while the frequency slides.
        phase += frequency / kRate;
        frequency *= sliding;
        level *= fading;
    }
}

std::vector<float> Compose(const Json& sound) {
    // At least one sample, as AddNote takes the remainder by this size.
    std::vector<float> samples(std::max(1, RoundToInt(sound["seconds"].AsDouble() * kRate)));
    for (const Json& voice : sound["voices"].AsArray()) {
        double time = 0;
        for (const std::string_view note : Split(voice["notes"].AsString(), ' ')) {
            // Two blanks in a row give an empty note, and FrequencyOf needs a first letter.
            if (note.empty()) continue;
            if (note != ".") AddNote(samples, voice, time, FrequencyOf(note));
            // A "." takes its beat in silence. Without a beat the time stands still, and the notes
            // sound together as a chord.
            time += voice["beat"].AsDouble(0);
        }
    }
    return samples;
}

}  // namespace

void MakeSounds(const std::string& /*name*/, const Json& recipe, const Folder& package) {
    for (const auto& [name, sound] : recipe.AsObject()) {
        package.Bundle("sound/" + name).Write(name + ".wav", WriteWave(Compose(sound), kRate, 1));
    }
}

}  // namespace ferro
