#pragma once
// The application download against a simulated board, on either link: the
// board, a folder with the program's source and image files, the boxes shown,
// the status-bar texts and the board's requests in a short form.
#include "compiler/CompileContext.h"
#include "compiler/ObjectImage.h"
#include "compiler/SymbolTables.h"
#include "ide/download/Download.h"
#include "link/BoardState.h"
#include "platform/Pump.h"
#include "sim/BlockTransferArea.h"
#include "sim/BoardIdentity.h"
#include "sim/BoardServices.h"
#include "sim/IdentityRead.h"
#include "sim/VariableRegisters.h"
#include "tests/link/LinkFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

inline std::vector<uint8_t> TestImage(size_t n, uint8_t seed = 7)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(seed + i * 29 + (i >> 7));
    return bytes;
}

class DownloadBase : public SimLinkBase {
protected:
    // A board of the given type as unit 1 on the link (closed), the download's
    // state reset, the log empty.
    void StartDownload(Link link, const std::string& board = "kxr")
    {
        ASSERT_TRUE(m_board.AddUnit(1, board));
        StartBoard(link);
        ResetBoardState();
        ResetDownload();
        ResetSymbolTables();
        ResetObjectImage();
        ResetCompileContext();
        ASSERT_TRUE(m_dir.isValid());
        CurrentFileName = m_dir.filePath(QStringLiteral("prog.mrv"));
        WriteFile(CurrentFileName, {'P', 'R', 'O', 'G'});
        SetDownloadStatusPanel([this](const QString& text) { m_panel << text; });
        SetProcessMessagesHook([this] {
            ++m_pumps;
            if (m_onPump)
                m_onPump();
        });
        m_board.ClearLog();
    }
    void TearDown() override
    {
        SetProcessMessagesHook(nullptr);
        ResetDownload();
        ResetSymbolTables();
        ResetObjectImage();
        ResetCompileContext();
        ResetBoardState();
        SimLinkBase::TearDown();
    }

    static void WriteFile(const QString& path, const std::vector<uint8_t>& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    static std::vector<uint8_t> ReadFile(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray all = f.readAll();
        return std::vector<uint8_t>(all.begin(), all.end());
    }
    // The image the compiler wrote for the current source.
    QString ImagePath() const { return m_dir.filePath(QStringLiteral("prog.BOBJ")); }
    void WriteImage(const std::vector<uint8_t>& bytes) { WriteFile(ImagePath(), bytes); }

    template <class T> void With(const std::function<void(T&)>& f)
    {
        m_board.WithUnit(1, [&](SimUnit& unit) {
            T* service = unit.FindBehaviour<T>();
            ASSERT_NE(service, nullptr);
            f(*service);
        });
    }
    void Faults(const SimServiceFaults& faults)
    {
        m_board.WithUnit(1, [&](SimUnit& unit) { ApplyServiceFaults(unit, faults); });
    }
    void Identity(const std::function<void(SimIdentity&)>& change, const std::string& board = "kxr")
    {
        SimIdentity id = DefaultIdentity(board);
        change(id);
        m_board.WithUnit(1, [&](SimUnit& u) { ApplyIdentity(u, id); });
    }
    // Every request whose first register is reg gets an exception reply.
    void RefuseAt(int reg)
    {
        SimFaultSpec fault{SimFault::Exception, SimFaultSpec::kAlways};
        fault.onlyRegister = reg;
        m_board.InjectFault(fault);
    }

    SimBlockTransfer::Area Area() const
    {
        SimBlockTransfer::Area area;
        const_cast<SimBoard&>(m_board).WithUnit(1, [&](SimUnit& u) {
            area = *u.FindBehaviour<SimBlockTransfer>()->Find(kApplicationArea);
        });
        return area;
    }
    static constexpr uint8_t kApplicationArea = 0x02;

    // The requests the board took, one line each: "R4064x1" a read of one
    // register at 0x4064, "W4063=0201" a write of one or two registers with
    // their values, "W4040x32" a write of more.
    std::vector<std::string> Trace() const
    {
        std::vector<std::string> lines;
        for (const SimRequest& r : m_board.Log()) {
            if (r.outcome == SimOutcome::BadFrame || r.outcome == SimOutcome::NotForUs)
                continue;
            char line[64];
            if (r.function == 3)
                std::snprintf(line, sizeof line, "R%04Xx%u", r.first, r.count);
            else if (r.count > 2)
                std::snprintf(line, sizeof line, "W%04Xx%u", r.first, r.count);
            else if (r.count == 2)
                std::snprintf(line, sizeof line, "W%04X=%04X,%04X", r.first, r.values[0], r.values[1]);
            else
                std::snprintf(line, sizeof line, "W%04X=%04X", r.first, r.values.empty() ? 0 : r.values[0]);
            lines.emplace_back(line);
        }
        return lines;
    }
    // Whether any request took this form (see Trace).
    bool Sent(const std::string& line) const
    {
        for (const std::string& l : Trace())
            if (l == line)
                return true;
        return false;
    }
    bool AnyWriteFrom(uint16_t first, uint16_t last) const
    {
        for (const SimRequest& r : m_board.Log())
            if (r.function == 16 && r.first >= first && r.first <= last)
                return true;
        return false;
    }
    // The first line of the last box.
    QString LastBoxFirstLine() const
    {
        const ScriptedUi::Shown* last = m_ui.Last();
        return last ? last->text.section(QLatin1Char('\n'), 0, 0) : QString();
    }

    ScriptedUi m_ui;
    QTemporaryDir m_dir;
    QStringList m_panel;
    int m_pumps = 0;
    std::function<void()> m_onPump;
};
