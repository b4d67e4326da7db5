// Private: the recovery folders and this process's own file in them.
#pragma once
#include <ctime>
#include <string>
#include <vector>

std::vector<std::string> recovery_folders();  // none while keeping is off
bool offers_kept_patterns();
// A kept file found in `folder` (open, `locked`) becomes this run's own there,
// and stays locked while this run lives.
void take_over_kept_file(const std::string& folder, const std::string& path, int locked);
// `when` in local time as the kept files are named: YYYYMMDD-HHMMSS.
std::string date_stamp(std::time_t when);
// A new run of the editor: nothing unsaved yet, nothing written.
void start_keeping();
