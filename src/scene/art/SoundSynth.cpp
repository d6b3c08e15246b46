/*
 * Builds sounds as vectors of mono samples: Silence sizes the buffer from a length in seconds,
 * then a loop works out each sample from its time, mixing sine waves or seeded noise and shaping
 * the loudness. No state is kept between calls, so the same arguments give the same samples.
 * Steady pitches take the sine of frequency times time, while gliding ones add up a phase from
 * sample to sample.
 */
#include "scene/art/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioDevice.h"

namespace sw {

namespace {
constexpr float kRate = static_cast<float>(eng::AudioDevice::kSampleRate);
constexpr float kTwoPi = 6.2831853f;

std::vector<float> Silence(float seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f); }

float TimeOf(std::size_t i) { return static_cast<float>(i) / kRate; }

// Deterministic white noise, so every start-up makes the same sounds.
class Noise {
 public:
  // A zero state would stay zero through every shift and xor, so seed 0 is replaced by 1 and
  // sounds the same as seed 1.
  explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The division maps the 32-bit state to 0..2 and the subtraction centres it on zero: a state
    // of 3221225472 gives 1.5 - 1 = 0.5.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

// Short linear attack, then an exponential decay; avoids clicks at the start.
float Envelope(float t, float attack, float decay) {
  // Both branches give 1 at t = attack, so the level does not jump there. After that, each further
  // decay seconds leave about 37% of the level.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}
}  // namespace

std::vector<float> SoundSynth::BlockBreak(uint32_t seed, float pitch) {
  std::vector<float> s = Silence(0.16f);
  Noise noise(seed);
  float low = 0;
  float crackle = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(i);
    const float n = noise.Next();
    low += (n - low) * 0.25f;  // one-pole low-pass gives the body of the crunch
    // The held value changes every 97 samples, about 2 ms. It is drawn from the same noise
    // sequence, so another interval would also change the grain that follows.
    if ((i % 97) == 0) crackle = noise.Next();
    const float body = std::sin(kTwoPi * 180.0f * pitch * t) * Envelope(t, 0.002f, 0.03f);
    s[i] = (0.55f * low + 0.25f * crackle * n + 0.35f * body) * Envelope(t, 0.001f, 0.045f);
  }
  return s;
}

std::vector<float> SoundSynth::AmbientLoop() {
  constexpr float kSeconds = 4.0f;  // every frequency below has whole cycles in 4 s
  std::vector<float> s = Silence(kSeconds);
  // 164.75 Hz makes 659 cycles in 4 s and 329.5 Hz makes 1318, so the last sample leads back into
  // the first. The 0.25 Hz swell makes exactly one cycle.
  const float partials[][2] = {{110.0f, 0.5f}, {164.75f, 0.3f}, {220.0f, 0.25f}, {329.5f, 0.1f}};
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(i);
    float v = 0;
    for (const auto& p : partials) v += p[1] * std::sin(kTwoPi * p[0] * t);
    const float swell = 0.75f + 0.25f * std::sin(kTwoPi * 0.25f * t);
    s[i] = 0.12f * v * swell;
  }
  return s;
}

std::vector<float> SoundSynth::LoseTone() {
  std::vector<float> s = Silence(0.9f);
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(i);
    const float freq = 520.0f * std::exp(-1.6f * t);
    // The pitch changes all the time, so each sample adds just its own advance. Multiplying the
    // current frequency by the whole elapsed time would bend the glide.
    phase += kTwoPi * freq / kRate;
    const float tone = std::sin(phase) + 0.3f * std::sin(2.0f * phase);
    s[i] = 0.4f * tone * Envelope(t, 0.01f, 0.35f);
  }
  return s;
}

std::vector<float> SoundSynth::Click() {
  std::vector<float> s = Silence(0.05f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(i);
    s[i] = 0.5f * std::sin(kTwoPi * 1400.0f * t) * Envelope(t, 0.0005f, 0.008f);
  }
  return s;
}

std::vector<float> SoundSynth::Thud() {
  std::vector<float> s = Silence(0.3f);
  Noise noise(7u);
  float phase = 0;
  float knock = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(i);
    // The pitch starts at 150 + 220 = 370 Hz and settles towards 150; after 0.1 s it is near 161.
    phase += kTwoPi * (150.0f + 220.0f * std::exp(-30.0f * t)) / kRate;
    knock += (noise.Next() - knock) * 0.18f;  // a low-passed crack around a few hundred hertz
    const float body = std::sin(phase) + 0.5f * std::sin(2.1f * phase);
    const float v = 0.75f * body * Envelope(t, 0.002f, 0.07f) + 0.9f * knock * Envelope(t, 0.001f, 0.02f);
    s[i] = 0.8f * std::tanh(1.4f * v);  // soft clipping adds the harmonics a small speaker plays
  }
  return s;
}

std::vector<float> SoundSynth::Whoosh() {
  constexpr float kSeconds = 0.18f;
  std::vector<float> s = Silence(kSeconds);
  Noise noise(0x51f1u);
  float low = 0, band = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(i);
    const float x = t / kSeconds;
    // A state-variable band-pass whose centre rises and falls with the swell.
    const float centre = 700.0f + 2200.0f * std::sin(3.14159265f * x);
    const float f = 2.0f * std::sin(3.14159265f * centre / kRate);
    // The update order matters: high uses the previous low and band, then band takes in high, and
    // low takes in the new band. The 1.2 damps the resonance.
    const float high = noise.Next() - low - 1.2f * band;
    band += f * high;
    low += f * band;
    // The square root brings the loudness peak forward to a quarter of the sound, 45 ms, while the
    // filter's centre peaks halfway, at 90 ms.
    const float swell = std::sin(3.14159265f * std::sqrt(x));
    s[i] = 0.5f * band * swell * swell;
  }
  return s;
}

std::vector<float> SoundSynth::Sink() {
  std::vector<float> s = Silence(0.45f);
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(i);
    // Two falling notes a fourth apart, buzzy with odd partials.
    const float base = t < 0.16f ? 392.0f : 294.0f;
    const float freq = base * (1.0f - 0.25f * std::min(1.0f, t / 0.45f)) * (1.0f + 0.01f * std::sin(kTwoPi * 7.0f * t));
    phase += kTwoPi * freq / kRate;
    const float tone = std::sin(phase) + 0.33f * std::sin(3.0f * phase) + 0.2f * std::sin(5.0f * phase);
    // The second note's envelope is timed from 0.16 s, so it is struck afresh instead of carrying
    // on the first note's decay.
    const float restrike = t < 0.16f ? Envelope(t, 0.004f, 0.12f) : Envelope(t - 0.16f, 0.004f, 0.14f);
    s[i] = 0.32f * tone * restrike;
  }
  return s;
}

std::vector<float> SoundSynth::CoinDing() {
  std::vector<float> s = Silence(0.45f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(i);
    // The pitch steps up a fifth after 60 ms, the classic pick-up figure.
    const float f = t < 0.06f ? 1318.5f : 1975.5f;
    const float v = std::sin(kTwoPi * f * t) + 0.25f * std::sin(kTwoPi * 2.0f * f * t);
    // One envelope spans both pitches, so the step up rings on within the same strike.
    s[i] = 0.3f * v * Envelope(t, 0.002f, 0.12f);
  }
  return s;
}

}  // namespace sw
