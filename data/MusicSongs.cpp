// The six tracks, written as chord progressions, rhythm patterns and melodies.
//
// Notation used below (one step is a sixteenth note, sixteen steps a bar):
// - progressions: "Dm:4 Bb:4" are chords with their length in beats;
// - patterns: one character per step, repeating; '.' is a rest and '-' holds
//   the previous note one more step. Bass patterns pick chord notes (R root,
//   O root an octave up, 5 fifth, 3 third, L fifth below the root), arpeggios
//   pick by index up the chord (0 root, 1 next chord note, ...), drum patterns
//   give the strength (X strong, x medium, o ghost, r two quick strokes);
// - melodies: "A4:6 D5:2 r:4 ..." are notes (or rests) with their length in
//   steps, bars separated by '|'; each bar must add up to sixteen steps.
#include "Music.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace music {
namespace {

// Sixteen steps of a quarter beat make the four beats of a bar. Drums and Melody count 16 steps a
// bar as a literal number, so these constants cannot change without them.
constexpr double StepBeats = 0.25;
constexpr double BarBeats = 4.0;

// Reads a letter and its accidentals from `pos` and leaves `pos` on the first character after
// them, where ParseChord picks up the chord quality. For "Bb" it returns 11 - 1 = 10.
int PitchClass(const std::string& text, size_t& pos)
{
    static const int natural[7] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    // The cast to unsigned char matters because toupper is undefined for negative char values.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text.at(pos))));
    if (letter < 'A' || letter > 'G')
        throw std::runtime_error("bad note name: " + text);
    int pc = natural[letter - 'A'];
    ++pos;
    while (pos < text.size() && (text[pos] == '#' || text[pos] == 'b')) {
        pc += text[pos] == '#' ? 1 : -1;
        ++pos;
    }
    // The remainder of a negative number is negative in C++, so 12 is added first: "Cb" gives -1,
    // then 11, and "B#" gives 12, then 0.
    return (pc + 12) % 12;
}

// "C4" is middle C, 60; "Bb3" is 58.
int NoteNumber(const std::string& text)
{
    static const int natural[7] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text.at(0))));
    if (letter < 'A' || letter > 'G')
        throw std::runtime_error("bad note name: " + text);
    int n = natural[letter - 'A'];
    size_t pos = 1;
    while (pos < text.size() && (text[pos] == '#' || text[pos] == 'b')) {
        n += text[pos] == '#' ? 1 : -1;
        ++pos;
    }
    // The octave belongs to the letter and accidentals are not wrapped, so "Cb4" is 59, just below
    // middle C, and "C#5" is 6 * 12 + 1 = 73. A name without an octave number makes stoi throw.
    return (std::stoi(text.substr(pos)) + 1) * 12 + n;
}

// The tones are offsets and not notes, so one chord can be placed in any octave. BassLine relies
// on the second entry being the chord's second note, and Ladder relies on the offsets staying
// below 12.
struct Chord
{
    int root = 0;           // pitch class
    std::vector<int> tones; // intervals above the root, ascending, root first
    double beats = 4.0;
};

// "Gm:4" becomes root 7, tones 0 3 7 and 4 beats. A token without a colon keeps the default of 4
// beats, and an unknown quality throws, so a typing error cannot slip through as a major chord.
Chord ParseChord(const std::string& token)
{
    Chord c;
    const size_t colon = token.find(':');
    // Without a colon `colon` is npos, and substr then takes the whole token.
    const std::string name = token.substr(0, colon);
    if (colon != std::string::npos)
        c.beats = std::stod(token.substr(colon + 1));
    size_t pos = 0;
    c.root = PitchClass(name, pos);
    const std::string quality = name.substr(pos);
    if (quality.empty())
        c.tones = {0, 4, 7};
    else if (quality == "m")
        c.tones = {0, 3, 7};
    else if (quality == "7")
        c.tones = {0, 4, 7, 10};
    else if (quality == "m7")
        c.tones = {0, 3, 7, 10};
    else if (quality == "maj7")
        c.tones = {0, 4, 7, 11};
    else if (quality == "sus4")
        c.tones = {0, 5, 7};
    else if (quality == "sus2")
        c.tones = {0, 2, 7};
    else if (quality == "5")
        c.tones = {0, 7};
    else if (quality == "dim")
        c.tones = {0, 3, 6};
    else
        throw std::runtime_error("unknown chord: " + token);
    return c;
}

using Progression = std::vector<Chord>;

// Tokens are split at white space, so a chord and its length must be written without a space
// between them. Empty text gives an empty progression.
Progression Prog(const std::string& text)
{
    Progression p;
    std::istringstream in(text);
    std::string token;
    while (in >> token)
        p.push_back(ParseChord(token));
    return p;
}

