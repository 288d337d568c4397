#pragma once
#include "platform/ParamTable.h"

#include <QString>

#include <utility>

// The thread-winding head's parameters, one row each: the value's slot in the
// parameter image (panels/winding/TwParamImage.h), its two registers (first
// register = high half), the control that shows it and its page. The image's
// layout, the read and write plans (in slot order) and the panel's bound
// controls are derived from it. A combo that stands for some bits of a word
// names that word (param::Of) with a bit view; the three tables are grids of
// one column.

// The transfer steps: the single parameters of slots 0..50, the tapering and
// wrapping-ratio tables, the load-cell table, the single parameters after it.
// The tables of the two table pages are left out of the plain read and write.
enum TwStep : int { kTwStepHead = 1, kTwStepTaper = 2, kTwStepRatio = 3, kTwStepLoadCell = 4, kTwStepTail = 5 };
constexpr bool TwTablePageStep(int step) { return step == kTwStepTaper || step == kTwStepRatio; }

const ParamTable& TwParams();

// The pages the controls sit on (a row's Place).
namespace twpage {
constexpr const char* M2Motor = "m2motor";
constexpr const char* M2Feedback = "m2feedback";
constexpr const char* Textile = "textile";
constexpr const char* Mechanical = "mechanical";
constexpr const char* OtherHead = "otherhead";
constexpr const char* Motors34 = "motors34";
constexpr const char* LoadCell = "loadcell";
constexpr const char* Feeder = "feeder";
constexpr const char* Tapering = "tapering";
constexpr const char* WrappingRatio = "wratio";
} // namespace twpage

// The P number a caption starts with: "P10.4 Layout ..." -> (10, 4).
std::pair<int, int> TwParamNumber(const char* caption);
// The grid row of a table page's place (nullptr: none).
const ParamRow* TwGridOf(const char* place);
