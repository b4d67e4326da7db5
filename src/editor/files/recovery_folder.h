// Private: the recovery folder and this process's own file in it.
#pragma once
#include <ctime>
#include <string>

const std::string& recovery_folder();
const std::string& own_recovery_file();  // empty while keeping is off
bool offers_kept_patterns();
// `when` in local time as the kept files are named: YYYYMMDD-HHMMSS.
std::string date_stamp(std::time_t when);
// A new run of the editor: nothing unsaved yet, nothing written.
void start_keeping();
