/*
 * Runs a Modbus slave on one server thread that polls a wake pipe, the pty and the TCP sockets,
 * and turns each RTU frame or TCP request into a logged SimRequest and maybe a reply. A request
 * first passes Refuse (restart window, line speed). Dispatch then routes it by unit id, applies
 * the faults taken for it, and calls Execute, which runs the unit's behaviours around libmodbus's
 * reply. AfterAnswer then applies the line speed and restart the request asked for. Units, faults,
 * log, hook and restart time are shared with callers under m_mutex, while the reply queue is
 * touched only by the server thread. Stop wakes the thread through the pipe, joins it, and only
 * then frees the ports and engine.
 */
#include "sim/SimBoard.h"

#include "sim/BoardProfiles.h"
#include "sim/ModbusEngine.h"
#include "sim/PtyLine.h"
#include "sim/TcpListener.h"

#include <modbus.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr uint8_t kDefaultExceptionCode = MODBUS_EXCEPTION_SLAVE_OR_SERVER_FAILURE;
constexpr int kIdlePollMs = 1000;
// Line noise: no unit the board hosts, no function it answers, so nothing takes it for a frame.
constexpr uint8_t kNoise[] = {0x00, 0x13, 0xFF, 0x55, 0xAA, 0x01, 0x7E};

// Big-endian: bytes 0x01 0x2C give 0x012C.
uint16_t Word(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

bool IsWrite(uint8_t function) { return function == 6 || function == 16; }

// What the log shows of a request: unit, function, first register, count, values.
SimRequest Describe(SimLinkKind link, const uint8_t* req, int length, int header)
{
    // header is the count of bytes before the function code, so req[header - 1] is the unit.
    // Example RTU (header 1): 01 06 00 10 00 2A gives unit 1, function 6, first 0x0010, count 1,
    // value 0x002A. A request too short for a field leaves it at its default.
    SimRequest r;
    r.link = link;
    r.time = std::chrono::steady_clock::now();
    if (length < header + 1)
        return r;
    r.unit = req[header - 1];
    r.function = req[header];
    if (length < header + 5)
        return r;
    r.first = Word(req + header + 1);
    if (r.function == 6) {
        r.count = 1;
        r.values.push_back(Word(req + header + 3));
    } else {
        r.count = Word(req + header + 3);
    }
    // Function 16 values start after the byte count at header + 5. The loop stops at the buffer's
    // end, so a short request logs fewer values than its count.
    if (r.function == 16)
        for (int i = 0; i < r.count && header + 6 + 2 * i + 1 < length; ++i)
            r.values.push_back(Word(req + header + 6 + 2 * i));
    return r;
}

// The first spec of that kind wins; value is written only when one is found, so a caller's preset
// (e.g. delayMs 0) stays otherwise.
bool Has(const std::vector<SimFaultSpec>& faults, SimFault kind, int* value = nullptr)
{
    for (const SimFaultSpec& f : faults)
        if (f.kind == kind) {
            if (value)
                *value = f.value;
            return true;
        }
    return false;
}

} // namespace

SimBoard::SimBoard(const std::string& board)
{
    AddUnit(1, board);
}

SimBoard::~SimBoard()
{
    Stop();
}

bool SimBoard::Start(const SimPorts& ports)
{
    if (m_thread.joinable()) {
        m_error = "already running";
        return false;
    }
    m_error.clear();
    // Gathers every unit's Error(), one per line, into m_error; any error stops the start before a
    // port is opened.
    if (!UnitsHoldTheirRegistersAlone())
        return false;
    m_engine = std::make_unique<ModbusEngine>();
    if (!m_engine->Init()) {
        m_error = "libmodbus contexts could not be set up";
        return false;
    }
    if (ports.pty) {
        m_pty = std::make_unique<PtyLine>();
        if (!m_pty->Create()) {
            m_error = std::string("pseudo-terminal: ") + std::strerror(errno);
            m_pty.reset();
            return false;
        }
        m_ptyPath = m_pty->Path();
    }
    if (ports.tcpPort != SimPorts::kNoTcp) {
        m_tcp = std::make_unique<TcpListener>();
        if (!m_tcp->Listen(ports.tcpPort)) {
            m_error = "TCP port " + std::to_string(ports.tcpPort) + ": " + std::strerror(errno);
            m_tcp.reset();
            // Drops the pty already created so a failed start leaves no pseudo-terminal open.
            m_pty.reset();
            return false;
        }
        m_tcpPort = m_tcp->Port();
    }
    // Non-blocking so Serve's drain loop ends once the pipe is empty.
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_error = "wake pipe";
        return false;
    }
    // Cleared before the thread starts so a board started again after Stop serves.
    m_stop = false;
    m_thread = std::thread([this] { Serve(); });
    return true;
}

