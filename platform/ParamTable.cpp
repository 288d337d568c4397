/*
 * Derives from one table of parameter rows the record layout, a soundness check, the transfer
 * plans and the typed ranges, and converts an element's value to and from what a view shows. The
 * constructor builds the layout from the rows that define fields and keeps the first fault that
 * Check finds. Plan takes the board rows of a step range, joins each group into one run, moves
 * runs on a send, then expands every run element by element into transfers. ViewStored reverses
 * ViewShown for a Bits view and keeps the bits outside lo..hi.
 */
#include "platform/ParamTable.h"

#include <QSet>

#include <algorithm>

namespace {

QString NameOf(std::string_view name) { return QString::fromLatin1(name.data(), qsizetype(name.size())); }

// With hi at -1 the view runs to the top bit of the element: a width of 4 gives 31.
int TopBit(const FieldView& v, int width) { return v.hi >= 0 ? v.hi : 8 * width - 1; }

// Bit count from lo to the top bit; 64 or more gives all ones, since shifting a 64-bit value by 64
// is undefined. Bits 24..31 give 8 bits, 0xFF.
uint64_t PartMask(const FieldView& v, int width)
{
    const int bits = TopBit(v, width) - v.lo + 1;
    return bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
}

bool WholeValue(const FieldView& v) { return v.lo == 0 && v.hi < 0; }

// Rows in step order; rows of one group stay together at the first one's place.
std::vector<const ParamRow*> BoardRows(const std::vector<ParamRow>& rows, int first, int last)
{
    std::vector<const ParamRow*> onBoard;
    for (const ParamRow& r : rows)
        if (r.OnBoard() && r.board.step >= first && r.board.step <= last)
            onBoard.push_back(&r);
    std::stable_sort(onBoard.begin(), onBoard.end(),
                     [](const ParamRow* a, const ParamRow* b) { return a->board.step < b->board.step; });
    return onBoard;
}

} // namespace

// Low16Signed: 0xFFFF shows -1. Capped: a value of cells or more shows 0. Bits and Enable take
// bits lo..hi of a 4-byte element: Octet(3) of 0xC0A80001 shows 0xC0, 192. A non-zero part shows
// minus bias, so bits 5 with bias 1 show 4, and 0 stays 0.
int64_t ViewShown(const FieldView& v, int64_t value)
{
    switch (v.kind) {
    case ViewKind::Low16Signed: return int16_t(uint16_t(value));
    case ViewKind::Capped: return value >= v.cells ? 0 : value;
    case ViewKind::Bits:
    case ViewKind::Enable: {
        const int64_t part = WholeValue(v) ? value : int64_t((uint64_t(value) >> v.lo) & PartMask(v, 4));
        return part != 0 ? part - v.bias : 0;
    }
    default: return value;
    }
}

// Only a Bits view changes the typed number; any other kind stores it unchanged. A partial view
// replaces bits lo..hi with shown + bias: Bits(3, 3) with old 0x5 and shown 1 gives mask 0x8 and
// 0xD. A number too wide for the view loses its extra bits to the mask.
int64_t ViewStored(const FieldView& v, int64_t old, int64_t shown)
{
    if (v.kind != ViewKind::Bits || WholeValue(v))
        return v.kind == ViewKind::Bits ? shown + v.bias : shown;
    const uint64_t mask = PartMask(v, 4) << v.lo;
    const uint64_t part = (uint64_t(shown + v.bias) << v.lo) & mask;
    return int64_t((uint64_t(old) & ~mask) | part);
}

// The members start in declaration order, so the layout and the check read m_rows after the move
// and not the moved-from argument. The assert stops debug builds only; otherwise the fault stays
// readable through Problem().
ParamTable::ParamTable(std::string_view name, int size, std::vector<ParamRow> rows)
    : m_rows(std::move(rows)), m_layout(name, size, FieldsOf(m_rows)), m_problem(Check(size, m_rows))
{
    Q_ASSERT_X(m_problem.isEmpty(), "ParamTable", qPrintable(m_problem));
}

