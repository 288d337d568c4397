#pragma once
// Readable Qt strings in GoogleTest's failure messages (lists print element by element).
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
