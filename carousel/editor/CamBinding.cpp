/*
 * Builds the carousel window's binding rows from the parameter table, labelling each control for
 * messages by its caption and component name.
 */
#include "carousel/editor/CamBinding.h"

#include "carousel/params/CamParamTable.h"
#include "platform/ControlBinding.h"

QString CamControlLabel(const ParamRow& row)
{
    QString caption = QString::fromUtf8(row.control.caption);
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    // A caption that is empty, or only a colon, leaves just the component name.
    if (caption.isEmpty())
        return QString::fromLatin1(row.control.name);
    return caption + QStringLiteral(" (") + QString::fromLatin1(row.control.name) + QLatin1Char(')');
}

std::vector<Binding> CamBindingRows()
{
    return BindingRows(CamParamTable(), &CamControlLabel);
}
