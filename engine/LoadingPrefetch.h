// The files of the loading step read ahead of it. The GUI thread spends the
// first part of loading on the windows and the GL context; meanwhile a thread
// per kind of file reads and decodes the textures and models, so that the
// loading step only uploads them. What the loading step shows (the gauge, a
// message box for a bad file, the order of both) stays its own: a read done
// ahead is handed over when the loading step reaches that file.
#pragma once

#include "OBJ.h"
#include "TGAReader.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// Starts a thread running Work; throws std::system_error when the system
// makes no more threads (a process or thread limit).
using TThreadStarter = std::function<std::thread(std::function<void()> work)>;

inline std::thread StartThread(std::function<void()> work) { return std::thread(std::move(work)); }

// Files read in the given order on a thread of its own. When no thread can
// be started, each file is read when it is taken, on the taking thread:
// slower, but with the same reads.
template <class TResult>
class TReadAhead {
public:
    TReadAhead(std::vector<std::string> fileNames, std::function<TResult(const std::string&)> read,
               const TThreadStarter& start = StartThread)
        : FNames(std::move(fileNames)), FResults(FNames.size()), FTaken(FNames.size(), false), FRead(std::move(read))
    {
        try {
            FThread = start([this] {
                for (size_t i = 0; i < FNames.size(); ++i) {
                    if (Stopping())
                        return;
                    TResult result = FRead(FNames[i]);
                    std::lock_guard<std::mutex> guard(FLock);
                    FResults[i] = std::move(result);
                    FDone = i + 1;
                    FReady.notify_all();
                }
            });
        } catch (const std::system_error&) {
            // Left without a thread: Take reads each file itself.
        }
    }

    // Stops after the file being read and waits for the thread.
    ~TReadAhead()
    {
        {
            std::lock_guard<std::mutex> guard(FLock);
            FStop = true;
        }
        if (FThread.joinable())
            FThread.join();
    }

    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;

    // The read of the file of that name, waiting until it is done; nothing
    // for a file not in the list or already taken.
    std::optional<TResult> Take(const std::string& fileName)
    {
        size_t index = 0;
        while (index < FNames.size() && (FNames[index] != fileName || FTaken[index]))
            ++index;
        if (index == FNames.size())
            return std::nullopt;
        if (!FThread.joinable()) {
            FTaken[index] = true;
            return FRead(FNames[index]);
        }
        std::unique_lock<std::mutex> guard(FLock);
        FReady.wait(guard, [&] { return FDone > index; });
        FTaken[index] = true;
        std::optional<TResult> result = std::move(FResults[index]);
        FResults[index].reset();
        return result;
    }

private:
    bool Stopping()
    {
        std::lock_guard<std::mutex> guard(FLock);
        return FStop;
    }

    const std::vector<std::string> FNames;
    std::vector<std::optional<TResult>> FResults;
    std::vector<bool> FTaken;
    const std::function<TResult(const std::string&)> FRead;
    std::mutex FLock;
    std::condition_variable FReady;
    size_t FDone = 0;
    bool FStop = false;
    std::thread FThread;
};

// A model file parsed ahead: the model as far as it was read, and whether
// the whole file could be.
struct TModelRead {
    std::unique_ptr<TOBJModel> Model;
    bool Ok = false;
};

class TLoadingPrefetch {
public:
    // Starts reading at once: the pictures ("Data\font.tga", ...) and the
    // models, each list in the order the loading step takes them, each on a
    // thread that Start makes.
    TLoadingPrefetch(std::vector<std::string> pictures, std::vector<std::string> models, double modelScale,
                     const TThreadStarter& start = StartThread);

    std::optional<TTGARead> TakePicture(const std::string& fileName) { return FPictures.Take(fileName); }
    std::optional<TModelRead> TakeModel(const std::string& fileName) { return FModels.Take(fileName); }

private:
    TReadAhead<TTGARead> FPictures;
    TReadAhead<TModelRead> FModels;
};

// The read-ahead of the running loading step, or nullptr: the loaders then
// read each file themselves when they reach it.
extern TLoadingPrefetch* LoadingPrefetch;
