// What the check before writing costs an installation of the real payload: the extraction as
// the installer does it (one component call per file, each file written under a partial name
// and renamed into place over the previous installation), without and with the check that
// decodes every body into nothing and adds up the room needed first.
//
//   cmake --build --preset default --target install_bench
//   build/default/bench/install_bench --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// (one command line). Runs in a drive map of its own below the temporary folder.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/string_list.h"
#include "archive/vondral.h"
#include "platform/file_system.h"
#include "platform/testing/temp_drive_map.h"
#include "setup/core/payload_room.h"

namespace brontel::bench {
namespace {

constexpr char kDest[] = "C:\\Program Files\\Brontel\\";

void Install(benchmark::State& state, bool check_first) {
  platform::testing::TempDriveMap drive;
  platform::FileSystem& files = *platform::FileSystem::Default();
  const std::unique_ptr<Stream> stream = TVondral::OpenResourceStream("data", "");
  TVondral vondral(&files);
  vondral.MakeDirectories = true;
  vondral.SetTargetPath(kDest);
  TStringList names;
  vondral.ScanCompressedStream(*stream, names);
  vondral.ExpandFilesFromStream(*stream, nullptr);  // the installation that is replaced

  for (auto _ : state) {
    if (check_first) {
      vondral.VerifyStream(*stream, nullptr);
      std::vector<PlannedFile> planned;
      for (int i = 0; i < names.Count(); ++i) {
        const auto* info = static_cast<const TVondralFileInfo*>(names.Objects(i));
        planned.push_back(
            {kDest + names.Strings(i), info->OriginalSize, info->OriginalSize, true, false});
      }
      CheckRoomForFiles(vondral, planned, false);
    }
    for (int i = 0; i < names.Count(); ++i) {
      TStringList one = {names.Strings(i)};
      vondral.ExpandFilesFromStream(*stream, &one);
    }
  }
}

void BM_InstallPayload(benchmark::State& state) { Install(state, false); }
void BM_InstallPayloadCheckedFirst(benchmark::State& state) { Install(state, true); }
BENCHMARK(BM_InstallPayload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InstallPayloadCheckedFirst)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace brontel::bench

BENCHMARK_MAIN();
