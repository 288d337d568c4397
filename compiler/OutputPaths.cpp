/*
 * Converts through std::string both ways, so Qt paths share OutputBaseOf's rule.
 */
#include "compiler/OutputPaths.h"

#include "compiler/OutputNames.h"

QString OutputBaseFor(const QString& sourcePath)
{
    return QString::fromStdString(OutputBaseOf(sourcePath.toStdString()));
}
