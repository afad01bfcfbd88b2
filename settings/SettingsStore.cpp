#include "SettingsStore.h"

#include "NumericRules.h"
#include "Paths.h"
#include "WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cerrno>
#include <cstring>
#include <optional>

// ---------------------------------------------------------------------------
// Options and groups

TOption::TOption(std::string name) : Name(std::move(name)) {}
TOption::~TOption() = default;

TOptionString::TOptionString(std::string name, std::string value)
    : TOption(std::move(name)), Value(std::move(value))
{
}
TOptionString::~TOptionString() = default;

TOptionInteger::TOptionInteger(std::string name, int32_t value) : TOption(std::move(name)), Value(value) {}
TOptionInteger::~TOptionInteger() = default;

TOptionInt64::TOptionInt64(std::string name, int64_t value) : TOption(std::move(name)), Value(value) {}
TOptionInt64::~TOptionInt64() = default;

TOptionBoolean::TOptionBoolean(std::string name, uint8_t value) : TOption(std::move(name)), Value(value) {}
TOptionBoolean::~TOptionBoolean() = default;

TOptionForm::TOptionForm(std::string name, const TFormRect& rect, uint8_t state)
    : TOption(std::move(name)), Left(rect.Left), Top(rect.Top), Right(rect.Right), Bottom(rect.Bottom),
      State(state)
{
}
TOptionForm::~TOptionForm() = default;

TGroup::TGroup(std::string name) : Name(std::move(name)) {}
TGroup::~TGroup() = default;

const std::string& TGroup::GetName() const
{
    return Name;
}

void TGroup::Clear()
{
    Options.clear();
}

size_t TGroup::IndexOf(const std::string& key) const
{
    for (size_t i = 0; i < Options.size(); ++i)
        if (Options[i]->Name == key)
            return i;
    return Options.size();
}

TOption* TGroup::FindOption(const std::string& key) const
{
    const size_t i = IndexOf(key);
    return i < Options.size() ? Options[i].get() : nullptr;
}

void TGroup::DeleteOption(const std::string& key)
{
    const size_t i = IndexOf(key);
    if (i < Options.size())
        Options.erase(Options.begin() + static_cast<ptrdiff_t>(i));
}

void TGroup::AddString(const std::string& key, const std::string& value)
{
    Options.push_back(std::make_unique<TOptionString>(key, value));
}

void TGroup::AddInteger(const std::string& key, int32_t value)
{
    Options.push_back(std::make_unique<TOptionInteger>(key, value));
}

void TGroup::AddInt64(const std::string& key, int64_t value)
{
    Options.push_back(std::make_unique<TOptionInt64>(key, value));
}

void TGroup::AddBoolean(const std::string& key, uint8_t value)
{
    Options.push_back(std::make_unique<TOptionBoolean>(key, value));
}

void TGroup::AddForm(const std::string& key, const TFormRect& rect, uint8_t state)
{
    Options.push_back(std::make_unique<TOptionForm>(key, rect, state));
}

template <class TOpt, class TValue>
void TGroup::SetValue(const std::string& key, const TValue& value)
{
    const size_t i = IndexOf(key);
    if (i < Options.size()) {
        if (auto* same = dynamic_cast<TOpt*>(Options[i].get())) {
            same->Value = value;
            return;
        }
        Options.erase(Options.begin() + static_cast<ptrdiff_t>(i));
    }
    Options.push_back(std::make_unique<TOpt>(key, value));
}

void TGroup::SetString(const std::string& key, const std::string& value)
{
    SetValue<TOptionString>(key, value);
}

void TGroup::SetInteger(const std::string& key, int32_t value)
{
    SetValue<TOptionInteger>(key, value);
}

void TGroup::SetInt64(const std::string& key, int64_t value)
{
    SetValue<TOptionInt64>(key, value);
}