// Writes the chords out in full, so a repeated section is an ordinary progression whose length and
// chord positions need no special case. Zero times gives an empty one.
Progression Repeat(const Progression& p, int times)
{
    Progression out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Progression Join(std::initializer_list<Progression> parts)
{
    Progression out;
    for (const Progression& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The pattern writers divide this sum by StepBeats to learn how long to repeat their pattern: four
// chords of 4 beats give 16 beats, or 64 steps. An empty progression gives no steps and so no
// notes.
double Length(const Progression& p)
{
    double beats = 0.0;
    for (const Chord& c : p)
        beats += c.beats;
    return beats;
}

// The chord sounding `beat` beats into the progression.
const Chord& ChordAt(const Progression& p, double beat)
{
    double at = 0.0;
    for (const Chord& c : p) {
        // A chord covers its start but not its end: with two chords of 4 beats, beat 4 belongs to
        // the second. The small tolerance keeps a start that rounding left a hair below the
        // boundary from falling back into the chord before.
        if (beat < at + c.beats - 1e-9)
            return c;
        at += c.beats;
    }
    // A beat at or past the end gets the last chord, so the progression must not be empty. The
    // result refers into `p` and is valid only as long as `p` is; Stabs also compares its address.
    return p.back();
}

// The lowest note of pitch class `pc` at or above `low`.
int Above(int pc, int low)
{
    // The inner remainder lies between -11 and 11; adding 12 and reducing again gives the upward
    // distance, 0 to 11. For pitch class 2 and low 33: -31 % 12 is -7, which becomes 5, so the
    // note is 38.
    int n = low + ((pc - low) % 12 + 12) % 12;
    return n;
}

// Chord notes from `low` upwards: root position from the first chord note
// at or above `low`, repeated up the octaves.
std::vector<int> Ladder(const Chord& c, int low)
{
    std::vector<int> notes;
    // The octaves start below the root found by Above, because the third or fifth under that root
    // may still lie at or above `low`. For Bb and low 62 the root is 70, yet the ladder starts 62,
    // 65, 70: the third and fifth from the octave below come first. Whatever lies under `low` is
    // removed afterwards.
    for (int octave = -1; octave < 5; ++octave)
        for (int t : c.tones)
            notes.push_back(Above(c.root, low) - 12 + octave * 12 + t);
    std::sort(notes.begin(), notes.end());
    notes.erase(std::remove_if(notes.begin(), notes.end(), [low](int n) { return n < low; }), notes.end());
    return notes;
}

// A voicing of the chord between `low` and `high` that moves the least from
// the previous one, so pads glide from chord to chord instead of jumping.
std::vector<int> Voice(const Chord& c, int low, int high, const std::vector<int>& previous)
{
    std::vector<int> best;
    double bestCost = std::numeric_limits<double>::max();
    const std::vector<int> ladder = Ladder(c, low);
    // At least three notes sound. A power chord has two tones, so its voicing takes the next
    // ladder note as well, which doubles one of them an octave up; a seventh chord takes four.
    const size_t size = std::max<size_t>(3, c.tones.size());
    // Consecutive ladder notes form a close voicing, so moving the window up by one step goes
    // through the inversions of the chord from the lowest upwards.
    for (size_t start = 0; start + size <= ladder.size(); ++start) {
        std::vector<int> v(ladder.begin() + static_cast<std::ptrdiff_t>(start),
                           ladder.begin() + static_cast<std::ptrdiff_t>(start + size));
        // The ladder ascends, so once the top note is too high the later windows are too high as
        // well.
        if (v.back() > high)
            break;
        double cost = 0.0;
        if (previous.empty()) {
            // With no chord before it, the voicing nearest the middle of the range wins. For Dm
            // between 50 and 69 the middle is 59.5: 53 57 62 costs 2, 57 62 65 costs 1.5, and the
            // root positions 50 53 57 and 62 65 69 cost 6 less the root bonus, so 57 62 65 is
            // taken.
            cost = std::abs((v.front() + v.back()) * 0.5 - (low + high) * 0.5);
        } else {
            // Sums the semitones moved by each voice. From 57 62 65 to Bb, the voicing 58 62 65
            // moves a single semitone, while 53 58 62 moves 11. If the previous chord had fewer
            // notes, its top note stands in for the ones it lacks.
            for (size_t k = 0; k < v.size(); ++k)
                cost += std::abs(v[k] - previous[std::min(k, previous.size() - 1)]);
        }
        // Keep the root at the bottom now and then: prefer it on ties.
        if (v.front() % 12 == c.root)
            cost -= 0.5;
        // The comparison is strict, so of two equally cheap voicings the lower one stays. After
        // the first chord the movement is a whole number of semitones, which is why a bonus of
        // half a semitone can settle ties without outweighing a real difference.
        if (cost < bestCost) {
            bestCost = cost;
            best = v;
        }
    }
    // Reached when even the lowest voicing goes above `high`; the caller's range is then too
    // narrow for this chord.
    if (best.empty())
        throw std::runtime_error("no voicing in range");
    return best;
}

// One note per step of a pattern: which step it starts at, how many steps it
// holds, and its character.
struct Hit
{
    int step;
    int steps;
    char symbol;
};

// Turns pattern text into notes covering `totalSteps` steps. Spaces and '|' are dropped and take
// no time, so bar marks are there for the reader. The symbols are not checked here; each caller
// gives them their meaning.
std::vector<Hit> ReadPattern(const std::string& pattern, int totalSteps)
{
    std::string p;
    for (char ch : pattern)
        if (ch != ' ' && ch != '|')
            p.push_back(ch);
    // An empty pattern has to stop here, since the loop below takes a remainder by its length.
    if (p.empty())
        throw std::runtime_error("empty pattern");
    std::vector<Hit> hits;
    for (int s = 0; s < totalSteps; ++s) {
        // The pattern wraps around for as long as needed and is cut off at `totalSteps`, so its
        // length need not divide the length of the section.
        const char ch = p[static_cast<size_t>(s) % p.size()];
        if (ch == '.')
            continue;
        if (ch == '-') {
            // A hold counts only directly behind a sounding note; after a rest or at the very
            // start it stays silent. "R-.RR-.." gives notes at steps 0, 3 and 4 lasting 2, 1 and 2
            // steps. A '-' that opens the pattern extends the note that ended the pass before.
            if (!hits.empty() && hits.back().step + hits.back().steps == s)
                ++hits.back().steps;
            continue;
        }
        hits.push_back({s, 1, ch});
    }
    return hits;
}

// Hands out references to parts inside the song's own vector, which the track functions keep while
// they add further parts. Growing the vector would move the parts and leave those references
// dangling, so room is reserved at the start and Add refuses to exceed it. The song must outlive
// its Writer.
class Writer
{
public:
    explicit Writer(Song& song) : song_(song) { song_.parts.reserve(64); }

    Part& Add(Instrument instrument, double gain, double pan, double reverb, double delay = 0.0,
              double brightness = 1.0)
    {
        // Stops just before push_back would have to reallocate, for the references handed out
        // earlier must stay valid.
        if (song_.parts.size() == song_.parts.capacity())
            throw std::runtime_error("too many parts");
        Part p;
        p.instrument = instrument;
        p.gain = gain;
        p.pan = pan;
        p.reverb = reverb;
        p.delay = delay;
        p.brightness = brightness;
        song_.parts.push_back(p);
        return song_.parts.back();
    }

private:
    Song& song_;
};

// The one place where notes enter a part. Velocity is held to 0..1 here, so callers may multiply
// accents freely; beat, length and pitch are taken as given. Notes are appended in the order of
// the calls and are not sorted by time.
void Put(Part& part, double beat, double length, double pitch, double velocity)
{
    part.notes.push_back({beat, length, pitch, std::clamp(velocity, 0.0, 1.0)});
}

// Sustained chords, one per chord of the progression.
void Chords(Part& part, const Progression& prog, double bar, int low, int high, double velocity)
{
    // The voicing is remembered only within one call. A new call starts again from the middle of
    // its range, so a section that should glide through has to be passed as one joined
    // progression.
    std::vector<int> previous;
    double beat = bar * BarBeats;
    for (const Chord& c : prog) {
        previous = Voice(c, low, high, previous);
        // The extra 0.05 beat makes a chord overlap the next one slightly, so no gap opens between
        // them.
        for (int n : previous)
            Put(part, beat, c.beats + 0.05, n, velocity);
        beat += c.beats;
    }
}

// Chords struck in a rhythm.
void Stabs(Part& part, const Progression& prog, double bar, const std::string& pattern, int low, int high,
           double velocity)
{
    // Rounding instead of truncating keeps a length that comes out a hair too small from losing
    // its last step.
    const int steps = static_cast<int>(std::lround(Length(prog) / StepBeats));
    std::vector<int> previous;
    const Chord* last = nullptr;
    for (const Hit& h : ReadPattern(pattern, steps)) {
        const Chord& c = ChordAt(prog, h.step * StepBeats);
        // Addresses are compared, so a new voicing is sought once per chord entry and not per
        // stroke. When the same chord follows itself, its old voicing costs no movement and is
        // found again.
        if (&c != last)
            previous = Voice(c, low, high, previous);
        last = &c;
        // Here 'o' is 0.6 and any symbol other than 'X' and 'o' counts as a medium stroke, unlike
        // in Drums, where ghost strokes are softer and unknown symbols throw.
        const double v = velocity * (h.symbol == 'X' ? 1.0 : h.symbol == 'o' ? 0.6 : 0.85);
        // A tenth of the length is left silent so that strokes stay apart. The chord is chosen
        // where the stroke begins, and a stroke held across a chord change keeps its first chord.
        for (int n : previous)
            Put(part, bar * BarBeats + h.step * StepBeats, h.steps * StepBeats * 0.9, n, v);
    }
}

// A bass line: the pattern picks chord notes; roots lie from `low` up an octave.
void BassLine(Part& part, const Progression& prog, double bar, const std::string& pattern, int low, double velocity,
              double gate = 0.92)
{
    const int steps = static_cast<int>(std::lround(Length(prog) / StepBeats));
    for (const Hit& h : ReadPattern(pattern, steps)) {
        const Chord& c = ChordAt(prog, h.step * StepBeats);
        // Each root is placed on its own within the octave from `low`, so with low 33 an A is 33,
        // a C is 36 and a G is 43. Neighbouring roots may therefore leap, and the order of the
        // chords has no influence.
        const int root = Above(c.root, low);
        int n = root;
        switch (h.symbol) {
        case 'O': n = root + 12; break;
        case '5': n = root + 7; break;
        // The fifth an octave down: 7 - 12 = -5. It can fall below `low`, because `low` limits the
        // root alone.
        case 'L': n = root - 5; break;
        // Takes the chord's second tone, so it follows major and minor: 4 semitones for G, 3 for
        // Gm. In a suspended or power chord the same entry is the fourth, second or fifth.
        case '3': n = root + (c.tones.size() > 1 ? c.tones[1] : 4); break;
        // 'R' lands here, and so does any other symbol: it plays the plain root instead of being
        // reported.
        default: break;
        }
        // Notes that start on a beat (steps 0, 4, 8 and 12 of a bar) are a little louder, which
        // keeps the pulse audible in an even row of notes.
        const double accent = h.step % 4 == 0 ? 1.0 : 0.85;
        Put(part, bar * BarBeats + h.step * StepBeats, h.steps * StepBeats * gate, n, velocity * accent);
    }
}

// An arpeggio up and down the chord ladder from `low`.
void Arpeggio(Part& part, const Progression& prog, double bar, const std::string& pattern, int low, double velocity)
{
    const int steps = static_cast<int>(std::lround(Length(prog) / StepBeats));
    for (const Hit& h : ReadPattern(pattern, steps)) {
        const Chord& c = ChordAt(prog, h.step * StepBeats);
        // Index 0 is the lowest chord note at or above `low`, which need not be the root. With low
        // 55, Cm gives 55, 60, 63, 67, so '0' is its fifth. The arpeggio thus stays in one
        // register while the chords change.
        const std::vector<int> ladder = Ladder(c, low);
        // A character below '0' gives a negative difference that turns into a huge size_t, so the
        // single test that follows rejects it too.
        const size_t index = static_cast<size_t>(h.symbol - '0');
        if (index >= ladder.size())
            throw std::runtime_error("arpeggio index out of the ladder");
        const double accent = h.step % 4 == 0 ? 1.0 : 0.8;
        Put(part, bar * BarBeats + h.step * StepBeats, h.steps * StepBeats, ladder[index], velocity * accent);
    }
}

// A drum line over `bars` bars.
void Drums(Part& part, double bar, int bars, const std::string& pattern, double velocity, int pitch = 60)
{
    // The pattern restarts from its first character at the start of each call. A two-bar pattern
    // therefore keeps its phase only if the call begins where a pair of bars should begin.
    for (const Hit& h : ReadPattern(pattern, bars * 16)) {
        const double beat = bar * BarBeats + h.step * StepBeats;
        // Strokes have a fixed length whatever the pattern holds: a '-' adds nothing, since the
        // hit's step count is not used here.
        switch (h.symbol) {
        case 'X': Put(part, beat, StepBeats, pitch, velocity); break;
        case 'x': Put(part, beat, StepBeats, pitch, velocity * 0.75); break;
        case 'o': Put(part, beat, StepBeats, pitch, velocity * 0.42); break;
        // Two strokes of a thirty-second note in the time of one step, the second a little
        // stronger, so a row of 'r' makes a roll.
        case 'r':
            Put(part, beat, StepBeats / 2, pitch, velocity * 0.5);
            Put(part, beat + StepBeats / 2, StepBeats / 2, pitch, velocity * 0.6);
            break;
        default: throw std::runtime_error("unknown drum stroke");
        }
    }
}

// Drums tuned to the chord roots (timpani): root from `low` up an octave.
void TunedDrums(Part& part, const Progression& prog, double bar, const std::string& pattern, int low,
                double velocity)
{
    const int steps = static_cast<int>(std::lround(Length(prog) / StepBeats));
    for (const Hit& h : ReadPattern(pattern, steps)) {
        const Chord& c = ChordAt(prog, h.step * StepBeats);
        // The strengths match those of Drums, but an 'r' is not split into two strokes here; it
        // would count as one medium stroke.
        const double v = velocity * (h.symbol == 'X' ? 1.0 : h.symbol == 'o' ? 0.42 : 0.75);
        // With low 41 the roots fold into 41..52: C is 48, Ab is 44, Bb is 46 and F is 41.
        Put(part, bar * BarBeats + h.step * StepBeats, h.steps * StepBeats, Above(c.root, low), v);
    }
}

// A written melody; see the notation at the top.
void Melody(Part& part, double bar, const std::string& text, double velocity, int transpose = 0)
{
    std::istringstream bars(text);
    std::string barText;
    double barStart = bar * BarBeats;
    // Each '|' closes a bar. One at the very end of the text adds no further bar, but an empty bar
    // in the middle has zero steps and is refused by the check below.
    while (std::getline(bars, barText, '|')) {
        std::istringstream tokens(barText);
        std::string token;
        int step = 0;
        while (tokens >> token) {
            const size_t colon = token.find(':');
            if (colon == std::string::npos)
                throw std::runtime_error("melody token without length: " + token);
            std::string lengthText = token.substr(colon + 1);
            double v = velocity;
            // A trailing '!' accents a single note: at velocity 0.8 it is written at 0.96, capped
            // at 1. The mark is removed before the length is read.
            if (!lengthText.empty() && lengthText.back() == '!') {
                v = std::min(1.0, velocity * 1.2);
                lengthText.pop_back();
            }
            const int steps = std::stoi(lengthText);
            const std::string name = token.substr(0, colon);
            // A rest writes no note but still advances the step counter, so it has to be counted
            // in the sixteen.
            if (name != "r") {
                const double accent = step % 4 == 0 ? 1.0 : 0.9;
                // "A4:6" at the start of bar 8 becomes beat 32, length 6 * 0.25 * 0.95 = 1.425 and
                // pitch 69. The missing twentieth separates repeated notes, and `transpose` is in
                // semitones.
                Put(part, barStart + step * StepBeats, steps * StepBeats * 0.95, NoteNumber(name) + transpose,
                    v * accent);
            }
            step += steps;
        }
        // Checking bar by bar catches a miscounted length where it occurs; otherwise the rest of
        // the melody would drift against the chords and drums, which are placed by bar number.
        if (step != 16)
            throw std::runtime_error("melody bar of " + std::to_string(step) + " steps: " + barText);
        barStart += BarBeats;
    }
}

void Crash(Part& part, double bar, double velocity = 0.8)
{
    Put(part, bar * BarBeats, 1.0, 60, velocity);
}

// ================================================================ 01 Intro
// Title screen, D minor, 96 bpm, 24 bars (60 s) that loop: a calm opening of
// pad, arpeggio and bells, then the theme over drums; the last bars thin out
// again so the repeat flows back into the calm start.
Song Intro()
{
    Song s;
    s.file = "01-Velnari-Intro.ogg";
    s.title = "Intro";
    s.bpm = 96.0;
    s.beats = 24 * BarBeats;
    s.loop = true;
    s.delayBeats = 0.75;
    s.roomSize = 0.85;
    s.seed = 101;
    // The Writer has to exist before the first part is added, because its constructor reserves the
    // room that keeps the part references below valid.
    Writer w(s);

    const Progression a = Prog("Dm:4 Bb:4 F:4 C:4");
    const Progression b = Prog("Gm:4 Bb:4 F:4 A:4");
    // Six progressions of four bars fill the 24 bars exactly. Parts that play a stretch of the
    // track join the same pieces again, so their chords must match this order: the strings' a, b
    // from bar 16 are its last two entries.
    const Progression all = Join({a, a, a, b, a, b});

    Part& pad = w.Add(Instrument::Pad, 0.33, 0.0, 0.45);
    Chords(pad, all, 0, 50, 69, 0.7);

    Part& strings = w.Add(Instrument::Strings, 0.35, 0.0, 0.5);
    Chords(strings, Join({a, b}), 16, 62, 81, 0.6);

    Part& arp = w.Add(Instrument::Pluck, 0.32, 0.2, 0.3, 0.35, 0.8);
    Arpeggio(arp, all, 0, "0123123201231232", 62, 0.7);

    Part& bells = w.Add(Instrument::Bell, 0.38, -0.35, 0.5, 0.25);
    Melody(bells, 0,
           "A5:8 F5:8 | D6:8 F5:8 | C6:8 A5:8 | G5:8 E5:8 |"
           "A5:4 D6:4 F6:8 | F6:4 D6:4 Bb5:8 | A5:4 C6:4 F6:8 | E6:8 G5:8",
           0.7);

    Part& bass = w.Add(Instrument::Bass, 0.45, 0.0, 0.05, 0.0, 0.7);
    // One note per bar with a gate of 0.98, so the line sounds almost unbroken; the moving pattern
    // follows when the drums come in fully at bar 8.
    BassLine(bass, Join({a, a}), 0, "R---------------", 33, 0.75, 0.98);
    BassLine(bass, Join({a, b, a, b}), 8, "R-.RR-.RR-.RR-O-", 33, 0.85);

    Part& lead = w.Add(Instrument::Lead, 0.5, 0.0, 0.3, 0.22);
    // Sixteen bars from bar 8, taking over from the eight bars of bells. The rest in the last bar
    // leaves one beat free before the loop returns to the start.
    Melody(lead, 8,
           "A4:6 D5:2 F5:4 E5:4 | D5:6 C5:2 D5:4 F5:4 | A5:6 G5:2 F5:4 C5:4 | E5:8 G5:4 E5:4 |"
           "D5:4 G5:4 Bb5:6 A5:2 | F5:8 D5:4 F5:4 | C6:6 A5:2 F5:4 A5:4 | E5:12 C#5:4 |"
           "D6:6 C6:2 A5:4 F5:4 | Bb5:6 A5:2 F5:4 D5:4 | C6:4 A5:4 F5:4 A5:4 | G5:6 E5:2 C5:8 |"
           "Bb5:4 A5:4 G5:4 D5:4 | F5:6 G5:2 A5:8 | A5:4 C6:4 F6:6 E6:2 | E6:12 r:4",
           0.8);

    Part& kick = w.Add(Instrument::Kick, 0.6, 0.0, 0.02);
    Drums(kick, 4, 4, "X.......X.......", 0.65);
    Drums(kick, 8, 14, "X.......X.x.....", 0.9);
    Drums(kick, 22, 2, "X...............", 0.7);

    Part& snare = w.Add(Instrument::Snare, 0.5, 0.05, 0.25);
    Drums(snare, 8, 7, "....X.......X...", 0.85);
    // Bar 15 is a fill, written as a call of its own, so the calls around it cover bars 8-14 and
    // 16-21. Changing one bar count means moving its neighbours.
    Drums(snare, 15, 1, "....X.......XoXx", 0.85);
    Drums(snare, 16, 6, "....X.......X...", 0.85);

    Part& hats = w.Add(Instrument::HatClosed, 0.4, 0.25, 0.1);
    Drums(hats, 4, 4, "..o...o...o...o.", 0.6);
    Drums(hats, 8, 16, "x.o.x.o.x.o.x.o.", 0.7);

    Part& toms = w.Add(Instrument::Tom, 0.45, -0.2, 0.2);
    // Beats 2.5 and 2.75 are steps 10 and 11 of bar 15, so the two falling tom strokes run
    // straight into the snare fill that starts at step 12.
    Put(toms, 15 * BarBeats + 2.5, 0.25, 50, 0.7);
    Put(toms, 15 * BarBeats + 2.75, 0.25, 45, 0.75);

    Part& crash = w.Add(Instrument::Crash, 0.3, -0.1, 0.3);
    Crash(crash, 8);
    Crash(crash, 16);

    Part& riser = w.Add(Instrument::Riser, 0.22, 0.0, 0.3);
    // Starts a bar early and ends exactly where the crash, the lead and the full drums enter at
    // bar 8. The risers in the other tracks are placed by the same rule.
    Put(riser, 7 * BarBeats, BarBeats, 60, 0.8);
    return s;
}

// ================================================================ 02 Black Noise
// Dark and mechanical: E minor with the flat second, 126 bpm, a sixteenth
// pulse bass, metallic percussion and hard stabs; a bleak breakdown in the
// middle.
Song BlackNoise()
{
    Song s;
    s.file = "02-Velnari-Black Noise.ogg";
    s.title = "Black Noise";
    s.bpm = 126.0;
    s.beats = 56 * BarBeats;
    s.delayBeats = 0.5;
    s.roomSize = 0.7;
    s.seed = 202;
    Writer w(s);

    const Progression p1 = Prog("Em:4 Em:4 F:4 Em:4");
    const Progression p2 = Prog("Em:4 C:4 D:4 B:4");
    const Progression sectionA = Join({p1, p1, p2, p1});       // bars 4-19
    const Progression sectionB = Join({p2, p2});               // bars 20-27
    const Progression sectionA2 = Join({p1, p2, p1, p2});      // bars 28-43
    const Progression sectionC = Join({p2, p1});               // bars 44-51, then the end

    Part& bass = w.Add(Instrument::Bass, 0.6, 0.0, 0.03, 0.0, 0.55);
    BassLine(bass, p1, 0, "RRRRRRRRRRRRRRRR", 28, 0.6);
    BassLine(bass, sectionA, 4, "RRRRRRRRRRRRRROR", 28, 0.85);
    BassLine(bass, sectionB, 20, "R-------R-------", 28, 0.7, 0.98);
    BassLine(bass, Join({sectionA2, sectionC}), 28, "RRRRRRRRRRRRRROR", 28, 0.85);
    // Two bars of E minor after the last section, then one held E from bar 54. Together with the
    // pad notes it ends at beat 222, which leaves two beats of the 224 for the sound to die away.
    BassLine(bass, Prog("Em:8"), 52, "RRRRRRRRRRRRRRRR", 28, 0.75);
    Put(bass, 54 * BarBeats, 6.0, 28, 0.8);

    Part& pad = w.Add(Instrument::Pad, 0.4, 0.0, 0.5, 0.0, 0.7);
    Chords(pad, Join({p1, sectionA, sectionB, sectionA2, sectionC}), 0, 47, 64, 0.6);
    // The closing E minor triad (52, 55, 59) is written out by hand: 14 beats from bar 52, as a
    // single sound beneath the last bass notes.
    Put(pad, 52 * BarBeats, 14.0, 52, 0.6);
    Put(pad, 52 * BarBeats, 14.0, 55, 0.6);
    Put(pad, 52 * BarBeats, 14.0, 59, 0.6);

    Part& stabs = w.Add(Instrument::Brass, 0.32, 0.15, 0.25, 0.15, 0.6);
    Stabs(stabs, sectionA, 4, "x-....x-....x-..", 55, 72, 0.8);
    // Unlike the first pattern this one also strikes the last step, a pick-up into the next bar.
    // Section B has no stabs, so bars 20-27 stay bare.
    Stabs(stabs, Join({sectionA2, sectionC}), 28, "x-....x-....x-.x", 55, 72, 0.85);

    Part& kick = w.Add(Instrument::Kick, 0.6, 0.0, 0.02);
    Drums(kick, 4, 16, "X...X...X...X...", 0.95);
    Drums(kick, 28, 26, "X...X...X...X...", 0.95);

    Part& clap = w.Add(Instrument::Clap, 0.6, 0.0, 0.3);
    Drums(clap, 4, 16, "....X.......X...", 0.85);
    // The claps stop at bar 52, two bars before the kick and the closed hats, so the track thins
    // out in stages.
    Drums(clap, 28, 24, "....X.......X...", 0.85);

    Part& hats = w.Add(Instrument::HatClosed, 0.26, 0.3, 0.08);
    Drums(hats, 2, 2, "x.x.x.x.x.x.x.x.", 0.5);
    Drums(hats, 4, 16, "xoxoxoxoxoxoxoxo", 0.75);
    Drums(hats, 20, 8, "..o...o...o...o.", 0.5);
    Drums(hats, 28, 26, "xoxoxoxoxoxoxoxo", 0.75);

    Part& openHat = w.Add(Instrument::HatOpen, 0.14, -0.25, 0.15);
    Drums(openHat, 4, 16, "..X...X...X...X.", 0.7);
    Drums(openHat, 28, 24, "..X...X...X...X.", 0.7);

    // A dry, high tom knocking on the off-beats, like a struck pipe.
    Part& clank = w.Add(Instrument::Tom, 0.32, -0.45, 0.35, 0.3);
    Drums(clank, 12, 8, ".......x......x.", 0.6, 74);
    Drums(clank, 36, 16, ".......x......x.", 0.6, 74);

    Part& bells = w.Add(Instrument::Bell, 0.3, 0.3, 0.6, 0.35);
    Melody(bells, 20,
           "B5:8 G5:8 | E5:8 G5:8 | F#5:8 A5:8 | D#5:16 |"
           "E5:4 G5:4 B5:8 | C6:8 G5:8 | A5:8 F#5:8 | F#5:16",
           0.7);

    Part& lead = w.Add(Instrument::SquareLead, 0.32, 0.0, 0.25, 0.25, 0.9);
    // Eight bars, four over p1 and four over p2. The melodies must start where that pair starts,
    // at bars 28 and 36; the D#6 in the last bar belongs to the B major chord of p2.
    const std::string theme1 =
        "E5:2 E5:2 G5:2 E5:2 B5:4 A5:4 | G5:4 F#5:2 E5:2 D5:4 E5:4 | F5:4 A5:4 C6:4 A5:4 | B5:6 G5:2 E5:8 |"
        "E6:4 D6:2 B5:2 G5:4 B5:4 | C6:6 B5:2 G5:4 E5:4 | D6:4 A5:4 F#5:4 A5:4 | D#6:6 F#6:2 B5:8";
    const std::string theme2 =
        "E5:2 G5:2 B5:2 E6:2 D6:4 B5:4 | G5:4 A5:4 B5:8 | C6:4 A5:2 F5:2 A5:4 C6:4 | B5:12 r:4 |"
        "G5:2 A5:2 B5:4 E6:4 G6:4 | G6:6 E6:2 C6:8 | F#6:4 E6:4 D6:4 A5:4 | B5:8 D#6:4 F#6:4";
    Melody(lead, 28, theme1, 0.8);
    Melody(lead, 36, theme2, 0.8);
    // Bars 44-51 run p2 first and p1 second, so the halves of theme1 change places here: its last
    // four bars come first unchanged, then its opening four an octave higher as the climax.
    Melody(lead, 44,
           "E6:4 D6:2 B5:2 G5:4 B5:4 | C6:6 B5:2 G5:4 E5:4 | D6:4 A5:4 F#5:4 A5:4 | D#6:6 F#6:2 B5:8 |"
           "E6:2 E6:2 G6:2 E6:2 B6:4 A6:4 | G6:4 F#6:2 E6:2 D6:4 E6:4 | F6:4 A6:4 C7:4 A6:4 | B6:6 G6:2 E6:8",
           0.85);

    Part& crash = w.Add(Instrument::Crash, 0.3, 0.1, 0.3);
    for (int bar : {4, 12, 28, 36, 44, 48})
        Crash(crash, bar);

    Part& impact = w.Add(Instrument::Impact, 0.5, 0.0, 0.4);
    Put(impact, 4 * BarBeats, 1.0, 40, 0.9);
    Put(impact, 28 * BarBeats, 1.0, 40, 0.9);
    Put(impact, 54 * BarBeats, 1.0, 40, 1.0);

    Part& riser = w.Add(Instrument::Riser, 0.25, 0.0, 0.3);
    Put(riser, 2 * BarBeats, 2 * BarBeats, 60, 0.8);
    Put(riser, 26 * BarBeats, 2 * BarBeats, 60, 0.8);
    return s;
}

// ================================================================ 04 Flight to nowhere
// Fast and soaring: A minor, 140 bpm, galloping bass, a bright arpeggio and a
// lead that climbs over a four-to-the-floor beat.
Song FlightToNowhere()
{
    Song s;
    s.file = "04-Velnari-Flight to nowhere.ogg";
    s.title = "Flight to nowhere";
    s.bpm = 140.0;
    s.beats = 62 * BarBeats;
    s.delayBeats = 0.75;
    s.roomSize = 0.8;
    s.seed = 404;
    Writer w(s);

    const Progression a = Prog("Am:4 F:4 C:4 G:4");
    const Progression b = Prog("F:4 G:4 Em:4 Am:4");
    // Adds up to 60 bars; the final two are filled by hand with a held A minor chord and bass
    // note. The partial progressions given to the other parts have to agree with this sum.
    const Progression whole = Join({a, a, Repeat(a, 4), Repeat(b, 2), Repeat(a, 4), Repeat(b, 3)});
    // bars: 0-7 intro, 8-23 A, 24-31 break, 32-47 A', 48-59 B', 60-61 end

    Part& pad = w.Add(Instrument::Pad, 0.34, 0.0, 0.45);
    Chords(pad, whole, 0, 52, 71, 0.6);
    Put(pad, 60 * BarBeats, 8.0, 57, 0.6);
    Put(pad, 60 * BarBeats, 8.0, 60, 0.6);
    Put(pad, 60 * BarBeats, 8.0, 64, 0.6);

    Part& arp = w.Add(Instrument::Pluck, 0.32, -0.2, 0.25, 0.3, 0.9);
    // Index 4 lies beyond the octave of a triad: for Am from 57 the ladder runs 57, 60, 64, 69,
    // 72. The line therefore climbs more than an octave and comes back within the bar.
    Arpeggio(arp, Join({a, a, Repeat(a, 4)}), 0, "0123432101234321", 57, 0.7);
    // In the break single steps sound on the beats alone, at a lower velocity, so the lead stands
    // free.
    Arpeggio(arp, Repeat(b, 2), 24, "0...2...1...2...", 57, 0.5);
    Arpeggio(arp, Join({Repeat(a, 4), Repeat(b, 3)}), 32, "0123432101234321", 57, 0.7);

    Part& bass = w.Add(Instrument::Bass, 0.55, 0.0, 0.03, 0.0, 0.8);
    // The rest after each beat, followed by two strokes that lead into the next beat, makes the
    // gallop.
    BassLine(bass, Repeat(a, 4), 8, "R.RRR.RRR.RRR.RR", 33, 0.85);
    BassLine(bass, Repeat(b, 2), 24, "R---------------", 33, 0.7, 0.98);
    BassLine(bass, Join({Repeat(a, 4), Repeat(b, 3)}), 32, "R.RRR.RRR.RRR.RO", 33, 0.85);
    Put(bass, 60 * BarBeats, 6.0, 33, 0.9);

    Part& strings = w.Add(Instrument::Strings, 0.3, 0.1, 0.5);
    Chords(strings, Repeat(b, 2), 24, 60, 79, 0.55);
    Chords(strings, Repeat(b, 3), 48, 60, 79, 0.6);

    Part& lead = w.Add(Instrument::Lead, 0.5, 0.0, 0.3, 0.25);
    const std::string breakTheme = "A5:8 C6:8 | B5:8 D6:8 | E6:6 D6:2 B5:8 | C6:12 r:4 |"
                                   "A5:4 C6:4 F6:8 | D6:4 B5:4 G5:8 | G5:4 B5:4 E6:8 | E6:16";
    const std::string mainTheme = "E5:4 A5:4 B5:4 C6:4 | C6:6 A5:2 F5:8 | G5:4 C6:4 E6:4 D6:4 | D6:8 B5:4 G5:4 |"
                                  "A5:4 C6:4 E6:6 D6:2 | C6:4 A5:4 F5:4 A5:4 | G5:6 E5:2 C6:4 E6:4 | D6:12 r:4 |"
                                  "E5:4 A5:4 B5:4 C6:4 | C6:6 A5:2 F5:8 | G5:4 C6:4 E6:4 D6:4 | D6:8 B5:4 G5:4 |"
                                  "E6:6 D6:2 C6:4 B5:4 | A5:6 C6:2 F6:8 | E6:4 D6:4 C6:4 G5:4 | B5:8 D6:8";
    // breakTheme is written over two passes of b. It fits at bar 24 and again at bar 48; the third
    // pass of b, from bar 56, gets an ending of its own that comes to rest on A.
    Melody(lead, 24, breakTheme, 0.7);
    Melody(lead, 32, mainTheme, 0.85);
    Melody(lead, 48, breakTheme, 0.9);
    Melody(lead, 56, "F6:4 E6:4 C6:4 A5:4 | G5:4 B5:4 D6:4 G6:4 | E6:8 B5:8 | A5:16", 0.85);

    Part& kick = w.Add(Instrument::Kick, 0.6, 0.0, 0.02);
    Drums(kick, 4, 4, "X...X...X...X...", 0.8);
    Drums(kick, 8, 16, "X...X...X...X...", 0.95);
    Drums(kick, 32, 28, "X...X...X...X...", 0.95);
    Drums(kick, 60, 1, "X...............", 1.0);

    Part& clap = w.Add(Instrument::Clap, 0.55, 0.0, 0.3);
    Drums(clap, 8, 15, "....X.......X...", 0.8);
    // Bar 23 ends in four straight claps that lead into the break, which is why the steady pattern
    // before it stops after 15 bars.
    Drums(clap, 23, 1, "....X.......XXXX", 0.8);
    Drums(clap, 32, 28, "....X.......X...", 0.8);

    Part& hats = w.Add(Instrument::HatClosed, 0.22, 0.3, 0.08);
    Drums(hats, 8, 16, "xoxoxoxoxoxoxoxo", 0.7);
    Drums(hats, 28, 4, "x.o.x.o.x.o.x.o.", 0.5);
    Drums(hats, 32, 28, "xoxoxoxoxoxoxoxo", 0.7);

    Part& openHat = w.Add(Instrument::HatOpen, 0.13, -0.25, 0.12);
    Drums(openHat, 8, 16, "..X...X...X...X.", 0.7);
    Drums(openHat, 32, 28, "..X...X...X...X.", 0.7);

    Part& crash = w.Add(Instrument::Crash, 0.3, -0.1, 0.3);
    for (int bar : {8, 16, 32, 40, 48, 56, 60})
        Crash(crash, bar, bar == 60 ? 1.0 : 0.8);

    Part& riser = w.Add(Instrument::Riser, 0.22, 0.0, 0.3);
    Put(riser, 6 * BarBeats, 2 * BarBeats, 60, 0.8);
    Put(riser, 30 * BarBeats, 2 * BarBeats, 60, 0.9);
    return s;
}

// ================================================================ 05 Operation Number 13
// A military march: C minor, 112 bpm, snare cadences and rolls, timpani on
// the roots, galloping staccato strings and a brass theme.
Song OperationNumber13()
{
    Song s;
    s.file = "05-Velnari-Operation Number 13.ogg";
    s.title = "Operation Number 13";
    s.bpm = 112.0;
    s.beats = 48 * BarBeats;
    s.delayBeats = 0.5;
    s.delayFeedback = 0.25;
    s.roomSize = 0.88;
    s.seed = 505;
    Writer w(s);

    const Progression a = Prog("Cm:4 Ab:4 Bb:4 Cm:4");
    const Progression b = Prog("Fm:4 Cm:4 Ab:4 G:4");
    const Progression c = Prog("Ab:4 Bb:4 G:4 Cm:4");
    const Progression intro = Prog("Cm:16");
    // The pieces cover 16, 8, 8 and 8 bars. The brass themes are written for a, b, a and c in
    // turn, so their start bars 12, 20, 28 and 36 depend on this order.
    const Progression body = Join({Repeat(a, 4), Repeat(b, 2), Repeat(a, 2), Repeat(c, 2)}); // bars 4-43
    const Progression ending = Prog("Ab:4 Bb:4 Cm:8");                                         // bars 44-47

    Part& snare = w.Add(Instrument::Snare, 0.38, 0.1, 0.25, 0.0, 0.9);
    // Two bars, the second ending in a roll. It is started at bars 0 and 4 and runs for an even
    // number of bars each time, so the roll always closes a pair.
    const std::string cadence = "X..oX.o.X..oX.oo|X..oX.o.X.o.rrrr";
    Drums(snare, 0, 4, cadence, 0.8);
    Drums(snare, 4, 40, cadence, 0.85);
    // The second half rolls through the whole of bar 45, 32 strokes, into the single stroke that
    // opens bar 46.
    Drums(snare, 44, 2, "X..oX.o.X..oX.oo|rrrrrrrrrrrrrrrr", 0.85);
    Drums(snare, 46, 1, "X...............", 1.0);

    Part& kick = w.Add(Instrument::Kick, 0.48, 0.0, 0.05);
    Drums(kick, 0, 46, "X.......X.......", 0.8);
    Drums(kick, 46, 1, "X...............", 1.0);

    Part& timpani = w.Add(Instrument::Timpani, 0.55, -0.2, 0.35);
    TunedDrums(timpani, intro, 0, "X.......x.......", 41, 0.8);
    TunedDrums(timpani, body, 4, "X.......x.......", 41, 0.85);
    TunedDrums(timpani, Prog("Ab:4"), 44, "X.......x.......", 41, 0.9);
    // Drums is used for the roll because TunedDrums does not split 'r'. Pitch 46 is given by hand
    // and equals the root TunedDrums would choose for the Bb chord of this bar.
    Drums(timpani, 45, 1, "rrrrrrrrrrrrrrrr", 0.6, 46);
    Put(timpani, 46 * BarBeats, 4.0, 48, 1.0);

    Part& strings = w.Add(Instrument::Staccato, 0.55, 0.2, 0.3);
    Arpeggio(strings, body, 4, "0.010.020.010.21", 55, 0.75);
    Arpeggio(strings, Prog("Ab:4 Bb:4"), 44, "0.010.020.010.21", 55, 0.8);

    Part& bass = w.Add(Instrument::Bass, 0.5, 0.0, 0.05, 0.0, 0.6);
    // Root and fifth alternate on the beats like a marching bass; the two bars of the ending keep
    // to the roots.
    BassLine(bass, body, 4, "R-..5-..R-..5-..", 36, 0.8);
    BassLine(bass, Prog("Ab:4 Bb:4"), 44, "R-..R-..R-..R-..", 36, 0.85);
    Put(bass, 46 * BarBeats, 6.0, 36, 0.9);

    Part& pad = w.Add(Instrument::Strings, 0.28, -0.1, 0.5, 0.0, 0.8);
    Chords(pad, Join({body, ending}), 4, 55, 74, 0.5);

    Part& brass = w.Add(Instrument::Brass, 0.45, 0.0, 0.35, 0.1);
    const std::string themeA = "G4:3 G4:1 C5:4 C5:3 D5:1 Eb5:4 | Eb5:6 D5:2 C5:4 Ab4:4 | Bb4:3 Bb4:1 D5:4 F5:4 D5:4 |"
                               "Eb5:8 C5:8 | G5:3 G5:1 G5:4 Eb5:3 F5:1 G5:4 | Ab5:6 G5:2 F5:4 Eb5:4 |"
                               "F5:6 Eb5:2 D5:4 Bb4:4 | C5:12 r:4";
    const std::string themeB = "F5:4 Ab5:4 C6:6 Bb5:2 | G5:6 Eb5:2 C5:8 | C5:4 Eb5:4 Ab5:4 G5:4 | G5:8 B4:4 D5:4 |"
                               "Ab5:6 G5:2 F5:4 C5:4 | Eb5:6 D5:2 C5:4 G4:4 | Ab4:4 C5:4 Eb5:4 F5:4 | D5:8 B4:8";
    const std::string themeC = "C6:6 Bb5:2 Ab5:4 Eb5:4 | D6:6 C6:2 Bb5:4 F5:4 | B5:8 D6:4 G5:4 | C6:16 |"
                               "Eb6:6 D6:2 C6:4 Ab5:4 | F6:6 Eb6:2 D6:4 Bb5:4 | D6:4 B5:4 G5:4 B5:4 | C6:16";
    Melody(brass, 12, themeA, 0.8);
    Melody(brass, 20, themeB, 0.8);
    Melody(brass, 28, themeA, 0.9);
    Melody(brass, 36, themeC, 0.9);
    // The pattern spans the whole ending, 64 steps: short strokes at bars 44 and 45, then one of
    // 32 steps from bar 46 that sounds for 32 * 0.25 * 0.9 = 7.2 beats.
    Stabs(brass, ending, 44, "X-..............X-..............X-------------------------------", 55, 72, 0.9);

    Part& horns = w.Add(Instrument::Brass, 0.3, -0.3, 0.4, 0.0, 0.7);
    // The same theme twelve semitones lower and softer, joining the second statement only, which
    // makes that one fuller than the first.
    Melody(horns, 28, themeA, 0.6, -12);

    Part& crash = w.Add(Instrument::Crash, 0.28, -0.1, 0.3);
    for (int bar : {4, 12, 20, 28, 36, 46})
        Crash(crash, bar, bar == 46 ? 1.0 : 0.75);
    return s;
}

// ================================================================ 07 Running for is..
// Breakneck: F sharp minor, 172 bpm, broken beats, a growling detuned bass,
// chord stabs and a syncopated hook.
Song RunningForIs()
{
    Song s;
    s.file = "07-Velnari-Running for is...ogg";
    s.title = "Running for is..";
    s.bpm = 172.0;
    s.beats = 76 * BarBeats;
    s.delayBeats = 0.75;
    s.roomSize = 0.75;
    s.seed = 707;
    Writer w(s);

    const Progression p1 = Prog("F#m:4 D:4 A:4 E:4");
    const Progression p2 = Prog("D:4 E:4 C#m:4 F#m:4");
    // bars 0-7 intro, 8-23 A, 24-31 hook, 32-39 break, 40-55 A', 56-71 C, 72-75 end
    const Progression whole = Join({Repeat(p1, 2), Repeat(p1, 4), Repeat(p1, 2), Repeat(p2, 2), Repeat(p1, 4),
                                    Repeat(p2, 2), Repeat(p1, 2)});

    Part& pad = w.Add(Instrument::Pad, 0.3, 0.0, 0.45, 0.0, 0.9);
    Chords(pad, whole, 0, 54, 73, 0.6);
    Put(pad, 72 * BarBeats, 10.0, 54, 0.6);
    Put(pad, 72 * BarBeats, 10.0, 57, 0.6);
    Put(pad, 72 * BarBeats, 10.0, 61, 0.6);

    Part& arp = w.Add(Instrument::Pluck, 0.26, 0.25, 0.25, 0.3, 0.7);
    Arpeggio(arp, Repeat(p1, 2), 0, "0.1.2.3.2.1.2.3.", 61, 0.6);
    Arpeggio(arp, Repeat(p1, 4), 40, "0121312101213121", 61, 0.65);

    Part& reese = w.Add(Instrument::ReeseBass, 0.55, 0.0, 0.03);
    // A long note over half the bar, then two shorter ones off the beat at steps 10 and 13. It
    // repeats bar by bar and takes its pitch from the chord of each bar.
    const std::string groove = "R-------..R-.R--";
    BassLine(reese, Repeat(p1, 4), 8, groove, 30, 0.85, 0.97);
    BassLine(reese, Repeat(p1, 2), 24, groove, 30, 0.85, 0.97);
    BassLine(reese, Repeat(p2, 2), 32, "R---------------", 30, 0.6, 0.98);
    BassLine(reese, Join({Repeat(p1, 4), Repeat(p2, 2), Repeat(p1, 2)}), 40, groove, 30, 0.85, 0.97);
    Put(reese, 72 * BarBeats, 8.0, 30, 0.8);

    Part& stabs = w.Add(Instrument::Pluck, 0.3, -0.2, 0.3, 0.2, 1.0);
    Stabs(stabs, Repeat(p1, 6), 8, "...x..x....x..x.", 61, 76, 0.75);
    Stabs(stabs, Join({Repeat(p1, 4), Repeat(p2, 2), Repeat(p1, 2)}), 40, "...x..x....x..x.", 61, 76, 0.75);

    Part& strings = w.Add(Instrument::Strings, 0.3, 0.1, 0.5);
    Chords(strings, Repeat(p2, 2), 32, 61, 80, 0.55);
    Chords(strings, Repeat(p2, 2), 56, 61, 80, 0.5);

    Part& lead = w.Add(Instrument::Lead, 0.42, 0.0, 0.28, 0.25);
    const std::string hook = "C#6:3 C#6:3 A5:2 F#5:4 A5:4 | F#5:3 A5:3 D6:2 C#6:4 A5:4 |"
                             "E5:3 A5:3 C#6:2 E6:4 C#6:4 | B5:8 G#5:4 E5:4 |"
                             "C#6:3 C#6:3 A5:2 F#5:4 C#6:4 | D6:3 C#6:3 B5:2 A5:4 F#5:4 |"
                             "E6:3 C#6:3 A5:2 C#6:4 E6:4 | G#6:8 E6:4 B5:4";
    const std::string song2 = "A5:8 F#5:4 A5:4 | B5:8 G#5:4 E5:4 | C#6:6 B5:2 G#5:8 | A5:12 r:4 |"
                              "F#6:6 E6:2 D6:8 | E6:6 D6:2 B5:8 | C#6:4 E6:4 G#6:8 | F#6:16";
    Melody(lead, 24, hook, 0.8);
    Melody(lead, 32, song2, 0.65);
    Melody(lead, 48, hook, 0.85);
    Melody(lead, 56, song2, 0.85);
    Melody(lead, 64, hook, 0.9);

    Part& kick = w.Add(Instrument::Kick, 0.6, 0.0, 0.02);
    // Two bars that differ in their kicks. The sections start on bars 8, 40 and 72 and last an
    // even number of bars, so the pattern keeps its phase.
    const std::string breakKick = "X.........X.....|X.X.......X..x..";
    Drums(kick, 8, 24, breakKick, 0.95);
    Drums(kick, 40, 32, breakKick, 0.95);
    Drums(kick, 72, 2, breakKick, 0.9);
    Drums(kick, 74, 1, "X...............", 1.0);

    Part& snare = w.Add(Instrument::Snare, 0.42, 0.05, 0.2);
    const std::string breakSnare = "....X..o....X..o|....X.o.....X.o.";
    // Fifteen bars and then a fill: as the pattern is two bars long, the fill at bar 23 replaces
    // its second half. The counts 7 and 31 further down are odd for the same reason.
    Drums(snare, 8, 15, breakSnare, 0.9);
    Drums(snare, 23, 1, "....X..o....XXrr", 0.9);
    Drums(snare, 24, 7, breakSnare, 0.9);
    Drums(snare, 31, 1, "....X..o....X.rr", 0.9);
    Drums(snare, 40, 31, breakSnare, 0.9);
    Drums(snare, 71, 1, "....X..o....XXrr", 0.9);
    Drums(snare, 72, 2, breakSnare, 0.9);

    Part& hats = w.Add(Instrument::HatClosed, 0.22, 0.3, 0.08);
    Drums(hats, 4, 4, "x.x.x.x.x.x.x.x.", 0.5);
    Drums(hats, 8, 24, "x.xox.x.x.xox.x.", 0.75);
    Drums(hats, 40, 34, "x.xox.x.x.xox.x.", 0.75);

    Part& shaker = w.Add(Instrument::Shaker, 0.12, -0.3, 0.15);
    // In the break the shaker alone carries the beat, for kick, snare and hats all pause in bars
    // 32-39.
    Drums(shaker, 32, 8, "x.o.x.o.x.o.x.o.", 0.6);
    Drums(shaker, 56, 16, "xoxoxoxoxoxoxoxo", 0.6);

    Part& crash = w.Add(Instrument::Crash, 0.3, -0.1, 0.3);
    for (int bar : {8, 24, 40, 56, 64, 74})
        Crash(crash, bar, bar == 74 ? 1.0 : 0.8);

    Part& riser = w.Add(Instrument::Riser, 0.22, 0.0, 0.3);
    Put(riser, 6 * BarBeats, 2 * BarBeats, 60, 0.8);
    Put(riser, 38 * BarBeats, 2 * BarBeats, 60, 0.9);

    Part& impact = w.Add(Instrument::Impact, 0.4, 0.0, 0.4);
    Put(impact, 74 * BarBeats, 1.0, 40, 0.9);
    return s;
}

// ================================================================ 08 Tears of the east
// Melancholic: the Hijaz mode on D (D Eb F# G A Bb C), 84 bpm, an oud over a
// drone and a hand drum in the maqsum rhythm, a breathy flute taking up the
// theme.
Song TearsOfTheEast()
{
    Song s;
    s.file = "08-Velnari-Tears of the east.ogg";
    s.title = "Tears of the east";
    s.bpm = 84.0;
    s.beats = 39 * BarBeats;
    s.delayBeats = 0.75;
    s.delayFeedback = 0.3;
    s.roomSize = 0.9;
    s.seed = 808;
    Writer w(s);

    const Progression a = Prog("D:4 Eb:4 D:4 Cm:4");
    const Progression b = Prog("Gm:4 Cm:4 Eb:4 D:4");
    // bars 0-3 intro, 4-11 A, 12-19 A', 20-27 B, 28-35 A'', 36-38 end

    // The drone holds D throughout; its fifth only while nothing else moves
    // (the opening and the close), where it cannot clash with the chords.
    Part& drone = w.Add(Instrument::Strings, 0.3, 0.0, 0.5, 0.0, 0.5);
    // Nine blocks of four bars, each held half a beat longer than the block so that the next one
    // takes over without a gap.
    for (int bar = 0; bar < 36; bar += 4) {
        Put(drone, bar * BarBeats, 4 * BarBeats + 0.5, 50, 0.6); // D3
        Put(drone, bar * BarBeats, 4 * BarBeats + 0.5, bar == 0 ? 57 : 62, 0.45); // A3, then D4
    }
    Put(drone, 36 * BarBeats, 2 * BarBeats, 50, 0.6);
    Put(drone, 36 * BarBeats, 2 * BarBeats, 57, 0.5);

    Part& pad = w.Add(Instrument::Strings, 0.28, 0.15, 0.55, 0.0, 0.8);
    Chords(pad, Repeat(b, 2), 20, 55, 74, 0.55);
    Chords(pad, Repeat(a, 2), 28, 55, 74, 0.55);

    Part& bass = w.Add(Instrument::Bass, 0.27, 0.0, 0.1, 0.0, 0.4);
    // The chords of bars 4-35 in order: a four times, b twice, a twice. The '5' at step 14 leads
    // on to the next bar.
    BassLine(bass, Join({Repeat(a, 4), Repeat(b, 2), Repeat(a, 2)}), 4, "R-------R-----5-", 38, 0.75);
    Put(bass, 36 * BarBeats, 7.0, 38, 0.8);

    Part& oud = w.Add(Instrument::Oud, 0.95, -0.2, 0.35, 0.15);
    const std::string taqsim = "A4:2 Bb4:2 A4:4 G4:2 F#4:2 Eb4:4 | D4:8 r:2 D4:1 Eb4:1 F#4:2 G4:2 |"
                               "A4:3 Bb4:1 C5:2 Bb4:2 A4:4 G4:4 | F#4:2 G4:2 Eb4:4 D4:8";
    const std::string theme = "D5:2 D5:2 C5:1 Bb4:1 A4:2 Bb4:4 A4:4 | G4:2 Bb4:2 A4:2 G4:2 F#4:4 Eb4:4 |"
                              "F#4:2 G4:2 A4:4 Bb4:2 A4:2 G4:2 F#4:2 | G4:4 Eb4:4 D4:8 |"
                              "A4:2 D5:2 Eb5:4 D5:2 C5:2 Bb4:4 | Bb4:2 C5:2 Bb4:2 A4:2 G4:4 Bb4:4 |"
                              "A4:3 G4:1 F#4:4 G4:2 A4:2 F#4:4 | Eb4:4 F#4:2 Eb4:2 D4:8";
    const std::string themeB = "D5:6 C5:2 Bb4:4 A4:4 | G4:4 C5:4 Eb5:6 D5:2 | Eb5:4 G5:4 F#5:2 G5:2 Bb5:4 | A5:12 r:4 |"
                               "Bb5:6 A5:2 G5:4 D5:4 | C5:4 Eb5:4 G5:4 Eb5:4 | D5:2 Eb5:2 G5:4 F#5:2 Eb5:2 D5:4 | D5:16";
    Melody(oud, 0, taqsim, 0.8);
    Melody(oud, 4, theme, 0.85);
    // While the flute has the melody in bars 12-27 the oud accompanies with chord notes; its
    // chords must match those of the bass in these bars.
    Arpeggio(oud, Join({Repeat(a, 2), Repeat(b, 2)}), 12, "0.1.2.1.0.1.2.1.", 50, 0.6);
    Melody(oud, 28, theme, 0.85);
    // Two closing bars; nothing new starts in bar 38, so the last sounds can fade within the 39
    // bars.
    Melody(oud, 36, "A4:2 Bb4:2 A4:2 G4:2 F#4:2 G4:2 Eb4:4 | D4:16", 0.85);

    Part& flute = w.Add(Instrument::Flute, 0.4, 0.15, 0.45, 0.2);
    // The theme was written for the oud, and the flute plays it an octave higher. From bar 28 both
    // play it together, an octave apart.
    Melody(flute, 12, theme, 0.75, 12);
    Melody(flute, 20, themeB, 0.8);
    Melody(flute, 28, theme, 0.7, 12);

    Part& doum = w.Add(Instrument::Doum, 0.5, 0.0, 0.2);
    Drums(doum, 4, 32, "X.......X.......", 0.85);
    Drums(doum, 36, 1, "X...............", 0.9);
    Drums(doum, 37, 1, "X...............", 1.0);

    Part& tek = w.Add(Instrument::Tek, 0.8, 0.2, 0.2);
    Drums(tek, 4, 8, "..X...X.....X...", 0.8);
    Drums(tek, 12, 24, "..X.o.X...o.X.o.", 0.8);

    Part& shaker = w.Add(Instrument::Shaker, 0.15, -0.3, 0.2);
    Drums(shaker, 20, 16, "x.o.x.o.x.o.x.o.", 0.5);

    Part& cymbal = w.Add(Instrument::HatOpen, 0.18, -0.4, 0.5, 0.0, 0.8);
    for (int bar = 12; bar < 36; bar += 2)
        Put(cymbal, bar * BarBeats, 0.25, 60, 0.6);

    Part& bells = w.Add(Instrument::Bell, 0.35, 0.4, 0.6, 0.3);
    // One long note per bar, each a note of the b chord below it: D over Gm, Eb over Cm, G over
    // Eb, F# over D.
    Melody(bells, 20, "D6:16 | Eb6:16 | G6:16 | F#6:16 | D6:16 | Eb6:16 | Bb5:16 | A5:16", 0.5);
    return s;
}

} // namespace

// The position in this list is the index GenerateMusic adds to the stream serial, so reordering
// the tracks changes their files; the number in a file name plays no part. An error in any track's
// notation is thrown from here, and no list is returned.
std::vector<Song> ComposeSongs()
{
    return {Intro(), BlackNoise(), FlightToNowhere(), OperationNumber13(), RunningForIs(), TearsOfTheEast()};
}

} // namespace music
