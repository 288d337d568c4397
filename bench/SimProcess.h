#pragma once
// The simulated board as a process of its own (morvan-sim), so that its work
// is not counted as the benchmark's and its threads do not share the
// benchmark's process.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

class SimProcess {
public:
    SimProcess() = default;
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    ~SimProcess() { Stop(); }

    // Starts program with args and waits for its "ready" line; false when it
    // does not start or ends before it.
    bool Start(const std::string& program, const std::vector<std::string>& args)
    {
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            m_pid = -1;
            return false;
        }
        FILE* lines = fdopen(out[0], "r");
        char line[512];
        bool ready = false;
        while (!ready && std::fgets(line, sizeof line, lines)) {
            line[std::strcspn(line, "\n")] = 0;
            if (!std::strncmp(line, "tcp 127.0.0.1:", 14))
                m_tcpPort = std::atoi(line + 14);
            else if (!std::strncmp(line, "pty ", 4))
                m_ptyPath = line + 4;
            else if (!std::strcmp(line, "ready"))
                ready = true;
        }
        std::fclose(lines); // the board writes nothing more without --log
        if (!ready)
            Stop();
        return ready;
    }
    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    int TcpPort() const { return m_tcpPort; }
    const std::string& PtyPath() const { return m_ptyPath; }

private:
    pid_t m_pid = -1;
    int m_tcpPort = 0;
    std::string m_ptyPath;
};
