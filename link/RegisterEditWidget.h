#pragma once
#include <cstdint>

class QWidget;

// The double-click edit of a field that shows a board register: asks for a new
// value ("Update Value" / "Insert Item New Value", the field's text as
// default), writes it to unit CurrentUnit (count 1 or 2 registers from reg,
// see WriteRegisterAnswer) and shows the value written in signed decimal, or
// "Unable to write data!" when the write failed. The field is any widget with
// a "text" property (a line edit, a label).
void EditRegisterValue(QWidget* control, uint16_t reg, uint16_t count);