bool SimBoard::UnitsHoldTheirRegistersAlone()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [id, unit] : m_units)
        if (!unit->Error().empty())
            m_error += (m_error.empty() ? "" : "\n") + unit->Error();
    return m_error.empty();
}

void SimBoard::Stop()
{
    if (m_thread.joinable()) {
        m_stop = true;
        const char byte = 1;
        // The byte makes the thread's poll or ppoll return at once instead of waiting out
        // kIdlePollMs or a pause.
        [[maybe_unused]] ssize_t n = ::write(m_wake[1], &byte, 1);
        m_thread.join();
    }
    for (int& fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
        // Resetting to -1 makes a second Stop (the destructor) skip the close.
        fd = -1;
    }
    // Freed only after the join, since the server thread uses them until it returns.
    m_tcp.reset();
    m_pty.reset();
    m_engine.reset();
}

int SimBoard::PtyBaud() const
{
    return m_pty ? m_pty->Baud() : 0;
}

bool SimBoard::PtyOtherSideOpen() const
{
    return m_pty && m_pty->OtherSideOpen();
}

bool SimBoard::AddUnit(uint8_t id, const std::string& board)
{
    // Id 0 is the broadcast address, so no unit may hold it.
    if (id < 1 || id > 127 || !IsBoardProfile(board))
        return false;
    auto unit = std::make_unique<SimUnit>(id, board);
    ApplyBoardProfile(*unit);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_units[id] = std::move(unit);
    return true;
}

void SimBoard::RemoveUnit(uint8_t id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_units.erase(id);
}

bool SimBoard::HasUnit(uint8_t id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_units.count(id) != 0;
}

uint16_t SimBoard::Register(uint8_t unit, uint16_t reg) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_units.find(unit);
    return it == m_units.end() ? 0 : it->second->Get(reg);
}

void SimBoard::SetRegister(uint8_t unit, uint16_t reg, uint16_t value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_units.find(unit);
    if (it != m_units.end())
        it->second->Set(reg, value);
}

void SimBoard::WithUnit(uint8_t unit, const std::function<void(SimUnit&)>& f)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_units.find(unit);
    if (it != m_units.end())
        f(*it->second);
}

void SimBoard::InjectFault(const SimFaultSpec& fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.Arm(fault);
}

void SimBoard::ClearFaults()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.Clear();
}

void SimBoard::FallSilentAfter(int n)
{
    SimFaultSpec silence{SimFault::NoReply, SimFaultSpec::kAlways};
    silence.after = n;
    InjectFault(silence);
}

void SimBoard::AnswerAgain()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.Disarm(SimFault::NoReply);
}

void SimBoard::SetEcho(bool on)
{
    m_echo = on;
}

void SimBoard::SetLineTime(bool on)
{
    m_lineTime = on;
}

std::vector<SimRequest> SimBoard::Log() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log;
}

size_t SimBoard::LogSize() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log.size();
}

void SimBoard::ClearLog()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.clear();
}

bool SimBoard::WaitForLog(size_t n, int timeoutMs) const
{
    // Returns true at once if the log already holds n entries; entries removed by ClearLog count
    // against it.
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_logChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_log.size() >= n; });
}

void SimBoard::SetLogHook(std::function<void(const SimRequest&)> hook)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logHook = std::move(hook);
}

// With the board locked.
void SimBoard::Record(SimRequest entry)
{
    // The hook runs with m_mutex held, so a hook calling a board function that locks would block
    // forever.
    if (m_logHook)
        m_logHook(entry);
    m_log.push_back(std::move(entry));
    m_logChanged.notify_all();
}

bool SimBoard::Pause(int ms)
{
    return PauseUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
}

bool SimBoard::PauseUntil(std::chrono::steady_clock::time_point until)
{
    // Loops because ppoll can return early (a signal, or the wake byte, which is never drained
    // here so later pauses also return at once). Example: 1.5 s left gives the timespec {1,
    // 500000000}.
    for (;;) {
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero() || m_stop)
            return !m_stop;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        const timespec wait{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
        pollfd p{m_wake[0], POLLIN, 0};
        ppoll(&p, 1, &wait, nullptr);
    }
}

