// The program's start-up and its cost while it stands idle, as whole
// processes on an X display (run it under `xvfb-run -a`), each beside a bare
// Qt window (bare_window) started the same way:
// - start-up, timed twice in each run: from the start of the process to the
//   first change of the screen's centre, where both centre their first
//   window (the program's splash), and to the main window a user can use:
//   the program's main window (its widest top-level window) mapped and
//   painted after the splash has closed; a bare window's main window is its
//   only one, so the program's is set beside the bare window's first paint
//   and the splash's 3 s. The runs of the program and of the bare window
//   alternate, in turn first, so that a load on the machine falls on both
//   alike. A window that shows a line of text is timed after each pair, the
//   program's first paint's second anchor: what the fonts' look-up adds to
//   any window with text, the splash too;
// - idle: after the splash has closed and the main window stands, the
//   wake-ups per second (the voluntary context switches), the CPU time per
//   second and the resident memory of the whole process, over a window of a
//   minute by default. The counts are the process's own (getrusage), asked at
//   the window's start and end through idle_probe, which each watched program
//   is started with: every thread is in them, also one that starts and ends
//   inside the window, however briefly it lives; /proc keeps such counts per
//   thread only, and loses a thread's when it ends. The window is long enough
//   that what happens every half minute or so (a thread pool lets an idle
//   thread end after 30 s) falls in every window, and that one stray wake-up
//   moves the rate by no more than 1/60 a second. A bare main window whose
//   status bar shows a clock that ticks each second, as the program's does,
//   is the anchor: the least that showing the time costs on this machine; the
//   program and it run in turn first, and their ratio is taken in each round.
// Medians, with the spread (lowest .. highest) beside them; the exit status
// passes or fails nothing: each figure is printed beside its target, met or
// missed, and beside its anchor.
//   idle_bench [PATH_TO_morvan] [RUNS] [IDLE_SECONDS] [IDLE_ROUNDS]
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
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// The splash closes itself after 3 s; the main window stands after it.
constexpr double kSettleSeconds = 6.0;
// How long the splash stands before it closes itself and the main window shows.
constexpr double kSplashMs = 3000;
// The square at the screen's centre that is watched for the first paint.
constexpr int kProbe = 32;
// The program's main window is at least this wide; its splash is narrower.
constexpr int kMainWindowWidth = 800;
// The descriptor a watched program's probe answers on (see IdleProbe.cpp).
constexpr int kProbeFd = 100;

// The targets each figure is printed beside.
constexpr double kStartUpRatioTarget = 1.5; // the program's start-up over the bare window's
// The program's main window over a bare window's first paint and the splash's
// 3 s: the 3 s are in both, so a tenth over them is about 300 ms of the
// program's own start-up and its main window's building.
constexpr double kMainWindowRatioTarget = 1.1;
constexpr double kWakeupsTarget = 4.0;      // per second, the whole process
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
    // True when a top-level window of process pid at least minWidth wide is
    // mapped (Qt marks its windows with _NET_WM_PID).
    bool HasWindow(pid_t pid, int minWidth)
    {
        if (m_pidAtom == XCB_NONE)
            m_pidAtom = Atom("_NET_WM_PID");
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
        if (!tree)
            return false;
        bool found = false;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attributes);
            if (!viewable)
                continue;
            xcb_get_geometry_reply_t* geometry =
                xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, children[i]), nullptr);
            const bool wide = geometry && geometry->width >= minWidth;
            free(geometry);
            if (!wide)
                continue;
            xcb_get_property_reply_t* property = xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, children[i], m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            if (property && xcb_get_property_value_length(property) >= 4)
                found = *static_cast<const uint32_t*>(xcb_get_property_value(property)) == uint32_t(pid);
            free(property);
        }
        free(tree);
        return found;
    }

private:
    xcb_atom_t Atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 1, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        free(reply);
        return atom;
    }

    xcb_atom_t m_pidAtom = XCB_NONE;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    int16_t m_x = 0;
    int16_t m_y = 0;
};