void TGroup::SetBoolean(const std::string& key, uint8_t value)
{
    SetValue<TOptionBoolean>(key, value);
}

void TGroup::SetForm(const std::string& key, const TFormRect& rect, uint8_t state)
{
    DeleteOption(key);
    AddForm(key, rect, state);
}

void TGroup::EnsureString(const std::string& key, const std::string& value)
{
    if (!FindOption(key))
        AddString(key, value);
}

void TGroup::EnsureInteger(const std::string& key, int32_t value)
{
    if (!FindOption(key))
        AddInteger(key, value);
}

void TGroup::EnsureInt64(const std::string& key, int64_t value)
{
    if (!FindOption(key))
        AddInt64(key, value);
}

void TGroup::EnsureBoolean(const std::string& key, uint8_t value)
{
    if (!FindOption(key))
        AddBoolean(key, value);
}

// ---------------------------------------------------------------------------
// Text helpers shared by the reader and the writer

namespace {

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

std::string Trim(const std::string& s)
{
    size_t first = 0;
    size_t last = s.size();
    while (first < last && IsBlank(s[first]))
        ++first;
    while (last > first && IsBlank(s[last - 1]))
        --last;
    return s.substr(first, last - first);
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to)
{
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
    return s;
}

std::string EncodeName(const std::string& name)
{
    return ReplaceAll(name, " ", "%20");
}

std::string DecodeName(const std::string& name)
{
    return ReplaceAll(name, "%20", " ");
}

std::string EncodeValue(const std::string& value)
{
    return ReplaceAll(ReplaceAll(value, "<", "&lt;"), ">", "&gt;");
}

std::string DecodeValue(const std::string& value)
{
    return ReplaceAll(ReplaceAll(value, "&lt;", "<"), "&gt;", ">");
}

bool EqualsNoCase(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A number as the file's numbers were always parsed: an optional sign, then
// decimal digits, or hex digits after a "$", the file's own mark for hex.
// Decimal must fit a signed `bits`-wide integer; hex may use all `bits` bits
// and wraps to negative ("$FFFFFFFF" in the file is -1 as a 32-bit number).
// Anything else, trailing text included, is not a number.
std::optional<int64_t> ParseNumber(const std::string& text, int bits)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const bool hex = i < text.size() && text[i] == '$';
    if (hex)
        ++i;
    if (i == text.size())
        return std::nullopt;

    const uint64_t hexLimit = bits == 64 ? UINT64_MAX : (uint64_t(1) << bits) - 1;
    const uint64_t decLimit = (uint64_t(1) << (bits - 1)) - (negative ? 0 : 1);
    const uint64_t base = hex ? 16 : 10;
    const uint64_t limit = hex ? hexLimit : decLimit;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0)
            return std::nullopt;
        if (magnitude > (limit - static_cast<uint64_t>(digit)) / base)
            return std::nullopt;
        magnitude = magnitude * base + static_cast<uint64_t>(digit);
    }
    if (negative)
        magnitude = uint64_t(0) - magnitude;
    if (bits == 32)
        return static_cast<int32_t>(static_cast<uint32_t>(magnitude));
    return static_cast<int64_t>(magnitude);
}

int32_t StrToIntDef(const std::string& text, int32_t defaultValue)
{
    const auto n = ParseNumber(text, 32);
    return n ? static_cast<int32_t>(*n) : defaultValue;
}

int64_t StrToInt64Def(const std::string& text, int64_t defaultValue)
{
    return ParseNumber(text, 64).value_or(defaultValue);
}

// ---------------------------------------------------------------------------
// Reader

class TConfigReader
{
public:
    TConfigReader(const std::string& text, TConfig& config) : Text(text), Config(config) {}

    bool Read()
    {
        for (;;) {
            SkipSpaces();
            if (Pos >= Text.size())
                return true;
            if (!ReadGroup())
                return false;
        }
    }

private:
    enum class TNext { Continue, End };

