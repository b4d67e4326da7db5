// Private: where the data files were looked for, for messages.
#pragma once
#include <string>

// "the current folder, <dir>, <dir>" in search order.
std::string data_search_places();
