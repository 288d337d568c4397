// idle_probe: loaded by idle_bench into each program it watches idle
// (LD_PRELOAD), it tells the counts of the whole process at the moment it is
// asked. Only the process itself can read them (getrusage): the threads that
// have ended are in them, which /proc has per thread only, so a thread that
// lives between two looks at /proc is counted too.
//
// On SIGUSR2 it writes one line to the descriptor named in IDLE_PROBE_FD:
//   VOLUNTARY_SWITCHES FORCED_SWITCHES CPU_MICROSECONDS
// The signal wakes one thread of the process, which sleeps again once it
// has written: the probe's own cost is that one wake-up per question.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

int g_fd = -1;

// Appends value in decimal and a separator (snprintf is not safe in a signal handler).
char* Put(char* at, unsigned long long value, char separator)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    while (n)
        *at++ = digits[--n];
    *at++ = separator;
    return at;
}

void Report(int)
{
    const int saved = errno;
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) == 0) {
        const unsigned long long cpuUs = (unsigned long long)(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000ull
                                         + (unsigned long long)(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
        char line[80];
        char* end = Put(line, (unsigned long long)u.ru_nvcsw, ' ');
        end = Put(end, (unsigned long long)u.ru_nivcsw, ' ');
        end = Put(end, cpuUs, '\n');
        [[maybe_unused]] const ssize_t written = write(g_fd, line, size_t(end - line));
    }
    errno = saved;
}

__attribute__((constructor)) void Install()
{
    const char* fd = std::getenv("IDLE_PROBE_FD");
    if (!fd)
        return;
    g_fd = std::atoi(fd);
    // Not handed on to what the program starts.
    fcntl(g_fd, F_SETFD, FD_CLOEXEC);
    unsetenv("IDLE_PROBE_FD");
    unsetenv("LD_PRELOAD");
    struct sigaction action {};
    action.sa_handler = Report;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR2, &action, nullptr);
}

} // namespace