    static bool IsSpace(char c)
    {
        return c == 0 || c == 7 || c == 10 || c == 13 || c == 32;
    }

    void SkipSpaces()
    {
        while (Pos < Text.size() && IsSpace(Text[Pos]))
            ++Pos;
    }

    // Text from the cursor up to the next c. Exclusive leaves the cursor on
    // c, inclusive includes c and leaves the cursor after it. Without a c
    // ahead: empty, and the cursor stays.
    std::string ReadUpTo(char c, bool inclusive)
    {
        const size_t at = Text.find(c, Pos);
        if (at == std::string::npos)
            return {};
        const size_t end = inclusive ? at + 1 : at;
        std::string result = Text.substr(Pos, end - Pos);
        Pos = end;
        return result;
    }

    static bool IsCloseTag(const std::string& tag)
    {
        return tag.size() > 3 && tag[1] == '/';
    }

    static std::string CloseTagName(const std::string& tag)
    {
        return IsCloseTag(tag) ? Trim(tag.substr(2, tag.size() - 3)) : std::string();
    }

    // The element name runs from after the leading "<" to the first space,
    // or to the first ">" when there is none.
    static std::string ElementName(const std::string& tag)
    {
        size_t end = tag.find(' ');
        if (end == std::string::npos)
            end = tag.find('>');
        if (end == std::string::npos || end < 1)
            return {};
        return Trim(tag.substr(1, end - 1));
    }

    // `name="value"` searched from `from` on without regard to case; the
    // first occurrence counts even when it is part of a longer word.
    static std::string Attribute(const std::string& tag, size_t from, const char* name)
    {
        const size_t n = std::strlen(name);
        size_t at = std::string::npos;
        for (size_t i = from; i + n <= tag.size(); ++i) {
            if (EqualsNoCase(tag.substr(i, n), name)) {
                at = i;
                break;
            }
        }
        if (at == std::string::npos)
            return {};
        size_t p = at + n;
        while (p < tag.size() && IsSpace(tag[p]))
            ++p;
        if (p >= tag.size() || tag[p] != '=')
            return {};
        ++p;
        while (p < tag.size() && IsSpace(tag[p]))
            ++p;
        if (p >= tag.size() || tag[p] != '"')
            return {};
        ++p;
        const size_t close = tag.find('"', p);
        if (close == std::string::npos)
            return {};
        return Trim(tag.substr(p, close - p));
    }

    bool ReadGroup()
    {
        SkipSpaces();
        ReadUpTo('<', false);
        std::string tag = ReadUpTo('>', true);
        if (tag.empty())
            return false;
        tag = Trim(tag);
        const std::string name = DecodeName(ElementName(tag));
        if (name.empty())
            return false;
        Config.AddGroup(name);
        while (ReadOption(name) == TNext::Continue) {
        }
        const std::string close = Trim(ReadUpTo('>', true));
        return DecodeName(CloseTagName(close)) == name;
    }

    TNext ReadOption(const std::string& group)
    {
        SkipSpaces();
        ReadUpTo('<', false);
        const size_t mark = Pos;
        std::string tag = ReadUpTo('>', true);
        if (tag.empty())
            return TNext::End;
        tag = Trim(tag);
        if (IsCloseTag(tag)) {
            Pos = mark;
            return TNext::End;
        }
        const size_t space = tag.find(' ');
        if (space == std::string::npos)
            return TNext::End;
        const std::string key = Trim(tag.substr(1, space - 1));
        const std::string type = Attribute(tag, space, "type");
        const std::string value = Trim(ReadUpTo('<', false));
        const std::string close = Trim(ReadUpTo('>', true));
        if (CloseTagName(close) != key)
            return TNext::End;
        if (!key.empty() && !type.empty())
            StoreOption(group, DecodeName(key), type, value, tag, space);
        return TNext::Continue;
    }

