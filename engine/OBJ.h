// Wavefront OBJ models, in the subset the game's model files use: vertices,
// texture coordinates, normals, triangles and named groups. No GL here; the
// display lists are built from this data in Models.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TOBJFace {
    // 0-based indices of corners 0, 1, 2 as read (file index - 1), never
    // checked against the arrays: the drawing skips those outside them.
    std::array<int32_t, 3> TexIdx{-1, -1, -1};
    std::array<int32_t, 3> NormIdx{-1, -1, -1};
    std::array<int32_t, 3> VertIdx{-1, -1, -1};
};

struct TOBJGroup {
    std::string Name;
    std::vector<TOBJFace> Faces;
};

class TOBJModel {
public:
    using TVector3 = std::array<float, 3>;

    std::vector<TVector3> Vertices;  // already multiplied by the load scale
    std::vector<TVector3> Normals;   // as read
    std::vector<TVector3> TexCoords; // u, v and 0
    std::vector<TOBJGroup> Groups;

    // Appends the file's content to the model. A file that cannot be read
    // shows "Nie wczytano obiektu! " + FileName and ends the program (Halt).
    void LoadFromFile(const std::string& fileName, double scale);

    // The same without a word: false when the file cannot be read or a
    // number in it cannot be converted. Safe on any thread: each thread
    // keeps its own decimal separator.
    bool ReadFile(const std::string& fileName, double scale);

    // The same on the file's text; false when a number in it cannot be
    // converted (the model keeps what was read before that line).
    bool LoadFromText(const std::string& text, double scale);
};

// The message and the end of the program for a model file that cannot be read.
void ReportUnreadableModel(const std::string& fileName);

// Token becomes S up to its first Delim (all of S when there is none); S
// loses the token, the Delim and every further Delim at its new start.
void NextToken(std::string& s, char delim, std::string& token);

int CountChar(const std::string& s, char c);

// Converts the first number of a file: picks the decimal separator (a comma
// when the text holds one, else a point) for the rest of that file.
// Throws std::invalid_argument when the text is no number.
double ParseFloatAutoSeparator(const std::string& s);
