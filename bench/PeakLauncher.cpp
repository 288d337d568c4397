// Runs one program and prints, for that process alone, its exit status, its
// peak resident memory (kB) and its CPU time (microseconds):
//   peak_launcher PROGRAM [ARGS...]   ->   "<status> <peak kB> <cpu us>"
// The program's own output goes to /dev/null. A process started by a large
// one keeps that one's high-water mark of resident memory when it execs (the
// kernel keeps the larger of the old and the new), so the compiler comparison
// starts each run from this small, statically linked program instead of from
// itself.
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: peak_launcher PROGRAM [ARGS...]\n");
        return 2;
    }
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return 1;
    const long long cpuUs = (long long)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL
                            + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    std::printf("%d %ld %lld\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss, cpuUs);
    return 0;
}
