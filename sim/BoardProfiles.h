#pragma once
// Board types of the simulator. A profile sets up a fresh unit as that board:
// initial register values and the behaviours of the services the board offers
// (see SimUnit.h for how to write one). To add a board type or a service to one,
// add its function to the table in BoardProfiles.cpp.
#include <string>
#include <vector>

class SimUnit;

bool IsBoardProfile(const std::string& name);
std::vector<std::string> BoardProfileNames();
// Sets the unit up as its Board() says; false for an unknown board type.
bool ApplyBoardProfile(SimUnit& unit);
