#include "sound_synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

float Noise(uint32_t i, uint32_t seed) {
  uint32_t v = i * 747796405u + seed * 2891336453u + 12345u;
  v = ((v >> ((v >> 28) + 4)) ^ v) * 277803737u;
  v = (v >> 22) ^ v;
  return static_cast<float>(v & 0xFFFF) / 32768.0f - 1.0f;
}

int16_t Sample(float v) {
  v = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
  return static_cast<int16_t>(std::lround(v * 30000.0f));
}

// Scales the signal so that its loudest sample is peak (of full scale).
std::vector<int16_t> Normalised(const std::vector<float>& v, float peak) {
  float most = 0.0f;
  for (float x : v) most = std::max(most, std::fabs(x));
  std::vector<int16_t> pcm(v.size());
  for (size_t i = 0; i < v.size(); ++i) pcm[i] = Sample(most > 0.0f ? v[i] * peak / most : 0.0f);
  return pcm;
}

// A short fade at both ends so that no cue clicks.
float Fade(uint32_t i, uint32_t n) {
  const uint32_t ramp = n / 40 + 8;
  if (i < ramp) return static_cast<float>(i) / ramp;
  if (i + ramp > n) return static_cast<float>(n - i) / ramp;
  return 1.0f;
}

// One-pole low pass of noise; the state runs across the calls.
struct Lowpass {
  float y = 0.0f;
  float Step(float x, float k) { return y += k * (x - y); }
};

std::vector<int16_t> Explosion(uint32_t rate, float seconds, float body, uint32_t seed) {
  const uint32_t n = static_cast<uint32_t>(rate * seconds);
  std::vector<float> v(n);
  Lowpass rumble, crack;
  for (uint32_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / rate, left = 1.0f - static_cast<float>(i) / n;
    const float x = Noise(i, seed);
    // A sharp crack, then a rumble that sinks as it fades.
    const float hit = crack.Step(x, 0.6f) * std::exp(-t * 30.0f);
    const float low = rumble.Step(x, 0.02f + 0.05f * left) * 4.0f * body;
    const float thump = std::sin(2 * kPi * (60.0f - 30.0f * t) * t) * std::exp(-t * 6.0f) * body;
    v[i] = (hit + low * left * left + 0.6f * thump) * Fade(i, n);
  }
  // Bigger blasts are louder, none at full scale: a fight plays many at once.
  return Normalised(v, 0.45f + 0.2f * (body > 1.5f ? 1.5f : body) / 1.5f);
}

// An engine: a low tone at hz with its harmonics, roughened by noise and
// pulsed at pulse hertz (rotor blades, track links; 0 none).
std::vector<int16_t> Engine(uint32_t rate, float seconds, float hz, float pulse, float rough, float sweep,
                            uint32_t seed) {
  const uint32_t n = static_cast<uint32_t>(rate * seconds);
  std::vector<int16_t> pcm(n);
  Lowpass grit;
  float phase = 0.0f;
  for (uint32_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / rate;
    phase += (hz * (1.0f + sweep * t / seconds)) / rate;
    const float p = 2 * kPi * phase;
    float v = 0.5f * std::sin(p) + 0.25f * std::sin(2 * p) + 0.12f * std::sin(3 * p);
    v += rough * grit.Step(Noise(i, seed), 0.15f);
    if (pulse > 0.0f) v *= 0.55f + 0.45f * std::fabs(std::sin(kPi * pulse * t));
    pcm[i] = Sample(0.45f * v * Fade(i, n));
  }
  return pcm;
}

// A jet: a roar of noise that rises in pitch, with a whine.
std::vector<int16_t> Jet(uint32_t rate, float seconds, bool landing, uint32_t seed) {
  const uint32_t n = static_cast<uint32_t>(rate * seconds);
  std::vector<int16_t> pcm(n);
  Lowpass roar;
  float phase = 0.0f;
  for (uint32_t i = 0; i < n; ++i) {
    const float u = static_cast<float>(i) / n, rise = landing ? 1.0f - u : u;
    phase += (900.0f + 1400.0f * rise) / rate;
    const float v = roar.Step(Noise(i, seed), 0.05f + 0.3f * rise) * 2.2f + 0.15f * std::sin(2 * kPi * phase);
    pcm[i] = Sample(0.5f * v * std::sin(kPi * u) * Fade(i, n));
  }
  return pcm;
}

