/*
 * Keeps one pending file name; a newer request replaces it.
 */
#include "editor/files/open_request.h"

#include "editor/files/pattern_files.h"

namespace {

std::string requested;

}  // namespace

void request_open(const char* name) { requested = name ? name : ""; }

std::string take_open_request() {
    std::string name;
    // The swap empties `requested`, so a request is taken once.
    name.swap(requested);
    return name;
}

void open_requested(const std::string& name) { open_document(name.c_str()); }
