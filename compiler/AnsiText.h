#pragma once
#include <string>
#include <string_view>

// The compiler's text is 8-bit Windows-1252, as the program's files hold it.
// Text from outside (paths) is UTF-8: this turns it into Windows-1252. A
// character that the code page cannot hold becomes "?" (one for each UTF-16
// unit it takes, as the editor's text would), and so does a byte that is no
// part of a UTF-8 character. The five bytes that the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters
// of the same number.
std::string AnsiFromUtf8(std::string_view utf8);
