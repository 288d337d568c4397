#pragma once
// The program both end-to-end roads compile, download and debug.

// Counts N up by one and M up by two, for ever; code 0 SET, 1 ADD, 2 ADD, 3 IF, 4 JMP.
inline constexpr char kProgramText[] = "VAR\r\n"
                                       "N : INT;\r\n"
                                       "M : INT;\r\n"
                                       "END_VAR\r\n"
                                       "(* counts *)\r\n"
                                       "N := 0;\r\n"
                                       "LOOP: N := N + 1;\r\n"
                                       "M := M + 2;\r\n"
                                       "IF N < 1000 THEN\r\n"
                                       "END_IF;\r\n"
                                       "JMP LOOP;\r\n";