    void StoreOption(const std::string& group, const std::string& key, const std::string& type,
                     const std::string& value, const std::string& tag, size_t attributesFrom)
    {
        if (EqualsNoCase(type, "String")) {
            Config.EnsureString(group, key, DecodeValue(value));
        } else if (EqualsNoCase(type, "Integer")) {
            if (!value.empty())
                Config.EnsureInteger(group, key, StrToIntDef(value, 0));
        } else if (EqualsNoCase(type, "Int64")) {
            if (!value.empty())
                Config.EnsureInt64(group, key, StrToInt64Def(value, 0));
        } else if (EqualsNoCase(type, "Boolean")) {
            if (!value.empty())
                Config.EnsureBoolean(group, key, static_cast<uint8_t>(StrToIntDef(value, 1)));
        } else if (EqualsNoCase(type, "Window")) {
            auto number = [&](const char* name) { return StrToIntDef(Attribute(tag, attributesFrom, name), 0); };
            TFormRect rect;
            rect.Left = number("Left");
            rect.Top = number("Top");
            rect.Right = number("Right");
            rect.Bottom = number("Bottom");
            Config.WriteForm(group, key, rect, static_cast<uint8_t>(number("State")));
        }
    }

    const std::string& Text;
    TConfig& Config;
    size_t Pos = 0;
};

// ---------------------------------------------------------------------------
// Writer

class TConfigWriter
{
public:
    std::string Format(const TConfig& config)
    {
        for (const auto& group : config.Groups) {
            Line(0, "<" + EncodeName(group->Name) + ">");
            for (const auto& option : group->Options)
                WriteOption(*option);
            Line(0, "</" + EncodeName(group->Name) + ">");
        }
        return std::move(Out);
    }

private:
    void Line(int level, const std::string& content)
    {
        Out.append(static_cast<size_t>(level), ' ');
        Out += content;
        Out += "\r\n";
    }

    static std::string Attribute(const char* name, const std::string& value)
    {
        return std::string(" ") + name + "=\"" + value + "\"";
    }

    void WriteOption(const TOption& option)
    {
        const std::string key = EncodeName(option.Name);
        if (const auto* form = dynamic_cast<const TOptionForm*>(&option)) {
            Line(1, "<" + key + Attribute("type", "Window") + Attribute("Left", std::to_string(form->Left)) +
                        Attribute("Top", std::to_string(form->Top)) +
                        Attribute("Right", std::to_string(form->Right)) +
                        Attribute("Bottom", std::to_string(form->Bottom)) +
                        Attribute("State", std::to_string(form->State)) + ">");
        } else {
            std::string type;
            std::string value;
            if (const auto* s = dynamic_cast<const TOptionString*>(&option)) {
                type = "String";
                value = EncodeValue(s->Value);
            } else if (const auto* i = dynamic_cast<const TOptionInteger*>(&option)) {
                type = "Integer";
                value = std::to_string(i->Value);
            } else if (const auto* l = dynamic_cast<const TOptionInt64*>(&option)) {
                type = "Int64";
                value = std::to_string(l->Value);
            } else if (const auto* b = dynamic_cast<const TOptionBoolean*>(&option)) {
                type = "Boolean";
                value = std::to_string(b->Value);
            }
            Line(1, "<" + key + Attribute("type", type) + ">");
            Line(2, value);
        }
        Line(1, "</" + key + ">");
    }

    std::string Out;
};

// ---------------------------------------------------------------------------
// File access

bool WriteAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes the data from the file's start, cuts the file to the data's length,
// flushes it to disk and closes fd: 0, or the error of the first step that
// failed.
int WriteSyncClose(int fd, const std::string& data)
{
    const bool written = WriteAll(fd, data) && ::ftruncate(fd, static_cast<off_t>(data.size())) == 0 &&
                         ::fsync(fd) == 0;
    int error = errno;
    const bool closed = ::close(fd) == 0;
    if (written && !closed)
        error = errno;
    return written && closed ? 0 : error;
}

