// The program's start-up and its cost while it stands idle, as whole
// processes on an X display (run it under `xvfb-run -a`), each beside a bare
// Qt window (bare_window) started the same way:
// - start-up: from the start of the process to the first change of the
//   screen's centre, where both centre their first window: the first painted
//   window. The runs of the program and of the bare window alternate, so that
//   a load on the machine falls on both alike;
//   A window that shows a line of text is timed beside them: what the fonts'
//   look-up adds to any window with text, the splash too;
// - idle: after the splash has closed and the main window stands, the
//   wake-ups per second (the voluntary context switches of all its threads:
//   each timer that fires, each event that wakes it), its CPU time per
//   second and its resident memory. A bare main window whose status bar
//   shows a clock that ticks each second, as the program's does, is measured
//   beside them: the least that showing the time costs on this machine.
// Medians, with the spread (lowest .. highest) beside them; the exit status
// passes or fails nothing: each figure is printed beside its target, met or
// missed.
//   idle_bench [PATH_TO_morvan] [RUNS] [IDLE_SECONDS]
#include "bench/Spread.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The splash closes itself after 3 s; the main window stands after it.
constexpr double kSettleSeconds = 6.0;
// The square at the screen's centre that is watched for the first paint.
constexpr int kProbe = 32;

// The targets each figure is printed beside.
constexpr double kStartUpRatioTarget = 1.5; // the program's start-up over the bare window's
constexpr double kWakeupsTarget = 4.0;      // per second, all threads
constexpr double kCpuPercentTarget = 0.1;   // of one core
constexpr double kResidentMbTarget = 60.0;

const char* Verdict(double figure, double target) { return figure <= target ? "met" : "missed"; }

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void SleepMs(double ms)
{
    timespec t{time_t(ms / 1e3), long(ms * 1e6) % 1'000'000'000};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

class Screen {
public:
    bool Open()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        m_x = int16_t(screen->width_in_pixels / 2 - kProbe / 2);
        m_y = int16_t(screen->height_in_pixels / 2 - kProbe / 2);
        return true;
    }
    ~Screen()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    // The pixels of the square at the centre.
    std::string Centre() const
    {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, m_x, m_y, kProbe, kProbe, ~0u), nullptr);
        if (!reply)
            return {};
        const std::string pixels(reinterpret_cast<const char*>(xcb_get_image_data(reply)),
                                 size_t(xcb_get_image_data_length(reply)));
        free(reply);
        return pixels;
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    int16_t m_x = 0;
    int16_t m_y = 0;
};

// A program to start, with the one argument it may take.
struct Command {
    std::string path;
    std::string argument;
};

pid_t Start(Command program)
{
    char* argv[] = {program.path.data(), program.argument.empty() ? nullptr : program.argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

void Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Milliseconds from the start of the process to the first change at the
// screen's centre; -1 when nothing changed within 20 s.
double StartUpMs(const Screen& screen, const Command& program, const std::string& before)
{
    const double start = NowMs();
    const pid_t pid = Start(program);
    double painted = -1;
    while (pid > 0 && NowMs() - start < 20'000) {
        if (screen.Centre() != before) {
            painted = NowMs() - start;
            break;
        }
        SleepMs(2); // often enough to time it, seldom enough to leave the X server to the program
    }
    Stop(pid);
    // The next run starts from the same screen.
    for (const double wait = NowMs(); screen.Centre() != before && NowMs() - wait < 5000;)
        SleepMs(5);
    return painted;
}

struct Usage {
    double cpuNs = 0;  // on the processor, all threads
    // Voluntary context switches, all threads: each time a thread slept and
    // was woken. The forced ones count the other programs of a busy machine.
    double switches = 0;
};

Usage UsageOf(pid_t pid)
{
    Usage usage;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& entry : std::filesystem::directory_iterator(tasks)) {
        std::ifstream sched(entry.path() / "schedstat");
        double ns = 0;
        if (sched >> ns)
            usage.cpuNs += ns;
        std::ifstream status(entry.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                usage.switches += std::atof(line.substr(line.find(':') + 1).c_str());
    }
    return usage;
}

double ResidentMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.substr(6).c_str()) / 1024.0;
    return 0;
}

struct Idle {
    double wakeups = 0; // per second
    double cpuPercent = 0;
    double residentMb = 0;
};

