#pragma once
#include <cstdint>

class QWidget;

// The double-click edit of a field that shows a board register: asks for a new
// value, writes it to unit CurrentUnit (count 1 or 2 registers from reg) and
// shows the value written in signed decimal (see EditRegisterText). The field
// is any widget with a "text" property (a line edit, a label).
void EditRegisterValue(QWidget* control, uint16_t reg, uint16_t count);