std::vector<RecordField> ParamTable::FieldsOf(const std::vector<ParamRow>& rows)
{
    std::vector<RecordField> fields;
    for (const ParamRow& r : rows)
        if (r.DefinesField())
            fields.push_back(r.field);
    return fields;
}

// The layout's own check comes first. The loop stops at the first row fault, and the shownBy pass
// runs only while nothing has been found.
QString ParamTable::Check(int size, const std::vector<ParamRow>& rows)
{
    const std::vector<RecordField> fields = FieldsOf(rows);
    QString problem = RecordLayout::Check(size, fields);
    const auto find = [&](std::string_view name) -> const RecordField* {
        for (const RecordField& f : fields)
            if (f.name == name)
                return &f;
        return nullptr;
    };
    QSet<QString> controls;
    for (const ParamRow& r : rows) {
        // A fault found in the previous row returns here; a fault in the last row is returned at
        // the end.
        if (!problem.isEmpty())
            return problem;
        const QString field = NameOf(r.field.name);
        // A row bound to no field has no f, so every check that needs the field's width or count
        // skips it.
        const RecordField* f = r.field.name.empty() ? nullptr : find(r.field.name);
        if (!r.field.name.empty() && !f)
            problem = QStringLiteral("%1 shows %2, which no row defines").arg(QString::fromLatin1(r.control.name), field);
        else if (r.OnBoard() && !r.DefinesField())
            problem = QStringLiteral("%1 has a board place on a row that does not define it").arg(field);
        else if (r.OnBoard() && r.board.count != 1 && r.board.count != 2)
            problem = QStringLiteral("%1 travels in %2 registers").arg(field).arg(r.board.count);
        else if (r.HasControl() && controls.contains(QString::fromLatin1(r.control.name)))
            problem = QStringLiteral("control %1 twice").arg(QString::fromLatin1(r.control.name));
        else if (f && r.view.kind == ViewKind::Grid && r.index + r.view.cells > f->count)
            problem = QStringLiteral("%1 has no %2 elements for %3").arg(field).arg(r.index + r.view.cells).arg(QString::fromLatin1(r.control.name));
        else if (f && r.view.kind != ViewKind::Grid && (r.index < 0 || r.index >= f->count))
            problem = QStringLiteral("%1 has no element %2").arg(field).arg(r.index);
        else if (f && r.HasControl() &&
                 (f->IsReal() != (r.view.kind == ViewKind::Real) ||
                  (f->IsReal() && r.control.kind != ControlKind::Edit && r.control.kind != ControlKind::Label)))
            problem = QStringLiteral("%1 cannot show %2").arg(QString::fromLatin1(r.control.name), field);
        else if (f && (r.view.kind == ViewKind::Bits || r.view.kind == ViewKind::Enable) &&
                 (r.view.lo < 0 || TopBit(r.view, f->width) >= 8 * f->width || TopBit(r.view, f->width) < r.view.lo))
            problem = QStringLiteral("%1 has no bits %2..%3").arg(field).arg(r.view.lo).arg(r.view.hi);
        // The name is recorded after the checks, so only a later row with the same name counts as
        // twice. Grid rows are never recorded, so several grid columns can share one control name.
        if (r.HasControl() && r.control.kind != ControlKind::Grid)
            controls.insert(QString::fromLatin1(r.control.name));
    }
    // A separate pass, because the check box may come later in the table than the control it
    // shows.
    for (const ParamRow& r : rows)
        if (problem.isEmpty() && *r.control.shownBy &&
            std::none_of(rows.begin(), rows.end(), [&](const ParamRow& box) {
                return box.control.kind == ControlKind::Check && std::string_view(box.control.name) == r.control.shownBy;
            }))
            problem = QStringLiteral("%1 is shown by %2, which is no check box")
                          .arg(QString::fromLatin1(r.control.name), QString::fromLatin1(r.control.shownBy));
    return problem;
}

