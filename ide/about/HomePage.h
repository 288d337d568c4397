#pragma once

// Opens the maker's home page (a setting) in the browser. Only http and https
// addresses are opened; another address is refused with a message.
void OpenHomePage();