// A program to start, with the one argument it may take, and how wide its
// main window is at least.
struct Command {
    std::string path;
    std::string argument;
    int mainWidth = 1;
};

// Starts program; with probeFd >= 0, with idle_probe loaded into it, which
// answers on that descriptor.
pid_t Start(Command program, int probeFd = -1)
{
    char* argv[] = {program.path.data(), program.argument.empty() ? nullptr : program.argument.data(), nullptr};
    std::vector<std::string> variables;
    if (probeFd >= 0) {
        variables.push_back("LD_PRELOAD=" IDLE_PROBE_PATH);
        variables.push_back("IDLE_PROBE_FD=" + std::to_string(kProbeFd));
    }
    std::vector<char*> environment;
    for (std::string& v : variables)
        environment.push_back(v.data());
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 || probeFd < 0)
            environment.push_back(*e);
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (probeFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, probeFd, kProbeFd);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environment.data());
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

struct StartUp {
    double firstPaintMs = -1; // the first change at the screen's centre
    double mainWindowMs = -1; // the main window mapped and painted
};

// From the start of the process to the first change at the screen's centre,
// and to its main window mapped and its centre painted: the centre no longer
// the bare screen and no longer what the first window showed there (a window
// mapped but not yet painted shows what was under it). -1 when it did not
// come within 20 s.
StartUp StartUpMs(Screen& screen, const Command& program, const std::string& before)
{
    StartUp times;
    const double start = NowMs();
    const pid_t pid = Start(program);
    std::string splash; // what the first window last showed at the centre
    while (pid > 0 && NowMs() - start < 20'000) {
        const std::string centre = screen.Centre();
        if (times.firstPaintMs < 0 && centre != before)
            times.firstPaintMs = NowMs() - start;
        if (times.firstPaintMs >= 0) {
            if (screen.HasWindow(pid, program.mainWidth)) {
                // A bare window's main window is its first one.
                if (program.mainWidth <= 1 || (centre != before && centre != splash)) {
                    times.mainWindowMs = NowMs() - start;
                    break;
                }
            } else if (centre != before) {
                splash = centre;
            }
        }
        SleepMs(2); // often enough to time it, seldom enough to leave the X server to the program
    }
    Stop(pid);
    // The next run starts from the same screen.
    for (const double wait = NowMs(); screen.Centre() != before && NowMs() - wait < 5000;)
        SleepMs(5);
    return times;
}

// The counts of a whole process, its ended threads included.
struct Usage {
    // Voluntary context switches: each time a thread slept and was woken.
    // The forced ones count the other programs of a busy machine.
    double switches = 0;
    double cpuUs = 0; // user and system time
};

// Asks the probe in process pid for its counts now; false when it gave none
// within 2 s.
bool AskProbe(pid_t pid, int answers, Usage& usage)
{
    if (kill(pid, SIGUSR2) != 0)
        return false;
    std::string line;
    for (const double start = NowMs(); line.find('\n') == std::string::npos;) {
        pollfd wait{answers, POLLIN, 0};
        const int left = int(2000 - (NowMs() - start));
        if (left <= 0 || poll(&wait, 1, left) <= 0)
            return false;
        char bytes[80];
        const ssize_t n = read(answers, bytes, sizeof bytes);
        if (n <= 0)
            return false;
        line.append(bytes, size_t(n));
    }
    unsigned long long voluntary = 0, forced = 0, cpuUs = 0;
    if (std::sscanf(line.c_str(), "%llu %llu %llu", &voluntary, &forced, &cpuUs) != 3)
        return false;
    usage.switches = double(voluntary);
    usage.cpuUs = double(cpuUs);
    return true;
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
    bool measured = false; // the probe answered at both ends of the window
    double wakeups = 0;    // per second
    double cpuPercent = 0;
    double residentMb = 0;
};

