// A file to open named from outside the program's dialogs (the web page's
// list of its folder): the main loop opens it once it is back there, as it
// runs a menu command, one step of undo.
#pragma once
#include <string>

void request_open(const char* name);
// The name asked for since last taken, or empty.
std::string take_open_request();
// Opens it as "Open..." does a typed name. Pointer shown.
void open_requested(const std::string& name);
