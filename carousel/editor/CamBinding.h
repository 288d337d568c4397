#pragma once
#include "carousel/editor/CamControlTable.h"

#include <QString>

#include <vector>

struct Binding;
struct ParamRow;

// The carousel window's binding rows: every control of the parameter table
// (carousel/params/CamParamTable.h) tied to its record word, the grids cell by
// cell; messages name a control by its caption and component name.
std::vector<Binding> CamBindingRows();
// How a message names a control: its caption and component name.
QString CamControlLabel(const ParamRow& row);

