// What an installation of the real payload costs in-process, over the installation it replaces:
// the whole run (checks, every file written, the uninstaller, the record) without a window, a
// shortcut or the README, with and without backups. Between runs with backups the Backup folder
// goes, untimed, so that each run finds the same folder. The running program, which the
// uninstaller copies, is a stand-in of the Windows installer's size.
//
//   cmake --build --preset default --target install_bench
//   build/default/bench/install_bench --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// (one command line). Runs in a drive map of its own below the temporary folder.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "archive/vondral.h"
#include "platform/env.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/testing/temp_drive_map.h"
#include "setup/core/installation.h"

namespace brontel::bench {
namespace {

constexpr char kDest[] = "C:\\Program Files\\Brontel";
constexpr char kProgram[] = "C:\\Setup\\setup.exe";
constexpr std::size_t kProgramBytes = 700 << 10;

// The host's processes, but the running program is kProgram.
class StandInProcess : public platform::Process {
 public:
  explicit StandInProcess(platform::Process& host) : host_(host) {}
  bool StartDetached(const platform::ProgramStart& start) override {
    return host_.StartDetached(start);
  }
  std::string ExecutablePath() override { return kProgram; }
  platform::LockAttempt LockInstance(const std::string& name) override {
    return host_.LockInstance(name);
  }
  bool RemoveAfterExit(const std::string& file, const std::vector<std::string>& folders) override {
    return host_.RemoveAfterExit(file, folders);
  }

 private:
  platform::Process& host_;
};

class StandInEnv : public platform::EnvWrapper {
 public:
  StandInEnv() : EnvWrapper(platform::Env::Default()), process_(EnvWrapper::Processes()) {}
  platform::Process& Processes() override { return process_; }

 private:
  StandInProcess process_;
};

// Answers no question: the plan answers them all.
class QuietObserver : public InstallObserver {
 public:
  bool AskKeepSiteDatabase() override { return true; }
  bool AskAddShortcut() override { return false; }
  bool AskViewReadme() override { return false; }
  bool AskRetryReplace(const std::string& path, std::error_code error) override {
    throw std::runtime_error(path + ": " + error.message());
  }
};

void InstallOnce(platform::Env& env, const InstallPlan& plan) {
  QuietObserver observer;
  TVondral archive(&env.Files());
  Installation installation(env, archive, plan, observer);
  if (installation.Run() != InstallOutcome::kInstalled) throw std::runtime_error("not installed");
}

void Reinstall(benchmark::State& state, bool backups) {
  platform::testing::TempDriveMap drive;
  std::filesystem::create_directories(drive.HostPath('C', "Setup"));
  std::ofstream(drive.HostPath('C', "Setup\\setup.exe"), std::ios::binary)
      << std::string(kProgramBytes, 'x');
  StandInEnv env;
  InstallPlan plan;
  plan.DestDir = kDest;
  plan.BackupReplaced = backups;
  plan.KeepSiteDatabase = true;
  plan.AddShortcut = false;
  plan.ViewReadme = false;
  InstallOnce(env, plan);  // the installation that is replaced

  for (auto _ : state) {
    InstallOnce(env, plan);
    if (backups) {
      state.PauseTiming();
      std::filesystem::remove_all(env.Files().HostPath(std::string(kDest) + "\\Backup"));
      state.ResumeTiming();
    }
  }
}

void BM_Reinstall(benchmark::State& state) { Reinstall(state, false); }
void BM_ReinstallWithBackups(benchmark::State& state) { Reinstall(state, true); }
BENCHMARK(BM_Reinstall)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReinstallWithBackups)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace brontel::bench

BENCHMARK_MAIN();