Idle IdleOf(const Command& program, double seconds)
{
    Idle idle;
    int answers[2];
    if (pipe2(answers, O_CLOEXEC) != 0)
        return idle;
    const pid_t pid = Start(program, answers[1]);
    close(answers[1]);
    if (pid <= 0) {
        close(answers[0]);
        return idle;
    }
    SleepMs(kSettleSeconds * 1e3);
    Usage before, after;
    const double start = NowMs();
    const bool began = AskProbe(pid, answers[0], before);
    SleepMs(seconds * 1e3);
    const double elapsed = (NowMs() - start) / 1e3;
    if (began && AskProbe(pid, answers[0], after)) {
        idle.measured = true;
        // Less the one wake-up of the first question's (see IdleProbe.cpp).
        idle.wakeups = std::max(0.0, after.switches - before.switches - 1) / elapsed;
        idle.cpuPercent = (after.cpuUs - before.cpuUs) / 1e6 / elapsed * 100;
    }
    idle.residentMb = ResidentMb(pid);
    Stop(pid);
    close(answers[0]);
    return idle;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string folder = self.substr(0, self.rfind('/') + 1);
    const Command program{argc > 1 ? argv[1] : folder + "../morvan", {}, kMainWindowWidth};
    const Command bare{folder + "bare_window", {}};
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    const double seconds = argc > 3 ? std::max(1.0, std::atof(argv[3])) : 60.0;
    const int idleRuns = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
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
    std::vector<double> oursFirst, oursMain, theirs, theirsWithSplash, withText, firstRatio, mainRatio, textRatio;
    for (int i = 0; i < runs; ++i) {
        StartUp ours, bareRun;
        if (i % 2 == 0) {
            bareRun = StartUpMs(screen, bare, before);
            ours = StartUpMs(screen, program, before);
        } else {
            ours = StartUpMs(screen, program, before);
            bareRun = StartUpMs(screen, bare, before);
        }
        oursFirst.push_back(ours.firstPaintMs);
        oursMain.push_back(ours.mainWindowMs);
        theirs.push_back(bareRun.firstPaintMs);
        firstRatio.push_back(ours.firstPaintMs / std::max(bareRun.firstPaintMs, 1.0));
        // The bare window's main window as if a splash stood 3 s before it, as the program's does.
        theirsWithSplash.push_back(bareRun.firstPaintMs + kSplashMs);
        mainRatio.push_back(ours.mainWindowMs / (bareRun.firstPaintMs + kSplashMs));
        withText.push_back(StartUpMs(screen, textWindow, before).firstPaintMs);
        textRatio.push_back(ours.firstPaintMs / std::max(withText.back(), 1.0));
    }

    // Each figure's runs, one column each: the program, the bare window, the clock window.
    // A window whose probe did not answer is left out, and counted.
    struct IdleRuns {
        std::vector<double> wakeups, cpu, resident;
        int unmeasured = 0;
        void Add(const Idle& idle)
        {
            if (!idle.measured) {
                ++unmeasured;
                return;
            }
            wakeups.push_back(idle.wakeups);
            cpu.push_back(idle.cpuPercent);
            resident.push_back(idle.residentMb);
        }
    } ourIdle, bareIdle, clockIdle;
    std::vector<double> wakeupRatio, cpuRatio;
    for (int i = 0; i < idleRuns; ++i) {
        Idle ours, clock;
        if (i % 2 == 0) {
            ours = IdleOf(program, seconds);
            clock = IdleOf(clockWindow, seconds);
        } else {
            clock = IdleOf(clockWindow, seconds);
            ours = IdleOf(program, seconds);
        }
        ourIdle.Add(ours);
        clockIdle.Add(clock);
        if (ours.measured && clock.measured) {
            wakeupRatio.push_back(ours.wakeups / std::max(clock.wakeups, 0.01));
            cpuRatio.push_back(ours.cpuPercent / std::max(clock.cpuPercent, 1e-4));
        }
        bareIdle.Add(IdleOf(bare, seconds));
    }
    std::filesystem::remove_all(home);

    std::printf("start-up, %d paired runs (the program and the bare window in turn first), median (lowest .. highest);\n"
                "ratio = the program's time / the anchor's of the same pair:\n",
                runs);
    std::printf("  %-40s %-26s %-26s %-20s %s\n", "", "ms", "anchor ms", "ratio", "target");
    const auto startUp = [](const char* figure, const std::vector<double>& ours, const std::vector<double>& anchor,
                            const std::vector<double>& ratio, double target) {
        const Spread r = SpreadOf(ratio);
        std::printf("  %-40s %-26s %-26s %-20s <= %.2f  %s\n", figure, SpreadText(SpreadOf(ours), 0).c_str(),
                    SpreadText(SpreadOf(anchor), 0).c_str(), SpreadText(r, 2).c_str(), target, Verdict(r.median, target));
    };
    startUp("to the first painted window (the splash)", oursFirst, theirs, firstRatio, kStartUpRatioTarget);
    std::printf("    (anchor: the bare window's first paint)\n");
    startUp("to the main window a user can use", oursMain, theirsWithSplash, mainRatio, kMainWindowRatioTarget);
    std::printf("    (anchor: the bare window's first paint and the splash's 3 s: the program's main window shows\n"
                "    when its splash closes itself, 3 s after it first showed; a bare window's is its first one;\n"
                "    the 3 s are in both, so the target is a tenth over them, about 300 ms)\n");
    startUp("  the same against a window with text", oursFirst, withText, textRatio, kStartUpRatioTarget);
    std::printf("    (anchor: a bare window with one line of text, started right after the pair: what the fonts'\n"
                "    look-up adds to any window with text, the splash too)\n");

    std::printf("\nidle with the main window only, %d rounds of %.0f s (the program and the clock window in turn first),\n"
                "whole processes, every thread counted, also those that ended; median (lowest .. highest):\n",
                idleRuns, seconds);
    for (const auto& [name, counted] : {std::pair{"the program", &ourIdle}, std::pair{"the clock window", &clockIdle},
                                        std::pair{"the bare window", &bareIdle}})
        if (counted->unmeasured)
            std::printf("  %s: %d of %d windows left out, its probe did not answer (a sanitized build does not\n"
                        "  run with LD_PRELOAD)\n",
                        name, counted->unmeasured, idleRuns);
    std::printf("  %-22s %-26s %-26s %-26s %-18s %s\n", "", "morvan", "clock window (anchor)", "bare window",
                "morvan / anchor", "target");
    const auto row = [](const char* figure, const std::vector<double>& ours, const std::vector<double>& clock,
                        const std::vector<double>& bare, const std::vector<double>* ratio, int decimals, double target) {
        const Spread o = SpreadOf(ours);
        std::printf("  %-22s %-26s %-26s %-26s %-18s", figure, SpreadText(o, decimals).c_str(),
                    SpreadText(SpreadOf(clock), decimals).c_str(), SpreadText(SpreadOf(bare), decimals).c_str(),
                    ratio ? SpreadText(SpreadOf(*ratio), 2).c_str() : "");
        if (target > 0)
            std::printf(" <= %.*f (anchor %.*f)  %s", decimals, target, decimals, SpreadOf(clock).median,
                        Verdict(o.median, target));
        std::printf("\n");
    };
    row("wake-ups/s", ourIdle.wakeups, clockIdle.wakeups, bareIdle.wakeups, &wakeupRatio, 1, kWakeupsTarget);
    row("cpu % of a core", ourIdle.cpu, clockIdle.cpu, bareIdle.cpu, &cpuRatio, 3, kCpuPercentTarget);
    row("resident MB", ourIdle.resident, clockIdle.resident, bareIdle.resident, nullptr, 1, kResidentMbTarget);
    std::printf("  (clock window: a bare main window whose status bar shows a clock ticking each second, the least\n"
                "  that what the program's main window shows costs on this machine; where it is above the target\n"
                "  itself, the target is below what any window with a clock takes here)\n");
    std::printf("  (wake-ups and cpu: the process's own counts at the window's ends, its user and system time)\n");
    std::printf("  (wake-ups: only what the main window shows may wake it, the status bar's clock once a second:\n"
                "  its tick, and its repaint's round trip to the X server on the main and the X reader thread)\n");
    return 0;
}
