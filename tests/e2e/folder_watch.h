// Which files a run touched. The editor writes only under the names typed
// for it, through a ".mosak-" temporary beside each: outside the run folder
// those names are stamped (size and modification time) before and compared
// after, and no new temporary may appear; inside, the listing must hold only
// names the run may have written.
#pragma once
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace folder_watch {

struct Stamp {
    std::string path;
    bool exists = false;
    long long size = 0, mtime_ns = 0;
    bool operator==(const Stamp& o) const {
        return exists == o.exists && size == o.size && mtime_ns == o.mtime_ns;
    }
};

inline Stamp stamp(const std::string& path) {
    Stamp s;
    s.path = path;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) {
        s.exists = true;
        // A folder (a typed "." names one) changes with whatever others put in it.
        if (S_ISDIR(st.st_mode)) return s;
        s.size = st.st_size;
        s.mtime_ns = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return s;
}

// `names` looked up in a folder, present or not.
inline std::vector<Stamp> stamps(const std::string& folder, const std::set<std::string>& names) {
    std::vector<Stamp> out;
    for (const std::string& name : names)
        if (!name.empty() && name.find('/') == std::string::npos && name.size() < 256)
            out.push_back(stamp(folder + "/" + name));
    return out;
}

// The editor's temporaries in a folder.
inline std::set<std::string> temporaries(const std::string& folder) {
    std::set<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".mosak-", 0) == 0) found.insert(entry.path().string());
    }
    return found;
}

// Empty when the folder has no temporary that `before` lacks. Tests running
// beside this one save into shared folders too, and their temporaries live
// for the moment of a write; one still there a little later was left behind.
inline std::string new_temporary(const std::string& folder, const std::set<std::string>& before) {
    std::set<std::string> fresh;
    for (const std::string& t : temporaries(folder))
        if (!before.count(t)) fresh.insert(t);
    if (fresh.empty()) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const std::string& t : temporaries(folder))
        if (fresh.count(t)) return "\"" + t + "\" was created";
    return {};
}

// Empty when every stamped file is as it was.
inline std::string touched(const std::vector<Stamp>& before) {
    for (const Stamp& s : before) {
        const Stamp now = stamp(s.path);
        if (now == s) continue;
        if (!s.exists) return "\"" + s.path + "\" was created";
        if (!now.exists) return "\"" + s.path + "\" was removed";
        return "\"" + s.path + "\" was written";
    }
    return {};
}

// Empty when the folder holds only names from `allowed`.
inline std::string strangers(const std::string& folder, const std::set<std::string>& allowed) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!allowed.count(name))
            return "the run folder holds \"" + name + "\", a name never typed";
    }
    return {};
}

}  // namespace folder_watch
