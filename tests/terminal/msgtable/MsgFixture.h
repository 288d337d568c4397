#pragma once
// A simulated QMZ board on the link, with the QMZ language tables loaded (the
// BREAK command before a send needs them), for the message table's tests.
#include "compiler/BoardTables.h"
#include "terminal/msgtable/MsgTable.h"
#include "tests/link/ServicesFixture.h"

#include <string>

class MsgBase : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartServices(GetParam(), "qmz");
        Settings.TargetBoard = kBoardQmz;
        LoadBoardTables(Settings.TargetBoard);
        ResetMsgTable();
    }
    void TearDown() override
    {
        ResetMsgTable();
        ServicesBase::TearDown();
    }
};

// Sets one text of MsgText.
inline void Put(int language, int message, const std::string& text)
{
    SetMsgText(language, message, text.data(), text.size());
}