// Makes sure the file has its blocks for `length` bytes without changing a
// byte of what it holds: 0, or the error. A reservation that failed halfway
// may have lengthened the file; it gets its old length back.
int ReserveSpace(int fd, size_t length)
{
    struct stat before;
    if (::fstat(fd, &before) != 0)
        return errno;
    if (length == 0)
        return 0;
    const int error = ::posix_fallocate(fd, 0, static_cast<off_t>(length));
    if (error != 0) {
        struct stat after;
        if (::fstat(fd, &after) == 0 && after.st_size != before.st_size)
            ::ftruncate(fd, before.st_size);
    }
    return error;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A new temporary file, or -1 with errno set.
int CreateTemporary(const std::string& path)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// The file that a save writes: the path itself, or the file its chain of
// symbolic links ends in (which need not exist yet). 0, or the error.
int FollowLinks(const std::string& path, std::string& target)
{
    target = path;
    // As many links as the system itself follows in one path.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0)
            return errno;
        if (static_cast<size_t>(n) >= link.size())
            return ENAMETOOLONG;
        link.resize(static_cast<size_t>(n));
        target = link.front() == '/' ? link : FolderOf(target) + "/" + link;
    }
    return ELOOP;
}

// Why the user may not write an existing file, or 0. A file without any
// write permission is read-only for everyone, the administrator included.
int WriteDenied(const std::string& file, const struct stat& st)
{
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return EACCES;
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------
// The store

TConfig::TConfig(const std::string& fileName, const std::string& directory) : FileName(fileName)
{
    SetDirectory(directory);
}

TConfig::~TConfig() = default;

void TConfig::SetDirectory(const std::string& directory)
{
    Directory = directory;
    if (!Directory.empty() && Directory.back() != '\\')
        Directory += '\\';
}

const std::string& TConfig::GetDirectory() const
{
    return Directory;
}

// The folder is a game path; the file name stays one component whatever it
// holds, so a profile name can never reach outside its folder. Empty when
// the name cannot be a file name at all.
std::string TConfig::FilePath() const
{
    return ChildPath(ResolvePath(Directory), FileName);
}

bool TConfig::Load()
{
    Clear();
    try {
        const std::string path = FilePath();
        std::string text;
        if (path.empty() || !ReadWholeFile(path, text))
            return false;
        return TConfigReader(text, *this).Read();
    } catch (...) {
        return false;
    }
}

// Creates every missing folder of Directory from the outside in. Failures
// are left for the file creation to report.
void TConfig::CreateDirectories() const
{
    std::string built;
    size_t start = 0;
    while (start < Directory.size()) {
        size_t end = Directory.find_first_of("\\/", start);
        if (end == std::string::npos)
            break;
        const std::string piece = Directory.substr(start, end - start);
        built += Directory.substr(start, end - start + 1);
        start = end + 1;
        if (piece.empty() || (piece.size() >= 2 && piece[1] == ':'))
            continue;
        const std::string folder = ResolvePath(built.substr(0, built.size() - 1));
        struct stat st;
        if (::stat(folder.c_str(), &st) != 0)
            ::mkdir(folder.c_str(), 0777);
    }
}

std::string TConfig::FormatText() const
{
    return TConfigWriter().Format(*this);
}

bool TConfig::SaveFailed(TSaveStatus status, const std::string& what, const std::string& path, int error)
{
    SaveStatus = status;
    SaveError = what + " \"" + path + "\": " + std::strerror(error);
    return false;
}

// The new contents go to a temporary file beside the target, which replaces
// the target only once it is completely on disk. A full disk or a crash
// while saving therefore never leaves a truncated settings or profile file.
// The file keeps what it was: a read-only file is not replaced, a symbolic
// link stays a link and its file gets the text, and in a folder that takes
// no new file the file is rewritten in place.
bool TConfig::Save()
{
    SaveStatus = TSaveStatus::Saved;
    SaveError.clear();
    std::string text;
    std::string path;
    try {
        CreateDirectories();
        path = FilePath();
        text = FormatText();
    } catch (const std::bad_alloc&) {
        return SaveFailed(TSaveStatus::WriteFailed, "Cannot write file", FileName, ENOMEM);
    }
    if (path.empty())
        return SaveFailed(TSaveStatus::CreateFailed, "Cannot create file", FileName, EINVAL);

    std::string target;
    if (const int error = FollowLinks(path, target))
        return SaveFailed(TSaveStatus::CreateFailed, "Cannot create file", path, error);

    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (exists)
        if (const int error = WriteDenied(target, old))
            return SaveFailed(TSaveStatus::CreateFailed, "Cannot create file", target, error);

    std::string temp = target + "." + std::to_string(::getpid()) + ".tmp";
    int fd = CreateTemporary(temp);
    if (fd < 0 && errno == ENAMETOOLONG) {
        // A name near the system's limit leaves no room for the suffix.
        temp = FolderOf(target) + "/zrvk" + std::to_string(::getpid()) + ".tmp";
        fd = CreateTemporary(temp);
    }
    if (fd < 0) {
        const int error = errno;
        // Only a folder that refuses new files calls for writing the file
        // where it is. Any other failure, a full disk say, ends the save
        // with the file untouched.
        if (exists && (error == EACCES || error == EPERM))
            return RewriteInPlace(target, text);
        return SaveFailed(TSaveStatus::CreateFailed, "Cannot create file", target, error);
    }

    if (exists) {
        // A replaced file keeps its permissions and its owner. When the
        // owner cannot be kept, the file is written where it is instead.
        ::fchmod(fd, old.st_mode & 07777);
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return RewriteInPlace(target, text);
        }
    }

    if (const int error = WriteSyncClose(fd, text)) {
        ::unlink(temp.c_str());
        return SaveFailed(TSaveStatus::WriteFailed, "Cannot write file", target, error);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temp.c_str());
        return SaveFailed(TSaveStatus::CreateFailed, "Cannot create file", target, renameError);
    }
    SyncFolder(FolderOf(target));
    return true;
}