// A voiced syllable: a buzz at pitch through two formant resonators.
void Syllable(std::vector<float>* pcm, uint32_t rate, float seconds, float pitch, float f1, float f2,
              float noiseShare, uint32_t seed) {
  const uint32_t n = static_cast<uint32_t>(rate * seconds);
  float phase = 0.0f, a1 = 0.0f, b1 = 0.0f, a2 = 0.0f, b2 = 0.0f;
  const float r = 0.97f;
  const float c1 = 2 * r * std::cos(2 * kPi * f1 / rate), c2 = 2 * r * std::cos(2 * kPi * f2 / rate);
  for (uint32_t i = 0; i < n; ++i) {
    phase += pitch * (1.0f - 0.15f * static_cast<float>(i) / n) / rate;
    phase -= std::floor(phase);
    const float src = (1.0f - noiseShare) * (phase < 0.1f ? 1.0f : -0.1f) + noiseShare * Noise(i, seed);
    const float y1 = src + c1 * a1 - r * r * b1;
    b1 = a1, a1 = y1;
    const float y2 = src + c2 * a2 - r * r * b2;
    b2 = a2, a2 = y2;
    pcm->push_back((y1 + 0.6f * y2) * Fade(i, n));
  }
}

std::vector<int16_t> Speech(uint32_t rate, int32_t kind) {
  std::vector<float> pcm;
  const uint32_t gap = rate / 25;
  if (kind == 0) {  // "yes, sir": ye-s  sir
    Syllable(&pcm, rate, 0.16f, 130.0f, 400.0f, 2000.0f, 0.05f, 1);
    Syllable(&pcm, rate, 0.10f, 130.0f, 300.0f, 4500.0f, 0.95f, 2);
    pcm.insert(pcm.end(), gap, 0);
    Syllable(&pcm, rate, 0.08f, 120.0f, 300.0f, 5000.0f, 0.95f, 3);
    Syllable(&pcm, rate, 0.20f, 120.0f, 500.0f, 1500.0f, 0.05f, 4);
  } else if (kind == 1) {  // "hut, hut"
    for (int k = 0; k < 2; ++k) {
      Syllable(&pcm, rate, 0.05f, 140.0f, 600.0f, 1800.0f, 0.9f, 5);
      Syllable(&pcm, rate, 0.12f, 140.0f, 650.0f, 1200.0f, 0.05f, 6);
      pcm.insert(pcm.end(), rate / 6, 0);
    }
  } else {  // a cry falling away
    Syllable(&pcm, rate, 0.5f, 320.0f, 800.0f, 1300.0f, 0.2f, 7);
  }
  return Normalised(pcm, 0.6f);
}

// Ambience: stereo noise shaped as water, surf, wind or jungle, in loops.
std::vector<int16_t> Ambience(uint32_t rate, int32_t kind, uint32_t seed) {
  const uint32_t n = rate * 2;
  std::vector<int16_t> pcm(n * 2);
  Lowpass l, r;
  for (uint32_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / rate;
    float k = 0.1f, level = 0.5f;
    if (kind == 0) k = 0.25f, level = 0.35f + 0.1f * std::sin(2 * kPi * 3.0f * t);  // a river's babble
    else if (kind == 1) k = 0.08f, level = 0.2f + 0.5f * std::pow(std::sin(kPi * t / 2.0f), 2.0f);  // a wave breaking
    else if (kind == 2) k = 0.03f, level = 0.4f + 0.3f * std::sin(2 * kPi * 0.5f * t);  // wind
    float vl = l.Step(Noise(i, seed), k) * level * 3.0f, vr = r.Step(Noise(i, seed + 99), k) * level * 3.0f;
    if (kind == 3) {  // jungle: a hiss of insects and a bird that calls twice
      vl = vr = 0.3f * Noise(i, seed) * (0.5f + 0.5f * std::sin(2 * kPi * 40.0f * t));
      const float call = std::fmod(t, 1.0f);
      if (call < 0.12f) vl += 0.4f * std::sin(2 * kPi * (2200.0f + 3000.0f * call) * t) * std::sin(kPi * call / 0.12f);
    }
    pcm[2 * i] = Sample(0.5f * vl * Fade(i, n));
    pcm[2 * i + 1] = Sample(0.5f * vr * Fade(i, n));
  }
  return pcm;
}

}  // namespace

