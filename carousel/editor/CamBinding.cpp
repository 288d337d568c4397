#include "carousel/editor/CamBinding.h"

#include "carousel/params/CamParamTable.h"
#include "platform/ControlBinding.h"

QString CamControlLabel(const ParamRow& row)
{
    QString caption = QString::fromUtf8(row.control.caption);
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    if (caption.isEmpty())
        return QString::fromLatin1(row.control.name);
    return caption + QStringLiteral(" (") + QString::fromLatin1(row.control.name) + QLatin1Char(')');
}

std::vector<Binding> CamBindingRows()
{
    return BindingRows(CamParamTable(), &CamControlLabel);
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
