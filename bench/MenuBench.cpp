// The clock's menu as it opens with characters in the user's folder: the
// characters are read again at each opening, over real files and the
// system's PNG decoder, as a tray waits for the answer before it shows the
// menu. With 0, 30 and 300 copies of the clock's second character; and the
// reading of 300 with nothing kept, as the first opening reads them.
//
// Target: an opening with 300 characters well under 100 ms, what a user
// still takes for instant in a menu. bench/run fails when it is missed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/Morvane.h"
#include "core/Character.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/libpng/LibPng.h"
#include "platform/library/Forms.h"
#include "platform/posix/PosixFolders.h"
#include "res/Artwork.h"

namespace {

// A folder of count copies of the character, removed with them.
class TCharactersFolder {
 public:
  explicit TCharactersFolder(int count) {
    std::string pattern = (std::filesystem::temp_directory_path() / "morvane-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
    FPath = pattern;
    for (int i = 0; i < count; ++i)
      std::filesystem::copy(MORVANE_SOURCE_CHARACTERS "/tinker",
                            FPath / ("tinker-" + std::to_string(i)));
  }
  ~TCharactersFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  TCharactersFolder(const TCharactersFolder&) = delete;
  TCharactersFolder& operator=(const TCharactersFolder&) = delete;

  std::string Path() const { return FPath.string(); }

 private:
  std::filesystem::path FPath;
};

// One opening of the tray icon's menu, left without a choice.
void BM_MenuOpening(benchmark::State& state) {
  const TCharactersFolder characters(static_cast<int>(state.range(0)));
  TPosixFolders files;
  THeadlessHost desktop;
  desktop.SetResources(ArtworkResources());
  desktop.UseFolders(&files);
  desktop.SetPngDecoder(DecodePngWithLibpng);
  desktop.SetCharacterFolders({characters.Path()});
  desktop.Clock().SetLocalTime(TDateTime{2026, 12, 20, 12, 35, 30, 0});
  TApplication application;
  desktop.Messages().OnSession([&] {
    desktop.Tray().RightClick();
    for (auto _ : state) desktop.Tray().RightClick();
  });
  MorvaneMain();
  state.counters["characters"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_MenuOpening)->Arg(0)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

// Every folder loaded and each picture decoded: the first opening.
void BM_CharactersReadAnew(benchmark::State& state) {
  const TCharactersFolder characters(static_cast<int>(state.range(0)));
  TPosixFolders files;
  for (auto _ : state)
    benchmark::DoNotOptimize(CharacterChoices(files, DecodePngWithLibpng, {characters.Path()},
                                              TLanguage::Japanese, "Built-in"));
}
BENCHMARK(BM_CharactersReadAnew)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
