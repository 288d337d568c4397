#pragma once
// The simulated board: a Modbus slave on loopback TCP (127.0.0.1 only) and on a
// pseudo-terminal that it creates, on libmodbus's server side. It hosts one or
// more units (ids 1..127, each a SimUnit with its own 65536 registers); unit 0
// is a broadcast, executed by every unit and never answered; requests to other
// units are ignored. Faults are switched on demand, and every request is logged.
//
// A test starts one in-process:
//     SimBoard board;                 // hosts unit 1, board type "plain"
//     ASSERT_TRUE(board.Start());     // TCP on a free port and a pty
//     Settings.TcpPort = board.TcpPort();        // "127.0.0.1"
//     PointComPortAt(7, board.PtyPath());        // COM7 -> the pty (tests/support)
//     board.InjectFault({SimFault::BadCrc, 3});
//     ... exchanges ...
//     EXPECT_EQ(board.Log().size(), 3u);
// and the destructor stops it. The morvan-sim executable wraps the same class.
//
// Threads: one server thread does all the I/O and runs the units' behaviours;
// every public function may be called from any other thread.
#include "sim/Faults.h"
#include "sim/SimUnit.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ModbusEngine;
class PtyLine;
class TcpListener;

struct SimPorts {
    static constexpr int kNoTcp = -1;
    int tcpPort = 0;  // 0: any free port; kNoTcp: no TCP server
    bool pty = true;  // create a pseudo-terminal
};

class SimBoard {
public:
    // Hosts unit 1 with the given board profile.
    explicit SimBoard(const std::string& board = "plain");
    ~SimBoard();
    SimBoard(const SimBoard&) = delete;
    SimBoard& operator=(const SimBoard&) = delete;

    // Opens the ports and starts serving; false (with Error()) when a port
    // could not be opened or a unit's behaviour was refused registers another
    // holds (SimUnit::AddBehaviour).
    bool Start(const SimPorts& ports = {});
    void Stop();
    const std::string& Error() const { return m_error; }

    uint16_t TcpPort() const { return m_tcpPort; }
    const std::string& PtyPath() const { return m_ptyPath; }
    // The baud rate that the other side of the pty set (0 before it opened it).
    int PtyBaud() const;
    bool PtyOtherSideOpen() const;
    // The rate the board's serial line takes now (0: any; see SimUnit::SwitchLineSpeed).
    int LineSpeed() const { return m_lineSpeed; }
    // Whether the board is restarting now (see SimUnit::Restart).
    bool Restarting() const;
    // How many TCP connections the board has accepted since it started.
    int TcpConnectionsAccepted() const { return m_tcpAccepted; }

    // Units. AddUnit replaces a unit of the same id; ids outside 1..127 are refused.
    bool AddUnit(uint8_t id, const std::string& board = "plain");
    void RemoveUnit(uint8_t id);
    bool HasUnit(uint8_t id) const;
    uint16_t Register(uint8_t unit, uint16_t reg) const;
    void SetRegister(uint8_t unit, uint16_t reg, uint16_t value);
    // Runs f on the unit with the board locked (to add behaviours, set many registers).
    void WithUnit(uint8_t unit, const std::function<void(SimUnit&)>& f);

    // Faults: each armed fault applies to the next count requests to a hosted unit.
    void InjectFault(const SimFaultSpec& fault);
    void ClearFaults();
    // A board that hangs: it answers the next n requests to a hosted unit, then
    // neither executes nor answers any request until AnswerAgain.
    void FallSilentAfter(int n);
    void AnswerAgain();
    // Echo every byte received on the pty back at once (a half-duplex line's echo).
    void SetEcho(bool on);
    // Answer on the pty as late as a serial line at the rate the other side set
    // would: the request's bytes, then the reply's, 10 bits a byte, counted from
    // the request's arrival; the reply is handed over whole.
    void SetLineTime(bool on);

    // The request log, oldest first.
    std::vector<SimRequest> Log() const;
    size_t LogSize() const;
    void ClearLog();
    // Waits until the log holds at least n requests; false after timeoutMs.
    bool WaitForLog(size_t n, int timeoutMs) const;
    // Called with each request as it is logged (on the server thread; keep it short).
    void SetLogHook(std::function<void(const SimRequest&)> hook);

private:
    bool UnitsHoldTheirRegistersAlone();
    struct Answer {
        std::vector<uint8_t> bytes; // empty: nothing is sent
        int delayMs = 0;
        int noiseBytes = 0;
        bool drop = false;
        int lineSpeed = SimUnit::kNoLineSpeedRequest; // asked for by the request
        int restartMs = SimUnit::kNoRestart;           // the board restarts after the reply
    };

    void Serve();
    void OnRtuFrame(const std::vector<uint8_t>& frame, bool complete);
    void OnTcpReadable(int fd);
    Answer Dispatch(SimLinkKind link, const uint8_t* req, int length, int baud = 0);
    Answer Execute(SimLinkKind link, const uint8_t* req, int length, SimUnit& unit, SimRequest& entry);
    void Record(SimRequest entry);
    // Wait ms milliseconds, or until the given time; false: the board stops.
    bool Pause(int ms);
    bool PauseUntil(std::chrono::steady_clock::time_point until);
    // Before a request is dispatched: not taken while the board restarts, or (RTU)
    // when it came at another rate than the line takes; logged then.
    // Replied: taken.
    SimOutcome Refuse(SimLinkKind link, const uint8_t* req, int length, int baud);
    // RTU replies that wait their turn on the line while the board goes on
    // hearing requests (see SimFault::Noise): sent in order, each when due.
    void SendDueReplies(std::chrono::steady_clock::time_point now);
    // Waits for them all to go out (a reply after them waits its turn); false: the board stops.
    bool SendQueuedReplies();
    // After it: the line speed and the restart that the request asked for.
    void AfterAnswer(SimLinkKind link, Answer& answer, int baud);
    // What the unit's hooks asked for with the reply: a delay, a line speed, a restart.
    static void TakeUnitRequests(SimUnit& unit, Answer& answer);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_logChanged;
    std::map<uint8_t, std::unique_ptr<SimUnit>> m_units;
    FaultSet m_faults;
    std::vector<SimRequest> m_log;
    std::function<void(const SimRequest&)> m_logHook;
    std::atomic<bool> m_echo{false};
    std::atomic<bool> m_lineTime{false};
    std::atomic<int> m_tcpAccepted{0};
    std::atomic<int> m_lineSpeed{0};
    std::chrono::steady_clock::time_point m_restartUntil{}; // with m_mutex
    struct QueuedReply {
        std::chrono::steady_clock::time_point due;
        std::vector<uint8_t> bytes;
    };
    std::deque<QueuedReply> m_queuedReplies; // on the server thread

    std::unique_ptr<ModbusEngine> m_engine;
    std::unique_ptr<PtyLine> m_pty;
    std::unique_ptr<TcpListener> m_tcp;
    uint16_t m_tcpPort = 0;
    std::string m_ptyPath;
    std::string m_error;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
