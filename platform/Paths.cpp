/*
 * Turns game paths into real ones by walking them a component at a time, reading a folder only
 * when the exact name is absent from it. Relative results depend on the working folder, so
 * ChangeToExecutableDir has to run before paths are resolved against the program's own folder.
 */
#include "Paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <strings.h>
#include <vector>

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link still counts as an existing name.
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` ignoring ASCII case, or `name`
// itself when the exact entry exists or nothing matches.
std::string MatchComponent(const std::string& dir, const std::string& name)
{
    // An empty prefix means the working folder, which opendir needs spelled out.
    const std::string base = dir.empty() ? std::string(".") : dir;
    if (name == "." || name == ".." || Exists(dir + name))
        return name;
    DIR* d = ::opendir(base.c_str());
    if (!d)
        return name;
    std::string found = name;
    while (const dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

} // namespace

std::string ExecutableDir()
{
    std::vector<char> buf(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return "./";
    // readlink writes no terminating NUL, so the length comes from its result.
    std::string path(buf.data(), static_cast<size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

bool ChangeToExecutableDir() { return ::chdir(ExecutableDir().c_str()) == 0; }

std::string ResolvePath(std::string_view gamePath)
{
    std::string result;
    size_t pos = 0;
    if (!gamePath.empty() && (gamePath[0] == '/' || gamePath[0] == '\\')) {
        result = "/";
        pos = 1;
    }
    while (pos <= gamePath.size()) {
        const size_t end = gamePath.find_first_of("\\/", pos);
        const size_t stop = end == std::string_view::npos ? gamePath.size() : end;
        const std::string component(gamePath.substr(pos, stop - pos));
        if (!component.empty()) {
            // The prefix is already in its on-disk spelling: with a folder "data", "Data\font.tga"
            // first gives "data/", and "font.tga" is then looked up there.
            result += MatchComponent(result, component);
            if (end != std::string_view::npos)
                result += '/';
        }
        if (end == std::string_view::npos)
            break;
        pos = end + 1;
    }
    return result;
}

std::string ChildPath(const std::string& resolvedDir, std::string_view name)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return {};
    std::string dir = resolvedDir;
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    // The separator must be in place by now, because MatchComponent joins folder and name
    // directly.
    return dir + MatchComponent(dir, std::string(name));
}
