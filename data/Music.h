// The game's music: six tracks composed in code (MusicSongs.cpp), played by
// a small synthesizer (MusicSynth.cpp) and encoded as Ogg Vorbis (Music.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace music {

constexpr int SampleRate = 44100;

enum class Instrument {
    // pitched
    Bass,      // saw and square through a closing low-pass, with a sine sub
    ReeseBass, // detuned saws, dark and wide
    Pad,       // three detuned saws per note, slow attack, soft low-pass
    Strings,   // brighter ensemble saws with vibrato
    Lead,      // saw and pulse with delayed vibrato
    SquareLead,
    Pluck,     // short saw pluck with a snapping filter (arpeggios)
    Bell,      // two-operator FM bell
    Brass,     // saws with a swelling filter
    Staccato,  // short bowed strings
    Oud,       // plucked string (Karplus-Strong)
    Flute,     // breathy sine with vibrato
    // percussion (pitch is ignored unless stated)
    Kick,
    Snare,
    Clap,
    HatClosed,
    HatOpen,
    Crash,
    Tom,     // tuned by the note's pitch
    Timpani, // tuned by the note's pitch
    Doum,    // deep hand-drum stroke
    Tek,     // hand-drum rim stroke
    Shaker,
    Riser,   // noise sweeping up over the note's length
    Impact,  // low boom with a metallic clang
};

struct Note
{
    double beat;   // start, in beats from the start of the song
    double length; // in beats
    double pitch;  // MIDI note number
    double velocity;
};

struct Part
{
    Instrument instrument;
    double gain = 1.0;
    double pan = 0.0;    // -1 left .. 1 right
    double reverb = 0.2; // send levels
    double delay = 0.0;
    double brightness = 1.0; // scales the instrument's filter cutoffs
    std::vector<Note> notes;
};

struct Song
{
    std::string file; // name in the data folder
    std::string title;
    double bpm = 120.0;
    double beats = 0.0;       // length of the composition
    bool loop = false;        // the end leads back into the start seamlessly
    double delayBeats = 0.75; // echo time of the delay send
    double delayFeedback = 0.35;
    double roomSize = 0.8;
    uint32_t seed = 1;
    std::vector<Part> parts;

    double SecondsPerBeat() const { return 60.0 / bpm; }
};

struct Stereo
{
    std::vector<float> left, right;
};

std::vector<Song> ComposeSongs();
Stereo RenderSong(const Song& song);

} // namespace music