void SimBoard::SendDueReplies(std::chrono::steady_clock::time_point now)
{
    while (!m_queuedReplies.empty() && m_queuedReplies.front().due <= now) {
        // An entry with no bytes still keeps its slot in the order and is popped when due.
        if (!m_queuedReplies.front().bytes.empty())
            m_pty->Send(m_queuedReplies.front().bytes);
        m_queuedReplies.pop_front();
    }
}

bool SimBoard::SendQueuedReplies()
{
    while (!m_queuedReplies.empty()) {
        if (!PauseUntil(m_queuedReplies.front().due))
            return false;
        SendDueReplies(std::chrono::steady_clock::now());
    }
    return true;
}

void SimBoard::Serve()
{
    const auto onFrame = [this](const std::vector<uint8_t>& frame, bool complete) { OnRtuFrame(frame, complete); };
    while (!m_stop) {
        const auto now = std::chrono::steady_clock::now();
        // The wake pipe is always fds[0], and the pty, when polled, fds[1]; OnReadable below
        // relies on that.
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}};
        const int ptyFd = m_pty ? m_pty->PollFd(now) : -1;
        if (ptyFd >= 0)
            fds.push_back({ptyFd, POLLIN, 0});
        const size_t tcpFirst = fds.size();
        if (m_tcp) {
            fds.push_back({m_tcp->ListenFd(), POLLIN, 0});
            for (int fd : m_tcp->Connections())
                fds.push_back({fd, POLLIN, 0});
        }
        // Example: pty idle (1000 ms) and a queued reply due in 2.3 ms gives 3, rounded up so poll
        // does not wake just before the reply is due and spin.
        int timeout = m_pty ? m_pty->MsUntilDue(now) : -1;
        if (timeout < 0)
            timeout = kIdlePollMs;
        if (!m_queuedReplies.empty()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_queuedReplies.front().due - now).count();
            timeout = std::min(timeout, int(std::max<int64_t>(left, 0)));
        }
        // EINTR just runs the loop again; any other poll error ends serving.
        if (poll(fds.data(), nfds_t(fds.size()), timeout) < 0 && errno != EINTR)
            break;
        if (m_stop)
            break;
        if (fds[0].revents) {
            char drain[16];
            while (::read(m_wake[0], drain, sizeof drain) > 0) {
            }
        }
        // Due replies go out before new input is read, so earlier replies reach the line first.
        if (m_pty)
            SendDueReplies(std::chrono::steady_clock::now());
        if (ptyFd >= 0)
            m_pty->OnReadable(fds[1].revents, m_echo, onFrame);
        if (m_pty)
            m_pty->OnTimer(std::chrono::steady_clock::now(), onFrame);
        if (m_tcp) {
            // Connections are served before Accept, since fds was built from the list as it stood
            // at poll time.
            for (size_t i = tcpFirst + 1; i < fds.size(); ++i)
                if (fds[i].revents)
                    OnTcpReadable(fds[i].fd);
            if (fds[tcpFirst].revents & POLLIN) {
                const size_t before = m_tcp->Connections().size();
                m_tcp->Accept();
                if (m_tcp->Connections().size() > before)
                    ++m_tcpAccepted;
            }
        }
    }
}

