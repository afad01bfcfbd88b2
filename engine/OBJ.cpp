/*
 * Turns the text of a model file into scaled vertices, normals, texture coordinates and grouped
 * triangles. LoadFromFile goes through ReadFile, which fetches the whole text, to LoadFromText,
 * which cuts it into lines, picks a case by the first word and eats the rest with NextToken.
 * Numbers go through the per-thread pointer ParseFloat, which LoadFromText resets before the first
 * number of a file, because that number settles the separator for the rest. A bad number travels
 * up as std::invalid_argument and becomes false in LoadFromText, while a face field that is no
 * integer just becomes -1.
 */
#include "OBJ.h"

#include "NumericRules.h"
#include "MessageBox.h"
#include "Paths.h"
#include "WholeFile.h"

#include <charconv>
#include <limits>
#include <stdexcept>

namespace {

// The models were exported on machines with either decimal separator; one
// file is written throughout with one of them, the first number tells which.
thread_local char DecimalSeparator = '.';

double PlainParseFloat(const std::string& s);

using TParseFloat = double (*)(const std::string&);
// Points at the detecting version until the first number of a file, which swaps in
// PlainParseFloat.
thread_local TParseFloat ParseFloat = ParseFloatAutoSeparator;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Sign, digits, an optional fraction after DecimalSeparator and an optional
// exponent; at least one digit before the exponent.
bool IsNumberText(const std::string& s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == DecimalSeparator) {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++digits;
    }
    // Digits on both sides of the separator count together, so ".5" and "5." pass while "", "-"
    // and "." fail.
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++expDigits;
        if (expDigits == 0)
            return false;
    }
    // Anything left over makes the text no number: with a comma as separator, "1.5" stops at the
    // point and fails here.
    return i == s.size();
}

double PlainParseFloat(const std::string& s)
{
    if (!IsNumberText(s))
        throw std::invalid_argument("not a number: " + s);
    // std::from_chars takes neither a leading plus nor a comma, so "+1,5" has to become "1.5"
    // first. s[0] exists because IsNumberText refuses an empty string.
    std::string text = s[0] == '+' ? s.substr(1) : s;
    for (char& c : text)
        if (c == DecimalSeparator)
            c = '.';
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A well-formed number outside the range of double ends up here too and is thrown as the same
    // exception.
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("not a number: " + s);
    return value;
}

// A field of a face corner: its integer value, or nothing when it is none.
bool TryParseInt(const std::string& s, int32_t& value)
{
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+')
        ++first;
    if (first == last || (*first == '-' && first + 1 == last) || (*first != '-' && !IsDigit(*first)))
        return false;
    const auto [end, ec] = std::from_chars(first, last, value);
    // Both checks are needed: "7x" converts to 7 but stops before the end, and a value too large
    // for int32_t sets ec.
    return ec == std::errc() && end == last;
}

// File indices start at 1, so "7" gives 6. An empty or non-numeric field gives -1, and so does
// "0".
int32_t IndexOf(const std::string& field)
{
    int32_t value = 0;
    return TryParseInt(field, value) ? SubWrap(value, 1) : -1;
}

// Only the letters of a are folded, so b has to be given in lower case.
bool SameText(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? char(a[i] - 'A' + 'a') : a[i];
        if (x != b[i])
            return false;
    }
    // Both texts must end together, otherwise "v" would match "vt".
    return i == a.size() && !b[i];
}

