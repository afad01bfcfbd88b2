// The settings store: typed options in named groups, held in memory and
// loaded from / saved to a small tagged text file.
//
// Both programs keep their settings file in one of these, and the game keeps
// each player profile in another. Readers and writers only touch memory; the
// file is read by Load and written by Save, each as a whole. Everything a
// program does not know about survives a load and a save, so the game and the
// configuration tool can share one file.
//
// Strings are the game's 8-bit byte strings and go to and from the file
// unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A window placement as stored by window options.
struct TFormRect
{
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

class TOption
{
public:
    explicit TOption(std::string name);
    virtual ~TOption();

    // The key exactly as the caller gave it: never trimmed or case-folded.
    std::string Name;
};

class TOptionString : public TOption
{
public:
    TOptionString(std::string name, std::string value);
    ~TOptionString() override;

    std::string Value;
};

class TOptionInteger : public TOption
{
public:
    TOptionInteger(std::string name, int32_t value);
    ~TOptionInteger() override;

    int32_t Value;
};

class TOptionInt64 : public TOption
{
public:
    TOptionInt64(std::string name, int64_t value);
    ~TOptionInt64() override;

    int64_t Value;
};

class TOptionBoolean : public TOption
{
public:
    TOptionBoolean(std::string name, uint8_t value);
    ~TOptionBoolean() override;

    // 0 is false, any other byte true. A byte read from a file is kept as it
    // was (2 stays 2), so a save writes back what the file held.
    uint8_t Value;
};

class TOptionForm : public TOption
{
public:
    TOptionForm(std::string name, const TFormRect& rect, uint8_t state);
    ~TOptionForm() override;

    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
    uint8_t State;
};

class TGroup
{
public:
    explicit TGroup(std::string name);
    ~TGroup();

    const std::string& GetName() const;
    void Clear();

    // The first option of the key (exact, case-sensitive), or nullptr.
    TOption* FindOption(const std::string& key) const;
    void DeleteOption(const std::string& key);

    // Append without looking for the key.
    void AddString(const std::string& key, const std::string& value);
    void AddInteger(const std::string& key, int32_t value);
    void AddInt64(const std::string& key, int64_t value);
    void AddBoolean(const std::string& key, uint8_t value);
    void AddForm(const std::string& key, const TFormRect& rect, uint8_t state);

    // Same key and type: the value changes in place. Same key, other type:
    // the old option goes and the new one is appended. No such key: appended.
    void SetString(const std::string& key, const std::string& value);
    void SetInteger(const std::string& key, int32_t value);
    void SetInt64(const std::string& key, int64_t value);
    void SetBoolean(const std::string& key, uint8_t value);
    // Any option of the key goes; the window option is appended.
    void SetForm(const std::string& key, const TFormRect& rect, uint8_t state);

    // Only when no option of the key exists at all (of any type).
    void EnsureString(const std::string& key, const std::string& value);
    void EnsureInteger(const std::string& key, int32_t value);
    void EnsureInt64(const std::string& key, int64_t value);
    void EnsureBoolean(const std::string& key, uint8_t value);

    std::string Name;
    // Owned, in creation order; that is also the order in the file.
    std::vector<std::unique_ptr<TOption>> Options;

private:
    size_t IndexOf(const std::string& key) const;
    template <class TOpt, class TValue>
    void SetValue(const std::string& key, const TValue& value);
};

// How the last TConfig::Save ended.
enum class TSaveStatus
{
    Saved,
    // The file could not be created in its folder, may not be written, or
    // could not be put in place of the old one. The configuration tool
    // reports this to the user.
    CreateFailed,
    // Writing or flushing the new contents failed.
    WriteFailed,
};

class TConfig
{
public:
    // Directory is written the game's way ("Profiles\", or "" for the
    // working folder). FileName is always one file name in that folder, even
    // when it comes from outside (a profile name).
    TConfig(const std::string& fileName, const std::string& directory);
    ~TConfig();

    TConfig(const TConfig&) = delete;
    TConfig& operator=(const TConfig&) = delete;

    void SetDirectory(const std::string& directory);
    const std::string& GetDirectory() const;

    // Clears the store, then reads the file. False when the file is missing,
    // unreadable or malformed; whatever was read before a fault stays.
    bool Load();
    // Writes the whole store. The file is replaced atomically: after a
    // failure the previous file is still there, unchanged. A file the user
    // may not write is a failed save; a symbolic link stays a link and the
    // file it leads to gets the text; in a folder that takes no new file, a
    // writable file is rewritten in place, its room taken before a byte of
    // it is overwritten.
    bool Save();
    TSaveStatus LastSaveStatus() const;
    // Why the last save failed, with the system's reason; empty after success.
    const std::string& LastSaveError() const;
    // The file this store is loaded from and saved to; empty when its name
    // cannot be a file name.
    std::string FilePath() const;

    void Clear();

    // Trimmed of bytes 0..32 at both ends; empty becomes "Default".
    static std::string NormalizeGroupName(const std::string& name);
    // A string option of this value in a group of this name comes back from
    // a save and a load under the same group name with the same value. Not
    // every name does: the text format decodes "%20" in names and the
    // entities of "<" and ">" in values, trims values and normalises group
    // names.
    static bool ReadsBack(const std::string& group, const std::string& value);
    TGroup* FindGroup(const std::string& name) const;
    // Always a new group, even when one of the name exists.
    TGroup* AddGroup(const std::string& name);
    TGroup* GetGroup(const std::string& name);

    TOption* FindOption(const std::string& group, const std::string& key) const;
    bool OptionExists(const std::string& group, const std::string& key) const;
    // Creates the group when it is missing, as every group-writing call does.
    void DeleteOption(const std::string& group, const std::string& key);

    // A missing option or one of another type gives the default; reads never
    // create anything.
    std::string ReadString(const std::string& group, const std::string& key,
                           const std::string& defaultValue) const;
    // A 64-bit option reads as its low 32 bits.
    int32_t ReadInteger(const std::string& group, const std::string& key, int32_t defaultValue) const;
    // Reads 64-bit options and, widened, 32-bit ones.
    int64_t ReadInt64(const std::string& group, const std::string& key, int64_t defaultValue) const;
    bool ReadBoolean(const std::string& group, const std::string& key, bool defaultValue) const;

    void WriteString(const std::string& group, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& group, const std::string& key, int32_t value);
    void WriteInt64(const std::string& group, const std::string& key, int64_t value);
    void WriteBoolean(const std::string& group, const std::string& key, bool value);
    void WriteForm(const std::string& group, const std::string& key, const TFormRect& rect, uint8_t state);

    // Used by the loader so that the first option of a key in the file wins.
    void EnsureString(const std::string& group, const std::string& key, const std::string& value);
    void EnsureInteger(const std::string& group, const std::string& key, int32_t value);
    void EnsureInt64(const std::string& group, const std::string& key, int64_t value);
    void EnsureBoolean(const std::string& group, const std::string& key, uint8_t value);

    std::string FileName;
    // Owned, in creation order; that is also the order in the file.
    std::vector<std::unique_ptr<TGroup>> Groups;

private:
    void CreateDirectories() const;
    std::string FormatText() const;
    bool SaveFailed(TSaveStatus status, const std::string& what, const std::string& path, int error);
    bool RewriteInPlace(const std::string& target, const std::string& text);

    std::string Directory;
    TSaveStatus SaveStatus = TSaveStatus::Saved;
    std::string SaveError;
};