void SimBoard::OnRtuFrame(const std::vector<uint8_t>& frame, bool complete)
{
    const auto logBad = [&] {
        SimRequest r = Describe(SimLinkKind::Rtu, frame.data(), int(frame.size()), 1);
        r.outcome = SimOutcome::BadFrame;
        r.raw = frame;
        std::lock_guard<std::mutex> lock(m_mutex);
        Record(std::move(r));
    };
    // Fewer than 4 bytes cannot hold unit, function and a two-byte CRC.
    if (!complete || frame.size() < 4) {
        logBad();
        return;
    }
    const uint8_t unit = frame[0];
    uint8_t slave = unit;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // m_units is ordered, so a broadcast is decoded as addressed to the lowest hosted id; with
        // no units it stays 0.
        if (unit == 0 && !m_units.empty())
            slave = m_units.begin()->first;
        if (unit != 0 && m_units.count(unit) == 0) {
            SimRequest r = Describe(SimLinkKind::Rtu, frame.data(), int(frame.size()), 1);
            r.outcome = SimOutcome::NotForUs;
            Record(std::move(r));
            return;
        }
    }
    uint8_t req[ModbusEngine::kMaxRequest];
    // A negative length means the engine rejected the frame; it is logged as bad with its raw
    // bytes.
    const int length = m_engine->DecodeRtu(frame, slave, req);
    if (length < 0) {
        logBad();
        return;
    }
    // Taken once, as the base for the line-time wait and the noise queue.
    const auto arrived = std::chrono::steady_clock::now();
    const int baud = m_pty->Baud();
    if (Refuse(SimLinkKind::Rtu, req, length, baud) != SimOutcome::Replied)
        return;
    Answer answer = Dispatch(SimLinkKind::Rtu, req, length, baud);
    AfterAnswer(SimLinkKind::Rtu, answer, baud);
    // Noise goes out now and the reply is queued behind the last queued one, so the thread keeps
    // hearing requests. Example: arrived T, last queued due T+50 ms, delay 20 ms gives T+70 ms.
    if (answer.noiseBytes > 0) {
        std::vector<uint8_t> noise(size_t(answer.noiseBytes));
        for (size_t i = 0; i < noise.size(); ++i)
            noise[i] = kNoise[i % std::size(kNoise)];
        m_pty->Send(noise);
        const auto after = m_queuedReplies.empty() ? arrived : std::max(arrived, m_queuedReplies.back().due);
        m_queuedReplies.push_back({after + std::chrono::milliseconds(answer.delayMs), answer.bytes});
        return;
    }
    // Replies already queued go out first so the order on the line holds; a stop during any wait
    // drops this reply.
    if (!SendQueuedReplies())
        return;
    if (answer.delayMs > 0 && !Pause(answer.delayMs))
        return;
    if (m_lineTime && baud > 0 && !answer.bytes.empty()) {
        // Example: 8-byte request and 7-byte reply at 9600 baud is 150 bits, so the reply leaves
        // 15.625 ms after arrival. A longer delay already spent is not added to it.
        const auto bits = int64_t(frame.size() + answer.bytes.size()) * 10;
        if (!PauseUntil(arrived + std::chrono::nanoseconds(bits * 1'000'000'000 / baud)))
            return;
    }
    if (!answer.bytes.empty())
        m_pty->Send(answer.bytes);
}

void SimBoard::OnTcpReadable(int fd)
{
    uint8_t req[ModbusEngine::kMaxRequest];
    const int length = m_engine->ReceiveTcp(fd, req);
    if (length < 0) { // closed by the other side, or a frame that makes no sense
        m_tcp->Drop(fd);
        return;
    }
    // Only a restart refuses a TCP request, since the speed check is RTU-only.
    if (Refuse(SimLinkKind::Tcp, req, length, 0) != SimOutcome::Replied) {
        m_tcp->Drop(fd); // a board that restarts loses its connections
        return;
    }
    Answer answer = Dispatch(SimLinkKind::Tcp, req, length);
    AfterAnswer(SimLinkKind::Tcp, answer, 0);
    if (answer.drop) {
        m_tcp->Drop(fd);
        return;
    }
    // The pause blocks the server thread, so the pty and all connections wait too.
    if (answer.delayMs > 0 && !Pause(answer.delayMs))
        return;
    if (!answer.bytes.empty())
        m_tcp->Send(fd, answer.bytes);
}

bool SimBoard::Restarting() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::chrono::steady_clock::now() < m_restartUntil;
}

SimOutcome SimBoard::Refuse(SimLinkKind link, const uint8_t* req, int length, int baud)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    SimOutcome outcome = SimOutcome::Replied;
    // The restart window is checked first; a line speed of 0 takes any baud.
    if (std::chrono::steady_clock::now() < m_restartUntil)
        outcome = SimOutcome::Restarting;
    else if (link == SimLinkKind::Rtu && m_lineSpeed != 0 && baud != m_lineSpeed)
        outcome = SimOutcome::WrongSpeed;
    if (outcome != SimOutcome::Replied) {
        SimRequest r = Describe(link, req, length, m_engine->HeaderLength(link));
        r.outcome = outcome;
        r.baud = baud;
        Record(std::move(r));
    }
    return outcome;
}

void SimBoard::AfterAnswer(SimLinkKind link, Answer& answer, int baud)
{
    if (link == SimLinkKind::Rtu && answer.lineSpeed != SimUnit::kNoLineSpeedRequest) {
        // A reply to a request that switches to another rate than it came at is not sent; later
        // requests must come at the new rate or Refuse logs them as WrongSpeed.
        if (answer.lineSpeed != 0 && baud != answer.lineSpeed)
            answer.bytes.clear();
        m_lineSpeed = answer.lineSpeed;
    }
    if (answer.restartMs != SimUnit::kNoRestart) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The window covers the reply's delay plus the restart time, and the line speed goes back
        // to any rate.
        m_restartUntil =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(answer.delayMs + answer.restartMs);
        m_lineSpeed = 0;
    }
}