// Writes an existing file where it is. Every block the new text needs is
// taken before a byte of the old text is overwritten, so a full disk fails
// the save with the file as it was.
bool TConfig::RewriteInPlace(const std::string& target, const std::string& text)
{
    // Opened for reading too: where the file system cannot reserve blocks
    // itself, the C library does it by reading a byte of each block and
    // writing it back. A file the user may only write is opened for writing
    // alone; it is written where the file system reserves the blocks, and
    // elsewhere the save fails with the old file left whole.
    int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return SaveFailed(TSaveStatus::CreateFailed, "Cannot create file", target, errno);
    int error = ReserveSpace(fd, text.size());
    if (error != 0)
        ::close(fd);
    else
        error = WriteSyncClose(fd, text);
    if (error != 0)
        return SaveFailed(TSaveStatus::WriteFailed, "Cannot write file", target, error);
    return true;
}

TSaveStatus TConfig::LastSaveStatus() const
{
    return SaveStatus;
}

const std::string& TConfig::LastSaveError() const
{
    return SaveError;
}

void TConfig::Clear()
{
    Groups.clear();
}

std::string TConfig::NormalizeGroupName(const std::string& name)
{
    std::string trimmed = Trim(name);
    return trimmed.empty() ? std::string("Default") : trimmed;
}

bool TConfig::ReadsBack(const std::string& group, const std::string& value)
{
    TConfig saved("", "");
    saved.WriteString(group, "Value", value);
    TConfig loaded("", "");
    if (!TConfigReader(saved.FormatText(), loaded).Read() || loaded.Groups.size() != 1 ||
        loaded.Groups[0]->Name != group)
        return false;
    const auto* option = dynamic_cast<const TOptionString*>(loaded.FindOption(group, "Value"));
    return option && option->Value == value;
}

