#include "compiler/BoardTables.h"

void LoadBoardTables()
{
}