// The first row carrying that name; a name shared by grid columns finds the first column.
const ParamRow* ParamTable::FindControl(std::string_view name) const
{
    for (const ParamRow& r : m_rows)
        if (r.HasControl() && name == r.control.name)
            return &r;
    return nullptr;
}

std::vector<ParamTransfer> ParamTable::Plan(TransferDirection direction, int firstStep, int lastStep) const
{
    std::vector<const ParamRow*> rows = BoardRows(m_rows, firstStep, lastStep);
    // Runs of rows that travel together: one row, or the rows of one group.
    std::vector<std::vector<const ParamRow*>> runs;
    // A grouped row joins the first run whose first row has the same group. Clearing r marks it as
    // placed, so only the first row of a group starts a run. Runs therefore keep the step order of
    // their first rows.
    for (const ParamRow* r : rows) {
        if (r->board.group != 0)
            for (auto& run : runs)
                if (run.front()->board.group == r->board.group) {
                    run.push_back(r);
                    r = nullptr;
                    break;
                }
        if (r)
            runs.push_back({r});
    }
    // Steps 1, 2 and 3 with step 3 sent after 1 travel 1, 3, 2. A run that follows a step already
    // followed goes after the runs placed there, which keeps table order. A step outside the plan
    // sends the run last.
    if (direction == TransferDirection::Send) {
        // Runs sent after another step leave their place and follow that step's
        // run (several after the same step in table order).
        std::vector<std::vector<const ParamRow*>> moved, kept;
        for (auto& run : runs)
            (run.front()->board.sentAfter != 0 ? moved : kept).push_back(std::move(run));
        for (auto& run : moved) {
            const int after = run.front()->board.sentAfter;
            auto at = std::find_if(kept.begin(), kept.end(), [&](const auto& r) {
                return std::any_of(r.begin(), r.end(), [&](const ParamRow* x) { return x->board.step == after; });
            });
            if (at == kept.end()) {
                kept.push_back(std::move(run));
                continue;
            }
            ++at;
            while (at != kept.end() && at->front()->board.sentAfter == after)
                ++at;
            kept.insert(at, std::move(run));
        }
        runs = std::move(kept);
    }
    std::vector<ParamTransfer> plan;
    for (const auto& run : runs) {
        // A run lasts as many elements as its longest field. Rows A of 3 and B of 2 travel A0 B0
        // A1 B1 A2, with a shorter field skipped once its elements run out.
        int elements = 0;
        for (const ParamRow* r : run)
            elements = std::max(elements, FieldOf(*r).count);
        for (int i = 0; i < elements; ++i)
            for (const ParamRow* r : run) {
                const RecordField& f = FieldOf(*r);
                if (i >= f.count)
                    continue;
                const BoardPlace& b = r->board;
                // Element i sits i strides past element 0: register 0x6020 with count 2 and no
                // stride gives 0x6020, 0x6022, 0x6024.
                plan.push_back({r, &f, i, b.step, uint16_t(b.reg + i * b.RegisterStride()), b.count, b.order, b.coding});
            }
    }
    return plan;
}

// The control's own range wins over any other. A partial Bits view allows 0 up to its mask minus
// bias, so Octet(3) allows 0..255; any other view takes the field's lowest and highest value.
void ParamTable::TypedRange(const ParamRow& row, int64_t& min, int64_t& max) const
{
    if (row.control.hasRange) {
        min = row.control.min;
        max = row.control.max;
        return;
    }
    const RecordField& f = FieldOf(row);
    if (row.view.kind == ViewKind::Bits && !WholeValue(row.view)) {
        min = 0;
        max = int64_t(PartMask(row.view, f.width)) - row.view.bias;
        return;
    }
    min = f.Lowest();
    max = f.Highest();
}
