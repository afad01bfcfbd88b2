/*
 * Pairs the picture list and the model list with their reader functions and hands both the same
 * thread starter.
 */
#include "LoadingPrefetch.h"

TLoadingPrefetch* LoadingPrefetch = nullptr;

TLoadingPrefetch::TLoadingPrefetch(std::vector<std::string> pictures, std::vector<std::string> models,
                                   double modelScale, const TThreadStarter& start)
    : FPictures(std::move(pictures), [](const std::string& fileName) { return ReadTGAData(fileName); }, start),
      FModels(
          std::move(models),
          [modelScale](const std::string& fileName) {
              // The scale is captured by value, so this reader does not rely on the constructor's
              // parameters.
              TModelRead read;
              read.Model = std::make_unique<TOBJModel>();
              read.Ok = read.Model->ReadFile(fileName, modelScale);
              return read;
          },
          start)
{
}