std::string TrimBlanks(const std::string& s)
{
    size_t first = 0, last = s.size();
    while (first < last && static_cast<unsigned char>(s[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(s[last - 1]) <= ' ')
        --last;
    return s.substr(first, last - first);
}

// CR, LF and the pair CR LF each end one line, and blank lines are kept: "a\r\n\nb" gives "a", ""
// and "b". A break at the very end adds no empty line.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Eats count numbers from rest; components beyond count stay 0. A missing number arrives as an
// empty token, which ParseFloat rejects, so a line that is too short fails the whole load.
TOBJModel::TVector3 ReadNumbers(std::string& rest, int count, double scale)
{
    TOBJModel::TVector3 v{0, 0, 0};
    for (int k = 0; k < count; ++k) {
        std::string token;
        NextToken(rest, ' ', token);
        v[k] = static_cast<float>(ParseFloat(token) * scale);
    }
    return v;
}

// Fields are split at every slash: "1//7" has an empty second field.
std::vector<std::string> SplitFields(const std::string& token)
{
    std::vector<std::string> fields(1);
    for (const char c : token) {
        if (c == '/')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// Corner "5/2/7" gives vertex 4, texture 1 and normal 6. "5//7" leaves the texture at -1, and "5"
// or "5/2" reuses the vertex index 4 for the normal. A missing corner is an empty token and gives
// -1 throughout.
TOBJFace ReadFace(std::string& rest)
{
    TOBJFace face;
    for (int k = 0; k < 3; ++k) {
        std::string token;
        NextToken(rest, ' ', token);
        const int slashes = CountChar(token, '/');
        const std::vector<std::string> fields = SplitFields(token);
        face.VertIdx[k] = IndexOf(fields[0]);
        face.NormIdx[k] = face.VertIdx[k];
        face.TexIdx[k] = fields.size() > 1 ? IndexOf(fields[1]) : -1;
        if (slashes >= 2)
            face.NormIdx[k] = IndexOf(fields[2]);
    }
    return face;
}

} // namespace

// An exhausted s yields an empty token rather than an error, so callers can keep asking for
// fields. A delimiter at the very start also gives an empty token.
void NextToken(std::string& s, char delim, std::string& token)
{
    const size_t pos = s.find(delim);
    if (pos == std::string::npos) {
        token = s;
        s.clear();
        return;
    }
    token = s.substr(0, pos);
    size_t next = pos + 1;
    while (next < s.size() && s[next] == delim)
        ++next;
    s.erase(0, next);
}

int CountChar(const std::string& s, char c)
{
    int count = 0;
    for (const char x : s)
        if (x == c)
            ++count;
    return count;
}

double ParseFloatAutoSeparator(const std::string& s)
{
    // The separator must be set before PlainParseFloat runs, as IsNumberText reads it: a first
    // number "0,5" selects the comma and is then read as 0.5.
    DecimalSeparator = s.find(',') != std::string::npos ? ',' : '.';
    ParseFloat = PlainParseFloat;
    return PlainParseFloat(s);
}

bool TOBJModel::LoadFromText(const std::string& text, double scale)
{
    ParseFloat = ParseFloatAutoSeparator;
    // Faces need a group to go to even when the file has no group line before them.
    Groups.push_back({"Unnamed group", {}});
    size_t current = Groups.size() - 1;
    bool groupSeen = false;

    try {
        for (const std::string& line : SplitLines(text)) {
            std::string rest = line;
            std::string keyword;
            NextToken(rest, ' ', keyword);
            // A line that begins with a space has an empty keyword and is skipped like a blank
            // one.
            if (keyword.empty() || keyword == "#") {
                continue;
            } else if (SameText(keyword, "v")) {
                // Only positions take the scale; texture coordinates and normals are read with
                // 1.0.
                Vertices.push_back(ReadNumbers(rest, 3, scale));
            } else if (SameText(keyword, "vt")) {
                TVector3 t = ReadNumbers(rest, 2, 1.0);
                t[2] = 0;
                TexCoords.push_back(t);
            } else if (SameText(keyword, "vn")) {
                Normals.push_back(ReadNumbers(rest, 3, 1.0));
            } else if (SameText(keyword, "f")) {
                // The group is reached by index because adding to Groups may move its elements,
                // which would leave a kept reference dangling.
                Groups[current].Faces.push_back(ReadFace(rest));
            } else if (keyword == "g") {
                // The first group line names the faces read so far; every
                // later one starts a group of its own.
                if (groupSeen) {
                    Groups.push_back({TrimBlanks(rest), {}});
                    current = Groups.size() - 1;
                } else {
                    Groups[current].Name = TrimBlanks(rest);
                    groupSeen = true;
                }
            }
            // usemtl and every other statement: nothing to keep.
        }
    } catch (const std::invalid_argument&) {
        // ReadNumbers throws before its result is appended, so the failing line itself adds
        // nothing.
        return false;
    }
    return true;
}

bool TOBJModel::ReadFile(const std::string& fileName, double scale)
{
    // A number that cannot be read makes the model as unusable as a missing
    // file.
    std::string text;
    return ReadWholeFile(ResolvePath(fileName), text) && LoadFromText(text, scale);
}

void ReportUnreadableModel(const std::string& fileName)
{
    ShowMessageBox("ERROR", "Nie wczytano obiektu! " + fileName, TMsgButtons::Ok, TMsgIcon::Stop);
    Halt(1);
}

void TOBJModel::LoadFromFile(const std::string& fileName, double scale)
{
    if (!ReadFile(fileName, scale))
        ReportUnreadableModel(fileName);
}
