#include "carousel/editor/CamBinding.h"

#include "carousel/params/CamParams.h"
#include "carousel/params/CamRegisterMap.h"
#include "platform/ControlBinding.h"

#include <QHash>

#include <climits>
#include <cstring>
#include <string>

namespace {

QHash<int, int> RegisterCounts()
{
    QHash<int, int> counts;
    for (const CamTransfer& t : CamTransferPlan(CamDirection::Read, false))
        counts.insert(t.offset, t.count);
    return counts;
}

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// "CAM_DISP_D3_..." -> 2; -1 for another name.
int DispenserOf(const char* name)
{
    if (!StartsWith(name, "CAM_DISP_D") || name[10] < '1' || name[10] > '5' || name[11] != '_')
        return -1;
    return name[10] - '1';
}

CamBinding Bind(const CamControlSpec& spec)
{
    const std::string name = spec.name;
    CamBinding b{&spec, CamConv::Decimal, {}, -1, 0, 0, 0};
    if (name == "CAM_HOMING_ENABLE" || name == "CAM_HOMING_OFFSET_TYPE") {
        b.conv = CamConv::Homing;
        b.offset = CamFieldOffset("CAM_HOMING_ENABLE");
        return b;
    }
    if (name == "CAM_BOS_ENABLE" || name == "CAM_BOS_CHECK_TYPE" || name == "CAM_BOS_MANUF") {
        b.conv = CamConv::Vision;
        b.offset = CamFieldOffset("CAM_BOS_ENABLE");
        return b;
    }
    const int d = DispenserOf(spec.name);
    if (d >= 0 && name.size() > 12) {
        const std::string part = name.substr(12);
        const std::string options = "CAM_DISP_D" + std::to_string(d + 1) + "_OPTIONS";
        if (part == "PRESENT") {
            b.conv = CamConv::Bit;
            b.offset = CamFieldOffset("CAM_DISP_PRESENT");
            b.arg = d;
            return b;
        }
        if (part == "ENABLE" || StartsWith(part.c_str(), "OPTIONS_B")) {
            b.conv = CamConv::Bit;
            b.offset = CamFieldOffset(options);
            b.arg = part == "ENABLE" ? 4 : std::stoi(part.substr(9));
            return b;
        }
    }
    switch (spec.kind) {
    case CamCtl::Octet:
        b.conv = CamConv::Octet;
        b.offset = CamFieldOffset(name.substr(0, name.size() - 3));
        b.arg = name.back() - '0';
        b.min = 0;
        b.max = 255;
        return b;
    case CamCtl::Combo: b.conv = CamConv::Combo; break;
    case CamCtl::Check: b.conv = CamConv::Check; break;
    case CamCtl::Plates:
        b.conv = CamConv::Plates;
        b.min = 1;
        b.max = kCamPlates;
        break;
    case CamCtl::EditS16: b.conv = CamConv::S16; break;
    case CamCtl::Edit:
    case CamCtl::Free: b.conv = CamConv::Decimal; break;
    }
    b.offset = CamFieldOffset(name);
    if (b.conv == CamConv::Decimal || b.conv == CamConv::S16)
        CamWordRange(b.offset, b.min, b.max);
    return b;
}

} // namespace

void CamWordRange(int offset, int64_t& min, int64_t& max)
{
    static const QHash<int, int> counts = RegisterCounts();
    if (counts.value(offset, 1) == 2) {
        min = INT32_MIN;
        max = INT32_MAX;
    } else {
        min = INT16_MIN;
        max = UINT16_MAX;
    }
}

const std::vector<CamBinding>& CamBindings()
{
    static const std::vector<CamBinding> bindings = [] {
        std::vector<CamBinding> all;
        for (const CamControlSpec& spec : CamControlSpecs()) {
            if (spec.kind == CamCtl::Free)
                continue;
            CamBinding b = Bind(spec);
            for (const RecordField& f : CamParamsLayout().Fields())
                if (f.offset <= b.offset && b.offset < f.End())
                    b.field = f.name;
            all.push_back(b);
        }
        return all;
    }();
    return bindings;
}

bool CamBindingIsShared(const CamBinding& b)
{
    return b.conv == CamConv::Decimal || b.conv == CamConv::Combo || b.conv == CamConv::Plates ||
           b.conv == CamConv::Bit;
}

QString CamControlLabel(const CamControlSpec& spec)
{
    QString caption = QString::fromUtf8(spec.caption);
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    if (caption.isEmpty())
        return QString::fromLatin1(spec.name);
    return caption + QStringLiteral(" (") + QString::fromLatin1(spec.name) + QLatin1Char(')');
}

std::vector<Binding> CamSharedBindingRows()
{
    std::vector<Binding> rows;
    for (const CamBinding& b : CamBindings()) {
        if (!CamBindingIsShared(b))
            continue;
        const char* control = b.spec->name;
        switch (b.conv) {
        case CamConv::Decimal:
        case CamConv::Plates:
            rows.push_back(bind::Number(control, b.field).Range(b.min, b.max).Label(CamControlLabel(*b.spec)));
            break;
        case CamConv::Combo: rows.push_back(bind::Combo(control, b.field)); break;
        case CamConv::Bit: rows.push_back(bind::Bit(control, b.field, 1u << b.arg)); break;
        default: break;
        }
    }
    return rows;
}

std::optional<int64_t> ParseWholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    if (i == t.size() || t.size() - i > 12)
        return std::nullopt;
    for (int j = i; j < t.size(); ++j)
        if (t[j] < QLatin1Char('0') || t[j] > QLatin1Char('9'))
            return std::nullopt;
    return t.toLongLong();
}

QString InvalidValueText(const QString& what, const QString& text, int64_t min, int64_t max)
{
    return QStringLiteral("Invalid value \"%1\" for %2! Enter a whole number from %3 to %4.")
        .arg(text, what)
        .arg(min)
        .arg(max);
}