SimBoard::Answer SimBoard::Dispatch(SimLinkKind link, const uint8_t* req, int length, int baud)
{
    const int header = m_engine->HeaderLength(link);
    SimRequest entry = Describe(link, req, length, header);
    entry.baud = baud;
    std::lock_guard<std::mutex> lock(m_mutex);
    Answer answer;
    // Reached on TCP, since OnRtuFrame already filters unknown units; the empty answer sends
    // nothing.
    if (entry.unit != 0 && m_units.count(entry.unit) == 0) {
        entry.outcome = SimOutcome::NotForUs;
        Record(std::move(entry));
        return answer;
    }
    if (entry.unit == 0) {
        // Only writes (6 and 16) run on each unit; the answers are discarded, and reads are just
        // logged, so a broadcast is never answered.
        if (IsWrite(entry.function))
            for (auto& [id, unit] : m_units)
                Execute(link, req, length, *unit, entry);
        entry.outcome = SimOutcome::Broadcast;
        Record(std::move(entry));
        return answer;
    }
    // The faults come from m_faults.Take, which is given the request's first register.
    const std::vector<SimFaultSpec> faults = m_faults.Take(entry.first);
    for (const SimFaultSpec& f : faults)
        entry.faults.push_back(f.kind);
    if (Has(faults, SimFault::DropConnection)) {
        // A drop has no connection to close on the pty, so it is logged there as NoReply.
        entry.outcome = link == SimLinkKind::Tcp ? SimOutcome::Dropped : SimOutcome::NoReply;
        answer.drop = true;
    } else if (Has(faults, SimFault::NoReply)) {
        entry.outcome = SimOutcome::NoReply;
    } else {
        int code = 0;
        if (Has(faults, SimFault::Exception, &code)) {
            // An exception fault with no code (0 or less) answers with server failure.
            answer.bytes = m_engine->ReplyException(link, req, uint8_t(code > 0 ? code : kDefaultExceptionCode));
            entry.outcome = SimOutcome::ExceptionReplied;
        } else {
            answer = Execute(link, req, length, *m_units.at(entry.unit), entry);
        }
        // Delay and noise follow either reply; noise only on RTU, since only OnRtuFrame reads
        // noiseBytes.
        MutateReply(answer.bytes, link, faults);
        Has(faults, SimFault::Delay, &answer.delayMs);
        if (link == SimLinkKind::Rtu)
            Has(faults, SimFault::Noise, &answer.noiseBytes);
    }
    Record(std::move(entry));
    return answer;
}

void SimBoard::TakeUnitRequests(SimUnit& unit, Answer& answer)
{
    // Taken after every execution, refused or not, so nothing a hook asks for carries over to the
    // next request.
    answer.delayMs = unit.TakeReplyDelay();
    answer.lineSpeed = unit.TakeLineSpeedRequest();
    answer.restartMs = unit.TakeRestart();
}

// With the board locked: the request executed by one unit (each unit in turn for a broadcast).
SimBoard::Answer SimBoard::Execute(SimLinkKind link, const uint8_t* req, int length, SimUnit& unit, SimRequest& entry)
{
    Answer answer;
    uint8_t refused = 0;
    // Write hooks run only when every value was parsed, so a truncated function 16 skips them; a
    // nonzero return is the exception code sent back.
    if (entry.function == 3)
        refused = unit.RunBeforeRead(entry.first, entry.count);
    else if (IsWrite(entry.function) && entry.values.size() == entry.count)
        refused = unit.RunBeforeWrite(entry.first, entry.count, entry.values.data());
    if (refused) {
        answer.bytes = m_engine->ReplyException(link, req, refused);
        entry.outcome = SimOutcome::ExceptionReplied;
        TakeUnitRequests(unit, answer);
        return answer;
    }
    // The mapping points at the unit's own registers, so libmodbus reads and writes them in place;
    // only holding registers are set.
    modbus_mapping_t registers{};
    registers.nb_registers = SimUnit::kRegisterCount;
    registers.tab_registers = unit.Registers();
    answer.bytes = m_engine->Reply(link, req, length, &registers);
    const int header = m_engine->HeaderLength(link);
    // An exception reply has the high bit set in its function byte, which follows the header.
    const bool exception = int(answer.bytes.size()) > header && (answer.bytes[size_t(header)] & 0x80);
    entry.outcome = exception ? SimOutcome::ExceptionReplied : SimOutcome::Replied;
    if (!exception && IsWrite(entry.function))
        unit.RunAfterWrite(entry.first, entry.count);
    TakeUnitRequests(unit, answer);
    return answer;
}
