#include "WholeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    // Read to the end rather than to the size seen: a file that grows or
    // shrinks meanwhile still gives exactly what the reads returned.
    size_t filled = 0;
    if (ok)
        bytes.resize(info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0);
    while (ok) {
        if (filled == bytes.size())
            bytes.resize(filled + 65536);
        const ssize_t got = read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got > 0)
            filled += static_cast<size_t>(got);
        else if (got == 0)
            break;
        else if (errno != EINTR)
            ok = false;
    }
    bytes.resize(ok ? filled : 0);
    close(fd);
    return ok;
}