Idle IdleOf(const Command& program, double seconds)
{
    Idle idle;
    const pid_t pid = Start(program);
    if (pid <= 0)
        return idle;
    SleepMs(kSettleSeconds * 1e3);
    const Usage before = UsageOf(pid);
    const double start = NowMs();
    SleepMs(seconds * 1e3);
    const Usage after = UsageOf(pid);
    const double elapsed = (NowMs() - start) / 1e3;
    idle.wakeups = (after.switches - before.switches) / elapsed;
    idle.cpuPercent = (after.cpuNs - before.cpuNs) / 1e9 / elapsed * 100;
    idle.residentMb = ResidentMb(pid);
    Stop(pid);
    return idle;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string folder = self.substr(0, self.rfind('/') + 1);
    const Command program{argc > 1 ? argv[1] : folder + "../morvan", {}};
    const Command bare{folder + "bare_window", {}};
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    const double seconds = argc > 3 ? std::max(1.0, std::atof(argv[3])) : 10.0;
    Screen screen;
    if (!getenv("DISPLAY") || !screen.Open()) {
        std::fprintf(stderr, "idle_bench needs an X display: run it under xvfb-run -a\n");
        return 1;
    }
    // A private settings folder: the runs start as on a new machine, with no
    // file to open and no user's settings touched.
    char home[] = "/tmp/morvan-idle-XXXXXX";
    if (!mkdtemp(home))
        return 1;
    setenv("XDG_DATA_HOME", home, 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);

    const Command textWindow{bare.path, "--text"};
    const Command clockWindow{bare.path, "--clock"};
    const std::string before = screen.Centre();
    StartUpMs(screen, bare, before); // the libraries into the page cache
    StartUpMs(screen, program, before);
    std::vector<double> ours, theirs, withText;
    for (int i = 0; i < runs; ++i) {
        theirs.push_back(StartUpMs(screen, bare, before));
        ours.push_back(StartUpMs(screen, program, before));
        withText.push_back(StartUpMs(screen, textWindow, before));
    }
    const Spread startOurs = SpreadOf(ours);
    const Spread startBare = SpreadOf(theirs);

    // Each figure's runs, one column each: the program, the bare window, the clock window.
    struct IdleRuns {
        std::vector<double> wakeups, cpu, resident;
        void Add(const Idle& idle)
        {
            wakeups.push_back(idle.wakeups);
            cpu.push_back(idle.cpuPercent);
            resident.push_back(idle.residentMb);
        }
    } ourIdle, bareIdle, clockIdle;
    const int idleRuns = std::max(1, runs / 3);
    for (int i = 0; i < idleRuns; ++i) {
        bareIdle.Add(IdleOf(bare, seconds));
        ourIdle.Add(IdleOf(program, seconds));
        clockIdle.Add(IdleOf(clockWindow, seconds));
    }
    std::filesystem::remove_all(home);

    const double ratio = startOurs.median / std::max(startBare.median, 1.0);
    std::printf("start-up to the first painted window, %d paired runs, median (lowest .. highest):\n", runs);
    std::printf("  morvan       %s ms\n", SpreadText(startOurs, 0).c_str());
    std::printf("  bare window  %s ms\n", SpreadText(startBare, 0).c_str());
    std::printf("  ratio        %-28.2f target <= %.2f  %s\n", ratio, kStartUpRatioTarget,
                Verdict(ratio, kStartUpRatioTarget));
    const Spread startText = SpreadOf(withText);
    std::printf("  beside them, a window with one line of text: %s ms, %.2f of the bare window\n",
                SpreadText(startText, 0).c_str(), startText.median / std::max(startBare.median, 1.0));

    std::printf("\nidle with the main window only, %d paired runs of %.0f s, median (lowest .. highest):\n", idleRuns,
                seconds);
    std::printf("  %-17s %-28s %-28s %-28s %s\n", "", "morvan", "bare window", "clock window", "target");
    const auto row = [](const char* figure, const std::vector<double>& ours, const std::vector<double>& bare,
                        const std::vector<double>& clock, int decimals, double target) {
        const Spread o = SpreadOf(ours);
        std::printf("  %-17s %-28s %-28s %-28s <= %.*f  %s\n", figure, SpreadText(o, decimals).c_str(),
                    SpreadText(SpreadOf(bare), decimals).c_str(), SpreadText(SpreadOf(clock), decimals).c_str(),
                    decimals, target, Verdict(o.median, target));
    };
    row("wake-ups/s", ourIdle.wakeups, bareIdle.wakeups, clockIdle.wakeups, 1, kWakeupsTarget);
    row("cpu % of a core", ourIdle.cpu, bareIdle.cpu, clockIdle.cpu, 3, kCpuPercentTarget);
    row("resident MB", ourIdle.resident, bareIdle.resident, clockIdle.resident, 1, kResidentMbTarget);
    std::printf("  (clock window: a bare main window whose status bar shows a clock ticking each second,\n"
                "  the least that what the program's main window shows costs on this machine)\n");
    std::printf("  (wake-ups: only what the main window shows may wake it, the status bar's clock once a second:\n"
                "  its tick, and its repaint's round trip to the X server on the main and the X reader thread)\n");
    return 0;
}