TGroup* TConfig::FindGroup(const std::string& name) const
{
    const std::string normalized = NormalizeGroupName(name);
    for (const auto& group : Groups)
        if (group->Name == normalized)
            return group.get();
    return nullptr;
}

TGroup* TConfig::AddGroup(const std::string& name)
{
    Groups.push_back(std::make_unique<TGroup>(NormalizeGroupName(name)));
    return Groups.back().get();
}

TGroup* TConfig::GetGroup(const std::string& name)
{
    if (TGroup* group = FindGroup(name))
        return group;
    return AddGroup(name);
}

TOption* TConfig::FindOption(const std::string& group, const std::string& key) const
{
    const TGroup* g = FindGroup(group);
    return g ? g->FindOption(key) : nullptr;
}

bool TConfig::OptionExists(const std::string& group, const std::string& key) const
{
    return FindOption(group, key) != nullptr;
}

void TConfig::DeleteOption(const std::string& group, const std::string& key)
{
    GetGroup(group)->DeleteOption(key);
}

std::string TConfig::ReadString(const std::string& group, const std::string& key,
                                const std::string& defaultValue) const
{
    const auto* option = dynamic_cast<const TOptionString*>(FindOption(group, key));
    return option ? option->Value : defaultValue;
}

int32_t TConfig::ReadInteger(const std::string& group, const std::string& key, int32_t defaultValue) const
{
    const TOption* option = FindOption(group, key);
    if (const auto* i = dynamic_cast<const TOptionInteger*>(option))
        return i->Value;
    if (const auto* l = dynamic_cast<const TOptionInt64*>(option))
        return WrapInt32(l->Value);
    return defaultValue;
}

int64_t TConfig::ReadInt64(const std::string& group, const std::string& key, int64_t defaultValue) const
{
    const TOption* option = FindOption(group, key);
    if (const auto* l = dynamic_cast<const TOptionInt64*>(option))
        return l->Value;
    if (const auto* i = dynamic_cast<const TOptionInteger*>(option))
        return i->Value;
    return defaultValue;
}

bool TConfig::ReadBoolean(const std::string& group, const std::string& key, bool defaultValue) const
{
    const auto* option = dynamic_cast<const TOptionBoolean*>(FindOption(group, key));
    return option ? option->Value != 0 : defaultValue;
}

void TConfig::WriteString(const std::string& group, const std::string& key, const std::string& value)
{
    GetGroup(group)->SetString(key, value);
}

void TConfig::WriteInteger(const std::string& group, const std::string& key, int32_t value)
{
    GetGroup(group)->SetInteger(key, value);
}

void TConfig::WriteInt64(const std::string& group, const std::string& key, int64_t value)
{
    GetGroup(group)->SetInt64(key, value);
}

void TConfig::WriteBoolean(const std::string& group, const std::string& key, bool value)
{
    GetGroup(group)->SetBoolean(key, value ? 1 : 0);
}

void TConfig::WriteForm(const std::string& group, const std::string& key, const TFormRect& rect, uint8_t state)
{
    GetGroup(group)->SetForm(key, rect, state);
}

void TConfig::EnsureString(const std::string& group, const std::string& key, const std::string& value)
{
    GetGroup(group)->EnsureString(key, value);
}

void TConfig::EnsureInteger(const std::string& group, const std::string& key, int32_t value)
{
    GetGroup(group)->EnsureInteger(key, value);
}

void TConfig::EnsureInt64(const std::string& group, const std::string& key, int64_t value)
{
    GetGroup(group)->EnsureInt64(key, value);
}

void TConfig::EnsureBoolean(const std::string& group, const std::string& key, uint8_t value)
{
    GetGroup(group)->EnsureBoolean(key, value);
}
