#pragma once
// The board services against a simulated KXR-family board, on both links.
#include "tests/link/LinkFixture.h"

#include "link/BoardState.h"
#include "platform/Clock.h"
#include "platform/Pump.h"
#include "sim/BlockTransferArea.h"
#include "sim/BoardIdentity.h"
#include "sim/CommandMailbox.h"
#include "sim/MemoryWindow.h"

#include <functional>
#include <string>
#include <tuple>
#include <vector>

class ServicesBase : public SimLinkBase {
protected:
    // A "kxr" board on the link, opened; the board state reset, the log empty,
    // and message pumping counted in m_pumps.
    void StartServices(Link link, const std::string& board = "kxr")
    {
        ASSERT_TRUE(m_board.AddUnit(1, board));
        StartBoard(link);
        ASSERT_EQ(OpenComm(), 0);
        ResetBoardState();
        SetProcessMessagesHook([this] { ++m_pumps; });
        m_board.ClearLog();
    }
    void TearDown() override
    {
        SetProcessMessagesHook(nullptr);
        SetClock(nullptr);
        ResetBoardState();
        SimLinkBase::TearDown();
    }

    // Runs f on a service of unit 1 with the board locked.
    template <class T> void With(const std::function<void(T&)>& f)
    {
        m_board.WithUnit(1, [&](SimUnit& unit) {
            T* service = unit.FindBehaviour<T>();
            ASSERT_NE(service, nullptr);
            f(*service);
        });
    }
    void WithUnit(const std::function<void(SimUnit&)>& f) { m_board.WithUnit(1, f); }
    void Identity(const std::function<void(SimIdentity&)>& change)
    {
        SimIdentity id = DefaultIdentity("kxr");
        change(id);
        WithUnit([&](SimUnit& u) { ApplyIdentity(u, id); });
    }

    // Every request whose first register is reg gets an exception reply (every one when reg is -1).
    void RefuseAt(int reg)
    {
        SimFaultSpec fault{SimFault::Exception, SimFaultSpec::kAlways};
        fault.onlyRegister = reg;
        m_board.InjectFault(fault);
    }

    // The requests the board took (bad frames and requests for other units left out).
    std::vector<SimRequest> Requests() const
    {
        std::vector<SimRequest> taken;
        for (const SimRequest& r : m_board.Log())
            if (r.outcome != SimOutcome::BadFrame && r.outcome != SimOutcome::NotForUs)
                taken.push_back(r);
        return taken;
    }
    // The writes among them.
    std::vector<SimRequest> Writes() const
    {
        std::vector<SimRequest> writes;
        for (const SimRequest& r : Requests())
            if (r.function == 16)
                writes.push_back(r);
        return writes;
    }

    int m_pumps = 0;
};

// Each test on both links.
class ServicesOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override { StartServices(GetParam()); }
    bool Serial() const { return GetParam() == Link::Rtu; }
};

// A table of cases, each on both links; Case has a name.
template <class Case>
class ServicesTable : public ServicesBase, public ::testing::WithParamInterface<std::tuple<Link, Case>> {
protected:
    void SetUp() override { StartServices(std::get<0>(this->GetParam())); }
    const Case& C() const { return std::get<1>(this->GetParam()); }
};

template <class Case> std::string TableCaseName(const ::testing::TestParamInfo<std::tuple<Link, Case>>& info)
{
    return std::string(std::get<0>(info.param) == Link::Tcp ? "Tcp_" : "Rtu_") + std::get<1>(info.param).name;
}

// A text that is empty but not null (a null answer stands for a cancelled box).
inline QString AnswerText(const char* text)
{
    QString s = QStringLiteral("x") + QString::fromLatin1(text);
    s.remove(0, 1);
    return s;
}