std::vector<int16_t> SynthesiseNamedCue(int32_t id, uint32_t rate, bool* stereo) {
  *stereo = id >= 55;
  switch (id) {
    case 3: return Explosion(rate, 0.9f, 0.8f, 3);    // explode
    case 6: return Explosion(rate, 1.4f, 1.2f, 6);    // bigexpl
    case 7: return Explosion(rate, 0.9f, 0.9f, 7);    // medexpl
    case 8: return Explosion(rate, 0.5f, 0.5f, 8);    // smalexpl
    case 23: return Explosion(rate, 2.0f, 1.5f, 23);  // exphuge
    case 35: return Explosion(rate, 0.3f, 0.3f, 35);  // being hit
    case 12: return Jet(rate, 1.6f, false, 12);        // a jet taking off
    case 34: return Jet(rate, 1.6f, true, 34);         // a jet landing
    case 38: return Jet(rate, 1.2f, false, 38);        // harrier
    case 13: return Engine(rate, 1.5f, 70.0f, 11.0f, 0.9f, 0.3f, 13);  // a helicopter: rotor chop
    case 15: return Engine(rate, 1.2f, 45.0f, 0.0f, 0.6f, 0.0f, 15);   // boat
    case 16: return Engine(rate, 1.0f, 38.0f, 9.0f, 0.8f, 0.0f, 16);   // tank tracks
    case 17: return Engine(rate, 1.0f, 60.0f, 0.0f, 0.4f, 0.1f, 17);   // truck
    case 18: return Engine(rate, 0.8f, 90.0f, 0.0f, 0.5f, 0.2f, 18);   // small boat
    case 19: return Engine(rate, 1.0f, 110.0f, 0.0f, 1.0f, 0.0f, 19);  // hovercraft
    case 24: return Engine(rate, 1.0f, 85.0f, 28.0f, 0.3f, 0.0f, 24);  // propeller
    case 4: case 42: return Speech(rate, 0);            // dialog, voice
    case 43: return Speech(rate, 1);                    // hut
    case 20: return Speech(rate, 2);                    // scream
    case 55: case 56: return Ambience(rate, 0, static_cast<uint32_t>(id));
    case 57: case 58: return Ambience(rate, 1, static_cast<uint32_t>(id));
    case 59: case 60: case 61: case 62: case 63: case 64: return Ambience(rate, 2, static_cast<uint32_t>(id));
    case 65: case 66: case 67: return Ambience(rate, 3, static_cast<uint32_t>(id));
    default: return {};
  }
}

std::vector<int16_t> SynthesiseLoopingMusic(bool attack, int32_t set, uint32_t rate, uint32_t seconds) {
  // Notes of a minor key; every frequency is a whole number of cycles over the
  // track, so the last sample leads into the first.
  static const float kCalm[8] = {220.0f, 261.6f, 329.6f, 392.0f, 440.0f, 392.0f, 329.6f, 261.6f};
  static const float kAttack[8] = {110.0f, 110.0f, 130.8f, 110.0f, 146.8f, 130.8f, 164.8f, 98.0f};
  auto whole = [seconds](float hz) { return std::round(hz * seconds) / seconds; };
  const uint32_t frames = rate * seconds;
  const uint32_t steps = attack ? seconds * 8 : seconds * 2;  // notes per track
  const uint32_t note = frames / steps;
  const float lift = set ? 1.5f : 1.0f;
  std::vector<int16_t> pcm(frames * (attack ? 2 : 1));
  for (uint32_t i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / rate;
    const uint32_t k = (i / note) % 8, at = i % note;
    const float hz = whole((attack ? kAttack : kCalm)[k] * lift);
    // Each note swells and decays but never to silence; a pad holds the key.
    const float shape = 0.35f + 0.65f * std::exp(-4.0f * static_cast<float>(at) / note);
    const float lead = 0.3f * shape * std::sin(2 * kPi * hz * t);
    const float root = whole((attack ? 55.0f : 110.0f) * lift);
    const float pad = 0.12f * (std::sin(2 * kPi * root * t) + std::sin(2 * kPi * whole(root * 1.5f) * t) +
                               0.5f * std::sin(2 * kPi * whole(root * 2.0f) * t));
    if (attack) {
      // A drum on every other step: a short low knock.
      const float drum = (i / note) % 2 == 0 ? 0.35f * std::exp(-30.0f * static_cast<float>(at) / note) *
                                                    std::sin(2 * kPi * 60.0f * static_cast<float>(at) / rate)
                                              : 0.0f;
      pcm[2 * i] = Sample(lead + pad + drum);
      pcm[2 * i + 1] = Sample(0.6f * lead + pad + drum);
    } else {
      pcm[i] = Sample(lead + pad);
    }
  }
  return pcm;
}
