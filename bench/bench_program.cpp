// The quorvel program as a whole, run as a child process the way a user runs it, on the bundled
// sample game:
// - start-up to the first frame: `quorvel --headless --frames 1` side by side with a bare program
//   that only makes the same headless GL context and framebuffer and clears it once
//   (bare_first_frame), and their ratio;
// - a long headless run must not grow: the peak resident size of a 300-frame run and of a
//   3,000-frame run, and their ratio. The run fails (SkipWithError) when the long run's peak is
//   more than half as large again as the short one's.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The program measured: the one built with this benchmark, or another build named by the
// environment variable QUORVEL_PROGRAM (to compare two builds side by side).
std::string quorvelProgram()
{
    const char* other = std::getenv("QUORVEL_PROGRAM");
    return other && *other ? other : QUORVEL_PROGRAM;
}

// The program runs the bundled sample game, with its progress kept in a temporary data folder
// (removed when the benchmark program ends).
struct DataFolder {
    DataFolder()
    {
        char name[] = "/tmp/quorvel-bench-program-XXXXXX";
        if (!::mkdtemp(name))
            std::abort();
        path = name;
    }
    ~DataFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// The program's arguments for a headless run of the sample game of `frames` frames.
std::vector<std::string> programRun(const char* frames)
{
    static const DataFolder data;
    return {quorvelProgram(), "--resources", QUORVEL_SAMPLE_GAME_DIR, "--data-dir", data.path, "--headless", "--frames",
            frames};
}

struct ChildRun {
    bool ok = false;
    double seconds = 0;
    long peakResidentKB = 0;
};

// Runs the program with its arguments, its output discarded, and waits for it.
ChildRun runChild(const std::vector<std::string>& arguments)
{
    ChildRun run;
    auto start = std::chrono::steady_clock::now();
    pid_t child = ::fork();
    if (child < 0)
        return run;
    if (child == 0) {
        int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        ::dup2(devNull, 2);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child)
        return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakResidentKB = usage.ru_maxrss;
    return run;
}

void BM_FirstFrame(benchmark::State& state)
{
    bool quorvel = state.range(0) == 1;
    std::vector<std::string> arguments = quorvel ? programRun("1") : std::vector<std::string>{BARE_FIRST_FRAME_PROGRAM};
    for (auto _ : state) {
        ChildRun run = runChild(arguments);
        if (!run.ok) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
    state.SetLabel(quorvel ? "quorvel --headless --frames 1" : "bare EGL clear");
}
BENCHMARK(BM_FirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Both start-ups measured in turns within one benchmark, so that the ratio compares like with like.
void BM_FirstFrameRatio(benchmark::State& state)
{
    double quorvel = 0, bare = 0;
    for (auto _ : state) {
        ChildRun a = runChild(programRun("1"));
        ChildRun b = runChild({BARE_FIRST_FRAME_PROGRAM});
        if (!a.ok || !b.ok) {
            state.SkipWithError("a program failed");
            return;
        }
        quorvel += a.seconds;
        bare += b.seconds;
        state.SetIterationTime(a.seconds);
    }
    state.counters["quorvel_ms"] = quorvel / static_cast<double>(state.iterations()) * 1e3;
    state.counters["bare_ms"] = bare / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = quorvel / bare;
}
BENCHMARK(BM_FirstFrameRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HeadlessRunDoesNotGrow(benchmark::State& state)
{
    ChildRun shortRun, longRun;
    for (auto _ : state) {
        shortRun = runChild(programRun("300"));
        longRun = runChild(programRun("3000"));
        if (!shortRun.ok || !longRun.ok) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(longRun.seconds);
    }
    double ratio = static_cast<double>(longRun.peakResidentKB) / static_cast<double>(shortRun.peakResidentKB);
    state.counters["peak_300_frames_MB"] = static_cast<double>(shortRun.peakResidentKB) / 1024.0;
    state.counters["peak_3000_frames_MB"] = static_cast<double>(longRun.peakResidentKB) / 1024.0;
    state.counters["growth_ratio"] = ratio;
    if (ratio > 1.5)
        state.SkipWithError("the headless run grows with its frames");
}
BENCHMARK(BM_HeadlessRunDoesNotGrow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
